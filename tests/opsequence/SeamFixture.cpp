// The seams' fixture: what the demo hospital seldom holds and the places
// where subsystems meet need, added through the operations themselves, so
// every row is one the program writes.
//
// Seven admissions of seven patients each get a consultation of the hours
// before (five registered as receivable accounts, two not), charged an
// X-ray and a doctor's fee (with its VAT line):
//   1. paid whole by card (the receipt's tender), its fee payment posted on
//      the card list and its exam paid a commission, then charged again;
//   2. the fee paid in part by check; billed to C001 on an open statement;
//   3. paid whole in cash (hospital bill and fee), its exam paid a
//      commission and its fee payment disbursed, then charged again;
//   4. a doctor's loyalty redemption (not registered);
//   5. a saved employee discount; consolidated by mistake and moved back
//      at once; billed to C001 on the open statement;
//   6. a card loyalty redemption (not registered);
//   7. split with C002, settled by both payers, its exam paid a commission
//      and its fee payment disbursed, then purged to the archive.
// A consolidation of any of them moves what is kept beside its lines, or is
// refused. Two more admissions are split between two and three payers, the
// first with a PhilHealth deduction under its primary's account and the
// company's share on the company's statement; moving that deduction's slip
// to the company is then tried and refused, as are the consolidation of a
// consultation on an open statement and a correction taking back more
// interest than stands. Every account is charged
// interest once first, so a later charge starts where that one went
// through. Besides: 8 and 11, charged interest 60 days back, paid off,
// purged and charged again (the charge in the archive while each owes), 11
// then charged interest again; 9, C001's and
// never registered, on C001's statement; 10, a saved senior discount, on no
// statement, so a consolidation takes it in with its details; 12, a saved
// employee discount, consolidated into its admission and left there;
// interest charged on the demo's consolidation older than the record of moves; a
// light bill of this month before the month's batch; another occupant's
// dues entered by hand before a month's batch, which then runs twice.
// Probed at the start of every sequence and rolled back (probeSeams): 12's
// and 10's discounts each taken back alone; 12 moved back out of its
// admission past a memo posted there since.

#include "tests/opsequence/Operations.h"
#include "tests/support/TestLooks.h"

#include "rentals/RentalCommands.h"

#include <stdexcept>

namespace opseq {

namespace {

using namespace ops;

void send(World &w, const QString &op, const QStringList &args)
{
    const Operation *operation = findOperation(op);
    if (!operation)
        throw std::runtime_error(("no operation " + op).toStdString());
    try {
        operation->send(w, args);
    } catch (const std::exception &e) {
        throw std::runtime_error(QStringLiteral("seam fixture: %1(%2) refused: %3")
                                     .arg(op, args.join(QStringLiteral(", ")), QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

QString stamp(const QVariant &v, int hours)
{
    const QDateTime t = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss")).isValid()
                            ? QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                            : QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.addSecs(hours * 3600).toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
}

// Sends a step whose refusal the fixture can do without (an account with no
// interest to charge).
void sendIfOffered(World &w, const QString &op, const QStringList &args)
{
    try {
        send(w, op, args);
    } catch (const std::exception &) {
    }
}

// A step the clerk tries and the server must refuse for WHY (a text of its
// message), which leaves nothing. Should the server take it, what it broke
// is found by the check at the start of every sequence.
void sendRefused(World &w, const QString &op, const QStringList &args, const QString &why)
{
    try {
        findOperation(op)->send(w, args);
    } catch (const std::exception &e) {
        const QString said = QString::fromUtf8(e.what());
        if (!said.contains(why))
            throw std::runtime_error(QStringLiteral("seam fixture: %1(%2) refused for another reason than \"%3\": %4")
                                         .arg(op, args.join(QStringLiteral(", ")), why, said)
                                         .toStdString());
    }
}

// A consultation of the hours before admission A (IDNum, HospNum, account,
// admission and discharge stamps), billed to ACCOUNT: the admission office's
// record, and, when it was registered, its receivable record; then an
// X-ray of XRAY.
void addConsultation(World &w, const QString &id, const QStringList &a, const QString &account, bool registered,
                     const QString &xray)
{
    w.c.execute(db::HandWritten(QStringLiteral("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
                               "values (%1, %2, %3, %4, %5)")
                    .arg(q(id), q(a[1]), q(account), q(a[3]), q(a[4]))));
    if (registered)
        w.c.execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_ManualPosting %1, %2, %3, %3, %4, %3, '', '', '', '', '', %5, %6, '40'")
                        .arg(q(a[1]), q(id), q(a[4].left(10)), q(account), q(w.emp), q(a[3].left(10)))));
    send(w, QStringLiteral("charge"), {id, a[1], QString(), QStringLiteral("XR"), QString(), xray, QStringLiteral("D"),
                                       account, QStringLiteral("0"), QString()});
}

// The invoice window's rows for ACCOUNT of the visits IDS as its list to
// bill offers them now ("IDNum|company|amount"), in the list's order.
QStringList billed(World &w, const QString &account, const QStringList &ids, const QString &today)
{
    const srv::ResultSet list = w.query(QStringLiteral("Billing..sp_ZEVA_LoadPatientsPerAccountNum_New %1, 'A', "
                                                       "'01/01/2000', %2, '', '1'").arg(q(account), q(today)));
    const int idCol = int(list.columns.indexOf(QStringLiteral("IDNum")));
    const int amountCol = int(list.columns.indexOf(QStringLiteral("Amount")));
    const int companyCol = int(list.columns.indexOf(QStringLiteral("Company")));
    QStringList rows;
    for (const auto &row : list.rows)
        if (const QString id = row.at(idCol).toString().trimmed(); ids.contains(id))
            rows << id + QLatin1Char('|') + row.at(companyCol).toString().trimmed() + QLatin1Char('|')
                        + Currency::fromVariant(row.at(amountCol)).toString();
    if (rows.size() != ids.size())
        throw std::runtime_error(QStringLiteral("seam fixture: %1 are not all on %2's list to bill")
                                     .arg(ids.join(QStringLiteral(", ")), account)
                                     .toStdString());
    return QStringList{account} + rows;
}

} // namespace

void buildSeams(db::Connection &c)
{
    World w(c, nullptr);
    // Discharged admissions with a receivable record, none merged yet, one
    // per patient, in number order.
    const srv::ResultSet admissions = w.query(QStringLiteral(
        "select p.IDNum, p.HospNum, m.AccountNum, p.AdmDate from Patient_Data..tbPatient p join Billing..tbZevaMaster m "
        "on m.IDNum = p.IDNum where coalesce(p.OPDIdnum, '') = '' and p.DcrDate is not null order by p.IDNum"));
    QList<QStringList> chosen;
    QSet<QString> patients;
    for (const auto &row : admissions.rows) {
        const QString hosp = row.at(1).toString().trimmed();
        if (patients.contains(hosp))
            continue;
        patients.insert(hosp);
        chosen << QStringList{row.at(0).toString().trimmed(), hosp, row.at(2).toString().trimmed(),
                              stamp(row.at(3), -3), stamp(row.at(3), -2)};
        if (chosen.size() == 9)
            break;
    }
    if (chosen.size() < 9)
        throw std::runtime_error("seam fixture: the demo has too few admissions");
    const QString doctor = w.one(QStringLiteral("select min(DoctorID) from Build_File..tbCoDoctor"));
    const QString today = mdy(w.today());
    const QString c001 = QStringLiteral("C001");
    // Every account charged interest once, posted 40 days back, before the
    // consultations come (a charge standing on one would hold its lines where
    // they are): a later charge starts where that one went through.
    const QString back = mdy(w.today().addDays(-40));
    for (const QString &acc : kAccounts)
        sendIfOffered(w, QStringLiteral("interest"), {acc, QStringLiteral("12"), QStringLiteral("3"), today, back});
    // Consultation I (0 to 6) of admission PATIENT[I]; 7 is of chosen[8].
    const QList<int> of = {0, 1, 2, 3, 4, 5, 8};
    QStringList consultations, hosp, account;
    for (int i = 0; i < 7; ++i) {
        const QStringList &a = chosen.at(of[i]);
        const QString id = QStringLiteral("P9%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        consultations << id;
        hosp << a[1];
        // The billed and the split ones are C001's.
        account << (i == 1 || i == 4 || i == 6 ? c001 : a[2]);
        addConsultation(w, id, a, account[i], i != 3 && i != 5, QStringLiteral("1500.00"));
        send(w, QStringLiteral("charge"), {id, a[1], QString(), QStringLiteral("MD"), doctor, QStringLiteral("2000.00"),
                                           QStringLiteral("P"), account[i], QStringLiteral("0"), QString()});
    }
    const auto charge = [&](int i, const QString &slip, const char *code, const QString &item, const char *amount,
                            const char *side, const QString &acc) {
        send(w, QStringLiteral("charge"), {consultations[i], hosp[i], slip, QString::fromLatin1(code), item,
                                           QString::fromLatin1(amount), QString::fromLatin1(side), acc,
                                           QStringLiteral("0"), QString()});
    };
    const auto receipt = [&](int i, const char *amount, const char *tender) {
        const QString number = QStringLiteral("QSEAM%1").arg(i + 1);
        send(w, QStringLiteral("receipt"), {number, hosp[i], QString::fromLatin1(amount), QStringLiteral("OR"),
                                            QString::fromLatin1(tender), consultations[i]});
        return number;
    };
    // 1: paid whole by card; 2: part of the fee paid by check; 3: paid whole
    // in cash.
    const QString paid1 = receipt(0, "3500.00", "CD");
    charge(0, paid1, "FP", doctor, "2000.00", "P", account[0]);
    charge(0, paid1, "CP", QString(), "1500.00", "C", account[0]);
    charge(1, receipt(1, "1000.00", "CH"), "FP", doctor, "1000.00", "P", account[1]);
    const QString paid3 = receipt(2, "3500.00", "CA");
    charge(2, paid3, "FP", doctor, "2000.00", "P", account[2]);
    charge(2, paid3, "CP", QString(), "1500.00", "C", account[2]);
    // 7: C002 takes 600.00 of the hospital bill; each payer pays its share.
    send(w, QStringLiteral("split"), {consultations[6], QStringLiteral("C002|600.00||0")});
    const QString paid7 = receipt(6, "3500.00", "CA");
    charge(6, paid7, "CP", QString(), "900.00", "C", c001);
    charge(6, paid7, "CP", QString(), "600.00", "C", QStringLiteral("C002"));
    charge(6, paid7, "FP", doctor, "2000.00", "P", c001);
    // The card payment on the card list, the cash ones disbursed with the
    // out-patients' cash, the paid exams paid their commission.
    send(w, QStringLiteral("cardCheckList"), {QStringLiteral("1"), today, today, QStringLiteral("1"), QStringLiteral("0")});
    send(w, QStringLiteral("disburse"), {QStringLiteral("3"), today, today});
    const QDate first(w.today().year(), w.today().month(), 1);
    send(w, QStringLiteral("commissionRun"), {mdy(first), today, QStringLiteral("XR")});
    charge(0, QString(), "LB", QString(), "100.00", "D", account[0]);
    charge(2, QString(), "LB", QString(), "100.00", "D", account[2]);
    // 4 and 6: loyalty redemptions of a doctor's points and of a card's.
    const QString card = w.one(QStringLiteral("select min(HospNum) from Patient_Data..tbCardMaster"));
    send(w, QStringLiteral("loyaltyEarning"), {QStringLiteral("DL"), doctor, QStringLiteral("800")});
    send(w, QStringLiteral("loyaltyEarning"), {QStringLiteral("JQ"), card, QStringLiteral("800")});
    send(w, QStringLiteral("loyaltyRedemption"), {consultations[3], hosp[3], QStringLiteral("DL"), doctor,
                                                  QStringLiteral("500.00")});
    send(w, QStringLiteral("loyaltyRedemption"), {consultations[5], hosp[5], QStringLiteral("JQ"), card,
                                                  QStringLiteral("400.00")});
    // 5: a saved employee discount of 10 %; then consolidated into its
    // admission by mistake and moved back at once: its lines, the newest
    // out-patient lines, leave that table and come back to new numbers.
    send(w, QStringLiteral("discount"), {consultations[4], hosp[4], account[4], QStringLiteral("EM"),
                                         QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0")});
    send(w, QStringLiteral("consolidate"), {chosen.at(4)[0], consultations[4], hosp[4],
                                            sumOf(w, consultations[4], QString()).toString()});
    send(w, QStringLiteral("unconsolidate"), {chosen.at(4)[0], hosp[4]});
    // 12: patient 3's next consultation with a saved employee discount,
    // consolidated into that admission and left there: its details go
    // with its lines, checked at the start of every sequence.
    {
        const QStringList &a = chosen.at(2);
        const QString id12 = QStringLiteral("P9000012");
        addConsultation(w, id12, a, a[2], true, QStringLiteral("1500.00"));
        send(w, QStringLiteral("discount"), {id12, a[1], a[2], QStringLiteral("EM"), QStringLiteral("10"),
                                             QStringLiteral("0"), QStringLiteral("0")});
        send(w, QStringLiteral("consolidate"), {a[0], id12, a[1], sumOf(w, id12, QString()).toString()});
    }
    // Two admissions split: a company takes 40 % of the hospital bill; in the
    // second an HMO takes another 20 % and part of a doctor's fee.
    for (int i = 6; i < 8; ++i) {
        const QStringList &a = chosen.at(i);
        const Currency hospital = sumOf(w, a[0], QStringLiteral("LGRP in ('H','I')"));
        QStringList args{a[0]};
        QStringList companies = {QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("H001")};
        companies.removeAll(a[2]);
        args << QStringLiteral("%1|%2||0").arg(companies[0], Currency::fromRaw(hospital.raw() / 100 * 40 / 100 * 100).toString());
        if (i == 7) {
            const QStringList fee = doctorWithFee(w, a[0]);
            const Currency part = fee.isEmpty() ? Currency() : Currency::fromRaw(Currency::fromVariant(fee[2]).raw() / 200 * 100);
            args << QStringLiteral("%1|%2|%3|%4")
                        .arg(companies[1], Currency::fromRaw(hospital.raw() / 100 * 20 / 100 * 100).toString(),
                             part.isZero() ? QString() : fee[0], part.toString());
        }
        send(w, QStringLiteral("split"), args);
        // The first: a PhilHealth deduction under the primary's account, then
        // the company's share billed on its statement (below).
        if (i == 6)
            send(w, QStringLiteral("charge"), {a[0], a[1], QStringLiteral("QSEAMPX"), QStringLiteral("PX"), QString(),
                                               QStringLiteral("1000.00"), QStringLiteral("C"), a[2], QStringLiteral("0"),
                                               QString()});
    }
    // 8: charged interest by a run 60 days back, then paid off; purged below
    // and charged again after, so it owes while its interest charge lies in
    // the archive. (The run is today's, posted under that day, its record
    // then dated back as that day's run would have left it: the server's
    // clock is not the test's.)
    // 11 goes the same way, and the fixture charges it again below: where
    // its interest starts and what it already charged lie in the archive
    // alone, checked at the start of every sequence.
    const QStringList &a8 = chosen.at(7);
    const QString id8 = QStringLiteral("P9000008"), id11 = QStringLiteral("P9000011");
    const QDate run8 = w.today().addDays(-60);
    for (const QString &id : {id8, id11}) {
        const QString receipt = QStringLiteral("QSEAM") + QString::number(id.right(2).toInt());
        addConsultation(w, id, a8, a8[2], true, QStringLiteral("1500.00"));
        send(w, QStringLiteral("interest"), {a8[2], QStringLiteral("12"), QStringLiteral("1"), today, mdy(run8), id});
        testsupport::query(w.c, QStringLiteral("update Billing..tbZevaInterestCharged set ChargedThrough = %1, TransDate = %1 "
                                   "where IDNum = %2")
                        .arg(q(run8.toString(Qt::ISODate)), q(id)));
        const QString owed = sumOf(w, id, QString()).toString();
        send(w, QStringLiteral("receipt"), {receipt, a8[1], owed, QStringLiteral("OR"), QStringLiteral("CA"), id});
        send(w, QStringLiteral("charge"), {id, a8[1], receipt, QStringLiteral("CP"), QString(), owed, QStringLiteral("C"),
                                           a8[2], QStringLiteral("0"), QString()});
    }
    // 10: a saved senior discount, on no statement: a consolidation takes
    // its details along.
    {
        const QStringList &a = chosen.at(6);
        const QString id10 = QStringLiteral("P9000010");
        addConsultation(w, id10, a, a[2], true, QStringLiteral("1500.00"));
        send(w, QStringLiteral("discount"), {id10, a[1], a[2], QStringLiteral("SC"), QStringLiteral("20"),
                                             QStringLiteral("0"), QStringLiteral("0")});
    }
    // 9: C001's, never registered as a receivable account, billed below on
    // C001's open statement.
    const QString id9 = QStringLiteral("P9000009");
    addConsultation(w, id9, a8, c001, false, QStringLiteral("800.00"));
    // Purged as of today: the settled visits, consultations 7 and 8 among
    // them.
    send(w, QStringLiteral("closingOrPurging"), {QStringLiteral("0"), today});
    for (const QString &id : {id8, id11}) {
        if (sumOf(w, id, QStringLiteral("LGRP = 'I'")).isZero()
            || w.one(QStringLiteral("select count(*) from Billing..tbbillopdailyoutOld where IDNum = %1").arg(q(id)))
                   == QLatin1String("0"))
            throw std::runtime_error(
                QStringLiteral("seam fixture: consultation %1's interest charge is not in the archive").arg(id).toStdString());
        send(w, QStringLiteral("charge"), {id, a8[1], QString(), QStringLiteral("LB"), QString(), QStringLiteral("2000.00"),
                                           QStringLiteral("D"), a8[2], QStringLiteral("0"), QString()});
    }
    send(w, QStringLiteral("interest"), {a8[2], QStringLiteral("12"), QStringLiteral("1"), today, today, id11});
    // 2, 5 and 9 on C001's open statement, with their shares now.
    send(w, QStringLiteral("invoice"), billed(w, c001, {consultations[1], consultations[4], id9}, today));
    // The clerk consolidates 2 into its admission: the statement would ask
    // C001 for what 2 no longer owes, so the move waits for the statement
    // to be cancelled.
    sendRefused(w, QStringLiteral("consolidate"),
                {chosen.at(1)[0], consultations[1], hosp[1], sumOf(w, consultations[1], QString()).toString()},
                QStringLiteral("admission '%1' is on open statement").arg(consultations[1]));
    // The clerk's correction of an admission's interest types a cent more
    // than the charge stands at: a charge's lines never net below nothing.
    // (The first admission charged, on no open statement and not split, so
    // nothing but that rule refuses it.)
    {
        const srv::ResultSet standing = w.query(QStringLiteral(
            "select top 1 l.IDNum, max(l.HospNum), l.RefNum, max(l.AccountNum), sum(l.NetAmount) "
            "from Billing..tbbilldailybill l join Billing..tbZevaInterestCharged r on r.IDNum = l.IDNum "
            "and r.RefNum = l.RefNum where l.LGRP = 'I' and l.IDNum not in (select d.IDNum from "
            "Billing..tbZevaInvoiceDetail d join Billing..tbZevaInvoiceMaster h on h.InvoiceNumber = d.InvoiceNumber "
            "where coalesce(h.Status, '') <> 'C') and l.IDNum not in (select IDNum from "
            "Billing..tbZevaMultipleCompanyMaster) group by l.IDNum, l.RefNum having sum(l.NetAmount) > 0 "
            "order by l.IDNum, l.RefNum"));
        if (standing.rows.empty())
            throw std::runtime_error("seam fixture: no admission's interest charge stands");
        QStringList in;
        for (const QVariant &v : standing.rows.front())
            in << v.toString().trimmed();
        sendRefused(w, QStringLiteral("charge"),
                    {in[0], in[1], in[2], QStringLiteral("IN"), QString(),
                     (Currency::fromVariant(in[4]) + Currency::parse("0.01")).toString(), QStringLiteral("D"), in[3],
                     QStringLiteral("1"), QString()},
                    QStringLiteral("interest charge '%1' on admission '%2'").arg(in[2], in[0]));
    }
    // The company's share of the first split admission on its statement.
    {
        const QStringList &a = chosen.at(6);
        QStringList companies = {QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("H001")};
        companies.removeAll(a[2]);
        send(w, QStringLiteral("invoice"), billed(w, companies[0], {a[0]}, today));
        // The clerk moves the PhilHealth deduction's slip to the company: its
        // share would drop by 1,000.00 below what the statement asks (the
        // deduction, dated before the statement, settled none of it), so the
        // change waits for the statement to be cancelled.
        sendRefused(w, QStringLiteral("chargeSlipAccount"), {QStringLiteral("QSEAMPX"), companies[0]},
                    QStringLiteral("cancel that statement first"));
    }
    // The demo's consolidations older than the record of moves (their lines
    // keep only ConsolidatedFrom), charged interest since: an
    // unconsolidation would split what the charge was computed over.
    const srv::ResultSet older = w.query(QStringLiteral(
        "select p.IDNum, p.AccountNum from Patient_Data..tbPatient p where coalesce(p.OPDIdnum, '') <> '' and exists "
        "(select 1 from Billing..tbbilldailybill l where l.IDNum = p.IDNum and l.ConsolidatedFrom = p.OPDIdnum) and not "
        "exists (select 1 from Billing..tbZevaLineMove v where v.ToIDNum = p.IDNum) order by p.IDNum"));
    if (older.rows.empty())
        throw std::runtime_error("seam fixture: the demo has no consolidation older than the record of moves");
    for (const auto &row : older.rows)
        send(w, QStringLiteral("interest"), {row.at(1).toString().trimmed(), QStringLiteral("12"), QStringLiteral("1"),
                                             today, today, row.at(0).toString().trimmed()});
    // An occupant's light bill of this month before the month's batch, which
    // still owes the rental.
    const srv::ResultSet occupants = w.query(QStringLiteral(
        "select DoctorID, LastName, FirstName from Build_File..tbCoDoctor where GrossRental > 0 order by DoctorID"));
    if (occupants.rows.empty())
        throw std::runtime_error("seam fixture: the demo has no occupant");
    const auto &occupant = occupants.rows.front();
    const QString doctorId = occupant.at(0).toString().trimmed();
    send(w, QStringLiteral("lightBill"),
         {doctorId, QStringLiteral("DR. %1, %2").arg(occupant.at(1).toString().trimmed(), occupant.at(2).toString().trimmed()),
          rentals::referenceNumber(doctorId, w.today()), today, QStringLiteral("1250.00"), QStringLiteral("300")});
    // The next occupant's dues of a month without a batch yet (four months
    // back, before the demo's) entered by hand, then the month's batch run
    // twice: it assesses what the month still lacks, once, and the dues
    // not again.
    if (occupants.rows.size() < 2)
        throw std::runtime_error("seam fixture: the demo has one occupant only");
    const auto &second = occupants.rows.at(1);
    const QDate month = QDate(w.today().year(), w.today().month(), 1).addMonths(-4);
    send(w, QStringLiteral("rentalEntry"), {second.at(0).toString().trimmed(), second.at(1).toString().trimmed(),
                                            QStringLiteral("MC"), mdy(month.addDays(14)), QStringLiteral("1000.00"),
                                            QString()});
    for (int run = 0; run < 2; ++run)
        send(w, QStringLiteral("rentalRun"), {mdy(month)});
}

namespace {

// A step a clerk may take next on what the fixture holds: what it is, and
// the commands it sends in one transaction. None means the fixture no
// longer holds what it needs, told as a failure: a probe that finds
// nothing tests nothing.
struct Probe {
    QString what;
    std::function<QStringList(World &)> commands;
};

// The discount window's reversal, sent alone (as another program may send
// it), of a saved discount of visit VISIT (its lines in TABLE, those moved
// there from MOVEDFROM when given) whose lines stand: they then net to
// nothing, and the details saved with them must go in the same call.
QStringList takeBackSavedDiscount(World &w, const QString &table, const QString &visit, const QString &movedFrom)
{
    const srv::ResultSet r = w.query(
        QStringLiteral("select l.IDNum, max(l.HospNum), l.RefNum, l.RevenueID, sum(l.NetAmount) from %1 l "
                       "where l.IDNum = %2 and coalesce(l.ConsolidatedFrom, '') = %3 and l.PostingGroup = 'DC' "
                       "and l.LGRP = 'D' and l.RevenueID <> 'FD' and exists (select 1 from "
                       "Billing..tbBillDiscountDetails d where d.IDNum = l.IDNum and d.DiscountRefNum = l.RefNum "
                       "and d.DiscountCode = l.RevenueID) "
                       "group by l.IDNum, l.RefNum, l.RevenueID having sum(l.NetAmount) <> 0 order by l.RefNum")
            .arg(table, visit, q(movedFrom)));
    if (r.rows.empty())
        return {};
    const auto &row = r.rows.front();
    const QString id = row.at(0).toString().trimmed();
    // The receivable record then follows the ledger, as after any save.
    return {takeBack(w, id, row.at(1).toString().trimmed(), row.at(2).toString().trimmed(),
                     row.at(3).toString().trimmed(), QStringLiteral("D"), Currency::fromVariant(row.at(4))),
            refreshCommand(w, id)};
}

const std::vector<Probe> &probes()
{
    static const std::vector<Probe> all = {
        // Consultation 12's employee discount, consolidated into its
        // admission and left there, taken back on the admission.
        {QStringLiteral("consultation 12's saved discount taken back alone on its admission"),
         [](World &w) {
             return takeBackSavedDiscount(w, QStringLiteral("Billing..tbbilldailybill"),
                                          QStringLiteral("(select IDNum from Patient_Data..tbPatient "
                                                         "where OPDIdnum = 'P9000012')"),
                                          QStringLiteral("P9000012"));
         }},
        // Consultation 10's senior discount, on its own visit.
        {QStringLiteral("consultation 10's saved discount taken back alone"),
         [](World &w) {
             return takeBackSavedDiscount(w, QStringLiteral("Billing..tbbillopdailyout"), q(QStringLiteral("P9000010")),
                                          QString());
         }},
        // A doctor's VAT memo (107.14 of a fee of 1,000.00, net 0) posted by
        // the discount window on consultation 12's admission after the
        // consultation came in: it adds nothing to what is owed, so it was
        // computed over nothing and the consultation moves back.
        {QStringLiteral("consultation 12 moved back past a memo posted on its admission"),
         [](World &w) -> QStringList {
             const srv::ResultSet r = w.query(QStringLiteral(
                 "select p.IDNum, p.HospNum, min(l.ItemID) from Patient_Data..tbPatient p "
                 "join Billing..tbbilldailybill l on l.IDNum = p.IDNum and l.LGRP = 'F' "
                 "where p.OPDIdnum = 'P9000012' group by p.IDNum, p.HospNum"));
             if (r.rows.empty())
                 return {};
             const QString id = r.rows.front().at(0).toString().trimmed(),
                           hosp = r.rows.front().at(1).toString().trimmed(),
                           doctor = r.rows.front().at(2).toString().trimmed();
             return {QStringLiteral("Billing..sp_ZEVA_SaveCharges_Discount 'I', %1, %2, 'DCMEMO', 'VT', %3, '1', "
                                    "'107.14', %4, '', 'P', '', ''")
                         .arg(q(id), q(hosp), q(doctor), q(w.emp)),
                     QStringLiteral("Billing..sp_BILLING_UnConsolidate %1, %2, %3").arg(q(id), q(hosp), q(w.emp))};
         }},
    };
    return all;
}

// PostgreSQL's sequences, which number the lines, move on in a transaction
// that is rolled back; SQLite's counters roll back with it. Read before a
// probe and set back after it, so the next line gets the number it would
// have had without the probe on both engines.
QList<QVariantList> sequences(db::Connection &c)
{
    QList<QVariantList> out;
    if (c.session().engine() != QLatin1String("postgresql"))
        return out;
    for (const auto &row : c.session()
                               .runQuery(QStringLiteral("SELECT schemaname, sequencename, last_value FROM pg_sequences "
                                                        "ORDER BY schemaname, sequencename"))
                               .rows)
        out << QVariantList(row.begin(), row.end());
    return out;
}

void setBack(db::Connection &c, const QList<QVariantList> &before)
{
    const QList<QVariantList> now = sequences(c);
    for (const QVariantList &row : before) {
        if (now.contains(row))
            continue;
        // Never drawn before: the next draw gives its first number again.
        const bool drawn = !row.at(2).isNull();
        c.session().runQuery(QStringLiteral("SELECT setval((quote_ident(?) || '.' || quote_ident(?))::regclass, ?, ?)"),
                             {row.at(0), row.at(1), drawn ? row.at(2) : QVariant(qlonglong(1)), drawn});
    }
}

} // namespace

std::optional<Failure> probeSeams(db::Connection &c, RunStats *stats)
{
    static const QString taken = QStringLiteral("a probe of the fixture is taken and rolled back whole");
    for (const Probe &probe : probes()) {
        // A world of its own: the probe's lines, rolled back, are no lines
        // the sequence has seen.
        World w(c, nullptr);
        const QString before = fingerprint(w);
        const QList<QVariantList> counters = sequences(c);
        QStringList commands;
        try {
            commands = probe.commands(w);
        } catch (const std::exception &e) {
            return Failure{-1, taken, {probe.what + QStringLiteral(": its query fails: ") + QString::fromUtf8(e.what())}};
        }
        if (commands.isEmpty())
            return Failure{-1, taken, {probe.what + QStringLiteral(": the fixture holds nothing to try")}};
        QStringList found;
        QString invariant;
        c.beginTrans();
        try {
            for (const QString &command : commands)
                testsupport::query(c, command);
            for (const Invariant &inv : invariants()) {
                if (stats)
                    ++stats->checks;
                const QStringList v = inv.violations(w);
                if (v.isEmpty())
                    continue;
                invariant = inv.name;
                for (const QString &one : v)
                    found << probe.what + QStringLiteral(" (rolled back): ") + one;
                break;
            }
        } catch (const std::exception &e) {
            invariant = taken;
            found << probe.what + QStringLiteral(": refused: ") + QString::fromUtf8(e.what());
        }
        if (c.inTransaction())
            c.rollbackTrans();
        setBack(c, counters);
        if (invariant.isEmpty() && fingerprint(w) != before) {
            invariant = taken;
            found << probe.what + QStringLiteral(": the data changed after the rollback");
        }
        if (!invariant.isEmpty())
            return Failure{-1, invariant, found};
    }
    return std::nullopt;
}

} // namespace opseq
