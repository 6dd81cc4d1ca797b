#include "StepTable.h"

#include "model/report/ReportExport.h"
#include "screens/simple/uscStep2S.h"
#include "screens/simple/uscStep4S.h"
#include "screens/simple/uscStepSimple.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "screens/wizard/uscStep2.h"
#include "screens/wizard/uscStep3.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/DialogPrompt.h"
#include "shell/ProgressWindow.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"

#include <memory>

// The step table, slot = 10 x mode + step:
//   step  Normal (0..8)   Simple R/W (10..18)        Compatible (20..28)
//   0     uscStep1        uscStep1                   uscStep1
//   1     uscModeSelect   uscModeSelect              uscModeSelect
//   2     uscStep2        uscStep2S                  uscStep2
//   3     uscStep3        uscStep3                   uscStep3
//   4     uscStep4        uscStepSimple (write list) uscStep4
//   5     uscSend         uscStepSimple (read list)  uscSend
//   6     -               uscStep4S                  -
//   7     -               uscSend                    -
//   8     uscRecv         uscRecv                    uscRecv
// One instance serves every slot it is listed in; the main window owns the
// screens. Slots whose screen the program does not have yet stay empty.
void putScreens(frmMain &main)
{
    auto *start = new uscStep1;
    auto *modes = new uscModeSelect;
    modes->readVersionFile = &mdlMain::readVersionFile;
    auto *common = new uscStep2;
    auto *simpleCommon = new uscStep2S;
    auto *lists = new uscStepSimple;
    auto *simpleConfirm = new uscStep4S;
    auto *devices = new uscStep3;
    auto *confirm = new uscStep4;
    auto *send = new uscSend;
    auto *recv = new uscRecv;
    for (qint32 mode : {0, 1, 2}) {
        main.setStepScreen(10 * mode + 0, start);
        main.setStepScreen(10 * mode + 1, modes);
        main.setStepScreen(10 * mode + 3, devices);
        if (mode != 1) {
            main.setStepScreen(10 * mode + 2, common);
            main.setStepScreen(10 * mode + 4, confirm);
        }
        main.setStepScreen(10 * mode + frmMain::sendStep(mode), send);
        if (mode == 1) {
            main.setStepScreen(10 * mode + 2, simpleCommon);
            main.setStepScreen(10 * mode + 4, lists);
            main.setStepScreen(10 * mode + 5, lists);
            main.setStepScreen(10 * mode + 6, simpleConfirm);
        }
        main.setStepScreen(10 * mode + 8, recv);
    }
    // Both confirmation screens export through one report export: the CSV
    // report, and the Excel report where an office can make it, with the
    // progress window shown and, for the Excel report, the main window
    // disabled meanwhile. It lives as long as a screen holds it.
    struct ProgramReport {
        explicit ProgramReport(frmMain &main) : progress(&main), report(main.m_DevData) {}
        ProgressWindow progress;
        ReportExport report;
    };
    auto shared = std::make_shared<ProgramReport>(main);
    shared->report.setProgress(&shared->progress);
    shared->report.setMainWindowEnabler([&main](bool bEnable) { main.setEnabled(bEnable); });
    const std::shared_ptr<ReportExport> report(shared, &shared->report);
    confirm->setReportExport(report);
    simpleConfirm->setReportExport(report);
    // The settings object's question (dropping the Simple R/W lists) as a
    // message box.
    static DialogPrompt prompt;
    main.m_DevData.setUserPrompt(&prompt);
}

