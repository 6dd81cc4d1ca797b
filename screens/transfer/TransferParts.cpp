#include "TransferParts.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

int px(int twips) { return Twips::toPixels(twips); }
int tw(int pixels) { return Twips::fromPixels(pixels); }

} // namespace

const QByteArray TransferParts::kStartLine("********** Start **********");
const QByteArray TransferParts::kEndLine("**********  End  **********");

QString TransferParts::commandName(const QByteArray &frame)
{
    QByteArray code = frame.left(frame.indexOf(','));
    if (frame.indexOf(',') < 0)
        code = frame;
    code.replace('\x02', QByteArray());
    return QStringLiteral("Command") + QString::fromLatin1(code);
}

void TransferParts::setProgressMax(QProgressBar *bar, int max)
{
    if (!bar)
        return;
    bar->setRange(0, std::max(max, 0));
}

void TransferParts::setProgressValue(QProgressBar *bar, int value)
{
    if (!bar)
        return;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void TransferParts::layoutStack(qint32 lHeight, qint32 lWidth, QPushButton *exitKey, QLabel *status,
                                QProgressBar *bar, QPlainTextEdit *text)
{
    Q_UNUSED(lHeight);
    if (!exitKey || !status || !bar || !text)
        return;
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        if (width < 0 || height < 0)
            return;
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    const int statusLeft = tw(status->x());
    const int statusHeight = tw(status->height());
    const int statusTop = tw(exitKey->y()) - 100 - statusHeight;
    place(status, statusLeft, statusTop, lWidth - 2 * statusLeft, statusHeight);

    const int barLeft = tw(bar->x());
    const int barHeight = tw(bar->height());
    const int barTop = tw(status->y()) - 100 - barHeight;
    place(bar, barLeft, barTop, lWidth - 2 * barLeft, barHeight);

    const int textLeft = tw(text->x());
    const int textTop = tw(text->y());
    place(text, textLeft, textTop, lWidth - 2 * textLeft, tw(bar->y()) - 100 - textTop);
}
