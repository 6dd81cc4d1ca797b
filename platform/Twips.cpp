#include "Twips.h"

int Twips::toPixels(int twips)
{
    const int half = PerPixel / 2;
    return twips >= 0 ? (twips + half) / PerPixel : -((-twips + half) / PerPixel);
}

QPoint Twips::toPixels(const QPoint &twips)
{
    return {toPixels(twips.x()), toPixels(twips.y())};
}

QSize Twips::toPixels(const QSize &twips)
{
    return {toPixels(twips.width()), toPixels(twips.height())};
}

QRect Twips::toPixels(const QRect &twips)
{
    return {toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()), toPixels(twips.height())};
}

QSize Twips::fromPixels(const QSize &pixels)
{
    return {fromPixels(pixels.width()), fromPixels(pixels.height())};
}

QRect Twips::fromPixels(const QRect &pixels)
{
    return {fromPixels(pixels.left()), fromPixels(pixels.top()), fromPixels(pixels.width()),
            fromPixels(pixels.height())};
}
