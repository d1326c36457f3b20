#pragma once
// What the tests of the two cut-off option windows (aging options and
// receivable movement, client "BTQ") share: the fixture around each test,
// the window opened on the first half of 2024, and the reading of the
// report footer's amounts.

#include "../receivables/ReceivableFixture.h"

#include "lookup/LookupForms.h"
#include "lookup/frmUtilities.h"
#include "platform/runtime/Currency.h"

#include <QApplication>
#include <QDateEdit>

namespace cutofffixture {

using receivablefixture::Database;

// A fresh database of the aging options fixture and MORE, the program's
// globals of client "BTQ", the list window known.
inline void freshDatabase(Database &db, const QStringList &more = {})
{
    forms::resetForms();
    registerLookupForms();
    db.fresh(QStringList{QStringLiteral(AGING_OPTIONS_FIXTURE)} + more);
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
}

using receivablefixture::closeDatabase;

// WINDOW shown and active, its cut-off period 01/01/2024 - 06/30/2024, the
// command log emptied.
template <class Window>
Window &openWindow(Database &db)
{
    auto &f = forms::get<Window>();
    receivablefixture::showActive(f);
    f.DTPicker1->setDate(QDate(2024, 1, 1));
    f.DTPicker2->setDate(QDate(2024, 6, 30));
    db.clearCommands();
    return f;
}

// The name of the control with the focus ("" for none).
inline QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// An amount as the templates print it: "1,234.50", "(250.50)".
inline Currency amount(QString cell)
{
    cell.remove(QLatin1Char(','));
    if (cell.startsWith(QLatin1Char('(')))
        cell = QLatin1Char('-') + cell.mid(1).chopped(1);
    return Currency::parse(cell);
}

// The cells of the first report-footer line of a CSV (the grand totals).
inline QStringList footer(const QString &csv)
{
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RF,")))
            return receivablefixture::csvCells(line);
    return {};
}

} // namespace cutofffixture
