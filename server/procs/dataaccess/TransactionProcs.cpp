// The transaction listings the search members ask for: a visit's lines for
// a statement (doctors and room last), per department, in department or a
// chosen order, one reference, duplicate department postings, doctors'
// lines, charges by encoder, reference, day or revenue centre, and the
// admissions without a room charge on a day. Each only reads; every list
// starts from one visit (or one reference, or one day) through an index.
//
// Mode codes: 1 and 3 the admission's line table, 2 and 4 the
// consultation's; where a merged consultation is named, its remaining
// lines come with the admission's.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/store/LineReads.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using lookup::intArg;
using lookup::textArg;

// A visit's lines are read wherever they lie: the live table and its
// archive (store::acrossArchive), each through its visit index.
constexpr bool kIn = true;
constexpr bool kOut = false;

const QStringList kColumns = {"IDNum",  "HospNum", "RefNum", "RevenueID", "ItemID", "Description", "Quantity",
                              "Amount", "DrCr",    "LGRP",   "TransDate", "UserID", "AccountNum",  "RoomID"};

const QString kSelect = QStringLiteral("SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                                       "Amount, DrCr, LGRP, TransDate, UserID, AccountNum, RoomID, LineID FROM %1");

// The doctors' lines and the room last, otherwise in posting order.
const QString kLeastPriority = QStringLiteral(
    "CASE WHEN DrCr = 'P' THEN 2 WHEN RevenueID = 'RM' THEN 1 ELSE 0 END, TransDate, LineID");
const QString kPosting = QStringLiteral("TransDate, LineID");
const QString kDepartment = QStringLiteral("RevenueID, TransDate, LineID");

struct Part {
    bool inPatient;
    QString visit;
};

// The rows of PARTS meeting CONDITION (with PARAMS for each part), in ORDER.
void listLines(ProcContext &ctx, const std::vector<Part> &parts, const QString &condition,
               const QVariantList &params, const QString &order)
{
    QStringList selects;
    QVariantList all;
    for (const Part &p : parts) {
        const store::LineQuery q = store::acrossArchive(
            kSelect + QStringLiteral(" WHERE IDNum = ?") +
                (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
            store::lineKind(p.inPatient), QVariantList{p.visit} + params);
        selects << q.sql;
        all += q.params;
    }
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                                           "Amount, DrCr, LGRP, TransDate, UserID, AccountNum, RoomID FROM (%1) AS v "
                                           "ORDER BY %2")
                                .arg(selects.join(QStringLiteral(" UNION ALL ")), order),
                            all);
    r.columns = kColumns;
    ctx.addResult(std::move(r));
}

bool tableOfMode(const QVariantList &args, int i, int highest)
{
    const long long mode = intArg(args, i, QStringLiteral("patient mode"));
    if (mode < 1 || mode > highest)
        throw SqlError(QStringLiteral("unknown patient mode '%1'").arg(mode));
    return mode % 2 == 1 ? kIn : kOut;
}

// A visit whose table is not named: both tables are read.
std::vector<Part> eitherTable(const QString &visit) { return {{kIn, visit}, {kOut, visit}}; }

QString visitArg(const QVariantList &args, int i) { return textArg(args, i).trimmed(); }

void forStatement(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, {{tableOfMode(args, 1, 4), visitArg(args, 0)}}, {}, {}, kLeastPriority);
}

void forStatementConsolidated(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, {{kIn, visitArg(args, 0)}, {kOut, visitArg(args, 1)}}, {}, {}, kLeastPriority);
}

// Mode 3: the admission with the consultation merged into it.
void specificDepartment(ProcContext &ctx, const QVariantList &args)
{
    const long long mode = intArg(args, 2, QStringLiteral("patient mode"));
    const QString visit = visitArg(args, 0);
    std::vector<Part> parts;
    if (mode == 1 || mode == 2) {
        parts = {{mode == 1 ? kIn : kOut, visit}};
    } else if (mode == 3) {
        parts = {{kIn, visit}};
        const QString merged = store::scalar(ctx,
                                             QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient "
                                                            "WHERE IDNum = ?"),
                                             {visit})
                                   .toString()
                                   .trimmed();
        if (!merged.isEmpty())
            parts.push_back({kOut, merged});
    } else {
        throw SqlError(QStringLiteral("unknown patient mode '%1' (1 to 3)").arg(mode));
    }
    listLines(ctx, parts, QStringLiteral("RevenueID = ?"), {visitArg(args, 1)}, kPosting);
}

void doctorTransactions(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, eitherTable(visitArg(args, 0)), QStringLiteral("DrCr = 'P'"), {},
              QStringLiteral("ItemID, TransDate, LineID"));
}

void oneReference(ProcContext &ctx, const QVariantList &args)
{
    const QString part = kSelect + QStringLiteral(" WHERE RefNum = ?");
    const store::LineQuery in = store::acrossArchive(part, store::lineKind(kIn), {visitArg(args, 0)});
    const store::LineQuery out = store::acrossArchive(part, store::lineKind(kOut), {visitArg(args, 0)});
    ResultSet r = ctx.query(
        QStringLiteral("SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
                       "TransDate, UserID, AccountNum, RoomID FROM (%1 UNION ALL %2) AS v ORDER BY IDNum, TransDate, LineID")
            .arg(in.sql, out.sql),
        in.params + out.params);
    r.columns = kColumns;
    ctx.addResult(std::move(r));
}

// Lines of the department posted on the visit under another reference.
void duplicateDepartmentPosting(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, {{tableOfMode(args, 3, 2), visitArg(args, 0)}},
              QStringLiteral("RevenueID = ? AND coalesce(RefNum, '') <> ?"), {visitArg(args, 2), visitArg(args, 1)},
              kPosting);
}

void orderByDepartment(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, {{tableOfMode(args, 1, 2), visitArg(args, 0)}}, {}, {}, kDepartment);
}

// Sort 1 posting order, 2 department, 3 reference, 4 doctors and room
// last; any other is refused.
QString varyingOrder(const QVariantList &args, int i)
{
    switch (intArg(args, i, QStringLiteral("sort type"))) {
    case 1:
        return kPosting;
    case 2:
        return kDepartment;
    case 3:
        return QStringLiteral("RefNum, TransDate, LineID");
    case 4:
        return kLeastPriority;
    default:
        throw SqlError(QStringLiteral("unknown sort type '%1' (1 to 4)").arg(textArg(args, i)));
    }
}

void varyingSort(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = visitArg(args, 0);
    listLines(ctx, eitherTable(visit), {}, {}, varyingOrder(args, 1));
}

void varyingSortConsolidated(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, {{kIn, visitArg(args, 0)}, {kOut, visitArg(args, 1)}}, {}, {}, varyingOrder(args, 2));
}

// The charges of a visit (own: the hospital charges; _All: every line)
// under one encoder, one reference or one day.
ProcFn charges(const QString &column, bool all, bool day)
{
    return [column, all, day](ProcContext &ctx, const QVariantList &args) {
        const QString kind = all ? QString() : QStringLiteral("DrCr = 'D' AND ");
        if (day) {
            const QVariant d = store::date(QStringLiteral("Billing..sp_Zeva_List_All_Charges_Under_Transaction_Date"),
                                           args, 1, QStringLiteral("transaction date"));
            if (d.isNull())
                throw SqlError(QStringLiteral("a transaction date is needed"));
            const QString from = d.toString().left(10);
            const QString to = reportdays::dayOf(from).addDays(1).toString(Qt::ISODate);
            listLines(ctx, eitherTable(visitArg(args, 0)), kind + QStringLiteral("TransDate >= ? AND TransDate < ?"),
                      {from, to}, kPosting);
            return;
        }
        listLines(ctx, eitherTable(visitArg(args, 0)), kind + column + QStringLiteral(" = ?"), {visitArg(args, 1)},
                  kPosting);
    };
}

// The lines of one revenue centre of a visit, all or of one kind.
ProcFn revenueCenter(const QString &kind)
{
    return [kind](ProcContext &ctx, const QVariantList &args) {
        listLines(ctx, eitherTable(visitArg(args, 0)),
                  QStringLiteral("RevenueID = ?") + (kind.isEmpty() ? QString() : QStringLiteral(" AND ") + kind),
                  {visitArg(args, 1)}, kPosting);
    };
}

void revenueCentersOfVisit(ProcContext &ctx, const QVariantList &args)
{
    listLines(ctx, eitherTable(visitArg(args, 0)), {}, {}, kDepartment);
}

// Admissions not discharged by the end of the day that have no room line
// posted on that day: those still in and those discharged later, each
// found through the discharge-date index (an OR of the two would scan).
void noRoomAndBoard(ProcContext &ctx, const QVariantList &args)
{
    const QVariant d = store::date(ctx, args, 0, QStringLiteral("search date"));
    if (d.isNull())
        throw SqlError(QStringLiteral("a search date is needed"));
    const QString from = d.toString().left(10);
    const QString to = reportdays::dayOf(from).addDays(1).toString(Qt::ISODate);
    // The day's room line, wherever it lies.
    const store::LineQuery room = store::linesAcrossArchive(
        store::lineKind(kIn), QStringLiteral("IDNum = p.IDNum AND RevenueID = 'RM' AND TransDate >= ? AND TransDate < ?"),
        {from, to}, QStringLiteral("LineID"));
    const QVariantList each = QVariantList{to} + room.params;
    ResultSet r = ctx.query(
        QStringLiteral("SELECT IDNum, HospNum, AdmDate, AccountNum FROM (%1 p.dcrdate IS NULL UNION ALL "
                       "%1 p.dcrdate >= ?) AS v ORDER BY AdmDate, IDNum")
            .arg(QStringLiteral("SELECT p.IDNum AS IDNum, p.HospNum AS HospNum, p.AdmDate AS AdmDate, "
                                "p.AccountNum AS AccountNum FROM Patient_Data__tbPatient p WHERE p.AdmDate < ? "
                                "AND NOT EXISTS (SELECT 1 FROM %1 b) AND")
                     .arg(room.sql)),
        each + each + QVariantList{to});
    r.columns = {"IDNum", "HospNum", "AdmDate", "AccountNum"};
    ctx.addResult(std::move(r));
}

} // namespace

void registerTransactionProcedures()
{
    const auto read = [](const char *name, int args, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), args, args, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority", 2,
         forStatement);
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated", 2, forStatementConsolidated);
    read("sp_Search_For_Patient_Transactions_Specific_Department", 3, specificDepartment);
    read("sp_Zeva_Search_Doctor_Transactions", 1, doctorTransactions);
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum", 1, oneReference);
    read("sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables", 4, duplicateDepartmentPosting);
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department", 2, orderByDepartment);
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables", 2, varyingSort);
    read("sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated", 3,
         varyingSortConsolidated);
    read("sp_Zeva_List_All_Charges_Under_Encoder", 2, charges(QStringLiteral("UserID"), false, false));
    read("sp_Zeva_List_All_Charges_Under_Encoder_All", 2, charges(QStringLiteral("UserID"), true, false));
    read("sp_Zeva_List_All_Charges_Under_Reference_Number", 2, charges(QStringLiteral("RefNum"), false, false));
    read("sp_Zeva_List_All_Charges_Under_Reference_Number_All", 2, charges(QStringLiteral("RefNum"), true, false));
    read("sp_Zeva_List_All_Charges_Under_Transaction_Date", 2, charges({}, false, true));
    read("sp_Zeva_List_All_Charges_Under_Transaction_Date_All", 2, charges({}, true, true));
    read("sp_Zeva_List_All_Charges_Revenue_Center", 1, revenueCentersOfVisit);
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center_All", 2, revenueCenter({}));
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center_Charges", 2, revenueCenter(QStringLiteral("DrCr = 'D'")));
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center_Credit", 2, revenueCenter(QStringLiteral("DrCr = 'C'")));
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center_Medicare", 2, revenueCenter(QStringLiteral("LGRP = 'M'")));
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center_ProfFee", 2, revenueCenter(QStringLiteral("DrCr = 'P'")));
    read("sp_Zeva_List_All_Charges_Under_Revenue_Center", 2, revenueCenter(QStringLiteral("LGRP IN ('H','I')")));
    read("sp_Billing_Find_No_Room_and_Board", 1, noRoomAndBoard);
}

} // namespace srv::dataaccess
