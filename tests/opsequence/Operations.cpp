// The clerk's operations: each picks a plausible visit, amount or period from
// the state of the moment and sends the command text its window sends.

#include "tests/opsequence/OpSequence.h"

#include "collections/RefundVoucherIssue.h"
#include "payments/AllocationCalc.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <stdexcept>

namespace opseq {

namespace {

QString q(const QString &s) { return QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\''); }
QString mdy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString patientType(const QString &idNum)
{
    for (const QChar ch : idNum.trimmed())
        if (!ch.isDigit())
            return QStringLiteral("O");
    return QStringLiteral("I");
}

const QStringList kCompanies = {QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003"),
                                QStringLiteral("C005"), QStringLiteral("H001"), QStringLiteral("H003"),
                                QStringLiteral("H004")};
const QStringList kAccounts = kCompanies + QStringList{QStringLiteral("PERSONAL")};

// Both line tables as one, for the readers.
const QString kLines = QStringLiteral("(select IDNum, RefNum, RevenueID, ItemID, NetAmount, Amount, LGRP, DrCr, "
                                      "AccountNum from Billing..tbbilldailybill union all select IDNum, RefNum, "
                                      "RevenueID, ItemID, NetAmount, Amount, LGRP, DrCr, AccountNum "
                                      "from Billing..tbbillopdailyout)");

// A receivable visit: IDNum, HospNum, AccountNum.
QStringList anyVisit(World &w, const QString &where = QString())
{
    return w.anyRow(w.query(QStringLiteral("select IDNum, HospNum, AccountNum from Billing..tbZevaMaster")
                            + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where)));
}

Currency sumOf(World &w, const QString &idNum, const QString &filter)
{
    return Currency::fromVariant(w.one(QStringLiteral("select coalesce(sum(NetAmount), 0) from ") + kLines
                                       + QStringLiteral(" l where IDNum = ") + q(idNum)
                                       + (filter.isEmpty() ? QString() : QStringLiteral(" and ") + filter)));
}

// A month as From and To: half the time one of the demo's own months (from
// its first line on), else this month, where the run's own postings are.
QStringList anyMonth(World &w)
{
    const QDate today = w.today();
    QDate start = QDate::fromString(w.one(QStringLiteral("select min(TransDate) from Billing..tbbilldailybill")).left(10),
                                    QStringLiteral("yyyy-MM-dd"));
    if (!start.isValid())
        start = today.addYears(-3);
    const int months = (today.year() - start.year()) * 12 + today.month() - start.month();
    const QDate first = w.chance(50) ? QDate(start.year(), start.month(), 1).addMonths(w.below(std::min(months, 12) + 1))
                                     : QDate(today.year(), today.month(), 1).addMonths(w.chance(60) ? 0 : -w.below(months + 1));
    const QDate last = first.addMonths(1).addDays(-1);
    return {mdy(first), mdy(last < today ? last : today)};
}

// What the windows do after a save: the receivable record follows the ledger.
void refresh(World &w, const QString &idNum)
{
    w.c.execute(QStringLiteral("Billing..spZeva_UpdateReceivableInfo ") + q(idNum) + QStringLiteral(", NULL, ")
                + q(w.emp));
}

// --- charge entry ---------------------------------------------------------------

QStringList chooseCharge(World &w)
{
    const QStringList v = anyVisit(w);
    if (v.isEmpty())
        return {};
    static const QStringList hospital = {QStringLiteral("RM"), QStringLiteral("LB"), QStringLiteral("XR"),
                                         QStringLiteral("PH"), QStringLiteral("US"), QStringLiteral("CT")};
    QString revenue = hospital.at(w.below(int(hospital.size())));
    QString item, drCr = QStringLiteral("D");
    if (w.chance(25)) {
        revenue = QStringLiteral("MD");
        drCr = QStringLiteral("P");
        item = w.anyRow(w.query(QStringLiteral("select DoctorID from Build_File..tbCoDoctor"))).value(0);
    }
    return {v[0], v[1], QStringLiteral("Q%1").arg(w.serial, 6, 10, QLatin1Char('0')), revenue, item,
            w.money(50, 4000).toString(), drCr, v[2]};
}

void sendCharge(World &w, const QStringList &a)
{
    const QString c = QStringLiteral(", ");
    w.c.transaction([&] {
        w.c.execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  ") + q(patientType(a[0])) + c + q(a[0])
                    + QStringLiteral(" ,  ") + q(a[1]) + c + q(a[2]) + c + q(a[3]) + QStringLiteral(" ,  ") + q(a[4])
                    + c + q(QStringLiteral("1")) + c + q(a[5]) + QStringLiteral(",  ") + q(w.emp) + c + q(QString())
                    + QStringLiteral(",  ") + q(a[6]) + c + q(QString()) + QStringLiteral(", '',  ") + q(a[7])
                    + QStringLiteral(",'','',") + q(QString()) + c + q(QString()) + c + q(QString()));
        w.c.execute(QStringLiteral("Billing..spZeva_UpdateReceivableInfo ") + q(a[0]) + QLatin1Char(',') + q(QString())
                    + QLatin1Char(',') + q(w.emp));
    });
}

// --- the cashier's receipt and its allocation ------------------------------------

QStringList chooseReceipt(World &w)
{
    return {QStringLiteral("QR%1").arg(w.serial, 6, 10, QLatin1Char('0')), kCompanies.at(w.below(int(kCompanies.size()))),
            w.money(500, 30000).toString()};
}

// Written by the cashier program, not by a window of this one.
void sendReceipt(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, "
                               "PaymentType, Status, UserID, PayorName) values (")
                + q(a[0]) + QStringLiteral(", getdate(), ") + a[2] + QStringLiteral(", ") + q(a[1])
                + QStringLiteral(", ") + q(a[1]) + QStringLiteral(", 'CP', '', '1005', 'COMPANY')"));
}

QStringList chooseAllocation(World &w)
{
    const QStringList r = w.anyRow(w.query(
        QStringLiteral("select o.RefNum, o.AccountNum, o.Amount - coalesce((select sum(l.Amount) from ") + kLines
        + QStringLiteral(" l where l.RefNum = o.RefNum and l.LGRP = 'S'), 0) from Billing..tbCashORMaster o "
                         "where o.PaymentType = 'CP' and coalesce(o.Status, '') <> 'C'")));
    if (r.isEmpty())
        return {};
    const Currency left = Currency::fromVariant(r[2]);
    if (left <= Currency())
        return {};
    // A visit the receipt's company pays for, now or through a split.
    const QStringList v = w.anyRow(w.query(
        QStringLiteral("select m.IDNum, m.HospNum from Billing..tbZevaMaster m where m.AccountNum = ") + q(r[1])
        + QStringLiteral(" or m.IDNum in (select IDNum from Billing..tbZevaMultipleCompanyMaster where Account1 = ")
        + q(r[1]) + QStringLiteral(")")));
    if (v.isEmpty())
        return {};
    const Currency hospital = sumOf(w, v[0], QStringLiteral("LGRP in ('H','I')"));
    Currency net = Currency::fromRaw((std::min(left, hospital).raw() / 10000) * w.below(101) / 100 * 10000);
    QStringList out = {v[0], v[1], r[0], r[1], net.toString(), left.toString()};
    const QStringList fee = w.anyRow(w.query(QStringLiteral("Billing..sp_ZEVA_LoadProfFees ") + q(v[0])
                                             + QStringLiteral(", ") + q(r[1])));
    if (!fee.isEmpty() && w.chance(40)) {
        const Currency owed = Currency::fromVariant(fee.value(2));
        const Currency pay = Currency::fromRaw((owed.raw() / 10000) * w.below(101) / 100 * 10000);
        out << fee[0] << fee.value(1) << pay.toString();
    }
    return out;
}

void sendAllocation(World &w, const QStringList &a)
{
    payments::AllocationInput in;
    in.admissionNumber = a[0];
    in.hospNum = a[1];
    in.docNum = a[2];
    in.companyId = a[3];
    in.account = a[3];
    in.employeeCode = w.emp;
    in.rate = QStringLiteral("0");
    in.postingDate = mdy(w.today());
    in.accountBalance = sumOf(w, a[0], QString());
    in.net = a[4];
    in.remittance = a[5];
    if (a.size() > 6)
        in.lines.push_back({a[6], a[7], QStringLiteral("0.00"), QString(), a[8], a[8], QStringLiteral("0")});
    const payments::AllocationRefusal r = payments::AllocationCalc::post(w.c, in);
    if (!r.ok())
        throw std::runtime_error(r.message.toStdString());
}

// A consultation its patient's admission could take in by consolidation:
// IDNum, HospNum, AccountNum.
const QString kMergeable = QStringLiteral(
    "select o.IDNum, o.HospNum, o.AccountNum from Patient_Data..tbOutPatient o where exists "
    "(select 1 from Patient_Data..tbPatient p where p.HospNum = o.HospNum and coalesce(p.OPDIdnum, '') = '') "
    "and not exists (select 1 from Patient_Data..tbPatient x where x.OPDIdnum = o.IDNum)");

// A receivable visit, or now and then a consultation a consolidation could
// take in, so that what is saved beside its lines is there to move.
QStringList visitOrMergeable(World &w)
{
    if (w.chance(35)) {
        const QStringList r = w.anyRow(w.query(kMergeable));
        if (!r.isEmpty())
            return r;
    }
    return anyVisit(w);
}

// --- discount save ---------------------------------------------------------------

QStringList chooseDiscount(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    const Currency gross = sumOf(w, v[0], QStringLiteral("LGRP in ('H','I')"));
    const Currency discount = Currency::fromRaw((std::max(gross, Currency()).raw() / 10000) * w.below(21) / 100 * 10000);
    return {v[0], v[1], v[2], w.chance(50) ? QStringLiteral("SC") : QStringLiteral("EM"), discount.toString(),
            gross.toString()};
}

void sendDiscount(World &w, const QStringList &a)
{
    const QString id = a[0], hosp = a[1], account = a[2], code = a[3];
    const QString type = patientType(id);
    auto posting = [&](const QString &ref, const QString &quantity, const QString &amount) {
        return QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  ") + q(type) + QStringLiteral(", ") + q(id)
            + QStringLiteral(" ,  ") + q(hosp) + QStringLiteral(", ") + q(ref) + QStringLiteral(", ") + q(code)
            + QStringLiteral(" ,  '', ") + q(quantity) + QStringLiteral(", ") + q(amount) + QStringLiteral(",  ")
            + q(w.emp) + QStringLiteral(", '',  'C', '', ''");
    };
    w.c.transaction([&] {
        db::Recordset n = w.c.execute(QStringLiteral("Billing..sp_BILLING_GetNewControlNum"));
        const QString ref = QStringLiteral("D") + QString::number(n.value(QStringLiteral("ControlNum")).toLongLong());
        db::Recordset old = w.c.execute(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount ") + q(id)
                                        + QLatin1Char(',') + q(code));
        QList<std::pair<QString, Currency>> back;
        for (; !old.eof(); old.moveNext()) {
            if (old.value(QStringLiteral("Reversible")).toInt() == 0)
                throw std::runtime_error("a discount without a reference cannot be taken back");
            back.append({old.text(QStringLiteral("RefNum")), Currency::fromVariant(old.value(QStringLiteral("Amount")))});
        }
        w.c.execute(QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails ") + q(id) + QLatin1Char(',')
                    + q(code));
        if (!Currency::fromVariant(a[4]).isZero())
            w.c.execute(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New ") + q(id) + QStringLiteral(", ")
                        + q(code) + QStringLiteral(",'HOSPITAL CHARGES', ") + a[4] + QStringLiteral(", ") + a[5]
                        + QStringLiteral(", ") + q(ref) + QStringLiteral(",0.00,'RM',") + q(account)
                        + QStringLiteral(",''"));
        for (const auto &[r, amount] : back)
            w.c.execute(posting(r, QStringLiteral("-1"), (-amount).toString()));
        if (!Currency::fromVariant(a[4]).isZero())
            w.c.execute(posting(ref, QStringLiteral("1"), a[4]));
        refresh(w, id);
    });
}

// --- consolidation ---------------------------------------------------------------

QStringList chooseConsolidation(World &w)
{
    const QString pairs = QStringLiteral(
        "select p.IDNum, o.IDNum, p.HospNum from Patient_Data..tbPatient p join Patient_Data..tbOutPatient o "
        "on o.HospNum = p.HospNum where coalesce(p.OPDIdnum, '') = '' and not exists "
        "(select 1 from Patient_Data..tbPatient x where x.OPDIdnum = o.IDNum)");
    // Half the time a consultation with a saved discount or a loyalty
    // redemption, when there is one: what is kept beside its lines moves.
    QStringList r;
    if (w.chance(50))
        r = w.anyRow(w.query(pairs + QStringLiteral(
            " and (exists (select 1 from Billing..tbBillDiscountDetails d where d.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..DoctorsLoyaltyTrans t where t.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..CardTransaction c where c.IDNum = o.IDNum))")));
    if (r.isEmpty())
        r = w.anyRow(w.query(pairs));
    if (r.isEmpty())
        return {};
    return {r[0], r[1], r[2], sumOf(w, r[1], QString()).toString()};
}

void sendConsolidation(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("Billing..sp_BILLING_Consolidate ") + q(a[0]) + QStringLiteral(", ") + q(a[1])
                + QLatin1Char(',') + q(a[2]) + QStringLiteral(", ") + q(a[3]) + QStringLiteral(", ") + q(w.emp));
}

QStringList chooseUnconsolidation(World &w)
{
    return w.anyRow(w.query(
        QStringLiteral("select IDNum, HospNum from Patient_Data..tbPatient where coalesce(OPDIdnum, '') <> ''")));
}

void sendUnconsolidation(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("Billing..sp_BILLING_UnConsolidate '") + SqlQuote(a[0]) + QStringLiteral("', '")
                + SqlQuote(a[1]) + QStringLiteral("', '") + SqlQuote(w.emp) + QStringLiteral("'"));
}

// --- loyalty points --------------------------------------------------------------

// Points are earned through the cashier's and the doctors' programmes,
// outside this program: written as those programs write them.
QStringList chooseLoyaltyEarning(World &w)
{
    const QString points = QString::number(100 + w.below(900));
    const QStringList card = w.anyRow(w.query(QStringLiteral("select HospNum from Patient_Data..tbCardMaster")));
    if (!card.isEmpty() && w.chance(50))
        return {QStringLiteral("JQ"), card[0], points};
    const QStringList doctor = w.anyRow(w.query(QStringLiteral("select DoctorID from Build_File..tbCoDoctor")));
    if (doctor.isEmpty())
        return {};
    return {QStringLiteral("DL"), doctor[0], points};
}

void sendLoyaltyEarning(World &w, const QStringList &a)
{
    if (a[0] == QLatin1String("DL"))
        w.c.execute(QStringLiteral("insert into Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints, Amount, TransDate) "
                                   "values (")
                    + q(a[1]) + QStringLiteral(", ") + a[2] + QStringLiteral(", 0, getdate())"));
    else
        w.c.execute(QStringLiteral("insert into Billing..CardTransaction (CardNumber, HospNum, Points, Amount, UserID, "
                                   "TransDate) values (")
                    + q(a[1]) + QStringLiteral(", ") + q(a[1]) + QStringLiteral(", ") + a[2]
                    + QStringLiteral(", 0, '1005', getdate())"));
}

// The charge window's redemption: a visit whose hospital bill is still
// owed and that has no other discount (the window refuses one), a holder
// with points, up to the bill and the points.
QStringList chooseLoyaltyRedemption(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    const srv::ResultSet bill = w.query(QStringLiteral("Billing..sp_ZEVA_ComputeHospitalBill_Loyalty ") + q(v[0]));
    const int services = int(bill.columns.indexOf(QStringLiteral("Services")));
    const int discount = int(bill.columns.indexOf(QStringLiteral("Discount")));
    if (bill.rows.empty() || services < 0 || discount < 0
        || !Currency::fromVariant(bill.rows.front().at(discount)).isZero())
        return {};
    const Currency owed = Currency::fromVariant(bill.rows.front().at(services));
    const bool card = w.chance(50);
    const QStringList holder = w.anyRow(w.query(
        card ? QStringLiteral("select CardNumber, sum(Points) from Billing..CardTransaction group by CardNumber "
                              "having sum(Points) > 0 order by CardNumber")
             : QStringLiteral("select DoctorID, sum(HospitalPoints) from Billing..DoctorsLoyaltyTrans group by DoctorID "
                              "having sum(HospitalPoints) > 0 order by DoctorID")));
    if (holder.isEmpty())
        return {};
    const Currency most = std::min({owed, Currency::fromVariant(holder[1]), Currency::fromVariant(QStringLiteral("50000"))});
    // Whole cents, a part of the most it may be.
    const Currency amount = Currency::fromRaw((std::max(most, Currency()).raw() / 100) * (1 + w.below(100)) / 100 * 100);
    if (amount <= Currency())
        return {};
    return {v[0], v[1], card ? QStringLiteral("JQ") : QStringLiteral("DL"), holder[0], amount.toString()};
}

void sendLoyaltyRedemption(World &w, const QStringList &a)
{
    const QString id = a[0], hosp = a[1], code = a[2], holder = a[3];
    const Currency amount = Currency::fromVariant(a[4]);
    const QString type = patientType(id);
    w.c.transaction([&] {
        w.c.execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                             {type, id, hosp, QString(), code, code == QLatin1String("DL") ? holder : QString(),
                              QStringLiteral("1"), ProcArg::amountText(amount), w.emp, QString(), QStringLiteral("C"),
                              QString()})
                        .gap(QStringLiteral(","))
                        .arg(QString()));
        if (code == QLatin1String("JQ"))
            w.c.execute(ProcCall(QStringLiteral("BILLING..spCash_Insert_CardTransaction_Deduct"), {hosp, id, w.emp, id, holder})
                            .gap(QStringLiteral(","))
                            .arg(ProcArg::amount(amount, 2)));
        else
            w.c.execute(ProcCall(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem"),
                                 {holder, id, type, QString(), QString(), ProcArg::amount(amount, 2),
                                  ProcArg::amount(Currency(), 2)}));
        w.c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {id, ProcArg::null(), w.emp}));
    });
}

// --- invoicing -------------------------------------------------------------------

QStringList chooseInvoice(World &w)
{
    const QString account = kCompanies.at(w.below(int(kCompanies.size())));
    const srv::ResultSet list = w.query(QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New ") + q(account)
                                        + QStringLiteral(", 'A', '01/01/2000', ") + q(mdy(w.today()))
                                        + QStringLiteral(", '', '1'"));
    const int idCol = int(list.columns.indexOf(QStringLiteral("IDNum")));
    const int amountCol = int(list.columns.indexOf(QStringLiteral("Amount")));
    const int companyCol = int(list.columns.indexOf(QStringLiteral("Company")));
    if (list.rows.empty() || idCol < 0 || amountCol < 0 || companyCol < 0)
        return {};
    QStringList out = {account};
    for (const auto &row : list.rows)
        if (w.chance(50) || out.size() == 1)
            out << row.at(idCol).toString() + QLatin1Char('|') + row.at(companyCol).toString().trimmed()
                    + QLatin1Char('|') + Currency::fromVariant(row.at(amountCol)).toString();
    return out;
}

void sendInvoice(World &w, const QStringList &a)
{
    w.c.transaction([&] {
        w.c.execute(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum"));
        db::Recordset rs = w.c.execute(
            QStringLiteral("Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum"));
        const QString number = rs.text(QStringLiteral("BSNum")).trimmed().rightJustified(8, QLatin1Char('0'));
        Currency total;
        for (const QString &row : a.mid(1)) {
            const QStringList p = row.split(QLatin1Char('|'));
            w.c.execute(QStringLiteral("Billing..sp_Zeva_UpdateBSNum '") + SqlQuote(p[0]) + QStringLiteral("', '")
                        + SqlQuote(number) + QStringLiteral("','") + SqlQuote(p[1]) + QStringLiteral("'"));
            total += Currency::fromVariant(p[2]);
        }
        w.c.execute(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice '") + number
                    + QStringLiteral("', 'ADMIN', 'OFFICER', '") + SqlQuote(a[0]) + QStringLiteral("','A', ")
                    + total.toString() + QStringLiteral(" , '") + SqlQuote(w.emp) + QStringLiteral("', '0', ''"));
        w.c.execute(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint '") + number + QStringLiteral("'"));
    });
}

QStringList chooseCancellation(World &w)
{
    return w.anyRow(w.query(QStringLiteral(
        "select InvoiceNumber from Billing..tbZevaInvoiceMaster where coalesce(Status, '') <> 'C'")));
}

void sendCancellation(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("Billing..sp_ZEVA_CancelInvoiceMaster '") + SqlQuote(a[0]) + QStringLiteral("'"));
}

// --- payers: account number, split -----------------------------------------------

QStringList chooseAccountChange(World &w)
{
    const QStringList v = anyVisit(w);
    if (v.isEmpty())
        return {};
    return {v[0], kAccounts.at(w.below(int(kAccounts.size())))};
}

void sendAccountChange(World &w, const QStringList &a)
{
    w.c.transaction([&] {
        db::Recordset rs = w.c.execute(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum %1,  %2, %3")
                                           .arg(q(a[0]), q(a[1]), q(w.emp)));
        if (rs.eof() || rs.value(QStringLiteral("Updated")).toInt() <= 0)
            throw std::runtime_error("nothing updated");
    });
}

// The split of visit V (IDNum, HospNum, AccountNum) the partition window
// would save: its account first, a company second with part of the bill.
QStringList splitOf(World &w, const QStringList &v);

QStringList chooseSplit(World &w) { return splitOf(w, anyVisit(w)); }

QStringList splitOf(World &w, const QStringList &v)
{
    if (v.isEmpty())
        return {};
    QString second = kCompanies.at(w.below(int(kCompanies.size())));
    const Currency hospital = sumOf(w, v[0], QStringLiteral("LGRP in ('H','I')"));
    const Currency fees = sumOf(w, v[0], QStringLiteral("LGRP = 'F'"));
    const Currency part = Currency::fromRaw((std::max(hospital, Currency()).raw() / 10000) * w.below(101) / 100 * 10000);
    return {v[0], v[2], second, (hospital - part).toString(), part.toString(), std::max(fees, Currency()).toString()};
}

void sendSplit(World &w, const QStringList &a)
{
    const Currency hp = Currency::fromVariant(a[3]), hs = Currency::fromVariant(a[4]), pp = Currency::fromVariant(a[5]);
    QString split = QStringLiteral("Billing..sp_ZEVA_MultipleCompany '") + SqlQuote(a[0]) + QStringLiteral("', '")
        + SqlQuote(a[1]) + QStringLiteral("', '") + SqlQuote(a[2]) + QStringLiteral("', '', '', '', ''");
    split += QStringLiteral(", ") + (hp + pp).toString() + QStringLiteral(", ") + hs.toString()
        + QStringLiteral(", 0, 0, 0, 0, '") + SqlQuote(w.emp) + QStringLiteral("'");
    split += QStringLiteral(", ") + hp.toString() + QStringLiteral(", ") + hs.toString() + QStringLiteral(", 0, 0, 0, 0");
    split += QStringLiteral(", ") + pp.toString() + QStringLiteral(", 0, 0, 0, 0, 0");
    w.c.transaction([&] { w.c.execute(split); });
}

// --- visits without a receivable record -------------------------------------------

// Many visits have no receivable record, yet the billing list offers them
// and their payer can be changed or split all the same: IDNum, HospNum,
// AccountNum of such a visit.
QStringList unrecordedVisit(World &w)
{
    return w.anyRow(w.query(QStringLiteral(
        "select p.IDNum, p.HospNum, p.AccountNum from Patient_Data..tbPatient p where not exists (select 1 from "
        "Billing..tbZevaMaster m where m.IDNum = p.IDNum) union all select o.IDNum, o.hospnum, o.accountnum from "
        "Patient_Data..tbOutPatient o where not exists (select 1 from Billing..tbZevaMaster m where m.IDNum = o.IDNum)")));
}

QStringList chooseAccountChangeUnrecorded(World &w)
{
    const QStringList v = unrecordedVisit(w);
    if (v.isEmpty())
        return {};
    return {v[0], kAccounts.at(w.below(int(kAccounts.size())))};
}

QStringList chooseSplitUnrecorded(World &w) { return splitOf(w, unrecordedVisit(w)); }

// --- the charge-slip account change ------------------------------------------------

QStringList chooseChargeSlipAccount(World &w)
{
    // Half the time a credit of a split visit, where the account of its
    // line decides which payer it settles; else any slip of the ledger.
    QStringList slip;
    if (w.chance(50))
        slip = w.anyRow(w.query(QStringLiteral("select l.RefNum, s.PrimaryAccount, s.Account1 from ") + kLines
                                + QStringLiteral(" l join Billing..tbZevaMultipleCompanyMaster s on s.IDNum = l.IDNum "
                                                 "where coalesce(l.RefNum, '') <> '' and l.LGRP not in ('H', 'I', 'F')")));
    if (slip.isEmpty())
        slip = w.anyRow(w.query(QStringLiteral("select distinct l.RefNum from ") + kLines
                                + QStringLiteral(" l where coalesce(l.RefNum, '') <> ''")));
    if (slip.isEmpty())
        return {};
    QStringList accounts = kAccounts;
    for (const QString &a : slip.mid(1))
        if (!a.trimmed().isEmpty())
            accounts << a.trimmed();
    return {slip[0], accounts.at(w.below(int(accounts.size())))};
}

void sendChargeSlipAccount(World &w, const QStringList &a)
{
    // The stock-card account window's one call, outside a transaction.
    w.c.execute(ProcCall(QStringLiteral("Billing..ZEVA_UpdateChargeslipAccount"), {a[0], a[1]}));
}

// --- a discount's code typed in charge entry under its reference -----------------

QStringList chooseChargeUnderDiscount(World &w)
{
    // A discount line the discount window posted, and the clerk posting
    // its code again under the same reference, as a credit of charge entry.
    const QStringList d = w.anyRow(w.query(QStringLiteral(
        "select IDNum, HospNum, RefNum, RevenueID, AccountNum from Billing..tbbilldailybill where PostingGroup = 'DC' "
        "and LGRP = 'D' and RevenueID <> 'FD' union all select IDNum, HospNum, RefNum, RevenueID, AccountNum from "
        "Billing..tbbillopdailyout where PostingGroup = 'DC' and LGRP = 'D' and RevenueID <> 'FD'")));
    if (d.isEmpty())
        return {};
    return {d[0], d[1], d[2], d[3], QString(), w.money(10, 500).toString(), QStringLiteral("C"), d[4]};
}

// --- amounts with half a cent, where a clerk types an amount ---------------------

Currency plusHalfCent(const QString &amount) { return Currency::fromVariant(amount) + Currency::fromRaw(50); }

QStringList chooseHalfCentCharge(World &w)
{
    QStringList a = chooseCharge(w);
    if (!a.isEmpty())
        a[5] = plusHalfCent(a[5]).toString();
    return a;
}

QStringList chooseHalfCentSplit(World &w)
{
    // The primary gives the secondary half a cent: the shares still divide the bill.
    QStringList a = chooseSplit(w);
    if (!a.isEmpty() && Currency::fromVariant(a[3]) > Currency()) {
        a[3] = (Currency::fromVariant(a[3]) - Currency::fromRaw(50)).toString();
        a[4] = plusHalfCent(a[4]).toString();
    }
    return a;
}

// --- interest --------------------------------------------------------------------

QStringList chooseInterest(World &w)
{
    return {kAccounts.at(w.below(int(kAccounts.size()))), w.chance(50) ? QStringLiteral("12") : QStringLiteral("24"),
            QString::number(1 + w.below(3))};
}

void sendInterest(World &w, const QStringList &a)
{
    // The unpaid-bills window stages the list; the interest window charges
    // the first rows marked, every one in one transaction.
    w.c.execute(QStringLiteral("Billing..ZEVA_InsertUnpaidBills '") + SqlQuote(a[0]) + QStringLiteral("', '")
                + SqlQuote(w.emp) + QStringLiteral("', '01/01/2000', '") + mdy(w.today())
                + QStringLiteral(" 23:59:59.99'"));
    db::Recordset rs = w.c.execute(QStringLiteral("BILLING..ZEVA_LoadUnpaidBills '") + SqlQuote(w.emp)
                                   + QStringLiteral("', ") + a[1]);
    QStringList charges;
    for (; !rs.eof() && charges.size() < a[2].toInt(); rs.moveNext()) {
        const Currency interest = Currency::fromVariant(rs.value(QStringLiteral("Interest")));
        if (interest.isZero())
            continue;
        charges << QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid '") + SqlQuote(rs.text(QStringLiteral("HospNum")))
                + QStringLiteral("', '") + SqlQuote(rs.text(QStringLiteral("IDNum"))) + QStringLiteral("' , ")
                + interest.toString() + QStringLiteral(", '") + SqlQuote(w.emp) + QStringLiteral("', '")
                + mdy(w.today()) + QStringLiteral("', ") + a[1] + QStringLiteral(", ")
                + Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toString();
    }
    if (charges.isEmpty())
        throw std::runtime_error("no interest to charge");
    w.c.transaction([&] {
        for (const QString &c : charges)
            w.c.execute(c);
    });
}

// --- refund ----------------------------------------------------------------------

QStringList chooseRefund(World &w)
{
    // Mostly a visit paid beyond its bill; now and then any visit.
    QStringList v = w.anyRow(w.query(QStringLiteral("select m.IDNum, m.HospNum, m.AccountNum from Billing..tbZevaMaster m "
                                                    "where (select sum(NetAmount) from ")
                                     + kLines + QStringLiteral(" l where l.IDNum = m.IDNum) < 0")));
    if (v.isEmpty() || w.chance(20))
        v = anyVisit(w);
    if (v.isEmpty())
        return {};
    const Currency credit = -sumOf(w, v[0], QString());
    const Currency amount = credit > Currency() && w.chance(80)
                                ? Currency::fromRaw((credit.raw() / 10000) * (1 + w.below(100)) / 100 * 10000)
                                : w.money(10, 500);
    return {v[0], v[1], v[2], amount.toString()};
}

void sendRefund(World &w, const QStringList &a)
{
    collections::RefundVoucherEntry v;
    v.idNum = a[0];
    v.hospNum = a[1];
    v.accountNum = a[2];
    v.refundType = QStringLiteral("A");
    v.recipient = QStringLiteral("THE PATIENT");
    v.relationship = QStringLiteral("SELF");
    v.userCode = w.emp;
    v.refundAmount = Currency::fromVariant(a[3]);
    collections::IssueRefundVoucher(w.c, v);
}

// --- salary deduction ------------------------------------------------------------

QStringList chooseSalaryDeduction(World &w)
{
    QStringList v = anyVisit(w, QStringLiteral("AccountNum like 'E%'"));
    if (v.isEmpty() || w.chance(20))
        v = anyVisit(w);
    if (v.isEmpty())
        return {};
    return {v[0], v[1], QStringLiteral("QS%1").arg(w.serial, 6, 10, QLatin1Char('0')), w.money(100, 3000).toString()};
}

QStringList chooseHalfCentDeduction(World &w)
{
    QStringList a = chooseSalaryDeduction(w);
    if (!a.isEmpty())
        a[3] = plusHalfCent(a[3]).toString();
    return a;
}

void sendSalaryDeduction(World &w, const QStringList &a)
{
    w.c.transaction([&] {
        w.c.execute(QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  ") + q(mdy(w.today())) + QStringLiteral(", ")
                    + q(patientType(a[0])) + QStringLiteral(", ") + q(a[0]) + QStringLiteral(" ,  ") + q(a[1])
                    + QStringLiteral(", ") + q(a[2]) + QStringLiteral(", 'SD' ,  '', '1', ") + q(a[3])
                    + QStringLiteral(",  ") + q(w.emp) + QStringLiteral(", '',  'C', ''"));
    });
}

// --- doctors' fee disbursement ---------------------------------------------------

// The four final postings of the disbursement window: procedure, type code,
// patient code.
struct Disbursement {
    const char *procedure, *type, *patient;
};
const Disbursement kDisbursements[] = {{"Billing..sp_ZEVA_PostDisbursement ", "CC", "I"},
                                       {"Billing..sp_ZEVA_PostDisbursement_Cash ", "CA", "C"},
                                       {"Billing..sp_ZEVA_PostDisbursement_AR ", "AR", "A"},
                                       {"Billing..sp_ZEVA_PostDisbursement_OP ", "CC", "O"}};

// The month of a day as the database gives it, as From and To.
QStringList monthOf(World &w, const QString &day)
{
    const QDate d = QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return anyMonth(w);
    const QDate first(d.year(), d.month(), 1);
    const QDate last = std::min(first.addMonths(1).addDays(-1), w.today());
    return {mdy(first), mdy(last)};
}

// The undisbursed fee payments of each group as the posting reads them:
// a line table (with its archive, where a transfer keeps them) and which
// groups may take its payments: 0 in-patient receivable, 1 in-patient
// cash, 2 AR, 3 out-patient.
QStringList feePayment(World &w)
{
    const QString select = QStringLiteral(
        "select TransDate, case when DisbursementType = 'AR' then 2 when %2 then 0 else %3 end from %1 "
        "where DrCr = 'P' and LGRP = 'S' and DocNumber is null and coalesce(ItemID, '') <> ''");
    const QString receivable = QStringLiteral("IDNum in (select IDNum from Billing..tbZevaMaster)");
    QStringList parts;
    for (const char *t : {"Billing..tbbilldailybill", "Billing..tbbilldailybillOld"})
        parts << select.arg(QLatin1String(t), receivable, QStringLiteral("1"));
    for (const char *t : {"Billing..tbbillopdailyout", "Billing..tbbillopdailyoutOld"})
        parts << select.arg(QLatin1String(t), QStringLiteral("1 = 0"), QStringLiteral("3"));
    return w.anyRow(w.query(parts.join(QStringLiteral(" union all "))));
}

QStringList chooseDisbursement(World &w)
{
    // Mostly a period and group that holds a fee payment still undisbursed
    // and is not posted yet, as the window's question shows it (the month
    // of the payment, its day, or from it to today); nothing when none
    // does; now and then any, which finds nothing or a posted key.
    if (w.chance(10))
        return QStringList{QString::number(w.below(4))} + anyMonth(w);
    const QStringList p = feePayment(w);
    if (p.isEmpty())
        return {};
    const QDate day = QDate::fromString(p[0].left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return QStringList{p[1]} + monthOf(w, p[0]);
    QList<QStringList> periods{monthOf(w, p[0]), {mdy(day), mdy(day)}, {mdy(day), mdy(w.today())},
                               {mdy(QDate(day.year(), day.month(), 1)), mdy(w.today())}};
    const int first = w.below(int(periods.size()));
    for (int i = 0; i < periods.size(); ++i) {
        const QStringList &period = periods.at((first + i) % periods.size());
        for (int g = 0; g < 4; ++g) {
            // The payment's own group first; its tender may put it in none.
            const int group = (p[1].toInt() + g) % 4;
            const Disbursement &d = kDisbursements[group];
            const srv::ResultSet t = w.query(QStringLiteral("Billing..sp_Zeva_DisbursementTotal ") + q(period[0])
                                             + QStringLiteral(", ") + q(period[1]) + QStringLiteral(", ") + q(w.emp)
                                             + QStringLiteral(", ") + q(QString::fromLatin1(d.type))
                                             + QStringLiteral(", ") + q(QString::fromLatin1(d.patient)));
            if (t.rows.empty() || t.rows.front().at(1).toInt() != 0 || t.rows.front().at(2).toLongLong() == 0)
                continue;
            // The document is named by the group, the last day and the type:
            // one posted for another period ending that day holds it.
            if (w.one(QStringLiteral("select count(*) from Billing..tbbillPostedDisbHeader where DocNumber = ")
                       + q(t.rows.front().at(0).toString()))
                     .toInt()
                != 0)
                continue;
            return QStringList{QString::number(group)} + period;
        }
    }
    // Its tender puts it in no cash posting, or its periods are posted.
    return {};
}

void sendDisbursement(World &w, const QStringList &a)
{
    const Disbursement &d = kDisbursements[a[0].toInt()];
    const QString key = q(a[1]) + QStringLiteral(", ") + q(a[2]) + QStringLiteral(", ") + q(w.emp) + QStringLiteral(", ")
        + q(QString::fromLatin1(d.type)) + QStringLiteral(", ") + q(QString::fromLatin1(d.patient));
    w.c.transaction([&] {
        db::Recordset rs = w.c.execute(QStringLiteral("Billing..sp_Zeva_CheckDocPosted ") + key);
        if (!rs.eof())
            throw std::runtime_error("already posted");
        w.c.execute(QString::fromLatin1(d.procedure) + q(a[1]) + QLatin1Char(',') + q(a[2]) + QLatin1Char(',') + q(QString())
                    + QStringLiteral(", ") + q(QStringLiteral("1")) + QStringLiteral(", ") + q(w.emp)
                    + QStringLiteral(", ") + q(QString::fromLatin1(d.type)));
    });
}

QStringList chooseUnposting(World &w)
{
    QStringList k = w.anyRow(w.query(
        QStringLiteral("select FromDate, ToDate, TypeCode, PatientCode from Billing..tbZevaDoctorsPostingKey")));
    for (int i = 0; i < 2 && i < k.size(); ++i)
        k[i] = mdy(QDate::fromString(k[i].left(10), QStringLiteral("yyyy-MM-dd")));
    return k;
}

void sendUnposting(World &w, const QStringList &a)
{
    const QString proc = a[2] == QLatin1String("AR") ? QStringLiteral("Billing..sp_Zeva_UnpostDisbursement_AR ")
                                                     : QStringLiteral("Billing..sp_Zeva_UnpostDisbursement ");
    w.c.execute(proc + q(a[0]) + QStringLiteral(", ") + q(a[1]) + QStringLiteral(", ") + q(w.emp) + QStringLiteral(", ")
                + q(a[2]) + QStringLiteral(", ") + q(a[3]));
}

// --- commissions, rentals --------------------------------------------------------

QStringList chooseCommissionRun(World &w)
{
    // Mostly the month and code of an exam of a fully paid visit not paid a
    // commission yet (the run pays those alone, and none of a visit and
    // code an older run paid whole; the archive keeps settled visits'
    // exams), nothing when there is none; now and then the month of
    // any exam line, or any month.
    QStringList parts, anyExam;
    for (const auto &[table, kind] : {std::pair{"Billing..tbbilldailybill", "I"}, std::pair{"Billing..tbbillopdailyout", "O"}}) {
        // A visit's lines are its live and its archived ones together.
        const QString lines = QStringLiteral("(select IDNum, LineID, TransDate, RevenueID, NetAmount from %1 union all "
                                             "select IDNum, LineID, TransDate, RevenueID, NetAmount from %1Old)")
                                  .arg(QLatin1String(table));
        parts << QStringLiteral("select l.TransDate, l.RevenueID from %1 l where l.RevenueID in ('XR', 'US', 'CT') "
                                "and not exists (select 1 from Billing..tbZevaCommissionLine p where p.LineTable = '%2' "
                                "and p.LineID = l.LineID) and not exists (select 1 from Billing..tbZevaCommission c "
                                "where c.IDNum = l.IDNum and c.RevenueID = l.RevenueID and not exists (select 1 from "
                                "Billing..tbZevaCommissionLine k where k.CommissionNum = c.CommissionNum)) and "
                                "(select sum(b.NetAmount) from %1 b where b.IDNum = l.IDNum) < 0.005")
                     .arg(lines, QLatin1String(kind));
        anyExam << QStringLiteral("select TransDate, RevenueID from %1 l where RevenueID in ('XR', 'US', 'CT')").arg(lines);
    }
    QStringList e = w.anyRow(w.query(parts.join(QStringLiteral(" union all "))));
    if (e.isEmpty() && !w.chance(10))
        return {};
    if (e.isEmpty() || w.chance(10))
        e = w.anyRow(w.query(anyExam.join(QStringLiteral(" union all "))));
    if (e.isEmpty() || w.chance(10)) {
        static const QStringList codes = {QStringLiteral("XR"), QStringLiteral("US"), QStringLiteral("CT")};
        return anyMonth(w) << codes.at(w.below(3));
    }
    return monthOf(w, e[0]) << e[1].trimmed();
}

void sendCommissionRun(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '") + SqlQuote(a[0])
                + QStringLiteral("','") + SqlQuote(a[1]) + QStringLiteral("','','") + SqlQuote(a[2])
                + QStringLiteral("','")
                + QStringLiteral("'"));
}

QStringList chooseRentalRun(World &w) { return {anyMonth(w).at(0)}; }

void sendRentalRun(World &w, const QStringList &a)
{
    w.c.execute(QStringLiteral("Billing..sp_Cash_RentalCharging ") + q(a[0]) + QStringLiteral(",") + q(w.emp));
}

// The light bill of an occupant for a month, before or after the month's
// batch: the rentals window's '13' line (rentals::saveCommand) under the
// month's assessment number of the doctor (code, month, year, "R").
QStringList chooseLightBill(World &w)
{
    const QStringList d = w.anyRow(w.query(
        QStringLiteral("select DoctorID, LastName, FirstName from Build_File..tbCoDoctor where GrossRental > 0")));
    if (d.isEmpty())
        return {};
    const QDate end = QDate::fromString(anyMonth(w).at(1), QStringLiteral("MM/dd/yyyy"));
    const QString doctor = d[0].trimmed();
    return {doctor, QStringLiteral("DR. %1, %2").arg(d[1].trimmed(), d[2].trimmed()),
            doctor + end.toString(QStringLiteral("MMyy")) + QLatin1Char('R'), mdy(end), w.money(500, 6000).toString(),
            QString::number(100 + w.below(900))};
}

void sendLightBill(World &w, const QStringList &a)
{
    const QString values = QStringList{q(QLatin1Char('0') + a[0] + QLatin1Char('R')),
                                       q(QLatin1Char('0') + a[0] + QLatin1Char('B')), q(a[1]), q(a[2]),
                                       q(QStringLiteral("13")), q(a[3]), q(w.emp)}
                               .join(QStringLiteral(", "))
        + QStringLiteral(", ") + a[4] + QStringLiteral(", ") + a[5];
    w.c.transaction([&] { w.c.execute(QStringLiteral("BILLING..sp_Zeva_SaveLightBill ") + values); });
}

// --- salary deduction cancellation ----------------------------------------------

QStringList chooseDeductionCancel(World &w)
{
    // A deduction line that still stands (its reference, code and doctor),
    // mostly given back whole; through the cancellation window or, now and
    // then, its correction copy (charge entry's procedure, undated).
    const QStringList d = w.anyRow(w.query(QStringLiteral(
        "select IDNum, RefNum, RevenueID, Item, DrCr, -sum(NetAmount) from (select IDNum, RefNum, RevenueID, "
        "coalesce(ItemID, '') as Item, DrCr, NetAmount from ") + kLines
        + QStringLiteral(" l where RevenueID in ('SD', 'SF')) d group by IDNum, RefNum, RevenueID, Item, DrCr "
                         "having sum(NetAmount) < 0")));
    if (d.isEmpty())
        return {};
    const Currency standing = Currency::fromVariant(d[5]);
    const Currency amount = w.chance(70) ? standing : std::min(standing, w.money(1, 500));
    const QString hosp = w.one(QStringLiteral("select HospNum from Billing..tbZevaMaster where IDNum = ") + q(d[0]));
    return {d[0], hosp, d[1], d[2], d[3], d[4], amount.toString(), w.chance(80) ? QStringLiteral("window")
                                                                                 : QStringLiteral("copy")};
}

void sendDeductionCancel(World &w, const QStringList &a)
{
    const QString values = q(patientType(a[0])) + QStringLiteral(", ") + q(a[0]) + QStringLiteral(" ,  ") + q(a[1])
        + QStringLiteral(", ") + q(a[2]) + QStringLiteral(", ") + q(a[3]) + QStringLiteral(" ,  ") + q(a[4])
        + QStringLiteral(", '1', ") + q((-Currency::fromVariant(a[6])).toString()) + QStringLiteral(",  ") + q(w.emp)
        + QStringLiteral(", '',  ") + q(a[5]) + QStringLiteral(", ''");
    w.c.transaction([&] {
        w.c.execute(a[7] == QLatin1String("copy")
                        ? QStringLiteral("BILLING..sp_ZEVA_SaveCharges  ") + values
                        : QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  ") + q(mdy(w.today()))
                              + QStringLiteral(", ") + values);
    });
}

// --- maintenance: purging, the closing transfers, the transfer of old transactions

QStringList chooseClosing(World &w)
{
    // Purging as of the discharge day of a settled visit (or today), or one
    // kind's recomputation and closing transfer as of today. (A recomputation
    // as of an earlier day leaves the cached figures of the visits with later
    // lines as they stood then, not as their lines are: a question for the
    // rule, left out here.)
    const int run = w.below(3);
    const QStringList v = w.anyRow(w.query(
        QStringLiteral("select DcrDate from Billing..tbZevaMaster where DcrDate is not null and Balance = 0")));
    QDate d = run != 0 || v.isEmpty() || w.chance(30) ? w.today()
                                                      : QDate::fromString(v[0].left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d > w.today())
        d = w.today();
    return {QString::number(run), mdy(d)};
}

void sendClosing(World &w, const QStringList &a)
{
    // The single-date window's commands (maintenance::Commands): purging,
    // or a kind's recomputation followed by its closing transfer.
    const QString d = q(a[1]);
    const QStringList commands =
        a[0] == QLatin1String("0") ? QStringList{QStringLiteral("Billing..sp_Zeva_Purging ") + d}
        : a[0] == QLatin1String("1")
            ? QStringList{QStringLiteral("Billing..sp_ZEVA_ComputeCloseInPatients ") + d,
                          QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients ") + d}
            : QStringList{QStringLiteral("Billing..sp_ZEVA_ComputeCloseOutPatients ") + d,
                          QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients ") + d};
    w.c.transaction([&] {
        for (const QString &c : commands)
            w.c.execute(c);
    });
}

QStringList chooseTransferOld(World &w)
{
    // A month, or now and then every settled visit since 2000 at once.
    if (w.chance(25))
        return {QStringLiteral("01/01/2000"), mdy(w.today())};
    return anyMonth(w);
}

void sendTransferOld(World &w, const QStringList &a)
{
    // The period window's transfer (periodreports::transferCommands).
    const QString dates = QStringLiteral(" ") + q(a[0]) + QStringLiteral(", ") + q(a[1]);
    w.c.transaction([&] {
        w.c.execute(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient") + dates);
        w.c.execute(QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient") + dates);
    });
}

// --- aging-data posting ------------------------------------------------------------

QStringList chooseAgingPost(World &w)
{
    return {kCompanies.at(w.below(int(kCompanies.size()))), anyMonth(w).at(1)};
}

void sendAgingPost(World &w, const QStringList &a)
{
    const QDate day = QDate::fromString(a[1], QStringLiteral("MM/dd/yyyy"));
    // The figures the window generates, then the posting it would replace
    // (as the clerk is shown it), then the save naming it.
    db::Recordset b = w.c.execute(QStringLiteral("Billing..ZEVA_GetCompanyBalanceSOA ")
                                  + q(mdy(day) + QStringLiteral(" 23:59:59.99")) + QStringLiteral(", ") + q(a[0]));
    if (b.eof())
        throw std::runtime_error("no figures");
    QStringList figures{Currency::fromVariant(b.value(QStringLiteral("balance"))).toString()};
    QString replacesAt, replacesBy;
    {
        db::Recordset earlier = w.c.execute(QStringLiteral("Billing..ZEVA_LoadPostedSummaryLog ") + q(a[1])
                                            + QStringLiteral(", ") + q(a[0]));
        if (!earlier.eof()) {
            const QVariant at = earlier.value(QStringLiteral("TransDate"));
            replacesAt = at.typeId() == QMetaType::QDateTime
                             ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                             : at.toString();
            replacesBy = earlier.text(QStringLiteral("UserID")).trimmed();
        }
    }
    QStringList values{q(a[1]), q(a[0]), q(mdy(w.today())), figures[0], q(w.emp)};
    for (const char *column : {"AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"})
        values << Currency::fromVariant(b.value(QString::fromLatin1(column))).toString();
    values << q(replacesAt) << q(replacesBy);
    w.c.execute(QStringLiteral("Billing..ZEVA_SavePostedSummaryLog ") + values.join(QStringLiteral(", ")));
}

} // namespace

const std::vector<Operation> &operations()
{
    // Weights: how often a clerk's day has each; every operation is taken
    // in a few hundred steps.
    static const std::vector<Operation> ops = {
        {QStringLiteral("charge"), 14, chooseCharge, sendCharge},
        {QStringLiteral("receipt"), 6, chooseReceipt, sendReceipt},
        {QStringLiteral("allocate"), 10, chooseAllocation, sendAllocation},
        {QStringLiteral("discount"), 6, chooseDiscount, sendDiscount},
        {QStringLiteral("consolidate"), 5, chooseConsolidation, sendConsolidation},
        {QStringLiteral("unconsolidate"), 4, chooseUnconsolidation, sendUnconsolidation},
        {QStringLiteral("invoice"), 6, chooseInvoice, sendInvoice},
        {QStringLiteral("cancelInvoice"), 3, chooseCancellation, sendCancellation},
        {QStringLiteral("changeAccount"), 4, chooseAccountChange, sendAccountChange},
        {QStringLiteral("split"), 4, chooseSplit, sendSplit},
        {QStringLiteral("interest"), 4, chooseInterest, sendInterest},
        {QStringLiteral("refund"), 4, chooseRefund, sendRefund},
        {QStringLiteral("salaryDeduction"), 4, chooseSalaryDeduction, sendSalaryDeduction},
        {QStringLiteral("disburse"), 4, chooseDisbursement, sendDisbursement},
        {QStringLiteral("unpostDisbursement"), 3, chooseUnposting, sendUnposting},
        {QStringLiteral("commissionRun"), 4, chooseCommissionRun, sendCommissionRun},
        {QStringLiteral("rentalRun"), 2, chooseRentalRun, sendRentalRun},
        {QStringLiteral("cancelSalaryDeduction"), 3, chooseDeductionCancel, sendDeductionCancel},
        {QStringLiteral("closingOrPurging"), 2, chooseClosing, sendClosing},
        {QStringLiteral("transferOld"), 1, chooseTransferOld, sendTransferOld},
        {QStringLiteral("agingPost"), 2, chooseAgingPost, sendAgingPost},
        {QStringLiteral("loyaltyEarning"), 2, chooseLoyaltyEarning, sendLoyaltyEarning},
        {QStringLiteral("loyaltyRedemption"), 3, chooseLoyaltyRedemption, sendLoyaltyRedemption},
        {QStringLiteral("changeAccountUnrecorded"), 3, chooseAccountChangeUnrecorded, sendAccountChange},
        {QStringLiteral("splitUnrecorded"), 3, chooseSplitUnrecorded, sendSplit},
        {QStringLiteral("chargeSlipAccount"), 3, chooseChargeSlipAccount, sendChargeSlipAccount},
        {QStringLiteral("lightBill"), 2, chooseLightBill, sendLightBill},
        {QStringLiteral("chargeUnderDiscount"), 2, chooseChargeUnderDiscount, sendCharge},
        {QStringLiteral("halfCentCharge"), 2, chooseHalfCentCharge, sendCharge},
        {QStringLiteral("halfCentSplit"), 1, chooseHalfCentSplit, sendSplit},
        {QStringLiteral("halfCentDeduction"), 1, chooseHalfCentDeduction, sendSalaryDeduction},
    };
    return ops;
}

} // namespace opseq
