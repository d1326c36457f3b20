/*
 * Paints the program's icon in code at several sizes and sets it on the application. Shapes are
 * placed as fractions of the side length, so one routine serves each size. The result is kept
 * after the first request, which must come once a GUI application exists, because QPixmap needs
 * one.
 */
#include "program/AppIcon.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A ledger page with a peso sign on the hospital's blue (dist/zeva.svg draws the
// same for the desktop entry: change both).
QPixmap drawIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath page;
    page.addRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.16, s * 0.16);
    p.fillPath(page, QColor(0, 84, 147));
    // The floor of 1.0 keeps thin lines visible: size 16 would give 0.5, while 64 gives 2.
    p.setPen(QPen(QColor(0, 52, 96), std::max(1.0, s / 32)));
    p.drawPath(page);
    // Ledger lines.
    p.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, s / 32)));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(s * 0.2, s * (0.28 + 0.18 * i)), QPointF(s * 0.8, s * (0.28 + 0.18 * i)));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(s * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QString(QChar(0x20B1))); // peso sign
    return pm;
}

} // namespace

const QIcon &AppIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64})
            i.addPixmap(drawIcon(size));
        return i;
    }();
    return icon;
}

void InstallAppIcon()
{
    // The cast gives null without a QApplication, and then nothing is drawn or set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setWindowIcon(AppIcon());
}
