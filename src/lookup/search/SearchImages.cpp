#include "lookup/search/SearchImages.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

QPixmap arrow(bool up)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::darkGray);
    g.setPen(Qt::NoPen);
    QPolygon tri;
    if (up)
        tri << QPoint(8, 4) << QPoint(13, 11) << QPoint(3, 11);
    else
        tri << QPoint(3, 5) << QPoint(13, 5) << QPoint(8, 12);
    g.drawPolygon(tri);
    return p;
}

QPixmap patientMark(const QColor &color)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(color.darker());
    g.drawEllipse(QRect(4, 1, 7, 7));
    g.drawRoundedRect(QRect(2, 9, 11, 6), 2, 2);
    return p;
}

} // namespace

QIcon searchImage(const QString &key)
{
    static QHash<QString, QIcon> images;
    if (images.isEmpty()) {
        images.insert(QStringLiteral("In"), QIcon(patientMark(QColor(30, 90, 200))));
        images.insert(QStringLiteral("Out"), QIcon(patientMark(QColor(20, 150, 60))));
        images.insert(QStringLiteral("ArrowDown"), QIcon(arrow(false)));
        images.insert(QStringLiteral("ArrowUp"), QIcon(arrow(true)));
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        images.insert(QStringLiteral("Blank"), QIcon(blank));
    }
    return images.value(key);
}
