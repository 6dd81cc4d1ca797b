#pragma once
// The picture window shown while the main window loads: it fades in, shows
// the current start-up step on its caption line and a progress bar, and
// closes itself one second after FormClose.
//
// The program has one splash, reached through instance(): the first use
// loads it (hidden), and it unloads itself (the object is destroyed) when
// its closing timer fires; the next instance() loads a new one. Setting Cap
// or Value on a splash that is not loaded loads it without showing it.
//
// While it is shown with an owner, the owner takes no input: clicks, keys,
// the wheel and drops meant for it (or anything inside it) are swallowed.
// The owner is not disabled: disabling would make every control inside it
// say it is disabled, and the program's own start-up (the step it shows,
// the file named on the command line, a hand-over) must not read that as
// "busy". Whatever ends the splash (its timer, its owner going away, the
// program ending) lets the owner take input again.
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // The program's splash, loaded (hidden) when there is none. Owned by
    // Qt: by its owner once shown with one, else by nobody until it unloads
    // itself; never delete it yourself, call FormClose.
    static frmSplash *instance();
    // The loaded splash, or nullptr when none is loaded.
    static frmSplash *loaded();

    ~frmSplash() override;

    // Shows the splash without blocking, on top; with an owner, the owner
    // takes no input until the splash unloads, and is activated then.
    void showModeless(QWidget *owner = nullptr);
    // True while the splash keeps input away from w (w is its owner or lies
    // inside the owner's window).
    bool blocksInputTo(const QWidget *w) const;
    // Shows the splash modally, without owner; returns when it has unloaded.
    void showModal();

    // Puts the text on the caption line, shows the line, and lets the
    // message loop run once so the text appears at once.
    void setCap(const QString &text);
    void SetSubTitle(const QString &sTitle) { setCap(sTitle); }

    // The bar's maximum. Writing also puts the value back to 0; a maximum
    // not above the minimum (0) is refused and the old one stays.
    qint32 Max() const;
    void setMax(qint32 value);
    // The bar's position. Writing shows the bar and moves it only forward;
    // a value above the maximum raises the maximum to it instead and leaves
    // the position where it was.
    qint32 Value() const;
    void setValue(qint32 value);

    // Unloads the splash 1000 ms from now, whatever its fade has reached.
    void FormClose();

    // One step of the fade-in from `level`: the opacity (0..255) to apply,
    // the next level, and whether the fade has reached full opacity (which
    // starts the timer that ends the fade phase).
    struct FadeStep {
        int applied;
        int next;
        bool opaque;
    };
    static FadeStep fadeStep(int level);

    // The fade phase's length in ms from the stored setting: whole numbers
    // 1..65535 as they are, anything else the designed 3300.
    static int splashTimerInterval(const QString &stored);

    // State, for the program's own checks.
    bool isFading() const { return m_fading; }
    int opacityLevel() const { return m_alpha; }
    int fadeEndInterval() const;
    QString caption() const;
    bool captionVisible() const;
    bool barVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmSplash();
    void releaseOwner();
    void load();
    void layoutToPicture();
    void fadeTick();
    void fadeEnd();
    void unload();

    static QPointer<frmSplash> s_instance;

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;  // ends the fade phase
    QTimer *Timer2 = nullptr;  // fade step
    QTimer *Timer3 = nullptr;  // delayed close
    QPointer<QWidget> m_owner;
    bool m_fading = false;
    int m_alpha = 0;
};
