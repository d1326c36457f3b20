/*
 * Measures the title in bold, then adds a quarter and 160 pixels: 100 gives 285.
 */
#include "platform/forms/TitleWidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace forms {

int titleWidth(const QWidget *window, const QString &title)
{
    QFont bar = window->font();
    bar.setBold(true);
    return QFontMetrics(bar).horizontalAdvance(title) * 5 / 4 + 160;
}

} // namespace forms
