// The clerk's operations: each picks a plausible visit, amount or period from
// the state of the moment and sends the command text its window sends.

#include "tests/opsequence/Operations.h"

#include "app/AppGlobals.h"
#include "charges/ChargePosting.h"
#include "charges/discounts/DiscountSave.h"
#include "collections/InterestCharging.h"
#include "collections/RefundVoucherIssue.h"
#include "partition/SplitSave.h"
#include "payments/AllocationCalc.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "rentals/RentalCommands.h"

#include <stdexcept>
#include <tuple>

namespace opseq {

namespace {

using namespace ops;

// --- charge entry ---------------------------------------------------------------

// The charge window's slip of one line, as the clerk fills it: a hospital
// charge, a doctor's fee (its VAT line follows), a PhilHealth deduction of
// the hospital bill or of a doctor's fee, a doctor's payment (now and then
// for the AR disbursement), or a line of the correction copy taking back
// part of a charge. Values: IDNum, HospNum, slip ('' draws one), revenue,
// item, amount as typed, side, account, correction (1), AR date.
QStringList chooseCharge(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    const QString slip = w.chance(70) ? QString() : QStringLiteral("Q%1").arg(w.serial, 6, 10, QLatin1Char('0'));
    const int kind = w.below(100);
    if (kind < 40) {
        static const QStringList hospital = {QStringLiteral("RM"), QStringLiteral("LB"), QStringLiteral("XR"),
                                             QStringLiteral("PH"), QStringLiteral("US"), QStringLiteral("CT")};
        return {v[0], v[1], slip, hospital.at(w.below(int(hospital.size()))), QString(), w.money(50, 4000).toString(),
                QStringLiteral("D"), v[2], QStringLiteral("0"), QString()};
    }
    if (kind < 65) {
        static const QStringList fees = {QStringLiteral("MD"), QStringLiteral("AN"), QStringLiteral("SU"),
                                         QStringLiteral("RF"), QStringLiteral("PD")};
        const QString doctor = w.anyRow(w.query(QStringLiteral("select DoctorID from Build_File..tbCoDoctor"))).value(0);
        return {v[0], v[1], slip, fees.at(w.below(int(fees.size()))), doctor, w.money(300, 8000).toString(),
                QStringLiteral("P"), v[2], QStringLiteral("0"), QString()};
    }
    if (kind < 75) {
        const QStringList fee = doctorWithFee(w, v[0]);
        if (!fee.isEmpty() && w.chance(50))
            return {v[0], v[1], slip, QStringLiteral("PP"), fee[0], partOf(w, Currency::fromVariant(fee[2])).toString(),
                    QStringLiteral("P"), v[2], QStringLiteral("0"), QString()};
        const Currency bill = sumOf(w, v[0], QStringLiteral("DrCr <> 'P'"));
        return {v[0], v[1], slip, QStringLiteral("PX"), QString(), partOf(w, bill).toString(), QStringLiteral("C"), v[2],
                QStringLiteral("0"), QString()};
    }
    if (kind < 88) {
        const QStringList fee = doctorWithFee(w, v[0]);
        if (fee.isEmpty())
            return {};
        return {v[0], v[1], QStringLiteral("QF%1").arg(w.serial, 6, 10, QLatin1Char('0')), QStringLiteral("FP"), fee[0],
                partOf(w, Currency::fromVariant(fee[2])).toString(), QStringLiteral("P"), v[2], QStringLiteral("0"),
                w.chance(50) ? mdy(w.today()) : QString()};
    }
    // The correction copy: part of a charge of the visit taken back, on its
    // slip, code and item.
    const QStringList line = w.anyRow(w.query(
        QStringLiteral("select x.RefNum, x.RevenueID, x.Item, x.DrCr, x.Account, sum(x.NetAmount) from (select RefNum, "
                       "RevenueID, coalesce(ItemID, '') as Item, DrCr, coalesce(AccountNum, '') as Account, NetAmount "
                       "from %1 l where l.IDNum = %2 and l.LGRP in ('H', 'F') and coalesce(l.RefNum, '') <> '') x "
                       "group by x.RefNum, x.RevenueID, x.Item, x.DrCr, x.Account having sum(x.NetAmount) > 0")
            .arg(kLines, q(v[0]))));
    if (line.isEmpty())
        return {};
    return {v[0], v[1], line[0], line[1], line[2], partOf(w, Currency::fromVariant(line[5])).toString(), line[3], line[4],
            QStringLiteral("1"), QString()};
}

void sendCharge(World &w, const QStringList &a)
{
    charges::ChargeSlip slip;
    slip.admission = a[0];
    slip.hospNum = a[1];
    slip.employee = w.emp;
    slip.correction = a[8] == QLatin1String("1");
    charges::ChargeLine line;
    line.docNum = a[2];
    line.revenueId = a[3];
    line.itemId = a[4];
    line.quantity = QStringLiteral("1");
    line.amount = Currency::fromTyped(a[5], QString()).value;
    line.drCr = a[6];
    line.account = a[7];
    if (!a[9].isEmpty()) {
        line.disbursementType = QStringLiteral("AR");
        line.disbursementDate = a[9];
    }
    slip.lines << line;
    w.c.transaction([&] { charges::postChargeSlip(w.c, slip); });
}

// --- the cashier's receipt and its allocation ------------------------------------

// A receipt as the cashier's program writes it: a company's payment (CP),
// a patient's own (OR) or a clinic rental's (RN), paid in cash, by check or
// by card (its tender row, the bank's charge on a card). Values: number,
// account or hospital number, amount, kind, tender, visit.
QStringList chooseReceipt(World &w)
{
    static const QStringList tenders = {QStringLiteral("CA"), QStringLiteral("CA"), QStringLiteral("CH"),
                                        QStringLiteral("CD"), QStringLiteral("CD"), QStringLiteral("NUM")};
    const QString tender = tenders.at(w.below(int(tenders.size())));
    const QString number = QStringLiteral("QR%1").arg(w.serial, 6, 10, QLatin1Char('0'));
    if (w.chance(10)) {
        // A rental's receipt, of a doctor who rents a clinic.
        const QStringList d = w.anyRow(w.query(QStringLiteral("select DoctorID from Build_File..tbCoDoctor where GrossRental > 0")));
        if (!d.isEmpty())
            return {number, QLatin1Char('0') + d[0] + QLatin1Char('R'), w.money(500, 20000).toString(), QStringLiteral("RN"),
                    tender, QString()};
    }
    if (w.chance(35)) {
        const QStringList v = visitOrMergeable(w);
        if (!v.isEmpty())
            return {number, v[1], w.money(200, 8000).toString(), QStringLiteral("OR"), tender, v[0]};
    }
    return {number, kCompanies.at(w.below(int(kCompanies.size()))), w.money(500, 30000).toString(), QStringLiteral("CP"),
            tender, QString()};
}

// Written by the cashier program, not by a window of this one.
void sendReceipt(World &w, const QStringList &a)
{
    const QString kind = a.value(3, QStringLiteral("CP"));
    const bool company = kind == QLatin1String("CP");
    const QString tender = a.value(4);
    w.c.execute(db::HandWritten(QStringLiteral("insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, "
                               "PaymentType, Status, UserID, PayorName, HospNum, IDNum, CheckNum) values (")
                + q(a[0]) + QStringLiteral(", getdate(), ") + a[2] + QStringLiteral(", ")
                + (company ? q(a[1]) + QStringLiteral(", ") + q(a[1]) : q(a[1]) + QStringLiteral(", ''"))
                + (company ? QStringLiteral(", 'CP', '', '1005', 'COMPANY', '', '', ")
                           : QStringLiteral(", ") + q(kind) + QStringLiteral(", '', '1005', 'PATIENT', ") + q(a[1]) + QStringLiteral(", ")
                                 + q(a.value(5)) + QStringLiteral(", "))
                + (tender == QLatin1String("NUM") ? q(QStringLiteral("CHK") + a[0]) : QStringLiteral("''"))
                + QStringLiteral(")")));
    if (tender == QLatin1String("CD") || tender == QLatin1String("CH"))
        w.c.execute(db::HandWritten(QStringLiteral("insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, "
                                   "ChargePercent, Remarks) values (")
                    + q(a[0]) + QStringLiteral(", ") + q(tender) + QStringLiteral(", getdate(), ")
                    + (tender == QLatin1String("CD") ? QStringLiteral("3, 2.5, 'CARD')") : QStringLiteral("0, 0, 'CHECK')"))));
}

// The allocation window: part of a company receipt to a visit the company
// pays for (its account, or a payer of its split; now and then another
// visit, which the server refuses), the hospital bill's payment with now and
// then a withholding rate (VAT-exclusive or not) and a discount, and now and
// then a doctor's fee payment. Values: IDNum, HospNum, receipt, account,
// gross, what is left, rate, VAT (1), discount, then doctor, name, payment.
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
    QStringList v = w.anyRow(w.query(
        QStringLiteral("select m.IDNum, m.HospNum from Billing..tbZevaMaster m where m.AccountNum = %1 or m.IDNum in "
                       "(select IDNum from Billing..tbZevaMultipleCompanyMaster where %1 in (Account1, Account2, "
                       "Account3, Account4, Account5))")
            .arg(q(r[1]))));
    if (v.isEmpty() || w.chance(5))
        v = anyVisit(w);
    if (v.isEmpty())
        return {};
    const Currency hospital = sumOf(w, v[0], QStringLiteral("LGRP in ('H','I')"));
    const Currency gross = Currency::fromRaw((std::min(left, hospital).raw() / 10000) * w.below(101) / 100 * 10000);
    const QString rate = w.chance(30) ? (w.chance(50) ? QStringLiteral("2") : QStringLiteral("5")) : QStringLiteral("0");
    const QString vat = w.chance(50) ? QStringLiteral("1") : QStringLiteral("0");
    const Currency discount = w.chance(15) ? partOf(w, hospital - gross) : Currency();
    QStringList out = {v[0], v[1], r[0], r[1], gross.toString(), left.toString(), rate, vat, discount.toString()};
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
    in.rate = a[6];
    in.vat = a[7] == QLatin1String("1");
    in.postingDate = mdy(w.today());
    in.accountBalance = sumOf(w, a[0], QString());
    // The window splits the gross typed into the tax withheld and the net.
    const payments::BillSplit split =
        payments::SplitGross(Currency::fromVariant(a[4]), Currency::fromVariant(a[6]), in.vat);
    in.net = payments::AllocationCalc::centsText(split.net);
    in.tax = payments::AllocationCalc::centsText(split.tax);
    in.discount = Currency::fromVariant(a[8]).isZero() ? QString() : payments::AllocationCalc::centsText(Currency::fromVariant(a[8]));
    in.remittance = a[5];
    if (a.size() > 9) {
        payments::AllocationFeeLine line{a[9], a[10], QStringLiteral("0.00"), QString(), a[11], a[11], QStringLiteral("0")};
        payments::ApplyRate(line, a[6], in.vat);
        in.lines.push_back(line);
    }
    const payments::AllocationRefusal r = payments::AllocationCalc::post(w.c, in);
    if (!r.ok())
        throw std::runtime_error(r.message.toStdString());
}

// --- discount save ---------------------------------------------------------------

// The discount window's save: a type, the rate the clerk types (the senior
// and disabled types take 20 %), per item or per revenue, the VAT exemption
// of the disabled type. The window computes from what the line procedures
// give now, so the replay reads them again. Values: IDNum, HospNum,
// AccountNum, type, rate, per item (1), with VAT (1).
QStringList chooseDiscount(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    static const QStringList types = {QStringLiteral("SC"), QStringLiteral("EM"), QStringLiteral("PW")};
    const QString code = types.at(w.below(int(types.size())));
    const QString rate = code == QLatin1String("EM") ? QString::number(5 + w.below(46)) : QStringLiteral("20");
    return {v[0], v[1], v[2], code, rate, w.chance(25) ? QStringLiteral("1") : QStringLiteral("0"),
            code == QLatin1String("PW") && w.chance(60) ? QStringLiteral("1") : QStringLiteral("0")};
}

void sendDiscount(World &w, const QStringList &a)
{
    DiscountInput in;
    in.code = a[3];
    in.client = ClientName;
    in.ratePercent = Currency::fromVariant(a[4]);
    in.perItem = a[5] == QLatin1String("1");
    in.vatIncluded = a[6] == QLatin1String("1");
    in.phicPnf = ActivatePHICPNF;
    discounts::loadDiscountInput(w.c, in, a[0], a[2], QString());
    const DiscountResult result = DiscountComputation::compute(in);
    discounts::DiscountSave save;
    save.idNum = a[0];
    save.hospNum = a[1];
    save.code = a[3];
    save.account = a[2];
    save.employee = w.emp;
    save.perItem = in.perItem;
    save.phicPnf = in.phicPnf;
    save.vatIncluded = in.vatIncluded;
    save.grid = discounts::gridRows(result, in);
    save.vat = result.totals.vat;
    save.pnfVat = result.totals.pnfVat;
    save.nonPnfVat = result.totals.nonPnfVat;
    save.arspVat = result.totals.arspVat;
    save.phSupplies = result.totals.phSupplies;
    w.c.transaction([&] { discounts::saveDiscount(w.c, save); });
}

// --- consolidation ---------------------------------------------------------------

QStringList chooseConsolidation(World &w)
{
    const QString pairs = QStringLiteral(
        "select p.IDNum, o.IDNum, p.HospNum from Patient_Data..tbPatient p join Patient_Data..tbOutPatient o "
        "on o.HospNum = p.HospNum where coalesce(p.OPDIdnum, '') = '' and not exists "
        "(select 1 from Patient_Data..tbPatient x where x.OPDIdnum = o.IDNum)");
    // Mostly a consultation with something kept beside its lines (a
    // disbursement's stamp or a paid commission a quarter of the time; a
    // saved discount or a loyalty redemption) or billed on an open statement
    // (a sixth of the time), when there is one: what is kept beside its
    // lines moves, or the move is refused.
    QStringList r;
    const int roll = w.below(100);
    if (roll >= 55 && roll < 72)
        r = w.anyRow(w.query(pairs + QStringLiteral(
            " and exists (select 1 from Billing..tbbillopdailyout x where x.IDNum = o.IDNum)"
            " and exists (select 1 from Billing..tbZevaInvoiceDetail d join Billing..tbZevaInvoiceMaster h on "
            "h.InvoiceNumber = d.InvoiceNumber where d.IDNum = o.IDNum and coalesce(h.Status, '') <> 'C')")));
    else if (roll < 25)
        r = w.anyRow(w.query(pairs + QStringLiteral(
            " and exists (select 1 from Billing..tbbillopdailyout x where x.IDNum = o.IDNum)"
            " and (exists (select 1 from Billing..tbbillPostedDisbDetail k where k.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..tbZevaCommissionLine k where k.IDNum = o.IDNum))")));
    else if (roll < 55)
        r = w.anyRow(w.query(pairs + QStringLiteral(
            " and (exists (select 1 from Billing..tbBillDiscountDetails d where d.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..tbBillDiscountPerRevenue d where d.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..DoctorsLoyaltyTrans t where t.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..CardTransaction c where c.IDNum = o.IDNum) "
            "or exists (select 1 from Billing..tbZevaInvoiceDetail d join Billing..tbZevaInvoiceMaster h on "
            "h.InvoiceNumber = d.InvoiceNumber where d.IDNum = o.IDNum and coalesce(h.Status, '') <> 'C'))")));
    if (r.isEmpty())
        r = w.anyRow(w.query(pairs));
    if (r.isEmpty())
        return {};
    return {r[0], r[1], r[2], sumOf(w, r[1], QString()).toString()};
}

void sendConsolidation(World &w, const QStringList &a)
{
    w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_BILLING_Consolidate ") + q(a[0]) + QStringLiteral(", ") + q(a[1])
                + QLatin1Char(',') + q(a[2]) + QStringLiteral(", ") + q(a[3]) + QStringLiteral(", ") + q(w.emp)));
}

QStringList chooseUnconsolidation(World &w)
{
    return w.anyRow(w.query(
        QStringLiteral("select IDNum, HospNum from Patient_Data..tbPatient where coalesce(OPDIdnum, '') <> ''")));
}

void sendUnconsolidation(World &w, const QStringList &a)
{
    w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_BILLING_UnConsolidate '") + SqlQuote(a[0]) + QStringLiteral("', '")
                + SqlQuote(a[1]) + QStringLiteral("', '") + SqlQuote(w.emp) + QStringLiteral("'")));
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
        w.c.execute(db::HandWritten(QStringLiteral("insert into Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints, Amount, TransDate) "
                                   "values (")
                    + q(a[1]) + QStringLiteral(", ") + a[2] + QStringLiteral(", 0, getdate())")));
    else
        w.c.execute(db::HandWritten(QStringLiteral("insert into Billing..CardTransaction (CardNumber, HospNum, Points, Amount, UserID, "
                                   "TransDate) values (")
                    + q(a[1]) + QStringLiteral(", ") + q(a[1]) + QStringLiteral(", ") + a[2]
                    + QStringLiteral(", 0, '1005', getdate())")));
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
    const charges::LoyaltyRedemption r{a[0], a[1], a[2], a[3], w.emp, QString(), Currency::fromVariant(a[4])};
    w.c.transaction([&] { charges::redeemLoyaltyPoints(w.c, r); });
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
        w.c.execute("Billing..sp_ZEVA_GetNewBSNum");
        db::Recordset rs = w.c.execute("Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum");
        const QString number = rs.text(QStringLiteral("BSNum")).trimmed().rightJustified(8, QLatin1Char('0'));
        Currency total;
        for (const QString &row : a.mid(1)) {
            const QStringList p = row.split(QLatin1Char('|'));
            w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_UpdateBSNum '") + SqlQuote(p[0]) + QStringLiteral("', '")
                        + SqlQuote(number) + QStringLiteral("','") + SqlQuote(p[1]) + QStringLiteral("'")));
            total += Currency::fromVariant(p[2]);
        }
        w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_UpdateInvoice '") + number
                    + QStringLiteral("', 'ADMIN', 'OFFICER', '") + SqlQuote(a[0]) + QStringLiteral("','A', ")
                    + total.toString() + QStringLiteral(" , '") + SqlQuote(w.emp) + QStringLiteral("', '0', ''")));
        w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_EndorsementReprint '") + number + QStringLiteral("'")));
    });
}

QStringList chooseCancellation(World &w)
{
    return w.anyRow(w.query(QStringLiteral(
        "select InvoiceNumber from Billing..tbZevaInvoiceMaster where coalesce(Status, '') <> 'C'")));
}

void sendCancellation(World &w, const QStringList &a)
{
    w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_CancelInvoiceMaster '") + SqlQuote(a[0]) + QStringLiteral("'")));
}

// --- payers: account number, split -----------------------------------------------

QStringList chooseAccountChange(World &w)
{
    // Now and then a visit billed on an open statement: its payer may not be
    // changed away from the statement.
    QStringList v;
    if (w.chance(50))
        v = anyVisit(w, QStringLiteral("IDNum in (select d.IDNum from Billing..tbZevaInvoiceDetail d join "
                                       "Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber "
                                       "where coalesce(h.Status, '') <> 'C')"));
    if (v.isEmpty())
        v = anyVisit(w);
    if (v.isEmpty())
        return {};
    // Another account than the visit's (the window saves no change).
    QStringList others = kAccounts;
    others.removeAll(v[2].trimmed().toUpper());
    return {v[0], others.at(w.below(int(others.size())))};
}

void sendAccountChange(World &w, const QStringList &a)
{
    w.c.transaction([&] {
        db::Recordset rs = w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_UpdateAccountNum %1,  %2, %3")
                                           .arg(q(a[0]), q(a[1]), q(w.emp))));
        if (rs.eof() || rs.value(QStringLiteral("Updated")).toInt() <= 0)
            throw std::runtime_error("nothing updated");
    });
}

// The payers of a split as the partition window opens it: the primary
// account (the stored split's, else the visit's) and the stored secondaries.
QStringList storedPayers(World &w, const QString &idNum)
{
    const srv::ResultSet r = w.query(QStringLiteral("select PrimaryAccount, Account1, Account2, Account3, Account4, "
                                                    "Account5 from Billing..tbZevaMultipleCompanyMaster where IDNum = ")
                                     + q(idNum));
    QStringList out;
    if (!r.rows.empty())
        for (qsizetype i = 0; i < r.rows.front().size(); ++i)
            out << r.rows.front().at(i).toString().trimmed();
    if (out.value(0).isEmpty()) {
        QString account = w.one(QStringLiteral("select AccountNum from Billing..tbZevaMaster where IDNum = ") + q(idNum)).trimmed();
        if (account.isEmpty())
            account = w.one(QStringLiteral("select AccountNum from Patient_Data..tbPatient where IDNum = %1 union all "
                                           "select AccountNum from Patient_Data..tbOutPatient where IDNum = %1")
                                .arg(q(idNum)))
                          .trimmed();
        if (out.isEmpty())
            out << account;
        else
            out[0] = account;
    }
    while (out.size() < 6)
        out << QString();
    return out;
}

// The split of visit V (IDNum, HospNum, AccountNum) the partition window
// would save (the values of chooseSplit).
QStringList splitOf(World &w, const QStringList &v);

// The partition window's save: one to two secondary payers (two or three in
// all), now and then none (the split taken back), each with part of the
// hospital bill and now and then part of a doctor's fee. Values: IDNum, then
// per secondary "account|hospital share|doctor|fee share".
QStringList chooseSplit(World &w)
{
    QStringList v = w.chance(50) ? w.anyRow(w.query(QStringLiteral(
                                       "select IDNum, HospNum, AccountNum from Billing..tbZevaMaster where IDNum in "
                                       "(select IDNum from Billing..tbZevaMultipleCompanyMaster)")))
                                 : QStringList();
    if (v.isEmpty())
        v = visitOrMergeable(w);
    return splitOf(w, v);
}

QStringList splitOf(World &w, const QStringList &v)
{
    if (v.isEmpty())
        return {};
    const QString primary = storedPayers(w, v[0]).value(0);
    Currency hospitalLeft = std::max(sumOf(w, v[0], QStringLiteral("LGRP in ('H','I')")), Currency());
    QStringList out = {v[0]};
    const int secondaries = w.chance(10) ? 0 : 1 + w.below(2);
    QSet<QString> taken{primary.toUpper()};
    QHash<QString, Currency> feeLeft;
    const srv::ResultSet fees = w.query(QStringLiteral("Billing..sp_ZEVA_LoadProfessionalFees ") + q(v[0])
                                        + QStringLiteral(", ") + q(primary));
    for (const auto &row : fees.rows)
        feeLeft[row.at(0).toString().trimmed()] += Currency::fromVariant(row.at(2));
    for (int i = 0; i < secondaries; ++i) {
        const QString account = kCompanies.at(w.below(int(kCompanies.size())));
        if (taken.contains(account.toUpper()))
            continue;
        taken.insert(account.toUpper());
        const Currency hospital = Currency::fromRaw((hospitalLeft.raw() / 100) * w.below(61) / 100 * 100);
        hospitalLeft -= hospital;
        QString doctor;
        Currency fee;
        if (!feeLeft.isEmpty() && w.chance(50)) {
            QStringList doctors = feeLeft.keys();
            doctors.sort();
            doctor = doctors.at(w.below(int(doctors.size())));
            fee = partOf(w, feeLeft.value(doctor));
            feeLeft[doctor] -= fee;
            if (fee.isZero())
                doctor.clear();
        }
        out << QStringLiteral("%1|%2|%3|%4").arg(account, hospital.toString(), doctor, fee.toString());
    }
    return out;
}

// The partition window's save of chooseSplit's values, as the window builds it.
partition::SplitSave splitSaveOf(World &w, const QStringList &a)
{
    const QString id = a[0];
    // What the window shows when it opens: the payers, the bill's two parts
    // and what each stored partition carries of the doctors' fees.
    const QStringList stored = storedPayers(w, id);
    const Currency hospital = Currency::fromVariant(w.one(
        QStringLiteral("Billing..sp_ZEVA_ComputeCompleteHospitalBill_NoDeductions ") + q(id)));
    const Currency fees = Currency::fromVariant(w.one(
        QStringLiteral("Billing..sp_ZEVA_ComputeConfinementMedicalFee_NoDeductions ") + q(id)));
    partition::SplitSave save;
    save.admission = id;
    save.employee = w.emp;
    for (int i = 1; i < 6; ++i) {
        if (stored.value(i).isEmpty())
            continue;
        const srv::ResultSet carried = w.query(QStringLiteral("Billing..sp_ZEVA_LoadProfessionalFees ") + q(id)
                                               + QStringLiteral(", ") + q(stored.value(i)));
        for (const auto &row : carried.rows)
            save.loaded << stored.value(i).toUpper() + QLatin1Char('\n') + row.at(0).toString().trimmed().toUpper();
    }
    save.loaded.sort();
    Currency hospitalLeft = hospital, feeLeft = fees;
    for (int i = 1; i < a.size() && i < 6; ++i) {
        const QStringList p = a[i].split(QLatin1Char('|'));
        partition::SplitSlot &slot = save.payers[i];
        slot.account = p[0];
        slot.hospital = Currency::fromVariant(p[1]);
        slot.fee = Currency::fromVariant(p[3]);
        slot.total = slot.hospital + slot.fee;
        if (!p[2].isEmpty())
            save.moves << partition::FeeMove{p[0], p[2], slot.fee, QString()};
        hospitalLeft -= slot.hospital;
        feeLeft -= slot.fee;
    }
    save.payers[0] = {stored.value(0), hospitalLeft + feeLeft, hospitalLeft, feeLeft};
    // The window refuses a negative share before anything is sent.
    for (const partition::SplitSlot &slot : save.payers)
        if (slot.hospital.isNegative() || slot.fee.isNegative())
            throw std::runtime_error("the window refuses a negative share");
    return save;
}

void sendSplit(World &w, const QStringList &a)
{
    const partition::SplitSave save = splitSaveOf(w, a);
    w.c.transaction([&] { partition::saveSplit(w.c, save); });
}

// The split's own call sent alone, as another program may send it, each
// amount exactly as given: the window sends whole cents, so only the
// server's guard keeps half a cent out of the shares.
void sendSplitAlone(World &w, const QStringList &a)
{
    const partition::SplitSave save = splitSaveOf(w, a);
    ProcCall call(QStringLiteral("Billing..sp_ZEVA_MultipleCompany"), {save.admission});
    for (const partition::SplitSlot &slot : save.payers)
        call.arg(slot.account);
    for (const partition::SplitSlot &slot : save.payers)
        call.arg(slot.total);
    call.arg(save.employee);
    for (const partition::SplitSlot &slot : save.payers)
        call.arg(slot.hospital);
    for (const partition::SplitSlot &slot : save.payers)
        call.arg(slot.fee);
    w.c.transaction([&] { w.c.execute(call); });
}

// --- visits without a receivable record -------------------------------------------

// Many visits have no receivable record, yet the billing list offers them
// and their payer can be changed or split all the same: IDNum, HospNum,
// AccountNum of such a visit.
QStringList unrecordedVisit(World &w)
{
    // Now and then one an open statement bills, whose payer a change moves.
    if (w.chance(30)) {
        const QStringList billed = w.anyRow(w.query(QStringLiteral(
            "select o.IDNum, o.HospNum, o.AccountNum from Patient_Data..tbOutPatient o join Billing..tbZevaInvoiceDetail d "
            "on d.IDNum = o.IDNum left join Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber "
            "where coalesce(h.Status, '') <> 'C' and not exists (select 1 from Billing..tbZevaMaster m "
            "where m.IDNum = o.IDNum)")));
        if (!billed.isEmpty())
            return billed;
    }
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
    // Now and then a credit of a visit an open statement bills, moved to the
    // billed payer (it then settles that payer's share, not another's); half
    // the time a credit of a split visit, where the account of its line
    // decides which payer it settles; else any slip of the ledger.
    if (w.chance(25)) {
        const QStringList billed = w.anyRow(w.query(
            QStringLiteral("select l.RefNum, d.AccountNum from ") + kLines
            + QStringLiteral(" l join Billing..tbZevaInvoiceDetail d on d.IDNum = l.IDNum left join "
                             "Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber where "
                             "coalesce(h.Status, '') <> 'C' and coalesce(l.RefNum, '') <> '' and l.LGRP not in "
                             "('H', 'I', 'F') and upper(coalesce(l.AccountNum, '')) <> upper(d.AccountNum)")));
        if (!billed.isEmpty())
            return {billed[0], billed[1].trimmed()};
    }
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
    return {d[0], d[1], d[2], d[3], QString(), w.money(10, 500).toString(), QStringLiteral("C"), d[4],
            QStringLiteral("0"), QString()};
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

// The charge call sent alone, as another program may send it, the amount
// exactly as given: the window sends whole cents, so only the server's guard
// keeps half a cent out of the ledger. Values: those of chooseCharge.
void sendChargeAlone(World &w, const QStringList &a)
{
    const Currency amount = Currency::fromVariant(a[5]);
    const QString none;
    w.c.transaction([&] {
        w.c.execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                             {charges::visitType(a[0]), a[0], a[1], a[2], a[3], a[4], QStringLiteral("1"),
                              ProcArg::exactText(a[8] == QLatin1String("1") ? -amount : amount), w.emp, none, a[6],
                              none, none, a[7], none, none, none, none, none}));
        w.c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {a[0], none, w.emp},
                             QStringLiteral(",")));
    });
}

QStringList chooseHalfCentSplit(World &w)
{
    // The primary gives the first secondary half a cent (the window leaves
    // the primary what the secondaries do not take): the shares still divide
    // the bill.
    QStringList a = chooseSplit(w);
    if (a.size() > 1) {
        QStringList p = a[1].split(QLatin1Char('|'));
        p[1] = plusHalfCent(p[1]).toString();
        a[1] = p.join(QLatin1Char('|'));
    }
    return a;
}

// --- interest --------------------------------------------------------------------

// The unpaid-bills window stages an account's visits discharged up to a day
// (today, or now and then an earlier one); the interest window charges the
// first rows at a rate, posted under the date the clerk sets: today, the
// staging day, a day some weeks back, now and then tomorrow or one past the
// posting window (both refused). Now and then the clerk charges again one
// bill whose last charge lies in the archive (paid off, moved there, owing
// again): under that charge's day (refused: one charge a day) or today.
// Values: account, rate, rows, staging day, posting date[, the one bill].
QStringList chooseInterest(World &w)
{
    const QDate today = w.today();
    if (w.chance(20)) {
        const QStringList charged = w.anyRow(w.query(QStringLiteral(
            "select z.AccountNum, l.IDNum, max(l.TransDate) from (select IDNum, TransDate from Billing..tbbilldailybillOld "
            "where LGRP = 'I' union all select IDNum, TransDate from Billing..tbbillopdailyoutOld where LGRP = 'I') l "
            "join Billing..tbZevaMaster z on z.IDNum = l.IDNum group by z.AccountNum, l.IDNum")));
        if (!charged.isEmpty())
            return {charged[0].trimmed(), QStringLiteral("12"), QStringLiteral("1"), mdy(today),
                    w.chance(30) ? mdy(QDate::fromString(charged[2].left(10), Qt::ISODate)) : mdy(today), charged[1].trimmed()};
    }
    const QDate staged = w.chance(70) ? today : today.addDays(-w.below(120));
    QDate posting = today;
    const int roll = w.below(100);
    if (roll < 20)
        posting = staged;
    else if (roll < 45)
        posting = today.addDays(-1 - w.below(60));
    else if (roll < 50)
        posting = today.addDays(1);
    else if (roll < 53)
        posting = today.addYears(-11);
    return {kAccounts.at(w.below(int(kAccounts.size()))), w.chance(50) ? QStringLiteral("12") : QStringLiteral("24"),
            QString::number(1 + w.below(3)), mdy(staged), mdy(posting)};
}

void sendInterest(World &w, const QStringList &a)
{
    const Currency rate = Currency::fromVariant(a[1]);
    w.c.execute(collections::stageUnpaidBillsCommand(a[0], w.emp, QDate(2000, 1, 1), dayOf(a[3])));
    db::Recordset rs = w.c.execute(collections::unpaidBillsCommand(w.emp, rate));
    QStringList charges;
    const QString only = a.size() > 5 ? a[5] : QString();
    for (; !rs.eof() && charges.size() < a[2].toInt(); rs.moveNext()) {
        const Currency interest = Currency::fromVariant(rs.value(QStringLiteral("Interest")));
        if (interest.isZero() || (!only.isEmpty() && rs.text(QStringLiteral("IDNum")).trimmed() != only))
            continue;
        charges << collections::chargeInterestCommand(rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IDNum")),
                                                      interest, w.emp, dayOf(a[4]), rate,
                                                      Currency::fromVariant(rs.value(QStringLiteral("Amount"))));
    }
    sendInOneTransaction(w, charges, "no interest to charge");
}

// --- refund ----------------------------------------------------------------------

// The refund-voucher window: a hospital (A) or Medicare (B) refund of a
// visit's credit; a doctor's fee payment from it, with or without tax (C,
// D: the refund line, the doctor's payment and his tax); a charge cancelled
// as it is paid on (E to H). Values: IDNum, HospNum, AccountNum, type,
// amount, doctor, payment, tax.
QStringList chooseRefund(World &w)
{
    // Mostly a visit paid beyond its bill; now and then any visit.
    QStringList v = w.anyRow(w.query(QStringLiteral("select m.IDNum, m.HospNum, m.AccountNum from Billing..tbZevaMaster m "
                                                    "where (select sum(NetAmount) from ")
                                     + kLines + QStringLiteral(" l where l.IDNum = m.IDNum) < 0")));
    if (v.isEmpty() || w.chance(30))
        v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    const Currency credit = -sumOf(w, v[0], QString());
    const Currency amount = credit > Currency() && w.chance(80) ? partOf(w, credit) : w.money(10, 500);
    static const QStringList types = {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
                                      QStringLiteral("H")};
    const QString type = types.at(w.below(int(types.size())));
    QString doctor;
    Currency payment, tax;
    if (type == QLatin1String("C")) {
        const QStringList fee = doctorWithFee(w, v[0]);
        if (fee.isEmpty())
            return {};
        doctor = fee[0];
        // The doctor's payment out of the refund, and now and then his tax
        // (the window then makes it type D).
        payment = std::min(partOf(w, amount), Currency::fromVariant(fee[2]));
        if (w.chance(50))
            tax = std::min(partOf(w, payment) / 10, amount - payment).roundedHalfAwayFromZero(2);
    }
    return {v[0], v[1], v[2], type, amount.toString(), doctor, payment.toString(), tax.toString()};
}

void sendRefund(World &w, const QStringList &a)
{
    collections::RefundVoucherEntry v;
    v.idNum = a[0];
    v.hospNum = a[1];
    v.accountNum = a[2];
    v.refundType = a[3];
    v.doctorCode = a[5];
    v.recipient = QStringLiteral("THE PATIENT");
    v.relationship = QStringLiteral("SELF");
    v.userCode = w.emp;
    if (a[3] >= QLatin1String("E"))
        v.description = QStringLiteral("CANCELLED ") + a[3];
    const QString refused = collections::FillRefundFigures(v, Currency::fromVariant(a[4]), Currency::fromVariant(a[6]),
                                                           Currency::fromVariant(a[7]));
    if (!refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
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
        w.c.execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  ") + q(mdy(w.today())) + QStringLiteral(", ")
                    + q(patientType(a[0])) + QStringLiteral(", ") + q(a[0]) + QStringLiteral(" ,  ") + q(a[1])
                    + QStringLiteral(", ") + q(a[2]) + QStringLiteral(", 'SD' ,  '', '1', ") + q(a[3])
                    + QStringLiteral(",  ") + q(w.emp) + QStringLiteral(", '',  'C', ''")));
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
        db::Recordset rs = w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_CheckDocPosted ") + key));
        if (!rs.eof())
            throw std::runtime_error("already posted");
        w.c.execute(db::HandWritten(QString::fromLatin1(d.procedure) + q(a[1]) + QLatin1Char(',') + q(a[2]) + QLatin1Char(',') + q(QString())
                    + QStringLiteral(", ") + q(QStringLiteral("1")) + QStringLiteral(", ") + q(w.emp)
                    + QStringLiteral(", ") + q(QString::fromLatin1(d.type))));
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
    w.c.execute(db::HandWritten(proc + q(a[0]) + QStringLiteral(", ") + q(a[1]) + QStringLiteral(", ") + q(w.emp) + QStringLiteral(", ")
                + q(a[2]) + QStringLiteral(", ") + q(a[3])));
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
    w.c.execute(db::HandWritten(QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '") + SqlQuote(a[0])
                + QStringLiteral("','") + SqlQuote(a[1]) + QStringLiteral("','','") + SqlQuote(a[2])
                + QStringLiteral("','")
                + QStringLiteral("'")));
}

QStringList chooseRentalRun(World &w) { return {anyMonth(w).at(0)}; }

void sendRentalRun(World &w, const QStringList &a)
{
    w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_Cash_RentalCharging ") + q(a[0]) + QStringLiteral(",") + q(w.emp)));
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
            rentals::referenceNumber(doctor, end), mdy(end), w.money(500, 6000).toString(),
            QString::number(100 + w.below(900))};
}

void sendLightBill(World &w, const QStringList &a)
{
    rentals::Line l;
    l.hospNum = QLatin1Char('0') + a[0] + QLatin1Char('R');
    l.idNum = QLatin1Char('0') + a[0] + QLatin1Char('B');
    l.occupant = a[1];
    l.refNum = a[2];
    l.revenue = QStringLiteral("13");
    l.period = dayOf(a[3]);
    l.amount = Currency::fromVariant(a[4]);
    l.quantity = Currency::fromVariant(a[5]);
    w.c.transaction(
        [&] { w.c.execute(rentals::saveCommand(QStringLiteral("BILLING..sp_Zeva_SaveLightBill"), l, w.emp)); });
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
        w.c.execute(db::HandWritten(a[7] == QLatin1String("copy")
                        ? QStringLiteral("BILLING..sp_ZEVA_SaveCharges  ") + values
                        : QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  ") + q(mdy(w.today()))
                              + QStringLiteral(", ") + values));
    });
}

// --- maintenance: purging, the closing transfers, the transfer of old transactions

// Every housekeeping command the test sends, in one place, as the windows
// send them: purging as of DAY ("0"), or a kind's recomputation and its
// closing transfer as of DAY ("1" in-patients, "2" out-patients), as the
// single-date window sends them (maintenance::Commands); the transfer of
// old transactions from FROM to DAY ("transfer") as the period window sends
// it (periodreports::transferPiece). The recomputation is one transaction;
// every move goes in pieces of whole visits, each piece its own transaction
// with no transaction around them, going on after the piece before's
// `Next` until a piece answers none. The pieces are of one or two
// visits (by the step, so the seeded choices stay as they were), so the
// fixture's few settled visits take several pieces, and a piece of two
// crosses from in-patients to out-patients in purging.
void sendHousekeeping(World &w, const QString &what, const QString &from, const QString &day)
{
    const QString d = q(day);
    const qint64 piece = 1 + w.serial % 2;
    QStringList moves;
    if (what == QLatin1String("transfer")) {
        const QString period = QStringLiteral(" ") + q(from) + QStringLiteral(", ") + d;
        moves = {QStringLiteral("Billing..sp_ZEVA_TransferTransactions_InPatient") + period,
                 QStringLiteral("Billing..sp_ZEVA_TransferTransactions_OutPatient") + period};
    } else if (what == QLatin1String("0")) {
        moves = {QStringLiteral("Billing..sp_Zeva_Purging ") + d};
    } else {
        const bool in = what == QLatin1String("1");
        w.c.transaction([&] {
            w.c.execute(db::HandWritten((in ? QStringLiteral("Billing..sp_ZEVA_ComputeCloseInPatients ")
                            : QStringLiteral("Billing..sp_ZEVA_ComputeCloseOutPatients "))
                        + d));
        });
        moves = {(in ? QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients ")
                     : QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients "))
                 + d};
    }
    for (const QString &move : moves) {
        QString after;
        do {
            QString sql = move + QStringLiteral(", ") + QString::number(piece);
            if (!after.isEmpty())
                sql += QStringLiteral(", ") + q(after);
            w.c.transaction([&] { after = w.c.execute(db::HandWritten(sql)).text(QStringLiteral("Next")); });
        } while (!after.isEmpty());
    }
}

// A visit to settle to the cent just before a housekeeping step, so that
// the step has lines to move: a receivable visit discharged by today, not
// split, owing, with no line after today. Values: IDNum, HospNum, account,
// kind ("I" or "O"), discharge day, balance, receipt number; none when no
// visit is so.
QStringList settlement(World &w)
{
    const QString tomorrow = q(w.today().addDays(1).toString(Qt::ISODate));
    QStringList parts;
    for (const auto &[visits, table, kind] : {std::tuple{"Patient_Data..tbPatient", "Billing..tbbilldailybill", "I"},
                                              std::tuple{"Patient_Data..tbOutPatient", "Billing..tbbillopdailyout", "O"}})
        parts << QStringLiteral("select p.IDNum, p.HospNum, z.AccountNum, '%3' as Kind, p.dcrdate, sum(l.NetAmount) "
                                "from %1 p join Billing..tbZevaMaster z on z.IDNum = p.IDNum join (select IDNum, "
                                "NetAmount, TransDate from %2 union all select IDNum, NetAmount, TransDate from %2Old) l "
                                "on l.IDNum = p.IDNum where p.dcrdate < %4 and p.IDNum not in (select IDNum from "
                                "Billing..tbZevaMultipleCompanyMaster) group by p.IDNum, p.HospNum, z.AccountNum, "
                                "p.dcrdate having sum(l.NetAmount) > 0 and max(l.TransDate) < %4")
                     .arg(QLatin1String(visits), QLatin1String(table), QLatin1String(kind), tomorrow);
    QStringList v = w.anyRow(w.query(parts.join(QStringLiteral(" union all "))));
    if (v.isEmpty())
        return {};
    v[4] = mdy(QDate::fromString(v[4].left(10), QStringLiteral("yyyy-MM-dd")));
    v[5] = Currency::fromVariant(v[5]).toString();
    return v << QStringLiteral("QS%1").arg(w.serial, 6, 10, QLatin1Char('0'));
}

// The settlement a housekeeping step's values carry after its own FIRST:
// the cashier's receipt of the balance and its payment line in charge
// entry, in one transaction, so the visit's lines add up to nothing.
void settleFirst(World &w, const QStringList &a, int first)
{
    const QStringList v = a.mid(first);
    if (v.size() < 7)
        return;
    w.c.transaction([&] {
        sendReceipt(w, {v[6], v[1], v[5], QStringLiteral("OR"), QStringLiteral("CA"), v[0]});
        sendCharge(w, {v[0], v[1], v[6], QStringLiteral("CP"), QString(), v[5], QStringLiteral("C"), v[2],
                       QStringLiteral("0"), QString()});
    });
}

QStringList chooseClosing(World &w)
{
    // Mostly a visit settled to the cent first and a run as of today that
    // moves it (purging, or the closing transfer of its kind); else purging
    // as of the discharge day of a settled visit (or today), or one kind's
    // recomputation and closing transfer as of today. (A recomputation as
    // of an earlier day leaves the cached figures of the visits with later
    // lines as they stood then, not as their lines are: a question for the
    // rule, left out here.)
    if (w.chance(75)) {
        const QStringList v = settlement(w);
        if (!v.isEmpty()) {
            const QString run = w.chance(50) ? QStringLiteral("0") : v[3] == QLatin1String("I") ? QStringLiteral("1")
                                                                                                 : QStringLiteral("2");
            return QStringList{run, mdy(w.today())} + v;
        }
    }
    const int run = w.below(3);
    const QStringList v = w.anyRow(w.query(
        QStringLiteral("select DcrDate from Billing..tbZevaMaster where DcrDate is not null and Balance = 0")));
    QDate d = run != 0 || v.isEmpty() || w.chance(30) ? w.today()
                                                      : QDate::fromString(v[0].left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d > w.today())
        d = w.today();
    return {QString::number(run), mdy(d)};
}

void settleBeforeHousekeeping(World &w, const QStringList &a) { settleFirst(w, a, 2); }

void sendClosing(World &w, const QStringList &a) { sendHousekeeping(w, a[0], QString(), a[1]); }

QStringList chooseTransferOld(World &w)
{
    // Mostly a visit settled to the cent first and the period from its
    // discharge month (now and then from 2000) to today; else a month, or
    // now and then every settled visit since 2000 at once.
    if (w.chance(75)) {
        const QStringList v = settlement(w);
        if (!v.isEmpty()) {
            const QDate discharged = dayOf(v[4]);
            const QString from = w.chance(25) ? QStringLiteral("01/01/2000")
                                              : mdy(QDate(discharged.year(), discharged.month(), 1));
            return QStringList{from, mdy(w.today())} + v;
        }
    }
    if (w.chance(25))
        return {QStringLiteral("01/01/2000"), mdy(w.today())};
    return anyMonth(w);
}

void sendTransferOld(World &w, const QStringList &a) { sendHousekeeping(w, QStringLiteral("transfer"), a[0], a[1]); }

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
    db::Recordset b = w.c.execute(db::HandWritten(QStringLiteral("Billing..ZEVA_GetCompanyBalanceSOA ")
                                  + q(mdy(day) + QStringLiteral(" 23:59:59.99")) + QStringLiteral(", ") + q(a[0])));
    if (b.eof())
        throw std::runtime_error("no figures");
    QStringList figures{Currency::fromVariant(b.value(QStringLiteral("balance"))).toString()};
    QString replacesAt, replacesBy;
    {
        db::Recordset earlier = w.c.execute(db::HandWritten(QStringLiteral("Billing..ZEVA_LoadPostedSummaryLog ") + q(a[1])
                                            + QStringLiteral(", ") + q(a[0])));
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
    w.c.execute(db::HandWritten(QStringLiteral("Billing..ZEVA_SavePostedSummaryLog ") + values.join(QStringLiteral(", "))));
}

} // namespace

const std::vector<Operation> &operations()
{
    // Weights: how often a clerk's day has each; every operation is taken
    // in a few hundred steps.
    static const std::vector<Operation> all = [] {
    std::vector<Operation> table = {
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
        {QStringLiteral("closingOrPurging"), 2, chooseClosing, sendClosing, settleBeforeHousekeeping},
        {QStringLiteral("transferOld"), 1, chooseTransferOld, sendTransferOld, settleBeforeHousekeeping},
        {QStringLiteral("agingPost"), 2, chooseAgingPost, sendAgingPost},
        {QStringLiteral("loyaltyEarning"), 2, chooseLoyaltyEarning, sendLoyaltyEarning},
        {QStringLiteral("loyaltyRedemption"), 3, chooseLoyaltyRedemption, sendLoyaltyRedemption},
        {QStringLiteral("changeAccountUnrecorded"), 3, chooseAccountChangeUnrecorded, sendAccountChange},
        {QStringLiteral("splitUnrecorded"), 3, chooseSplitUnrecorded, sendSplit},
        {QStringLiteral("chargeSlipAccount"), 3, chooseChargeSlipAccount, sendChargeSlipAccount},
        {QStringLiteral("lightBill"), 2, chooseLightBill, sendLightBill},
        {QStringLiteral("chargeUnderDiscount"), 2, chooseChargeUnderDiscount, sendCharge},
        {QStringLiteral("halfCentCharge"), 2, chooseHalfCentCharge, sendChargeAlone},
        {QStringLiteral("halfCentSplit"), 1, chooseHalfCentSplit, sendSplitAlone},
        {QStringLiteral("halfCentDeduction"), 1, chooseHalfCentDeduction, sendSalaryDeduction},
    };
    for (const auto &group : {ops::paymentOperations(), ops::feeOperations(), ops::rentalOperations(), ops::chargeOperations(),
                              ops::takeBackOperations()})
        table.insert(table.end(), group.begin(), group.end());
    return table;
    }();
    return all;
}

} // namespace opseq
