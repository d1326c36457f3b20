#include "reports/additional/MaintenanceRuns.h"

#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/common/ReportWindow.h"

#include <exception>

namespace maintenance {

namespace {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }

QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("(none)");
    const auto t = DateTimeFromVariant(v);
    return t && t->isValid() ? t->toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : v.toString();
}

} // namespace

QStringList Commands(Maintenance run, const QDate &day, const QString &userCode)
{
    const QString d = q(reportkit::Mdy(day));
    switch (run) {
    case Maintenance::AssessRentals:
        return {QStringLiteral("Billing..sp_Cash_RentalCharging ") + d + QStringLiteral(",") + q(userCode)};
    case Maintenance::Purging:
        return {QStringLiteral("Billing..sp_Zeva_Purging ") + d};
    case Maintenance::RecomputeIn:
        return {QStringLiteral("Billing..sp_ZEVA_ComputeCloseInPatients ") + d,
                QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients ") + d};
    case Maintenance::RecomputeOut:
        return {QStringLiteral("Billing..sp_ZEVA_ComputeCloseOutPatients ") + d,
                QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients ") + d};
    case Maintenance::None:
        break;
    }
    return {};
}

QString Question(Maintenance run, const QDate &day)
{
    const QString d = reportkit::Mdy(day);
    switch (run) {
    case Maintenance::AssessRentals:
        return QStringLiteral("Are you sure you want to batch assess Doctor Rentals for ") + day.toString(QStringLiteral("MMMM yyyy"))
               + QStringLiteral("?");
    case Maintenance::Purging:
        return QStringLiteral("Are you sure you want to purge the accounts as of ") + d + QStringLiteral("?");
    case Maintenance::RecomputeIn:
        return QStringLiteral("Are you sure you want to recompute the in-patient receivables as of ") + d + QStringLiteral("?");
    case Maintenance::RecomputeOut:
        return QStringLiteral("Are you sure you want to recompute the out-patient receivables as of ") + d + QStringLiteral("?");
    case Maintenance::None:
        break;
    }
    return {};
}

QString Success(Maintenance run, const QDate &day)
{
    switch (run) {
    case Maintenance::AssessRentals:
        return QStringLiteral("Assessment successfully executed... ");
    case Maintenance::Purging:
        return QStringLiteral("Purging as of ") + reportkit::Mdy(day) + QStringLiteral(" successfull!");
    case Maintenance::RecomputeIn:
        return QStringLiteral("AR In Patient was successfully recomputed");
    case Maintenance::RecomputeOut:
        return QStringLiteral("AR Out Patient was successfully recomputed");
    case Maintenance::None:
        break;
    }
    return {};
}

std::optional<Assessment> PostedAssessment(const QDate &day)
{
    // The month's log rows, through the log's date (a range, so an index on
    // ReportDate serves it).
    const QDate first(day.year(), day.month(), 1);
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        QStringLiteral("Select UserId, AssessDate, ReportDate from Billing..tbBillRentalAssessLog where ReportDate >= ")
        + q(first.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" and ReportDate < ")
        + q(first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" order by AssessDate"));
    if (rs.eof())
        return std::nullopt;
    return Assessment{rs.text(QStringLiteral("UserId")), shown(rs.value(QStringLiteral("AssessDate"))),
                      shown(rs.value(QStringLiteral("ReportDate")))};
}

QStringList RunAll(const QStringList &commands)
{
    db::Connection &conn = shellUser().SQLCONNECTION();
    QStringList rows;
    conn.transaction([&] {
        for (const QString &sql : commands) {
            rows.clear();
            for (db::Recordset rs = conn.execute(sql); !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << rs.value(i).toString().trimmed();
                rows << cells.join(QLatin1Char('|'));
            }
        }
    });
    return rows;
}

QString AssessedText(const QStringList &assessed, const QDate &day)
{
    const QString month = day.toString(QStringLiteral("MMMM yyyy"));
    if (assessed.isEmpty())
        return QStringLiteral("No occupant was assessed: every occupant already has the lines of ") + month
            + QLatin1Char('.');
    QStringList whom;
    for (const QString &row : assessed) {
        const QStringList c = row.split(QLatin1Char('|'));
        whom << QStringLiteral("%1 (%2)").arg(c.value(1), c.value(2));
    }
    return QStringLiteral("Assessed for %1: %2.").arg(month, whom.join(QStringLiteral("; ")));
}

} // namespace maintenance
