#pragma once
// Screen layouts are computed in twips (1/1440 inch), the unit every stored
// size and every layout rule of the program is written in; widgets take
// pixels. The conversion happens here only, at the widget boundary, at the
// fixed 96 dpi the layouts were drawn for: 15 twips to a pixel.
#include <QPoint>
#include <QRect>
#include <QSize>

class Twips
{
public:
    static constexpr int PerPixel = 15;

    // The nearest whole pixel count (15 is odd, so there is never a tie); a
    // negative value gives the negative of its magnitude's conversion, so
    // positions left of or above the parent convert like the others.
    static int toPixels(int twips);
    static QPoint toPixels(const QPoint &twips);
    static QSize toPixels(const QSize &twips);
    // Each edge converted on its own: left and top, then width and height.
    static QRect toPixels(const QRect &twips);

    static int fromPixels(int pixels) { return pixels * PerPixel; }
    static QSize fromPixels(const QSize &pixels);
    static QRect fromPixels(const QRect &pixels);
};
