// Part of every picture tool (not a test): with ZEVA_GRID_SURVEY set, each
// grid shown while the tool runs is looked at now and then, and a column
// whose header or rows in view need more width than it has is told once on
// standard error, with the window, the grid and the screen's size.

#include "GridCuts.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

namespace {

void lookAtGrids()
{
    static QSet<QString> told;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (const testsupport::CutColumn &cut : testsupport::cutGridColumns(top)) {
            const QString key = top->objectName() + QLatin1Char('|') + cut.grid + QLatin1Char('|')
                                + QString::number(cut.column);
            if (told.contains(key))
                continue;
            told.insert(key);
            const QSize screen = top->screen() ? top->screen()->size() : QSize();
            const auto *grid = top->findChild<QTableWidget *>(cut.grid);
            std::fprintf(stderr, "grid survey: %s\n",
                         qPrintable(QStringLiteral("%1x%2 | %3 \"%4\" (window %5 px) | grid %6 (%7 px) | "
                                                   "column %8 has %9 px, needs %10 for \"%11\"")
                                        .arg(screen.width())
                                        .arg(screen.height())
                                        .arg(top->objectName(), top->windowTitle())
                                        .arg(top->width())
                                        .arg(cut.grid)
                                        .arg(grid ? grid->width() : 0)
                                        .arg(cut.column)
                                        .arg(cut.has)
                                        .arg(cut.needs)
                                        .arg(cut.text)));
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
