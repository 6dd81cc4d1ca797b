#include "uscStep1.h"

#include "library/clsLibrary.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "model/clsCommonData.h"
#include "shell/contract/DesignedText.h"
#include "shell/contract/ConnectionCheck.h"
#include "shell/contract/SerialPortList.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepOwner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr qint32 kFileMustExistFlags = 5124;

} // namespace

uscStep1::uscStep1(QWidget *parent) : StepScreen(QStringLiteral("uscStep1"), parent)
{
    Frame1 = addControl(new QFrame(this), "Frame1");
    auto *grid = new QGridLayout(Frame1);
    Label1 = addControl(new QLabel(u8("これから、コミュニケーション・コントローラKV4Dの初期設定を行います。"), Frame1), "Label1");
    Description2 = addControl(new QLabel(u8("まず最初にパソコンとの接続を確認し、本体のバージョンを確認します。"), Frame1),
                              "Description2");
    Combo1 = addControl(new QComboBox(Frame1), "Combo1");
    Command2 = addControl(new QPushButton(u8("F5 接続確認"), Frame1), "Command2");
    Version = addControl(new QLabel(QStringLiteral("KV4Version:"), Frame1), "Version");
    Caution = addControl(new QLabel(Frame1), "Caution");
    Caution->setWordWrap(true);
    Caution->hide();
    auto *group = new QButtonGroup(this);
    const char *const options[] = {"新規に設定する", "設定ファイルを開く", "本体から設定内容を読み出す"};
    for (int i = 0; i < 3; ++i) {
        optMenu[i] = addControl(new QRadioButton(u8(options[i]), Frame1), "optMenu", i);
        group->addButton(optMenu[i], i);
        connect(optMenu[i], &QRadioButton::clicked, this, [this, i] { optMenu_Click(i); });
    }
    Command3 = addControl(new QPushButton(QStringLiteral("..."), Frame1), "Command3");
    Command3->setEnabled(false);
    Label1->setWordWrap(true);
    Description2->setWordWrap(true);

    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Description2, 1, 0, 1, 3);
    grid->addWidget(Combo1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(Version, 3, 0, 1, 3);
    grid->addWidget(Caution, 4, 0, 1, 3);
    grid->addWidget(optMenu[0], 5, 0, 1, 3);
    grid->addWidget(optMenu[1], 6, 0);
    grid->addWidget(Command3, 6, 1);
    grid->addWidget(optMenu[2], 7, 0, 1, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);

    const std::pair<int, const char *> keys[] = {{7, "F7 次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");
    connect(Command2, &QPushButton::clicked, this, &uscStep1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &uscStep1::Command3_Click);
    setFunctionKey(5, Command2, [this] { Command2_Click(); });
    setFocusPolicy(Qt::StrongFocus);
}

uscStep1::~uscStep1() = default;

QString uscStep1::StepName() const { return gLib().tranStr(QStringLiteral("ConnectStartScr")); }

int uscStep1::chosenOption() const
{
    for (int i = 0; i < 3; ++i)
        if (optMenu.value(i)->isChecked())
            return i;
    return -1;
}

// =========================================================================
// Showing
// =========================================================================

void uscStep1::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->addItems(SerialPortList::entries());
        Combo1->setCurrentIndex(ConnectionCheck::lastPortIndex(Combo1->count()));
    }
    // The first option is chosen without its click: coming back to this
    // screen keeps the settings.
    optMenu.value(0)->setChecked(true);
    m_lastChoice = 0;
    Command3->setEnabled(false);
    optMenu.value(0)->setFocus();
    optMenu.value(2)->setEnabled(false);
    Caution->hide();
    Version->setText(gLib().tranStr(QStringLiteral("KV4Version:")));
    Command1.value(7)->setEnabled(true);
}

void uscStep1::focusInEvent(QFocusEvent *event)
{
    StepScreen::focusInEvent(event);
    // Tab coming round to the screen goes on to its first control (the port
    // list); only the screen being shown puts the keys on the choice.
    if (event->reason() == Qt::TabFocusReason) {
        focusNextChild();
        return;
    }
    if (event->reason() == Qt::BacktabFocusReason) {
        focusPreviousChild();
        return;
    }
    const int i = chosenOption();
    if (i >= 0)
        optMenu.value(i)->setFocus();
}

// =========================================================================
// Connection check
// =========================================================================

void uscStep1::Command2_Click()
{
    if (!m_DevData || !mComm)
        return;
    m_DevData->mKV4Version.clear();
    const QString bare = gLib().tranStr(QStringLiteral("KV4Version:"));
    Version->setText(bare);
    const ConnectionCheck::Result r = ConnectionCheck::run(*Combo1, *m_DevData, *mComm);
    if (r.accepted)
        Version->setText(bare + QStringLiteral("  ") + QString::number(m_DevData->KV4Version(), 'f', 2)
                         + m_DevData->KV4Revision());
    else if (!r.portError.isEmpty())
        Version->setText(r.portError);

    if (m_DevData->KV4Version() >= gMinVersion) {
        optMenu.value(2)->setEnabled(true);
        Caution->hide();
    } else {
        // The read-back is no longer offered: the choice falls back to a
        // new configuration as if the user had clicked it, so the settings
        // start new rather than keep what was there before.
        if (optMenu.value(2)->isChecked()) {
            optMenu.value(0)->setChecked(true);
            optMenu_Click(0);
        }
        optMenu.value(2)->setEnabled(false);
        QString text = gLib().tranStr(QStringLiteral("Caution"));
        text.replace(QLatin1String("{Version}"), QString::number(gMinVersion, 'f', 2));
        Caution->setText(text);
        Caution->show();
    }
}

// =========================================================================
// Options, setting file, keys
// =========================================================================

void uscStep1::optMenu_Click(int index)
{
    Command3->setEnabled(index == 1);
    // A click on the option already chosen is no new choice: a file opened
    // under "open a setting file" stays.
    if (index == m_lastChoice)
        return;
    m_lastChoice = index;
    if ((index == 0 || index == 1) && m_DevData)
        m_DevData->ClearData();
}

void uscStep1::Command3_Click()
{
    if (!m_DevData)
        return;
    const QChar nul(0);
    const QString filter = gLib().tranStr(QStringLiteral("KV4SettingFile(*.k4N)")) + nul + QStringLiteral("*.k4N")
                           + nul + gLib().tranStr(QStringLiteral("KV4SettingFile(*.k4S)")) + nul
                           + QStringLiteral("*.k4S") + nul + gLib().tranStr(QStringLiteral("KV4SettingFile(*.k4C)"))
                           + nul + QStringLiteral("*.k4C");
    QWidget *owner = OwnerForm ? OwnerForm->ownerWindow() : window();
    const QString name = gLibGui().showFileOpen(owner, gLib().tranStr(QStringLiteral("SelectFile")), filter,
                                                m_DevData->GetLastFolder(), kFileMustExistFlags);
    if (name.isEmpty())
        return;
    // A refused file leaves the settings as they were; the user is told why
    // rather than meeting "no file selected" or the old settings later.
    if (!m_DevData->load(name))
        gLibGui().showMessage(m_DevData->errorString(), MessageStyle::OkExclamation, QString(), QString(), 0, owner);
}

void uscStep1::Command1_Click(int index)
{
    if (index != StepCode::Next) {
        emit ToNextPage(index);
        return;
    }
    switch (chosenOption()) {
    case 0:
        Command1.value(7)->setEnabled(false);
        emit ToNextPage(StepCode::Next);
        break;
    case 1:
        if (m_DevData && gLib().FileExists(m_DevData->sDataFileName)) {
            Command1.value(7)->setEnabled(false);
            emit ToNextPage(StepCode::FileOpened);
        } else {
            gLibGui().showMessage(gLib().tranStr(QStringLiteral("NotFileSelect")), MessageStyle::OkExclamation, QString(),
                                  QString(), 0, OwnerForm ? OwnerForm->ownerWindow() : window());
        }
        break;
    case 2:
        Command1.value(7)->setEnabled(false);
        emit ToNextPage(StepCode::ReadBack);
        break;
    default:
        break;
    }
}

// =========================================================================
// Layout
// =========================================================================

void uscStep1::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    placeAboveButtonRow(Frame1, lHeight, lWidth);
}
