#pragma once
// Paints one page of a laid-out report. The painter's device sets the scale:
// its logical resolution maps millimetres to device units, so the same call
// serves the screen preview (an image at the zoom's resolution), PDF and the
// printer. The painter's origin is the paper's top left corner.

#include "platform/report/Document.h"

#include <QImage>

class QPainter;

namespace report {

void renderPage(const Document &doc, int page, QPainter &painter);
// The page as an image of `dpi` dots per inch, white paper.
QImage renderPageImage(const Document &doc, int page, double dpi);

} // namespace report
