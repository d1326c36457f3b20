/*
 * Walks the items of one page and paints them, taking rectangles from the document already scaled
 * to device units. Rules become lines; text gets its font from a list built up during the page and
 * is set smaller when a single line is too wide. renderPageImage() prepares a white image of the
 * paper's size and runs the same painting on it.
 */
#include "platform/report/Render.h"
#include "platform/report/TextFit.h"

#include <QFont>
#include <QPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

void renderPage(const Document &doc, int page, QPainter &painter)
{
    if (page < 0 || page >= doc.pageCount())
        return;
    QPaintDevice *dev = painter.device();
    // Device units per millimetre: 300 dpi gives about 11.81. Without a device, 96 dpi is assumed.
    const double sx = (dev ? dev->logicalDpiX() : 96) / 25.4;
    const double sy = (dev ? dev->logicalDpiY() : 96) / 25.4;
    // Fonts of the page by style, each with its metrics: built once, not per item.
    struct Style {
        QString family;
        double size;
        bool bold, italic, underline;
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<Style> fonts;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    doc.forEachDrawnItem(page, sx, sy, [&](const PlacedBand &pb, const PlacedItem &pi, const QRectF &r) {
        const Template &t = *pb.owner;
        const ItemDef &d = *pi.def;
        if (d.kind == ItemDef::Kind::Line) {
            QPen pen(Qt::black);
            // A quarter millimetre, but at least one unit: 2.95 at 300 dpi, while 96 dpi would
            // give 0.94 and so becomes 1.
            pen.setWidthF(std::max(1.0, 0.25 * sy));
            painter.setPen(pen);
            const double y = ruleY(r.top(), r.height());
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            painter.setPen(Qt::black);
            return;
        }
        if (pi.text.isEmpty())
            return;
        const QString family = d.font.isEmpty() ? t.fontFamily : d.font;
        const double size = d.size > 0 ? d.size : t.fontSize;
        auto it = std::find_if(fonts.begin(), fonts.end(), [&](const Style &st) {
            return st.size == size && st.bold == d.bold && st.italic == d.italic && st.underline == d.underline
                   && st.family == family;
        });
        if (it == fonts.end()) {
            QFont f(family);
            f.setPointSizeF(size);
            f.setBold(d.bold);
            f.setItalic(d.italic);
            f.setUnderline(d.underline);
            // Bound to the device so that measured widths are in the same units as r.
            const QFont df = dev ? QFont(f, dev) : f;
            fonts.push_back({family, size, d.bold, d.italic, d.underline, df, QFontMetricsF(df, dev)});
            // push_back may move the elements, so the iterator is taken afresh.
            it = fonts.end() - 1;
        }
        painter.setFont(it->font);
        if (singleLine(d)) {
            if (const auto share = shrinkToFit(it->metrics.horizontalAdvance(pi.text), r.width())) {
                // Shrinks a copy, so the next item of this style starts from the full size again.
                // A share of 0.8 turns 10 pt into 8 pt.
                QFont smaller(it->font);
                smaller.setPointSizeF(it->font.pointSizeF() * *share);
                painter.setFont(smaller);
            }
        }
        painter.drawText(r, drawTextFlags(d), pi.text);
    });
    painter.restore();
}

QImage renderPageImage(const Document &doc, int page, double dpi)
{
    const QSizeF mm = doc.paperSizeMm();
    // At least one pixel each way, since a painter cannot open on an empty image.
    const QSize px(std::max(1, int(std::lround(mm.width() / 25.4 * dpi))), std::max(1, int(std::lround(mm.height() / 25.4 * dpi))));
    QImage img(px, QImage::Format_RGB32);
    // Set before the painter opens, because renderPage() takes its scale from the image's
    // resolution; 96 dpi becomes 3780 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    renderPage(doc, page, p);
    p.end();
    return img;
}

} // namespace report
