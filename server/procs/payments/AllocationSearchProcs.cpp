// The allocation picker's two lists. A receipt's allocated amount is the sum
// of its 'S' ledger lines (RefNum index of both line tables); a visit's
// share of an account is what the ledger's payer rows give it, so the picker
// and the allocation window show the same figures. Every search is bounded:
// it looks at a fixed number of receipts, patients and visits at most.

#include "server/procs/payments/AllocationSearchProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/core/ProcSql.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/payments/AllocationProcs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace srv {

namespace {

using namespace srv::store;

// Receipts looked at per search, patients a name brings, visits listed.
constexpr int kMaxReceipts = 1000;
constexpr int kMaxPatients = 300;
constexpr int kMaxVisits = 500;

enum class Mode { Unknown, Allocate, Correct };

Mode modeOf(const QString &formType)
{
    const QString t = formType.trimmed().toUpper();
    if (t == QLatin1String("P"))
        return Mode::Allocate;
    if (t == QLatin1String("A"))
        return Mode::Correct;
    return Mode::Unknown;
}

// sp_ZEVA_SearchAllocatedPayments '<OR text>', '<P|A>': valid receipts (not
// cancelled, no clinic rental or deposit) whose number starts with the text,
// in number order; with no text the newest receipts first. "P" lists those
// with something left to allocate, "A" those with something allocated to
// correct. Amount is what is still unallocated in both modes (the
// allocation window's remittance).
void searchAllocatedPayments(ProcContext &ctx, const QVariantList &a)
{
    const QString orText = trimmed(a, 0);
    const Mode mode = modeOf(text(a, 1));
    ResultSet out;
    out.columns = {QStringLiteral("ORNum"),    QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("TransDate"), QStringLiteral("CheckNum"),  QStringLiteral("Amount"),
                   QStringLiteral("CollectorID"), QStringLiteral("CompanyID")};
    if (mode == Mode::Unknown) {
        ctx.addResult(out);
        return;
    }
    QStringList where = {QStringLiteral("coalesce(r.Status, '') <> 'C'"),
                         QStringLiteral("coalesce(r.PaymentType, '') NOT IN ('RN', 'DP')")};
    QVariantList params;
    QString order = QStringLiteral("r.Transdate DESC, r.RefNum DESC");
    if (!orText.isEmpty()) {
        addPrefix(where, params, QStringLiteral("r.RefNum"), orText);
        order = QStringLiteral("r.RefNum");
    }
    params << kMaxReceipts;
    const ResultSet receipts = ctx.query(
        QStringLiteral("SELECT r.RefNum AS RefNum, r.AccountNum AS AccountNum, "
                       "coalesce(co.Company, r.PayorName) AS Company, r.Transdate AS TransDate, "
                       "r.CheckNum AS CheckNum, r.Amount AS Amount, r.CollectorID AS CollectorID, "
                       "r.CompanyID AS CompanyID, co.CompanyID AS AccountCompanyID "
                       "FROM Billing__tbCashORMaster r "
                       "LEFT JOIN Build_File__tbCoCompany co ON co.AccountNum = r.AccountNum "
                       "WHERE %1 ORDER BY %2 LIMIT ?")
            .arg(where.join(QStringLiteral(" AND ")), order),
        params);
    for (const auto &r : receipts.rows) {
        const QString refNum = str(r.at(0));
        const Money allocated = receiptAllocated(ctx, refNum);
        const Money left = moneyFromColumn(r.at(5)) - allocated;
        if (mode == Mode::Allocate ? left <= 0 : allocated <= 0)
            continue;
        // The payer of the hospital-bill postings: the receipt's own company
        // code, else its account's, else the account itself.
        QString companyId = str(r.at(7)).trimmed();
        if (companyId.isEmpty())
            companyId = str(r.at(8)).trimmed();
        if (companyId.isEmpty())
            companyId = str(r.at(1)).trimmed();
        out.rows.push_back({refNum, r.at(1), r.at(2), r.at(3), r.at(4), moneyValue(left), r.at(6), companyId});
    }
    ctx.addResult(out);
}

struct Criteria {
    QString last, first; // name prefixes ("LAST[, FIRST]")
    QString hospNum, admNum, invoice;
};

void addIds(QStringList &ids, const ResultSet &rows)
{
    for (const auto &r : rows.rows) {
        const QString id = str(r.at(0)).trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
}

// The receivable visits the criteria point at, from the most selective one
// given; empty when none is given.
QStringList visitsByCriteria(ProcContext &ctx, const Criteria &c, bool &any)
{
    QStringList ids;
    any = true;
    if (!c.admNum.isEmpty()) {
        addIds(ids, ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE IDNum = ?"), {c.admNum}));
    } else if (!c.hospNum.isEmpty()) {
        addIds(ids, ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE HospNum = ? "
                                             "ORDER BY IDNum LIMIT ?"),
                              {c.hospNum, kMaxVisits}));
    } else if (!c.invoice.isEmpty()) {
        addIds(ids, ctx.query(QStringLiteral("SELECT d.IDNum FROM Billing__tbZevaInvoiceDetail d "
                                             "JOIN Billing__tbZevaMaster z ON z.IDNum = d.IDNum "
                                             "WHERE d.InvoiceNumber = ? ORDER BY d.IDNum LIMIT ?"),
                              {c.invoice, kMaxVisits}));
    } else if (!c.last.isEmpty()) {
        QStringList where;
        QVariantList params;
        addPrefix(where, params, QStringLiteral("m.LastName"), c.last);
        addPrefix(where, params, QStringLiteral("m.FirstName"), c.first);
        params << kMaxPatients;
        const ResultSet patients =
            ctx.query(QStringLiteral("SELECT m.HospNum AS HospNum FROM Patient_Data__tbMaster m WHERE %1 "
                                     "ORDER BY m.LastName, m.FirstName, m.MiddleName, m.HospNum LIMIT ?")
                          .arg(where.join(QStringLiteral(" AND "))),
                      params);
        for (const auto &p : patients.rows) {
            addIds(ids, ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE HospNum = ? "
                                                 "ORDER BY IDNum"),
                                  {p.at(0)}));
            if (ids.size() >= kMaxVisits)
                break;
        }
    } else {
        any = false;
    }
    return ids;
}

// sp_ZEVA_ListOfPatientsForAllocatedAccount '<account>', '<last name>',
// '<hospital #>', '<admission #>', '<P|A>', '<OR #>', '<invoice #>':
// "P" lists the receivable visits the account pays (as primary payer or by
// the stored split) among those the criteria find, or the account's newest
// visits (by discharge) when no criterion is given; "A" lists the visits the
// receipt has lines on, narrowed by the criteria. Columns by position:
// hospital #, patient name, the account's open hospital bill and fees,
// account, admission #, admission date, what the receipt allocated to the
// visit.
void listOfPatientsForAllocatedAccount(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const Mode mode = modeOf(text(a, 4));
    const QString docNum = trimmed(a, 5);
    Criteria c;
    const QString name = trimmed(a, 1);
    const int comma = name.indexOf(QLatin1Char(','));
    c.last = (comma < 0 ? name : name.left(comma)).trimmed();
    c.first = comma < 0 ? QString() : name.mid(comma + 1).trimmed();
    c.hospNum = trimmed(a, 2);
    c.admNum = trimmed(a, 3);
    c.invoice = trimmed(a, 6);

    ResultSet out;
    out.columns = {QStringLiteral("Hospital #"), QStringLiteral("Patient Name"), QStringLiteral("Hospital Bill"),
                   QStringLiteral("Prof. Fee"),  QStringLiteral("Account #"),    QStringLiteral("Admission #"),
                   QStringLiteral("Adm. Date"),  QStringLiteral("Allocated")};
    // A name must begin with a letter or digit: a leading wildcard would read
    // the whole patient file.
    const bool nameUsable = c.last.isEmpty() || !hasLikeWildcard(c.last.left(1));
    if (mode == Mode::Unknown || !nameUsable || (mode == Mode::Allocate && account.isEmpty())
        || (mode == Mode::Correct && docNum.isEmpty())) {
        ctx.addResult(out);
        return;
    }

    QStringList ids;
    bool filtered = false;
    if (mode == Mode::Allocate) {
        ids = visitsByCriteria(ctx, c, filtered);
        if (!filtered)
            addIds(ids, ctx.query(QStringLiteral("SELECT IDNum FROM Billing__tbZevaMaster WHERE AccountNum = ? "
                                                 "ORDER BY DcrDate DESC LIMIT ?"),
                                  {account, kMaxVisits}));
    } else {
        for (const bool inPatient : {true, false})
            addIds(ids, ctx.query(QStringLiteral("SELECT DISTINCT IDNum FROM %1 l WHERE RefNum = ?")
                                      .arg(allLinesTable(ctx, inPatient)),
                                  {docNum}));
    }

    struct Row {
        QString sortName;
        QVariantList values;
    };
    std::vector<Row> rows;
    for (const QString &id : std::as_const(ids)) {
        if (int(rows.size()) >= kMaxVisits)
            break;
        const Visit visit = findVisit(ctx, id);
        if (!visit.found)
            continue;
        if (!c.admNum.isEmpty() && visit.idNum.compare(c.admNum, Qt::CaseInsensitive) != 0)
            continue;
        if (!c.hospNum.isEmpty() && visit.hospNum.trimmed().compare(c.hospNum, Qt::CaseInsensitive) != 0)
            continue;
        if (!c.invoice.isEmpty()
            && scalar(ctx,
                      QStringLiteral("SELECT IDNum FROM Billing__tbZevaInvoiceDetail WHERE InvoiceNumber = ? AND IDNum = ?"),
                      {c.invoice, visit.idNum})
                   .isNull())
            continue;
        if (!c.last.isEmpty() || !c.first.isEmpty()) {
            // The name search already matched in "P"; the receipt's visits are
            // narrowed here (wildcards act as in the name index search).
            QStringList where;
            QVariantList params;
            addPrefix(where, params, QStringLiteral("m.LastName"), c.last);
            addPrefix(where, params, QStringLiteral("m.FirstName"), c.first);
            params.prepend(visit.hospNum);
            if (scalar(ctx,
                       QStringLiteral("SELECT m.HospNum FROM Patient_Data__tbMaster m WHERE m.HospNum = ? AND %1")
                           .arg(where.join(QStringLiteral(" AND "))),
                       params)
                    .isNull())
                continue;
        }

        Money hosp = 0, fee = 0;
        bool payer = false;
        for (const PayerShare &s : payerShares(ctx, visit))
            if (s.account.trimmed().compare(account, Qt::CaseInsensitive) == 0) {
                payer = true;
                hosp += s.hosp;
                fee += s.fee;
            }
        if (mode == Mode::Allocate && !payer)
            continue;
        const Money allocated =
            docNum.isEmpty()
                ? 0
                : sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("l.Amount"),
                                   QStringLiteral("l.IDNum = ? AND l.RefNum = ? AND l.LGRP = 'S'"),
                                   {visit.idNum, docNum});
        const QVariant admDate = scalar(
            ctx, visit.inPatient ? QStringLiteral("SELECT AdmDate FROM Patient_Data__tbPatient WHERE IDNum = ?")
                                 : QStringLiteral("SELECT admdate FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
            {visit.idNum});
        const QString name = patientFullName(ctx, visit.hospNum);
        rows.push_back({name.toUpper(),
                        {visit.hospNum, name, moneyValue(hosp), moneyValue(fee), account.isEmpty() ? visitAccount(ctx, visit) : account,
                         visit.idNum, reportdays::dayText(admDate), moneyValue(allocated)}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        if (x.sortName != y.sortName)
            return x.sortName < y.sortName;
        return x.values.at(5).toString() < y.values.at(5).toString();
    });
    for (Row &r : rows)
        out.rows.push_back(std::move(r.values));
    ctx.addResult(out);
}

} // namespace

void registerAllocationSearchProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_SearchAllocatedPayments"), 2, 2, searchAllocatedPayments,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ListOfPatientsForAllocatedAccount"), 7, 7,
                      listOfPatientsForAllocatedAccount, ProcAccess::ReadOnly);
}

} // namespace srv
