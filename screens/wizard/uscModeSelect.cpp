#include "uscModeSelect.h"

#include "library/clsLibrary.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "platform/Twips.h"
#include "platform/UserFolders.h"
#include "shell/contract/DesignedText.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// The designed top of the mode frames and height of the version lines.
constexpr int kFrameTop = 700;
constexpr int kVersionHeight = 300;

QRect twipsOf(const QWidget *w) { return Twips::fromPixels(w->geometry()); }

void setTwips(QWidget *w, int left, int top, int width, int height)
{
    // A screen too small for the rule leaves the control where it was.
    if (width < 0 || height < 0)
        return;
    w->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
}

} // namespace

uscModeSelect::uscModeSelect(QWidget *parent) : StepScreen(QStringLiteral("uscModeSelect"), parent)
{
    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    const char *const names[] = {"通常モード", "シンプル R/Wモード", "互換モード"};
    const char *const texts[] = {
        "必要最小限の定常リードパラメータで構成され、もっとも効率よく通信を行うモード",
        "読み書きするパラメータを初期設定で登録し、読出についてはトリガ操作、書込についてはレジスタの値を変更するのみの、シンプルなモード",
        "旧形から更新の際、ラダープログラムの変更無く更新が可能なモード"};
    m_group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = addControl(new QRadioButton(u8(names[i]), this), "Option1", i);
        m_group->addButton(Option1[i], i);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Label1 = addControl(new QLabel(u8("使用するモードを選択して下さい。"), this), "Label1");
    for (int i = 0; i < 3; ++i) {
        Label2[i] = addControl(new QLabel(u8(texts[i]), this), "Label2", i);
        Label2[i]->setWordWrap(true);
        Label2[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label2[i]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i)
        Label3[i] = addControl(new QLabel(this), "Label3", i);
    // The mode's picture, from the program folder's ico folder as the
    // other pictures; it fills the column.
    const QString ico = QCoreApplication::applicationDirPath() + QStringLiteral("/ico/");
    for (int i = 0; i < 3; ++i) {
        Image1[i] = addControl(new QLabel(this), "Image1", i);
        Image1[i]->setPixmap(QPixmap(ico + QStringLiteral("mode%1.png").arg(i)));
        Image1[i]->setScaledContents(true);
        Image1[i]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        Shape1[i] = addControl(new QFrame(this), "Shape1", i);
        Shape1[i]->setFrameShape(QFrame::Box);
        Shape1[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Logo = addControl(new QLabel(this), "Logo");
    // The picture fills the frame, so it lies below the option and the
    // texts; the frame's outline on top of all.
    for (int i = 0; i < 3; ++i) {
        Image1[i]->lower();
        Shape1[i]->raise();
        setTwips(Shape1[i], 100, kFrameTop, 3000, 4000);
        setTwips(Option1[i], 300, kFrameTop + 400, 2600, 500);
        setTwips(Label3[i], 300, kFrameTop + 3500, 2600, kVersionHeight);
    }
    acceptFileDrops(this);
}

uscModeSelect::~uscModeSelect() = default;

QString uscModeSelect::StepName() const { return gLib().tranStr(QStringLiteral("ModeSelectScr")); }

void uscModeSelect::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    const QString root = UserFolders::userDataFolder();
    const QString folders[] = {QStringLiteral("/Data"), QStringLiteral("/Data_ref"), QStringLiteral("/Data_c")};
    for (int i = 0; i < 3; ++i)
        Label3.value(i)->setText(readVersionFile ? readVersionFile(root + folders[i]) : QString());
    // The mode does not change, so nothing is thrown away.
    const int mode = m_DevData ? m_DevData->DeviceMode() : -1;
    if (QAbstractButton *b = m_group->button(mode)) {
        b->setChecked(true);
        // The keys reach the screen through the control that has the focus.
        b->setFocus();
    } else if (QAbstractButton *c = m_group->checkedButton()) {
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
    Command1.value(7)->setEnabled(true);
}

void uscModeSelect::Option1_Click(int index)
{
    if (!m_DevData || m_DevData->DeviceMode() == index)
        return;
    m_DevData->setDeviceMode(index);
    m_DevData->ClearData();
    m_DevData->ClearRWData();
}

void uscModeSelect::Command1_Click(int index)
{
    Command1.value(7)->setEnabled(false);
    emit ToNextPage(index);
}

bool uscModeSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 3; ++i) {
            if (watched == Image1.value(i) || watched == Label2.value(i)) {
                // The picture and the description stand for their option.
                Option1.value(i)->setChecked(true);
                Option1_Click(i);
                return true;
            }
        }
    }
    return StepScreen::eventFilter(watched, event);
}

void uscModeSelect::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    setTwips(Label1, 100, 100, lWidth - 200, twipsOf(Label1).height());
    StepScreen::layoutScreen(lHeight, lWidth);
    // Three columns, each a frame with the option centred at its top, the
    // description below and the version line at its bottom.
    double x = 0;
    for (int i = 0; i < 3; ++i) {
        QFrame *shape = Shape1.value(i);
        const QRect f = twipsOf(shape);
        const int height = lHeight - 400 - 200 - twipsOf(Option1.value(i)).top();
        const int width = (lWidth - 400) / 3;
        setTwips(shape, int(x) + 100, f.top(), width, height);
        x = x + std::nearbyint(double(twipsOf(shape).width()));
        setTwips(Image1.value(i), twipsOf(shape).left(), twipsOf(shape).top(), twipsOf(shape).width(),
                 twipsOf(shape).height());
    }
    for (int i = 0; i < 3; ++i) {
        const QRect f = twipsOf(Shape1.value(i));
        const int ow = f.width() - 400;
        setTwips(Option1.value(i), f.left() + f.width() / 2 - ow / 2, f.top() + 400, ow, 500);
    }
    for (int i = 0; i < 3; ++i) {
        const QRect f = twipsOf(Shape1.value(i));
        const QRect o = twipsOf(Option1.value(i));
        setTwips(Label2.value(i), f.left() + 200, o.top() + o.height() + 300, f.width() - 400,
                 f.height() - o.top() - o.height() - 100);
    }
    const int lh = twipsOf(Label3.value(0)).height();
    for (int i = 0; i < 3; ++i) {
        const QRect f = twipsOf(Shape1.value(i));
        setTwips(Label3.value(i), f.left() + 200, f.top() + f.height() - lh - 300, f.width() - 400, lh);
    }
}
