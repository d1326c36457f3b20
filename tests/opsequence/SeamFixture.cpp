// The seams' fixture: what the demo hospital seldom holds and the places
// where subsystems meet need, added through the operations themselves, so
// every row is one the program writes.
//
// Six admissions of six patients each get a consultation of the hours
// before (four registered as receivable accounts, two not), charged an
// X-ray and a doctor's fee (with its VAT line):
//   1. the fee paid in part by card (the receipt's tender), posted on the
//      card list;
//   2. the fee paid in part by check;
//   3. paid whole in cash (hospital bill and fee), its exam paid a
//      commission and its fee payment disbursed;
//   4. a doctor's loyalty redemption (not registered);
//   5. a saved employee discount;
//   6. a card loyalty redemption (not registered).
// A consolidation of any of them moves what is kept beside its lines.
// Two more admissions are split between two and three payers.

#include "tests/opsequence/Operations.h"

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
        if (chosen.size() == 8)
            break;
    }
    if (chosen.size() < 8)
        throw std::runtime_error("seam fixture: the demo has too few admissions");
    const QString doctor = w.one(QStringLiteral("select min(DoctorID) from Build_File..tbCoDoctor"));
    const QString today = mdy(w.today());
    QStringList consultations;
    for (int i = 0; i < 6; ++i) {
        const QStringList &a = chosen.at(i);
        const QString id = QStringLiteral("P9%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        consultations << id;
        const bool registered = i != 3 && i != 5;
        // The admission office's record of the consultation, and, when it was
        // registered, its receivable record.
        w.c.execute(QStringLiteral("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
                                   "values (%1, %2, %3, %4, %5)")
                        .arg(q(id), q(a[1]), q(a[2]), q(a[3]), q(a[4])));
        if (registered)
            w.c.execute(QStringLiteral("Billing..sp_Zeva_ManualPosting %1, %2, %3, %3, %4, %3, '', '', '', '', '', %5, %6, '40'")
                            .arg(q(a[1]), q(id), q(a[4].left(10)), q(a[2]), q(w.emp), q(a[3].left(10))));
        send(w, QStringLiteral("charge"), {id, a[1], QString(), QStringLiteral("XR"), QString(), QStringLiteral("1500.00"),
                                           QStringLiteral("D"), a[2], QStringLiteral("0"), QString()});
        send(w, QStringLiteral("charge"), {id, a[1], QString(), QStringLiteral("MD"), doctor, QStringLiteral("2000.00"),
                                           QStringLiteral("P"), a[2], QStringLiteral("0"), QString()});
    }
    // 1 and 2: part of the fee paid by card and by check; 3: all of it in cash.
    const char *tenders[] = {"CD", "CH", "CA"};
    for (int i = 0; i < 3; ++i) {
        const QStringList &a = chosen.at(i);
        const QString receipt = QStringLiteral("QSEAM%1").arg(i + 1);
        send(w, QStringLiteral("receipt"), {receipt, a[1], i == 2 ? QStringLiteral("3500.00") : QStringLiteral("1000.00"),
                                            QStringLiteral("OR"), QString::fromLatin1(tenders[i]), consultations[i]});
        send(w, QStringLiteral("charge"), {consultations[i], a[1], receipt, QStringLiteral("FP"), doctor,
                                           i == 2 ? QStringLiteral("2000.00") : QStringLiteral("1000.00"),
                                           QStringLiteral("P"), a[2], QStringLiteral("0"), QString()});
        if (i == 2)
            send(w, QStringLiteral("charge"), {consultations[i], a[1], receipt, QStringLiteral("CP"), QString(),
                                               QStringLiteral("1500.00"), QStringLiteral("C"), a[2], QStringLiteral("0"),
                                               QString()});
    }
    // The card payment on the card list, the cash one disbursed with the
    // out-patients' cash, the paid exam paid its commission.
    send(w, QStringLiteral("cardCheckList"), {QStringLiteral("1"), today, today, QStringLiteral("1"), QStringLiteral("0")});
    send(w, QStringLiteral("disburse"), {QStringLiteral("3"), today, today});
    const QDate first(w.today().year(), w.today().month(), 1);
    send(w, QStringLiteral("commissionRun"), {mdy(first), today, QStringLiteral("XR")});
    // 4 and 6: loyalty redemptions of a doctor's points and of a card's.
    const QString card = w.one(QStringLiteral("select min(HospNum) from Patient_Data..tbCardMaster"));
    send(w, QStringLiteral("loyaltyEarning"), {QStringLiteral("DL"), doctor, QStringLiteral("800")});
    send(w, QStringLiteral("loyaltyEarning"), {QStringLiteral("JQ"), card, QStringLiteral("800")});
    send(w, QStringLiteral("loyaltyRedemption"), {consultations[3], chosen.at(3)[1], QStringLiteral("DL"), doctor,
                                                  QStringLiteral("500.00")});
    send(w, QStringLiteral("loyaltyRedemption"), {consultations[5], chosen.at(5)[1], QStringLiteral("JQ"), card,
                                                  QStringLiteral("400.00")});
    // 5: a saved employee discount of 10 %.
    send(w, QStringLiteral("discount"), {consultations[4], chosen.at(4)[1], chosen.at(4)[2], QStringLiteral("EM"),
                                         QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0")});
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
    }
}

} // namespace opseq
