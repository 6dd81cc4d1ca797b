#include "frmCopy.h"

#include "model/clsCommonData.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/clsLibraryGui.h"
#include "model/mdlRegister.h"
#include "shell/contract/DesignedText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 kLowMark = 0;
constexpr qint32 kHighMark = 32;
constexpr qint32 kFirstDevice = 1;
constexpr qint32 kLastDevice = clsCommonData::kMaxDevice;

} // namespace

frmCopy::frmCopy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopy"));
    setWindowTitle(u8("データのコピー"));
    setModal(true);
    auto name = [this](QObject *o, const char *n, int index = -1) {
        ControlName::setName(o, QString::fromLatin1(n), index);
        m_designed.append(o);
    };
    auto *outer = new QVBoxLayout(this);
    Frame2 = new QGroupBox(u8("コピー元"), this);
    name(Frame2, "Frame2");
    Text1[0] = new QLineEdit(Frame2);
    name(Text1[0], "Text1", 0);
    (new QHBoxLayout(Frame2))->addWidget(Text1[0]);
    Frame1 = new QGroupBox(u8("コピー先"), this);
    name(Frame1, "Frame1");
    auto *dst = new QVBoxLayout(Frame1);
    Text1[1] = new QLineEdit(Frame1);
    name(Text1[1], "Text1", 1);
    Label2 = new QLabel(u8("1,3,6のように番号をカンマで区切って指定するか、4-8のように範囲を指定して下さい。"), Frame1);
    Label2->setWordWrap(true);
    name(Label2, "Label2");
    dst->addWidget(Text1[1]);
    dst->addWidget(Label2);
    outer->addWidget(Frame2);
    outer->addWidget(Frame1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char *const captions[] = {"コピー", "キャンセル"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(u8(captions[i]), this);
        name(Command1[i], "Command1", i);
        buttons->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    outer->addLayout(buttons);
    Command1[0]->setDefault(true);
    connect(Text1[0], &QLineEdit::textChanged, this, &frmCopy::sourceEdited);
}

frmCopy::~frmCopy() = default;

QList<QObject *> frmCopy::designedControls() const { return m_designed; }

qint32 frmCopy::showModal(QWidget *Owner, qint32 Src)
{
    m_marks.fill(false);
    lSrc = Src;
    lDst = 0;
    ret = 2;
    if (Owner && parentWidget() != Owner)
        setParent(Owner, windowFlags());
    Text1[0]->setText(QString::number(lSrc));
    Text1[1]->clear();
    sourceEdited();
    gLibGui().tranForm(this);
    exec();
    return ret;
}

void frmCopy::sourceEdited()
{
    qint32 n = 0;
    Command1[0]->setEnabled(readWholeNumber(Text1[0]->text(), n));
}

void frmCopy::Command1_Click(int index)
{
    if (index == 0) {
        qint32 n = 0;
        // The button is disabled for such a text; a click that still comes
        // copies nothing.
        if (!readWholeNumber(Text1[0]->text(), n))
            return;
        lSrc = n;
        m_marks.fill(false);
        markText(Text1[1]->text(), m_marks);
        ret = 1;
    } else {
        ret = 2;
    }
    close();
}

void frmCopy::markText(const QString &sText, Marks &marks)
{
    for (const QString &item : sText.split(u',')) {
        const qint32 n = gLib().ToLong(item, -1);
        if (n != -1) {
            if (n >= kLowMark && n <= kHighMark)
                marks[size_t(n)] = true;
            continue;
        }
        const QStringList parts = item.split(u'-');
        if (parts.size() != 2)
            continue;
        const qint32 a = gLib().ToLong(parts.at(0), -1);
        const qint32 b = gLib().ToLong(parts.at(1), -1);
        if (a == -1 || b == -1 || a > b)
            continue;
        // Only 0..32 can be marked: walking the rest of a huge range would
        // hold the window still for nothing.
        for (qint32 k = qMax(a, kLowMark); k <= qMin(b, kHighMark); ++k)
            marks[size_t(k)] = true;
    }
}

QList<qint32> frmCopy::marked(const Marks &marks)
{
    QList<qint32> out;
    for (qint32 k = kFirstDevice; k <= kLastDevice; ++k)
        if (marks[size_t(k)])
            out.append(k);
    return out;
}

qint32 frmCopy::GetDstList(QList<qint32> &dstList) const
{
    dstList = marked(m_marks);
    return qint32(dstList.size());
}

QList<qint32> frmCopy::parseDestinations(const QString &sText)
{
    Marks marks{};
    markText(sText, marks);
    return marked(marks);
}
