#pragma once
// Small step screens and a stand-in owner for the tests of the step-screen
// contract and the main window. The screens have the controls the contract
// relies on (the button row Command1, a logo) and a few of every kind the
// language file treats differently.
#include "shell/contract/StepOwner.h"
#include "shell/contract/StepScreen.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

// Records what the screens ask of their owner.
class FakeOwner : public StepOwner
{
public:
    QStringList commands;
    int refreshes = 0;
    int versionBoxes = 0;
    QStringList views;
    QWidget *window = nullptr;

    void CheckCommand(const QString &sCommand) override { commands << sCommand; }
    void RefreshForm() override { ++refreshes; }
    void ShowTrigger(bool bSimple) override { views << QStringLiteral("Trigger%1").arg(bSimple); }
    void ShowTable(bool bSimple) override { views << QStringLiteral("Table%1").arg(bSimple); }
    void ShowCompCode() override { views << QStringLiteral("CompCode"); }
    void ShowReadTrigger() override { views << QStringLiteral("ReadTrigger"); }
    void ShowVersion() override { ++versionBoxes; }
    void translateWindow() override {}
    QString busyReason() const override { return QString(); }
    bool refreshUserData() override { return false; }
    QWidget *ownerWindow() override { return window; }
};

// A screen with a button row: every Command1 button raises ToNextPage with
// its index, as the screens' own click handlers end.
class ButtonScreen : public StepScreen
{
public:
    ButtonScreen(const QString &name, qint32 stepNo, const QList<int> &buttons, QWidget *parent = nullptr)
        : StepScreen(name, parent), m_stepNo(stepNo)
    {
        for (int i : buttons) {
            auto *b = addControl(new QPushButton(QStringLiteral("F%1").arg(i), this), "Command1", i);
            connect(b, &QPushButton::clicked, this, [this, i] { emit ToNextPage(i); });
        }
    }
    qint32 StepNo() const override { return m_stepNo; }
    QString StepName() const override { return objectName() + QStringLiteral(" title"); }
    QPushButton *button(int i) const { return qobject_cast<QPushButton *>(control("Command1", i)); }
    int shows = 0;
    int hides = 0;

    using StepScreen::acceptFileDrops;
    using StepScreen::addControl;
    using StepScreen::mapStandardKeys;
    using StepScreen::setFunctionKey;

protected:
    void showEvent(QShowEvent *e) override
    {
        ++shows;
        StepScreen::showEvent(e);
    }
    void hideEvent(QHideEvent *e) override
    {
        ++hides;
        StepScreen::hideEvent(e);
    }

private:
    qint32 m_stepNo;
};

// A screen with a control of every kind the language file treats apart, in
// a fixed design order. Its rules are set by the test.
class LanguageScreen : public StepScreen
{
public:
    explicit LanguageScreen(const TranslateRules &rules, QWidget *parent = nullptr)
        : StepScreen("uscTest", parent), m_rules(rules)
    {
        setFont(QFont("Test Sans", 9));
        addControl(new QPushButton(QString::fromUtf8("F6  戻る"), this), "Command1", 6);
        addControl(new QPushButton("F7  Next", this), "Command1", 7);
        label = addControl(new QLabel("Title", this), "Label1");
        text = addControl(new QLineEdit("abc", this), "Text1");
        text->setToolTip("Enter");
        addControl(new QRadioButton("One", this), "Option1", 0);
        addControl(new QRadioButton("Two", this), "Option1", 1);
        addControl(new QGroupBox("Group", this), "Frame1");
        grid = addControl(new QTableWidget(2, 3, this), "vaSpread1", 2);
        grid->setHorizontalHeaderLabels({"A", "B", "C"});
        list = addControl(new QTableWidget(1, 1, this), "vaSpread3");
        list->setHorizontalHeaderLabels({"P"});
        tabs = addControl(new QTabBar(this), "TabStrip1");
        tabs->addTab("Common");
        tabs->addTab("R");
        QPixmap pm(4, 4);
        pm.fill(Qt::blue);
        auto *logo = addControl(new QLabel(this), "Logo");
        logo->setPixmap(pm);
        log = addControl(new QPlainTextEdit("line1\nline2", this), "Text2");
        addControl(new QTimer(this), "Timer1");
    }
    qint32 StepNo() const override { return 2; }
    QString StepName() const override { return QString(); }
    TranslateRules translateRules() const override { return m_rules; }

    QLabel *label;
    QLineEdit *text;
    QTableWidget *grid;
    QTableWidget *list;
    QTabBar *tabs;
    QPlainTextEdit *log;

private:
    TranslateRules m_rules;
};

// A transfer screen: TransData runs a local event loop, as the real send and
// read-back do while they wait for the device, until finish() is called.
class StandInTransfer : public ButtonScreen
{
public:
    StandInTransfer(const QString &name, qint32 stepNo, bool sends = false, QWidget *parent = nullptr)
        : ButtonScreen(name, stepNo, {6, 7, 10}, parent), m_sends(sends)
    {
        mapStandardKeys();
    }
    void TransData() override
    {
        ++starts;
        if (bTransfering)
            ++nestedStarts;
        bTransfering = true;
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
        bTransfering = false;
        ++ends;
    }
    bool TransState() const override { return bTransfering; }
    bool sendsToDevice() const override { return m_sends; }
    void finish()
    {
        if (m_loop)
            m_loop->quit();
    }

    bool bTransfering = false;
    int starts = 0;
    int ends = 0;
    int nestedStarts = 0;

private:
    bool m_sends;
    QEventLoop *m_loop = nullptr;
};

// The list editor's mode: the step number and title follow it.
class ListScreen : public ButtonScreen
{
public:
    explicit ListScreen(QWidget *parent = nullptr) : ButtonScreen("uscList", 4, {6, 7, 10}, parent)
    {
        mapStandardKeys();
    }
    void setScrRWMode(qint32 lMode) override { m_mode = lMode; }
    qint32 ScrRWMode() const override { return m_mode; }
    qint32 StepNo() const override { return m_mode == 0 ? 4 : m_mode == 1 ? 5 : 0; }
    QString StepName() const override { return m_mode == 0 ? "W list" : m_mode == 1 ? "R list" : QString(); }

private:
    qint32 m_mode = 0;
};
