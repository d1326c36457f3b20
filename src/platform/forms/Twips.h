#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Window and control positions are given in twips (1/1440 inch). Every
// conversion to Qt's pixels goes through here, at the screen's logical DPI
// (96 when no screen is known, i.e. 15 twips per pixel).
namespace forms {

constexpr int TwipsPerInch = 1440;

// Logical DPI used for the conversions (horizontal, vertical).
double dpiX();
double dpiY();

// Forces a DPI (tests, or a platform that reports nonsense); 0 goes back to
// the screen's value.
void setDpiOverride(double dpi);

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// Screen.TwipsPerPixelX / Y.
double twipsPerPixelX();
double twipsPerPixelY();

QRect twipsToPixels(int left, int top, int width, int height);
QRect pixelsToTwips(const QRect &pixels);
QSize twipsToPixels(const QSize &twips);
QPoint twipsToPixels(const QPoint &twips);

} // namespace forms
