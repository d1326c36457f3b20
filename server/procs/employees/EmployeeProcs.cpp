// Employees' accounts: salary-deduction lines of one visit, the payroll batch
// of a business class with its doctors' fee deductions, and the employee
// account's department.

#include "server/procs/employees/EmployeeProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PostingWindow.h"
#include "server/core/ProcSql.h"

namespace srv {

namespace {

using namespace srv::store;


bool sameCode(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The day a line is dated: the transaction date at the server's time of day,
// so lines of one day keep their posting order.
QString lineDate(const ProcContext &ctx, const QVariantList &a, int i, const QString &now)
{
    // An empty date means the line is posted now, with the full current time.
    const QVariant day = date(ctx, a, i, QStringLiteral("transaction date"));
    if (day.isNull())
        return now;
    const QString d = day.toString().left(10);
    // Both sides are ISO days, year first, so comparing them as text compares them as dates. Today
    // itself is accepted.
    if (d > now.left(10))
        fail(ctx, QStringLiteral("the transaction date %1 is later than today").arg(text(a, i).trimmed()));
    // Joins the given day to everything after the day in the current time. With now at 14:20:00 on
    // 2024-03-07, the date 2024-03-05 gives 14:20:00 on 2024-03-05.
    return d + now.mid(10);
}

// ---------------------------------------------------------------------------
// sp_ZEVA_SaveSalaryDeduction '<date>', '<I|O>', '<IDNum>', '<HospNum>',
// '<DocNum>', '<SD|SF>', '<ItemID>', '<Quantity>', '<Amount>', '<Emp>',
// '<Room>', '<DrCr>', '<ARCode>': one salary-deduction line, or (a negative
// amount) the cancellation of part of one posted earlier, then the
// receivable refresh of the visit.
void saveSalaryDeduction(ProcContext &ctx, const QVariantList &a)
{
    // The time is read once and handed on, so the check against today and the time put on the line
    // cannot fall on two sides of midnight.
    const QString now = ctx.now();
    const QString when = lineDate(ctx, a, 0, now);
    // The visit's own number decides its patient type, whatever was sent.
    const Visit visit = requireVisit(ctx, trimmed(a, 2));
    // Only a date the caller sent is checked against the visit; an empty one became the current
    // time above.
    if (!trimmed(a, 0).isEmpty())
        requirePostingDate(ctx, visit, when, QStringLiteral("transaction date"));
    // Lower case is accepted, and the upper-case form is what gets stored and compared.
    const QString revenueId = trimmed(a, 5).toUpper();
    if (revenueId != QLatin1String("SD") && revenueId != QLatin1String("SF"))
        fail(ctx, QStringLiteral("'%1' is not a salary deduction code (SD or SF)").arg(trimmed(a, 5)));
    const bool doctorLine = revenueId == QLatin1String("SF");
    const QString itemId = trimmed(a, 6);
    const QString refNum = trimmed(a, 4);

    // The bounds of a deduction and of its cancellation are the ledger's
    // (insertLine): they hold in every writer.
    const Money amount = money(ctx, a, 8, QStringLiteral("amount"));
    // Quantities share the scaled integer of amounts, so kMoneyScale stands for a quantity of one,
    // the default when none is sent.
    Money quantity = kMoneyScale;
    if (!trimmed(a, 7).isEmpty())
        quantity = money(ctx, a, 7, QStringLiteral("quantity"));

    const RevenueCode rev = findRevenueCode(ctx, revenueId);
    // The side of the line follows from the code alone: 'P' for SF, 'C' for SD. The patient type
    // and DrCr arguments (positions 1 and 11) are not read.
    const QString drCr = doctorLine ? QStringLiteral("P") : QStringLiteral("C");
    LedgerLine line = visitLine(ctx, visit, revenueId, itemId, drCr, rev);
    // A hospital number that was sent replaces the one on the line built from the visit; an empty
    // one leaves that as it is.
    if (!trimmed(a, 3).isEmpty())
        line.hospNum = trimmed(a, 3);
    line.refNum = refNum;
    line.quantity = quantity;
    line.amount = amount;
    // Group 'S' makes the line count as a payment: both employees' reports pick payments by this
    // group.
    line.lgrp = QStringLiteral("S");
    line.arCode = trimmed(a, 12);
    line.accountNum = visitAccount(ctx, visit);
    line.roomId = trimmed(a, 10);
    line.userId = trimmed(a, 9);
    line.transDate = when;
    insertLine(ctx, visit.inPatient, line);
    // Comes after the insert so that the refreshed receivable takes in the new line.
    refreshReceivable(ctx, visit.idNum, QVariant(), line.userId);
}

// ---------------------------------------------------------------------------
// sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2 '<period>', '<class>', '<Emp>':
// replaces the user's list by the receivable visits of the class's
// employees' accounts (every employees' account for an empty class) that
// owe something as of the period, and drops the doctors' deductions the
// user recorded for an earlier list.
void showEmployeesUnpaid(ProcContext &ctx, const QVariantList &a)
{
    // An empty period means today.
    const QVariant period = date(ctx, a, 0, QStringLiteral("period"));
    const QString asOf = period.isNull() ? ctx.now().left(10) : period.toString().left(10);
    // The upper limit is exclusive and lies one day later, because lines carry a time. As of
    // 2024-01-31, a line posted at 23:50 that day still counts, and one dated 2024-02-01 does not.
    const QString before = reportdays::dayAfterOf(asOf);
    const QString businessClass = trimmed(a, 1);
    const QString emp = trimmed(a, 2);
    // The work tables are keyed by the user's code, so without one the list would belong to
    // nobody.
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("the user's code is empty"));

    // Both tables are emptied for this user alone, before the search. A search that finds nothing
    // therefore leaves an empty list, not the previous one, and other users' lists are untouched.
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkSalaryDeduction WHERE EmployeeID = ?"), {emp});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkProfDeduction WHERE EmployeeID = ?"), {emp});

    const ResultSet accounts = businessClass.isEmpty()
        ? ctx.query(QStringLiteral("SELECT AccountNum, Company FROM Build_File__tbCoCompany WHERE AccountType = 'E'"))
        : ctx.query(QStringLiteral("SELECT AccountNum, Company FROM Build_File__tbCoCompany "
                                   "WHERE Class = ? AND AccountType = 'E'"),
                    {businessClass});
    for (const auto &acc : accounts.rows) {
        const QString account = acc.at(0).toString();
        // The left join keeps a visit whose patient record is missing; only its name is then
        // lacking.
        const ResultSet visits = ctx.query(
            QStringLiteral("SELECT z.IDNum, z.HospNum, %1 AS PxName "
                           "FROM Billing__tbZevaMaster AS z LEFT JOIN Patient_Data__tbMaster AS m "
                           "ON m.HospNum = z.HospNum WHERE z.AccountNum = ?")
                .arg(fullNameSql(u"m")),
            {account});
        for (const auto &v : visits.rows) {
            const QString idNum = v.at(0).toString();
            // The form of the visit number decides whether inpatient or outpatient lines are read.
            // Archived lines are included, so an old visit does not look paid or unbilled because
            // its lines were moved.
            const LineQuery lines = linesAcrossArchive(lineKind(isInPatientNumber(idNum)),
                                                       QStringLiteral("IDNum = ? AND TransDate < ?"), {idNum, before},
                                                       QStringLiteral("BillPart, NetAmount"));
            // A sum without GROUP BY returns one row even when no line matches, which is why
            // front() can be used below. The coalesce turns the null sum of such a visit into 0.
            const ResultSet sums = ctx.query(
                QStringLiteral("SELECT coalesce(sum(CASE WHEN l.BillPart = 'H' THEN l.NetAmount ELSE 0 END), 0) AS HB, "
                               "coalesce(sum(CASE WHEN l.BillPart = 'P' THEN l.NetAmount ELSE 0 END), 0) AS MD "
                               "FROM %1 l")
                    .arg(lines.sql),
                lines.params);
            const Money hb = moneyFromColumn(sums.rows.front().at(0));
            const Money md = moneyFromColumn(sums.rows.front().at(1));
            // A visit is left out only when neither part is owed. With HB 500 and MD -20 it is
            // listed, the negative fee part included; with HB -500 and MD 0 it is skipped.
            if (hb <= Money(0) && md <= Money(0))
                continue;
            const QString name = v.at(2).toString();
            // HB is kept as it stood when the list was made. saveProfSalaryDeduction later
            // compares the bill with it.
            ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkSalaryDeduction (EmployeeID, IDNum, HospNum, "
                                    "PxName, Employee, AccountNum, PeriodDate, HB, MD) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {emp, idNum, v.at(1), name, acc.at(1), account, reportdays::dayStartOf(asOf),
                      moneyValue(hb), moneyValue(md)});
        }
    }
}

// ZEVA_LoadForSalaryDeduction '<Emp>' (read-only): the user's list.
void loadForSalaryDeduction(ProcContext &ctx, const QVariantList &a)
{
    // Reads what showEmployeesUnpaid stored, without computing it again, so deductions posted
    // since then do not show until the list is rebuilt.
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, HospNum, PxName, Employee, HB, MD "
                                           "FROM Billing__tbZevaWorkSalaryDeduction WHERE EmployeeID = ? "
                                           "ORDER BY Employee, PxName, IDNum"),
                            {trimmed(a, 0)});
    r.columns = QStringList{"IDNum", "HospNum", "PxName", "Employee", "HB", "MD"};
    ctx.addResult(r);
}

// ZEVA_LoadProfSalaryDeduction '<IDNum>', '<Emp>' (read-only): the visit's
// doctors with a fee left, by code.
void loadProfSalaryDeduction(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    // No date limit applies here, unlike in the list: every line of the visit counts, whatever the
    // period. The user argument is not read, so deductions recorded but not yet posted do not
    // lower the fee shown.
    const LineQuery lines = linesAcrossArchive(lineKind(isInPatientNumber(idNum)),
                                               QStringLiteral("IDNum = ? AND BillPart = 'P'"), {idNum},
                                               QStringLiteral("ItemID, NetAmount"));
    // HAVING drops doctors with nothing left: fees of 1000 against credits of 1000 sum to 0. The
    // left join keeps a doctor who is missing from the master file, so the fee still appears under
    // its code.
    ResultSet r = ctx.query(
        QStringLiteral("SELECT l.ItemID AS ItemID, %2 AS DoctorName, sum(l.NetAmount) AS MD FROM %1 AS l "
                       "LEFT JOIN Build_File__tbCoDoctor AS d ON d.DoctorID = l.ItemID "
                       "GROUP BY l.ItemID, d.LastName, d.FirstName "
                       "HAVING sum(l.NetAmount) > 0 ORDER BY l.ItemID")
            .arg(lines.sql, doctorTitleSql(u"d")),
        lines.params);
    r.columns = QStringList{"ItemID", "DoctorName", "MD"};
    ctx.addResult(r);
}

// ZEVA_UpdateProfDeduction '<IDNum>', '<Emp>', '<doctor>', <deduction>:
// records one doctor's deduction for the user's batch (0 removes it). A
// deduction is never negative nor above the doctor's fee left.
void updateProfDeduction(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString emp = trimmed(a, 1);
    const QString doctor = trimmed(a, 2);
    if (emp.isEmpty() || doctor.isEmpty())
        fail(ctx, QStringLiteral("the user's code or the doctor is empty"));
    const Money deduction = money(ctx, a, 3, QStringLiteral("deduction"));
    if (deduction < Money(0))
        fail(ctx, QStringLiteral("the deduction for doctor %1 is negative").arg(doctor));
    // Money holds four decimals, so one cent is 100 units. 12.34 is 123400 and passes; 12.345 is
    // 123450, leaves 50 and is refused.
    if (deduction % 100 != 0)
        fail(ctx, QStringLiteral("the deduction %1 is not to the cent").arg(moneyText(deduction)));
    // The limit is the fee open at this moment, read from the ledger again and not taken from what
    // the user's screen showed.
    const Money open = openDoctorFee(ctx, visit, doctor);
    if (deduction > open)
        fail(ctx, QStringLiteral("the deduction %1 is more than doctor %2's fee left (%3)")
                                 .arg(moneyText(deduction), doctor, moneyText(open)));
    // Zero deletes the record instead of storing a zero. Deleting one that was never recorded does
    // nothing.
    if (deduction == Money(0)) {
        ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkProfDeduction "
                                "WHERE EmployeeID = ? AND IDNum = ? AND ItemID = ?"),
                 {emp, visit.idNum, doctor});
        return;
    }
    // There is one record per user, visit and doctor, so a second entry replaces the first and is
    // not added to it: 300 followed by 200 leaves 200. MD keeps the open fee the deduction was
    // checked against.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkProfDeduction (EmployeeID, IDNum, ItemID, MD, Deduction) "
                            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (EmployeeID, IDNum, ItemID) "
                            "DO UPDATE SET MD = excluded.MD, Deduction = excluded.Deduction"),
             {emp, visit.idNum, doctor, moneyValue(open), moneyValue(deduction)});
}

// ZEVA_SaveProfSalaryDeduction '<Emp>': posts the user's recorded doctors'
// deductions as 'SF' lines and refreshes every visit of the list. It runs
// last in the batch's save, so it also refuses a list whose hospital-bill
// deductions took a visit below nothing owed.
void saveProfSalaryDeduction(ProcContext &ctx, const QVariantList &a)
{
    const QString emp = trimmed(a, 0);
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("the user's code is empty"));
    // The fixed order keeps the lines of one visit together and posts them by doctor code.
    const ResultSet rows = ctx.query(QStringLiteral("SELECT IDNum, ItemID, Deduction FROM "
                                                    "Billing__tbZevaWorkProfDeduction WHERE EmployeeID = ? "
                                                    "ORDER BY IDNum, ItemID"),
                                     {emp});
    const RevenueCode rev = findRevenueCode(ctx, QStringLiteral("SF"));
    // Visit numbers to refresh at the end, each held once, so a visit with deductions for three
    // doctors is refreshed a single time.
    QStringList touched;
    for (const auto &row : rows.rows) {
        const Visit visit = requireVisit(ctx, row.at(0).toString());
        const QString doctor = row.at(1).toString();
        const Money deduction = moneyFromColumn(row.at(2));
        if (deduction <= Money(0))
            continue;
        // Date and quantity are not set here, unlike in saveSalaryDeduction; the line keeps what
        // visitLine put in them.
        LedgerLine line = visitLine(ctx, visit, QStringLiteral("SF"), doctor, QStringLiteral("P"), rev);
        line.amount = deduction;
        line.lgrp = QStringLiteral("S");
        line.accountNum = visitAccount(ctx, visit);
        line.userId = emp;
        insertLine(ctx, visit.inPatient, line);
        if (!touched.contains(visit.idNum))
            touched << visit.idNum;
    }
    // The records go once they are posted, so running the save again finds nothing left and does
    // not post the same deductions twice.
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkProfDeduction WHERE EmployeeID = ?"), {emp});

    // The hospital-bill list is read but not cleared; it stays until showEmployeesUnpaid replaces
    // it.
    const ResultSet list = ctx.query(
        QStringLiteral("SELECT IDNum, HB FROM Billing__tbZevaWorkSalaryDeduction WHERE EmployeeID = ?"), {emp});
    for (const auto &row : list.rows) {
        // A listed visit that can no longer be found is passed over here, whereas one with a
        // recorded deduction goes through requireVisit above.
        const Visit visit = findVisit(ctx, row.at(0).toString());
        if (!visit.found)
            continue;
        const Money listed = moneyFromColumn(row.at(1));
        const Money open = openHospitalBill(ctx, visit);
        // Both conditions are needed. Listed at 500 with 600 deducted, the bill stands at -100 and
        // is refused. A visit listed only for its doctors' fees with a bill already at -50 passes
        // while it stays at -50, since this batch did not lower it.
        if (open < Money(0) && open < listed)
            fail(ctx, QStringLiteral("the hospital-bill deduction on admission '%1' is more than its bill "
                                              "(it leaves %2 owed)")
                                   .arg(visit.idNum, moneyText(open)));
        // Visits without a doctor's deduction are added too, since their hospital bill may have
        // changed in the same batch.
        if (!touched.contains(visit.idNum))
            touched << visit.idNum;
    }
    // Refreshing waits until every line is posted and every bill has passed the check, so each
    // receivable is worked out from the final lines.
    for (const QString &idNum : touched)
        refreshReceivable(ctx, idNum, QVariant(), emp);
}

// ---------------------------------------------------------------------------
// sp_ZEVA_SearchDepartment '0', '<text>' (read-only): the department whose
// code is the text, else those whose description starts with it (code,
// Description). '1', '<text>': the list, description then code, of the
// departments whose description or code starts with the text.
void searchDepartment(ProcContext &ctx, const QVariantList &a)
{
    const QString mode = trimmed(a, 0);
    const QString search = trimmed(a, 1);
    // The exact code wins: descriptions are searched only when no code matches.
    if (mode == QLatin1String("0")) {
        ResultSet r = ctx.query(
            QStringLiteral("SELECT code, Description FROM Billing__tbZevaDepartment WHERE code = ?"), {search});
        // An empty text does not fall through to the description search, which would have no
        // condition to put after WHERE.
        if (r.rows.empty() && !search.isEmpty()) {
            QStringList where;
            QVariantList params;
            addPrefix(where, params, QStringLiteral("Description"), search);
            r = ctx.query(QStringLiteral("SELECT code, Description FROM Billing__tbZevaDepartment WHERE ")
                              + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Description"),
                          params);
        }
        r.columns = QStringList{"code", "Description"};
        ctx.addResult(r);
        return;
    }
    // Any mode other than '0' ends up here. Both searches add to one parameter list, description
    // first, so the SQL below must name them in the same order.
    QStringList byName, byCode;
    QVariantList params;
    addPrefix(byName, params, QStringLiteral("Description"), search);
    addPrefix(byCode, params, QStringLiteral("code"), search);
    QString sql = QStringLiteral("SELECT Description, code FROM Billing__tbZevaDepartment");
    // Both condition lists come from the same text, so testing one is enough. An empty text gives
    // no condition and lists every department. The parentheses keep each side's ANDs together
    // around the OR.
    if (!byName.isEmpty())
        sql += QStringLiteral(" WHERE (") + byName.join(QStringLiteral(" AND ")) + QStringLiteral(") OR (")
            + byCode.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    ResultSet r = ctx.query(sql + QStringLiteral(" ORDER BY Description, code"), params);
    // The column order is the reverse of mode '0', and the name is "Code" here but "code" there,
    // so a caller must read the result according to the mode it sent.
    r.columns = QStringList{"Description", "Code"};
    ctx.addResult(r);
}

// sp_ZEVA_UpdateEmployeesDepartment '<account>', '<department>': the
// employee account's department. Refused: an account not in the company
// file, a department not in the department file.
void updateEmployeesDepartment(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const QString department = trimmed(a, 1);
    if (account.isEmpty())
        fail(ctx, QStringLiteral("the account code is empty"));
    if (department.isEmpty())
        fail(ctx, QStringLiteral("the department code is empty"));
    // The account is looked up first so that a mistyped code is reported and does not create a
    // stray row in the insert below.
    const QVariant knownAccount =
        scalar(ctx, QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account});
    if (knownAccount.isNull())
        fail(ctx, QStringLiteral("account '%1' does not exist").arg(account));
    const QVariant knownDepartment =
        scalar(ctx, QStringLiteral("SELECT code FROM Billing__tbZevaDepartment WHERE code = ?"), {department});
    if (knownDepartment.isNull())
        fail(ctx, QStringLiteral("department '%1' does not exist").arg(department));
    // Stores the codes as read from the two files, not as typed. An account has one department: a
    // second call overwrites the first.
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaEmployeeAccount (AccountNum, DepartmentCode) VALUES (?, ?) "
                            "ON CONFLICT (AccountNum) DO UPDATE SET DepartmentCode = excluded.DepartmentCode"),
             {knownAccount, knownDepartment});
}

} // namespace

void registerEmployeeProcs()
{
    // All of these belong to the Billing database. The two numbers in each call are the fewest and
    // the most arguments accepted, and must cover the highest position the procedure reads.
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_ZEVA_SaveSalaryDeduction"), 13, 13, saveSalaryDeduction, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2"), 3, 3, showEmployeesUnpaid, ProcAccess::Writes);
    // The loaders and the department search only select. showEmployeesUnpaid is registered as
    // writing, although it prepares a list, because it fills the work tables.
    registerProcedure(b, QStringLiteral("ZEVA_LoadForSalaryDeduction"), 1, 1, loadForSalaryDeduction,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("ZEVA_LoadProfSalaryDeduction"), 2, 2, loadProfSalaryDeduction,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("ZEVA_UpdateProfDeduction"), 4, 4, updateProfDeduction, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("ZEVA_SaveProfSalaryDeduction"), 1, 1, saveProfSalaryDeduction, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_SearchDepartment"), 2, 2, searchDepartment, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_UpdateEmployeesDepartment"), 2, 2, updateEmployeesDepartment, ProcAccess::Writes);
    // The reports are registered from here, so calling registerEmployeeProcs is enough for both
    // groups.
    registerEmployeeReportProcs();
}

} // namespace srv
