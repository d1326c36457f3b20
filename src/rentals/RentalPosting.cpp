/*
 * Turns typed text into checked amounts, runs finished commands on the shared connection, and
 * prepares and fills the rental grids. Bad input and server failures come back as values, a
 * message in Currency::Typed or an error text, so the calling window decides what to show. A grid
 * is set up before it is filled, because fillGrid only adds rows and never removes old ones.
 */
#include "rentals/RentalPosting.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QDateEdit>
#include <exception>

namespace rentals {

namespace {

Currency::Typed readAmount(const QString &text, const QString &box, int places)
{
    QString t = text.trimmed();
    // One leading plus sign is dropped before parsing, so "+500" is read as "500".
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    return Currency::fromTyped(t, box, places);
}

} // namespace

Currency::Typed typedAmount(const QString &text, const QString &box)
{
    return readAmount(text, box, 4);
}

Currency::Typed postedAmount(const QString &text, const QString &box, bool mayBeNegative)
{
    Currency::Typed a = readAmount(text, box, 2);
    // The sign is tested only on text that parsed, so a parsing message is never replaced by this
    // one.
    if (a.ok() && a.value.isNegative() && !mayBeNegative)
        return Currency::Typed{Currency(), QStringLiteral("%1: \"%2\" is below zero; an assessment is never negative.")
                                               .arg(box, text.trimmed())};
    return a;
}

ProcCall saveCommand(const QString &procedure, const Line &l)
{
    // Adds the signed-in user's employee code and leaves the rest to the three-argument overload.
    return saveCommand(procedure, l, shellUser().employeecode());
}

QString postAll(const ProcCalls &commands)
{
    db::Connection &c = shellUser().SQLCONNECTION();
    try {
        // An exception from one command leaves the lambda at once, so later commands are not sent
        // and the transaction fails as a whole.
        c.transaction([&] {
            for (const ProcCall &command : commands)
                c.execute(command);
        });
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

void clearGrid(ctlGrid *grid, int cols)
{
    grid->setCols(cols);
    grid->setRows(2);
    // Row 1 survives the cut to two rows, so its old text is blanked cell by cell.
    for (int c = 1; c < cols; ++c)
        grid->SetText(1, c, QString());
}

void setUpGrid(ctlGrid *g, const ctlGrid::ColumnSpec *columns, int cols)
{
    clearGrid(g, cols);
    g->SetColumns(columns, cols);
    // The specifications are indexed by grid column; columns of width 0 are hidden carriers and
    // get no alignment.
    for (int c = 1; c < cols; ++c)
        if (columns[c].width > 0)
            g->grid()->setColAlignment(c, c <= 2 ? FlexGrid::AlignLeftCenter : FlexGrid::AlignRightCenter);
}

void fillGrid(ctlGrid *g, db::Recordset &rs, const Source *sources, int count)
{
    int k = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++k;
        // Row 0 is the header, so record 2 in a two-row grid needs setRows(3).
        if (k >= g->Rows())
            g->setRows(k + 1);
        for (int c = 0; c < count; ++c) {
            const QString name = QString::fromLatin1(sources[c].column);
            // Source 0 lands in grid column 1, since column 0 is not filled from the records.
            g->SetText(k, c + 1, sources[c].amount ? AmountText(Currency::fromVariant(rs.value(name))) : rs.text(name));
        }
    }
}


} // namespace rentals
