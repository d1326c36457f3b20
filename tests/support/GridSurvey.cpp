// Part of every picture tool (not a test): with ZEVA_GRID_SURVEY set, each
// grid shown while the tool runs is looked at now and then, and a column
// whose header or rows in view need more width than it has is told once on
// standard error, with the window, the grid and the screen's size.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

namespace {

void lookAtGrids()
{
    static QSet<QString> told;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        auto *grid = qobject_cast<QTableWidget *>(w);
        if (!grid || !grid->isVisible() || !grid->window()->isVisible())
            continue;
        const QFontMetrics body(grid->font());
        const QFontMetrics head(grid->horizontalHeader()->font());
        const int pad = 2 * body.horizontalAdvance(QLatin1Char('0'));
        int first = std::max(0, grid->rowAt(0));
        int last = grid->rowAt(std::max(0, grid->viewport()->height() - 1));
        if (last < 0)
            last = grid->rowCount() - 1;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            int want = 0;
            QString widest;
            auto consider = [&](const QString &text, const QFontMetrics &m) {
                if (text.isEmpty())
                    return;
                const int px = m.horizontalAdvance(text) + pad;
                if (px > want) {
                    want = px;
                    widest = text;
                }
            };
            if (grid->horizontalHeader()->isVisible())
                if (const QTableWidgetItem *h = grid->horizontalHeaderItem(c))
                    consider(h->text(), head);
            for (int r = first; r <= last && r < grid->rowCount(); ++r)
                if (const QTableWidgetItem *it = grid->item(r, c))
                    consider(it->text(), body);
            if (want <= grid->columnWidth(c))
                continue;
            QWidget *top = grid->window();
            const QSize screen = top->screen() ? top->screen()->size() : QSize();
            const QString line = QStringLiteral("%1x%2 | %3 \"%4\" (window %5 px) | grid %6 (%7 px) | column %8 has %9 px, needs %10 for \"%11\"")
                                     .arg(screen.width())
                                     .arg(screen.height())
                                     .arg(top->objectName(), top->windowTitle())
                                     .arg(top->width())
                                     .arg(grid->objectName())
                                     .arg(grid->width())
                                     .arg(c)
                                     .arg(grid->columnWidth(c))
                                     .arg(want)
                                     .arg(widest);
            const QString key = top->objectName() + QLatin1Char('|') + grid->objectName() + QLatin1Char('|')
                                + QString::number(c);
            if (told.contains(key))
                continue;
            told.insert(key);
            std::fprintf(stderr, "grid survey: %s\n", qPrintable(line));
        }
    }
}

void startSurvey()
{
    if (!qEnvironmentVariableIsSet("ZEVA_GRID_SURVEY"))
        return;
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, lookAtGrids);
    timer->start(150);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startSurvey)
