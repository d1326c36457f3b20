// The employees' reports: payments on employees' accounts over a period, and
// what those accounts owe as of a day. Both read the ledger lines of the
// receivable visits of employees' accounts (type 'E'), one business class or
// every class, and change nothing.

#include "server/procs/employees/EmployeeProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>
#include <vector>

namespace srv {

namespace {

using namespace srv::store;


// The ISO bounds of a period from day START to day END (exclusive).
QString dayStart(const QVariant &d) { return reportdays::dayStart(reportdays::dayOf(d)); }
QString dayAfter(const QVariant &d) { return reportdays::dayAfter(reportdays::dayOf(d)); }

// The columns both reports begin with: the class, the employee's account and
// the visit, from an employees' account joined to its receivable visits (z)
// and their lines (l), joined by JOIN ("JOIN <table>", or VisitSums' own).
QString employeeVisitsFrom(const QString &join)
{
    return QStringLiteral(
               "FROM Build_File__tbCoCompany AS k "
               "JOIN Billing__tbZevaMaster AS z ON z.AccountNum = k.AccountNum "
               "%1 AS l ON l.IDNum = z.IDNum AND l.TransDate >= ? AND l.TransDate < ? "
               "LEFT JOIN Build_File__tbCoBusinessClass AS b ON b.Code = k.Class "
               "LEFT JOIN Patient_Data__tbMaster AS m ON m.HospNum = z.HospNum "
               "WHERE k.AccountType = 'E'")
        .arg(join);
}

const QString kEmployeeColumns = QStringLiteral(
    "coalesce(k.Class, '') AS Class, coalesce(b.Classification, '') AS Classification, "
    "k.AccountNum AS AccountNum, coalesce(k.Company, '') AS Employee, z.IDNum AS IDNum, z.HospNum AS HospNum, "
    "%1 AS PatientName").arg(fullNameSql(u"m"));

// Rows listed by class name, employee name, account, then KEY (what follows).
struct Row {
    QString classification, employee, account, key;
    QVariantList values;
};

void sortRows(std::vector<Row> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (int c = a.classification.compare(b.classification, Qt::CaseInsensitive))
            return c < 0;
        if (int c = a.employee.compare(b.employee, Qt::CaseInsensitive))
            return c < 0;
        if (int c = a.account.compare(b.account, Qt::CaseInsensitive))
            return c < 0;
        return a.key < b.key;
    });
}

Row employeeRow(RowView v)
{
    Row r;
    r.classification = str(v.at(1)).trimmed();
    r.employee = str(v.at(3)).trimmed();
    r.account = str(v.at(2)).trimmed();
    for (int i = 0; i < 7; ++i)
        r.values << QVariant(str(v.at(i)).trimmed());
    return r;
}

// ---------------------------------------------------------------------------
// sp_ZEVA_RepEmployeesPayments '<start>', '<end>'[, '<class>'] (read-only):
// every payment line (ledger group 'S': salary deductions, cashier payments,
// applied deposits) posted from the start of the first day to the end of the
// last on the receivable visits of employees' accounts of the class (every
// class when empty). Payment is what the line takes off the balance; it is
// split into the hospital's part and the doctors'.
void repEmployeesPayments(ProcContext &ctx, const QVariantList &a)
{
    const QVariant start = date(ctx, a, 0, QStringLiteral("start date"));
    const QVariant end = date(ctx, a, 1, QStringLiteral("end date"));
    if (start.isNull() || end.isNull())
        fail(ctx, QStringLiteral("the period needs a start and an end date"));
    const QString businessClass = trimmed(a, 2);

    std::vector<Row> rows;
    for (const bool inPatient : {true, false}) {
        QString sql = QStringLiteral("SELECT %1, l.TransDate AS TransDate, l.RefNum AS RefNum, "
                                     "l.RevenueID AS RevenueID, l.Description AS Description, "
                                     "l.BillPart AS BillPart, l.NetAmount AS NetAmount, l.LineID AS LineID %2 "
                                     "AND l.LGRP = 'S'")
                          .arg(kEmployeeColumns,
                               employeeVisitsFrom(QStringLiteral("JOIN ")
                                                  + periodLineTable(ctx, inPatient, dayStart(start))));
        QVariantList params{dayStart(start), dayAfter(end)};
        if (!businessClass.isEmpty()) {
            sql += QStringLiteral(" AND k.Class = ?");
            params << businessClass;
        }
        const ResultSet r = ctx.query(sql, params);
        for (const auto &v : r.rows) {
            Row row = employeeRow(v);
            const Money paid = -moneyFromColumn(v.at(12));
            const bool doctors = str(v.at(11)).trimmed() == QLatin1String("P");
            const QString when = str(v.at(7));
            row.key = when + QChar(1) + row.values.at(4).toString() + QChar(1)
                      + QStringLiteral("%1").arg(v.at(13).toLongLong(), 12, 10, QLatin1Char('0'));
            row.values << v.at(7) << str(v.at(8)).trimmed() << str(v.at(9)).trimmed() << str(v.at(10)).trimmed()
                       << moneyValue(doctors ? Money(0) : paid) << moneyValue(doctors ? paid : Money(0))
                       << moneyValue(paid);
            rows.push_back(std::move(row));
        }
    }
    sortRows(rows);
    ResultSet out;
    out.columns = {"Class",     "Classification", "AccountNum",      "Employee",       "IDNum",
                   "HospNum",   "PatientName",    "TransDate",       "RefNum",         "RevenueID",
                   "Description", "HospitalPayment", "DoctorsPayment", "Payment"};
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(out);
}

// ---------------------------------------------------------------------------
// sp_ZEVA_RepEmployeesReceivable '<as of>'[, '<class>'] (read-only): one row
// per receivable visit of an employees' account of the class (every class
// when empty) that owes something, or is owed, at the end of the day: its
// charges (hospital, doctors' fees, interest), payments (ledger group 'S'),
// other credits (discounts, Medicare, adjustments, refunds) and the balance,
// all from the lines posted up to then. Charges less payments less other
// credits is the balance, to the cent.
void repEmployeesReceivable(ProcContext &ctx, const QVariantList &a)
{
    const QVariant asOf = date(ctx, a, 0, QStringLiteral("report date"));
    if (asOf.isNull())
        fail(ctx, QStringLiteral("no report date"));
    const QString businessClass = trimmed(a, 1);

    std::vector<Row> rows;
    for (const bool inPatient : {true, false}) {
        QString sql = QStringLiteral(
                          "SELECT %1, z.DcrDate AS DcrDate, "
                          "coalesce(sum(CASE WHEN l.LGRP IN ('H', 'F', 'I') THEN l.NetAmount ELSE 0 END), 0) AS Charges, "
                          "coalesce(sum(CASE WHEN l.LGRP = 'S' THEN l.NetAmount ELSE 0 END), 0) AS Paid, "
                          "coalesce(sum(CASE WHEN l.BillPart = 'P' THEN l.NetAmount ELSE 0 END), 0) AS FeePart, "
                          "coalesce(sum(l.NetAmount), 0) AS Balance %2")
                          .arg(kEmployeeColumns, employeeVisitsFrom(QStringLiteral("LEFT JOIN {lines}")));
        QVariantList params{reportdays::dayStart(QDate(1753, 1, 1)), dayAfter(asOf)};
        if (!businessClass.isEmpty()) {
            sql += QStringLiteral(" AND k.Class = ?");
            params << businessClass;
        }
        sql += QStringLiteral(" GROUP BY k.Class, b.Classification, k.AccountNum, k.Company, z.IDNum, z.HospNum, "
                              "m.LastName, m.FirstName, m.MiddleName, z.DcrDate");
        // The visit's lines up to the day's end, those housekeeping moved to
        // the archive included.
        const ResultSet r = readVisitSums(ctx, inPatient, {sql, params, {4}, {8, 9, 10, 11}});
        for (const auto &v : r.rows) {
            const Money charges = moneyFromColumn(v.at(8));
            const Money paid = -moneyFromColumn(v.at(9));
            const Money fees = moneyFromColumn(v.at(10));
            const Money balance = moneyFromColumn(v.at(11));
            if (balance == Money(0))
                continue;
            Row row = employeeRow(v);
            row.key = row.values.at(6).toString().toUpper() + QChar(1) + row.values.at(4).toString();
            const Money otherCredits = charges - paid - balance;
            row.values << v.at(7) << (inPatient ? QStringLiteral("I") : QStringLiteral("O")) << moneyValue(charges)
                       << moneyValue(paid) << moneyValue(otherCredits) << moneyValue(balance - fees)
                       << moneyValue(fees) << moneyValue(balance);
            rows.push_back(std::move(row));
        }
    }
    sortRows(rows);
    ResultSet out;
    out.columns = {"Class",    "Classification", "AccountNum",   "Employee",        "IDNum",
                   "HospNum",  "PatientName",    "DcrDate",      "PatientType",     "Charges",
                   "Payments", "OtherCredits",   "HospitalBalance", "DoctorsBalance", "Balance"};
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(out);
}

} // namespace

void registerEmployeeReportProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_ZEVA_RepEmployeesPayments"), 2, 3, repEmployeesPayments,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_RepEmployeesReceivable"), 1, 2, repEmployeesReceivable,
                      ProcAccess::ReadOnly);
}

} // namespace srv
