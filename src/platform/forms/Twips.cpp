/*
 * Converts between twips and pixels one axis at a time. Each call asks for the DPI afresh, so a
 * new override or a changed screen affects the next conversion, while results already handed out
 * stay as they were.
 */
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace forms {

namespace {
// 0 means no override; setDpiOverride turns negative values into 0 as well.
double g_override = 0;

double screenDpi(bool horizontal)
{
    if (g_override > 0)
        return g_override;
    if (qGuiApp) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const double d = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
            if (d > 0)
                return d;
        }
    }
    return 96.0;
}

// Rounds to the nearest pixel, so a round trip may drift: at 96 DPI, 100 twips give 7 pixels,
// which give back 105.
int toPixels(int twips, double dpi) { return int(std::lround(double(twips) * dpi / TwipsPerInch)); }
int toTwips(int pixels, double dpi) { return int(std::lround(double(pixels) * TwipsPerInch / dpi)); }
} // namespace

double dpiX() { return screenDpi(true); }
double dpiY() { return screenDpi(false); }
void setDpiOverride(double dpi) { g_override = dpi > 0 ? dpi : 0; }

int twipsToPixelsX(int twips) { return toPixels(twips, dpiX()); }
int twipsToPixelsY(int twips) { return toPixels(twips, dpiY()); }
int pixelsToTwipsX(int pixels) { return toTwips(pixels, dpiX()); }
int pixelsToTwipsY(int pixels) { return toTwips(pixels, dpiY()); }
double twipsPerPixelX() { return TwipsPerInch / dpiX(); }
double twipsPerPixelY() { return TwipsPerInch / dpiY(); }

QRect twipsToPixels(int left, int top, int width, int height)
{
    // The width is rounded on its own, not from the edges: at 96 DPI, left 22 and width 22 end at
    // pixel 2, yet a neighbour at 44 starts at 3.
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

QRect pixelsToTwips(const QRect &p)
{
    return QRect(pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()), pixelsToTwipsX(p.width()),
                 pixelsToTwipsY(p.height()));
}

QSize twipsToPixels(const QSize &t) { return QSize(twipsToPixelsX(t.width()), twipsToPixelsY(t.height())); }
QPoint twipsToPixels(const QPoint &t) { return QPoint(twipsToPixelsX(t.x()), twipsToPixelsY(t.y())); }

} // namespace forms
