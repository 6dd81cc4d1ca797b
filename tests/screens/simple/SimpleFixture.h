#pragma once
// Common ground of the Simple R/W screens' tests: the wizard screens' test
// environment (a fresh private install, scripted dialogs, a stand-in owner,
// one screen hosted in an active window) with a Simple R/W settings object
// whose reference dictionary is read, and small helpers to fill list
// entries the way the editor does.
#include "screens/wizard/WizardFixture.h"

#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "shell/contract/DialogPrompt.h"

namespace simpletest {

using wizardtest::Env;

// Env set up in Simple R/W mode with the dictionary read and the settings
// object's question asked through the scripted dialogs. False when the
// install could not be made.
inline bool setUpSimple(Env &env)
{
    if (!env.setUp(DeviceMode::SimpleRW))
        return false;
    env.data->RefDic().makeRefDictrionary();
    env.data->RefDic().makeComboStr();
    // The settings object's question goes to the scripted dialogs.
    static DialogPrompt prompt;
    env.data->setUserPrompt(&prompt);
    return true;
}

// Entry e bound to device dev with a reference its model's dictionary
// knows (the n-th), as the editor leaves it.
inline void bindEntry(clsCommonData &d, clsRWData &e, qint32 dev, int n = 0)
{
    e.DevNo = dev;
    e.DevName = d.GetDeviceData(dev)->DeviceName;
    e.RefNo = transfertest::knownReference(d, dev, n);
    e.ParamName = d.RefDic().FindCatParam(e.DevName, e.RefNo).section(u',', 1, 1);
}

} // namespace simpletest

#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace simpletest {

// Types text into cell (col, row) as a user does and commits it with Enter.
inline bool typeCell(SpreadGrid *grid, int col, int row, const QString &text)
{
    grid->setFocus();
    grid->setActiveCell(col, row);
    QTest::keyClicks(grid, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    if (!grid->isEditing())
        return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return QTest::qWaitFor([grid] { return !grid->isEditing(); }, 1000);
}

// Picks the entry `text` of list cell (col, row) in its drop-down, as a
// user does. False when the cell offers no such entry.
inline bool chooseCell(SpreadGrid *grid, int col, int row, const QString &text)
{
    grid->setFocus();
    grid->setActiveCell(col, row);
    grid->editItem(grid->item(row - 1, col - 1));
    QComboBox *combo = nullptr;
    for (QWidget *w : grid->viewport()->findChildren<QWidget *>())
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->isVisible())
            combo = c;
    if (!combo)
        return false;
    const int i = combo->findText(text);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    return true;
}

// Replaces the field's text as a user does and leaves it with Enter.
inline void typeField(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Frames in the form the program log shows them.
inline QStringList readable(const QList<QByteArray> &frames)
{
    QStringList out;
    for (const QByteArray &f : frames)
        out << QString::fromLatin1(clsComm().ToLogStr(f));
    return out;
}

// The command codes of frames in the readable form of the program log
// ("[STX]41,..." gives "41").
inline QStringList commandCodes(const QStringList &frames)
{
    QStringList out;
    for (const QString &f : frames)
        out << f.mid(f.indexOf(QLatin1String("[STX]")) + 5, 2);
    return out;
}

} // namespace simpletest
