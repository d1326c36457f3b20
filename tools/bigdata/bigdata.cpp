// bigdata: writes a large receivable database for load and speed checks.
//
//   bigdata [--patients N] [--visits N] [--lines N] [--scale F] [--seed S] [--settled P] [--in-time] <file>
//
// Defaults: 100,000 patients, 1,000,000 visits, 10,000,000 ledger lines.
// --settled P pays P percent of the discharged visits off to the cent (the
// hospital bill and the doctor's fee, one receipt), so housekeeping has
// settled visits to move; 0 (the default) leaves every doctor's fee unpaid.
// --in-time numbers the visits in the order they came, as a hospital's are:
// admission days grow with the visit number over the two years, so a
// visit's lines (on its own days) lie beside those of the visits of its
// weeks; without it each visit's admission day is drawn at random, which
// keeps the hospitals measured before it the same.
// The code files, users and rentals come from the demo hospital; patients,
// visits, receivable records, receipts and lines are bulk-loaded with
// prepared statements in large transactions, the big tables' indexes being
// dropped first and built again at the end.

#include "demo/DemoData.h"

#include "server/Server.h"
#include "server/core/LineSign.h"
#include "server/procs/rules/Vat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Cents = qint64;

// Reads the connection's latest error text, so it must run before any other SQLite call on `db`
// replaces that text. The exception ends the run: main catches it, prints the message and returns
// 1.
[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw srv::SqlError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The text belongs to SQLite, so it is copied into `msg` before being freed.
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw srv::SqlError(sql.left(100) + QStringLiteral(": ") + msg);
    }
}

// A prepared INSERT bound by position; text values are copied by SQLite.
class Insert {
public:
    // SQLite keeps its own copy of the SQL, so `sql` need only live through this call; load passes
    // temporaries for the two line tables. If preparing fails, `m_s` is still null and there is
    // nothing to finalize.
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            fail(db, sql);
    }
    ~Insert() { sqlite3_finalize(m_s); }
    Insert &text(int i, const QByteArray &v)
    {
        // Callers pass temporaries that die before run(), hence SQLITE_TRANSIENT. An empty
        // QByteArray still gives a non-null pointer, so it is stored as an empty string, not as
        // NULL.
        sqlite3_bind_text(m_s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // This overload does not copy: the pointer must stay valid until the parameter is bound again.
    // Pass only literals or entries of the constant tables below; wrap a local buffer in a
    // QByteArray, as `post` does with `arCode`.
    Insert &text(int i, const char *v)
    {
        sqlite3_bind_text(m_s, i, v, -1, SQLITE_STATIC);
        return *this;
    }
    Insert &integer(int i, qint64 v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    // Sums are kept as whole cents while loading and turned into a decimal amount only here, so
    // 35000 is stored as 350.0 and no rounding builds up in the running totals.
    Insert &money(int i, Cents c)
    {
        sqlite3_bind_double(m_s, i, double(c) / 100.0);
        return *this;
    }
    Insert &null(int i)
    {
        sqlite3_bind_null(m_s, i);
        return *this;
    }
    // The reset makes the statement ready for the next row but keeps its bindings. Each caller
    // must therefore bind every parameter again, or a value from the previous row is written a
    // second time.
    void run()
    {
        if (sqlite3_step(m_s) != SQLITE_DONE)
            fail(m_db, "insert");
        sqlite3_reset(m_s);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
};

// Fixed width with the largest unit first, such as "2024-06-30 17:00:00.000", so comparing the
// stored texts also compares the times.
QByteArray ts(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1(); }

// One kind of hospital charge. `rev` needs at least two characters because the ARCode is built
// from them, `drCr` and `lgrp` decide the sign in net(), and `rate` is in cents.
struct Code {
    const char *rev;
    const char *drCr;
    const char *lgrp;
    const char *desc;
    Cents rate;
};

// Ten rows, matched by the literal between(0, 9) in load; change both together. The same holds for
// the other tables here, whose sizes are also written out as bounds where they are drawn from.
const Code kCharges[] = {
    {"LB", "D", "H", "COMPLETE BLOOD COUNT", 35000}, {"LB", "D", "H", "URINALYSIS", 15000},
    {"XR", "D", "H", "CHEST PA", 45000},             {"US", "D", "H", "WHOLE ABDOMEN ULTRASOUND", 250000},
    {"PH", "D", "H", "CEFTRIAXONE 1G VIAL", 48000},  {"PH", "D", "H", "D5LR 1L", 16000},
    {"CS", "D", "H", "IV SET", 12000},               {"HS", "D", "H", "ECG 12 LEADS", 40000},
    {"RM", "D", "H", "ROOM AND BOARD", 280000},      {"ER", "D", "H", "EMERGENCY ROOM FEE", 80000},
};
const char *kDoctorIds[] = {"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009", "1010",
                            "1011", "1012", "1013", "1014", "1015", "1016", "1017", "1018", "1019", "1020"};
// The repeats are weights: 6 of the 16 entries are PERSONAL, so about 37.5 percent of the visits
// go to that account.
const char *kAccounts[] = {"PERSONAL", "PERSONAL", "PERSONAL", "PERSONAL", "PERSONAL", "PERSONAL",
                           "C001", "C002", "C003", "C004", "C005", "C006", "C007", "H001", "H002", "H003"};
// Used for the middle name only; the last name comes from surname().
const char *kLast[] = {"AGUILAR", "AQUINO", "BAUTISTA", "CRUZ", "DE LEON", "DOMINGO", "GARCIA", "GONZALES",
                       "LOPEZ", "MENDOZA", "PASCUAL", "RAMOS", "REYES", "SANTOS", "TAN", "TORRES", "VALDEZ"};
// Surnames made of three syllables: about 14,000 of them, so a name prefix
// picks a realistic slice of a large hospital rather than a sixth of it.
const char *kSyllables[] = {"BA", "CA", "DA", "GA", "LA", "MA", "NA", "PA", "RA", "SA", "TA", "VA",
                            "BE", "DE", "LE", "ME", "RE", "TE", "BI", "LI", "MI", "NO", "RO", "SU"};
// Each index runs from 0 to 23, giving 24 * 24 * 24 = 13,824 names of six letters. For example 0,
// 12, 23 gives BA + BE + SU = "BABESU", and a two-letter prefix picks about one patient in 24.
QByteArray surname(int a, int b, int c)
{
    return QByteArray(kSyllables[a]) + kSyllables[b] + kSyllables[c];
}
const char *kFirst[] = {"ANA", "ANTONIO", "CARLOS", "ELENA", "JOSE", "JUAN", "MARIA", "PEDRO", "ROSARIO", "VICTOR"};

// What the line adds to the balance, by the ledger's one sign rule.
Cents net(const char *drCr, const char *lgrp, Cents amount)
{
    return srv::linesign::netAmount(QString::fromLatin1(drCr), QString::fromLatin1(lgrp), amount);
}

struct Sizes {
    qint64 patients, visits, lines;
};

// Index definitions of the bulk-loaded tables, dropped before the load.
std::vector<QByteArray> dropIndexes(sqlite3 *db)
{
    // The returned CREATE INDEX statements are the only copy once the indexes are gone, so main
    // must run them after the load. Indexes that SQLite made itself for UNIQUE or PRIMARY KEY have
    // no SQL text and cannot be dropped; the query passes over them and they stay in force.
    std::vector<QByteArray> defs;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
                       "('Billing__tbbilldailybill', 'Billing__tbbillopdailyout', 'Patient_Data__tbMaster', "
                       "'Patient_Data__tbPatient', 'Patient_Data__tbOutPatient', 'Billing__tbZevaMaster', "
                       "'Billing__tbCashORMaster')",
                       -1, &s, nullptr);
    // Names are gathered first and dropped after the finalize, because SQLite refuses to drop an
    // index while a SELECT on the same connection is still open.
    std::vector<QByteArray> names;
    while (sqlite3_step(s) == SQLITE_ROW) {
        names.push_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        defs.push_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    }
    sqlite3_finalize(s);
    for (const QByteArray &n : names)
        exec(db, QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(n)));
    return defs;
}

// Opens and commits its own transactions, so the caller must not have one open. Every random
// choice draws from the one generator in turn: adding, removing or moving a draw changes all the
// data that follows it for the same seed.
void load(sqlite3 *db, const Sizes &size, quint32 seed, int settledPercent, bool inTime, QTextStream &out)
{
    std::mt19937_64 rng(seed);
    // Both ends are included, and `hi` must not be below `lo`. The plain remainder is used because
    // the results of std::uniform_int_distribution may differ between standard libraries for the
    // same generator.
    auto between = [&](qint64 lo, qint64 hi) { return lo + qint64(rng() % quint64(hi - lo + 1)); };
    // A fixed day instead of the clock, so the dates do not depend on when the tool is run.
    const QDate today = QDate(2024, 6, 30);
    const QDateTime now(today, QTime(17, 0));

    Insert master(db, "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, "
                      "Town, Province, ZipCode) VALUES (?, ?, ?, ?, ?, ?, 'SAN ANSELMO', 'BATANGAS', '4200')");
    Insert inPat(db, "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, "
                     "RoomID, isMultiple, isPHIC, BadDebt, isAdjust) VALUES (?, ?, ?, ?, ?, ?, '301', 0, 0, 0, 0)");
    Insert outPat(db, "INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, "
                      "billingdate, isMultiple, isPHIC, BadDebt, isAdjust) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)");
    Insert receivable(db, "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, "
                          "DcrDate, BillingDate, AccountStatus, HospitalBill, ProfFee, Medicare, TotalPayment, Balance, "
                          "LastUpdateAR, ARClerk, UserName, lateCharges, isAdjust) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, ?, 0, ?, ?, ?, '1003', 'MANALANG, JOSEPH R.', 0, 0)");
    // A table name cannot be bound as a parameter, so it is put in with %s. Both line tables take
    // the same 13 parameters in the same order, which lets `post` write to either one.
    const char *lineSql = "INSERT INTO %s (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                          "DrCr, LGRP, ARCode, AccountNum, RoomID, TransDate, UserID) "
                          "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, '1002')";
    Insert inLine(db, QString::asprintf(lineSql, "Billing__tbbilldailybill").toLatin1().constData());
    Insert outLine(db, QString::asprintf(lineSql, "Billing__tbbillopdailyout").toLatin1().constData());
    Insert receipt(db, "INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, "
                       "PayorName, HospNum, IDNum, PaymentType, Status, UserID) "
                       "VALUES (?, ?, ?, ?, 'CL01', ?, ?, ?, 'OR', '', '1005')");

    QElapsedTimer t;
    t.start();
    constexpr qint64 Batch = 200000;
    qint64 inBatch = 0;
    // Counts rows of all tables together and commits every 200,000, which bounds the size of a
    // transaction. A commit can fall in the middle of a visit, so one visit's rows may lie in two
    // transactions.
    auto step = [&]() {
        if (++inBatch >= Batch) {
            exec(db, QStringLiteral("COMMIT; BEGIN"));
            inBatch = 0;
        }
    };
    exec(db, QStringLiteral("BEGIN"));
    // Numbers run from 2000001 without gaps. The visits below draw their hospital number from the
    // same range, so each one finds its patient here.
    for (qint64 p = 1; p <= size.patients; ++p) {
        master.text(1, QByteArray::number(2000000 + p))
            .text(2, surname(between(0, 23), between(0, 23), between(0, 23)))
            .text(3, kFirst[between(0, 9)])
            .text(4, kLast[between(0, 16)])
            .text(5, between(0, 1) ? "M" : "F")
            .integer(6, between(1, 90))
            .run();
        step();
    }
    out << "  patients: " << t.elapsed() / 1000.0 << " s\n";
    out.flush();

    // Lines per visit: visits of varied length about the asked mean. One
    // in-patient stay in a hundred is long (100-500 lines, a ledger of
    // several pages); the others spread from 2 to about twice the mean of
    // what is left, so a long stay drawn early is paid for by shorter ones
    // later and the total stays near the asked one at any size.
    const double perVisit = size.visits > 0 ? double(size.lines) / double(size.visits) : 0;
    // The share is 1 percent of the 45 percent that are in-patients, and 300 is the middle of 100
    // to 500. Long stays thus cost 0.0045 * 300 = 1.35 lines per visit on average, and are used
    // only from 2 * 1.35 + 4 = 6.7 lines per visit upward.
    constexpr double kLongShare = 0.01 * 0.45, kLongMean = 300;
    const bool longStays = perVisit >= 2 * kLongShare * kLongMean + 4;
    qint64 linesWritten = 0;
    // Call once per visit, before its lines are posted: the result depends on `linesWritten` so
    // far. `v` counts from 1, so `visitsLeft` is at least 1 and the divisions hold.
    auto linesOf = [&](bool inPatient, qint64 v) -> qint64 {
        const qint64 visitsLeft = size.visits - v + 1;
        const qint64 linesLeft = std::max<qint64>(0, size.lines - linesWritten);
        double mean = double(linesLeft) / double(visitsLeft);
        if (longStays) {
            if (inPatient && between(0, 99) == 0) {
                // Keeps two lines back for every later visit. With 1,000 lines and 301 visits
                // left, the room is 1000 - 600 = 400, which caps the stay; with room below 100 the
                // visit gets an ordinary length.
                const qint64 room = linesLeft - 2 * (visitsLeft - 1);
                if (room >= 100)
                    return std::min(between(100, 500), room);
            }
            // Sets aside what later long stays are expected to use. For the first of 1,000,000
            // visits sharing 10,000,000 lines this is about (10,000,000 - 1,350,000) / 1,000,000 =
            // 8.65.
            mean = (double(linesLeft) - double(visitsLeft - 1) * kLongShare * kLongMean) / double(visitsLeft);
        }
        const qint64 base = qint64(std::floor(std::max(mean, 0.0)));
        const double extraShare = std::max(mean, 0.0) - double(base);
        // The range 2 to 2 * base - 2 averages `base`. A mean of 8.65 gives base 8, a draw from 2
        // to 14, and one more line in 65 percent of cases, so the average comes back to 8.65. A
        // base of 1 would turn the range upside down, hence the lower limit.
        const qint64 n = longStays && base >= 3 ? between(2, 2 * base - 2) : base;
        return n + (double(rng() % 1000000) / 1e6 < extraShare ? 1 : 0);
    };
    qint64 receipts = 0, slip = 0, orNumber = 5000000;
    for (qint64 v = 1; v <= size.visits; ++v) {
        const bool inPatient = between(0, 99) < 45;
        // The visit number makes each ID unique: visit 7 is 3000007 as an in-patient and
        // P000000007 as an out-patient.
        const QByteArray idNum = inPatient ? QByteArray::number(3000000 + v)
                                           : QByteArray("P") + QByteArray::number(v).rightJustified(9, '0');
        const QByteArray hospNum = QByteArray::number(2000000 + between(1, std::max<qint64>(size.patients, 1)));
        const char *account = kAccounts[between(0, 15)];
        // With --in-time the whole-number division runs from 720 for the first visit down to 1 for
        // the last of 1,000,000 (999,999 * 720 / 1,000,000 = 719), the same range as the random
        // draw.
        const qint64 daysBack = inTime ? 720 - (v - 1) * 720 / std::max<qint64>(size.visits, 1) : between(1, 720);
        const QDateTime adm(today.addDays(-daysBack), QTime(int(between(6, 18)), int(between(0, 59))));
        // An out-patient comes yesterday at 18:59 at the latest and leaves by 21:59, so only
        // in-patients can still be undischarged at `now`.
        const QDateTime dcr = inPatient ? adm.addDays(between(1, 8)) : adm.addSecs(3 * 3600);
        const bool discharged = dcr < now;
        const QByteArray admText = ts(adm), dcrText = ts(dcr);
        // Both visit statements number their six parameters alike, so one chain of bindings serves
        // either table.
        Insert &visit = inPatient ? inPat : outPat;
        visit.text(1, idNum).text(2, hospNum).text(3, account).text(4, admText);
        if (discharged)
            visit.text(5, dcrText).text(6, dcrText);
        else
            visit.null(5).null(6);
        visit.run();
        step();

        const qint64 n = linesOf(inPatient, v);
        Cents hospital = 0, fees = 0, paid = 0, balance = 0;
        Insert &line = inPatient ? inLine : outLine;
        const QByteArray slipText = "C" + QByteArray::number(++slip) + "AR";
        const QByteArray room = inPatient ? "301" : "OPD";
        // A charge slip's lines share the slip's time.
        const QByteArray slipTime = ts(adm.addSecs(600));
        // Writes one ledger line and keeps `balance`, `linesWritten` and the batch count in step
        // with it. Post every line through here, or the receivable's balance will not match the
        // ledger. The caller adds to `hospital`, `fees` and `paid` itself.
        auto post = [&](const char *rev, const char *item, const char *desc, Cents amount, const char *drCr,
                        const char *lgrp, const QByteArray &ref, const QByteArray &when) {
            // The ARCode is "AR" plus the first two letters of the revenue code: LB gives ARLB.
            char arCode[8] = {'A', 'R', rev[0], rev[1], 0};
            line.text(1, idNum).text(2, hospNum).text(3, ref).text(4, rev).text(5, item).text(6, desc)
                .money(7, amount).text(8, drCr).text(9, lgrp).text(10, QByteArray(arCode)).text(11, account)
                .text(12, room).text(13, when).run();
            balance += net(drCr, lgrp, amount);
            ++linesWritten;
            step();
        };
        // One doctor's fee with its VAT line, a payment for most discharged visits, charges for the rest.
        const bool pays = discharged && n >= 4 && between(0, 99) < 60;
        // Leaves room for the fee, its VAT and the payment: n = 8 with a payment gives 5 + 2 + 1
        // lines. A paying visit has n of at least 4, so it has at least one charge to pay.
        const qint64 charges = std::max<qint64>(0, n - 2 - (pays ? 1 : 0));
        for (qint64 i = 0; i < charges; ++i) {
            const Code &c = kCharges[between(0, 9)];
            const Cents amount = c.rate * between(1, 3);
            post(c.rev, "", c.desc, amount, c.drCr, c.lgrp, slipText, slipTime);
            hospital += amount;
        }
        // Stays null for a visit of fewer than two lines. `fees` is then 0 as well, and the
        // settlement below skips the fee payment that would need it.
        const char *feeDoctor = nullptr;
        if (n >= 2) {
            const char *doctor = feeDoctor = kDoctorIds[between(0, 19)];
            // From 1,000.00 to 15,000.00 in steps of 250.00.
            const Cents fee = between(4, 60) * 25000;
            post("MD", doctor, "ATTENDING PHYSICIAN", fee, "P", "F", slipText, slipTime);
            // The factor kMoneyScale / 100 takes cents to the raw unit used by the VAT rule, and
            // the division brings the result back to cents. `fees` grows by the fee alone, not by
            // this line.
            post("VT", doctor, "VAT ON PROFESSIONAL FEE", srv::vat::contained(fee * (srv::kMoneyScale / 100)).raw() / (srv::kMoneyScale / 100), "P", "V", QByteArray(),
                 slipTime);
            fees += fee;
        } else if (n == 1) {
            const Code &c = kCharges[between(0, 9)];
            post(c.rev, "", c.desc, c.rate, c.drCr, c.lgrp, slipText, slipTime);
            hospital += c.rate;
        }
        if (pays && hospital > 0) {
            // Paid in full or by half. Every rate is an even number of cents, so the half is
            // exact.
            const Cents amount = between(0, 1) ? hospital : hospital / 2;
            const QByteArray orText = QByteArray::number(++orNumber);
            // An hour after discharge but never later than `now`: a 16:30 discharge on the last
            // day is paid at 17:00.
            const QByteArray when = ts(std::min(dcr.addSecs(3600), now));
            post("CP", "", "PAYMENT", amount, "C", "S", orText, when);
            receipt.text(1, orText).text(2, when).money(3, amount).text(4, account).text(5, hospNum)
                .text(6, hospNum).text(7, idNum).run();
            paid += amount;
            ++receipts;
            step();
        }
        // Drawn only when asked for, so the default keeps the same hospital.
        if (discharged && settledPercent > 0 && balance > 0 && between(0, 99) < settledPercent) {
            // Must be taken before the posts below, which change `balance`. With charges of
            // 1,000.00 half paid and a fee of 2,500.00, the balance is 3,000.00: 500.00 goes to
            // the hospital, 2,500.00 to the doctor, and one receipt covers both. These lines come
            // on top of `n`, but linesOf counts them and gives later visits fewer.
            const Cents hospitalLeft = balance - fees; // the doctor's fee lines add `fees`, its VAT nothing
            const QByteArray orText = QByteArray::number(++orNumber);
            const QByteArray when = ts(std::min(dcr.addSecs(7200), now));
            if (hospitalLeft > 0)
                post("CP", "", "PAYMENT", hospitalLeft, "C", "S", orText, when);
            if (fees > 0)
                post("FP", feeDoctor, "PROFESSIONAL FEE PAYMENT", fees, "P", "S", orText, when);
            receipt.text(1, orText).text(2, when).money(3, hospitalLeft + fees).text(4, account).text(5, hospNum)
                .text(6, hospNum).text(7, idNum).run();
            paid += hospitalLeft + fees;
            ++receipts;
            step();
        }
        // About 14 percent of the visits keep their ledger lines but get no receivable record.
        // This comes after all payments, because the record stores the final totals.
        if (between(0, 99) < 86) {
            receivable.text(1, idNum).text(2, hospNum).text(3, inPatient ? "I" : "O").text(4, account)
                .text(5, admText);
            if (discharged)
                receivable.text(6, dcrText).text(7, dcrText);
            else
                receivable.null(6).null(7);
            receivable.money(8, hospital).money(9, fees).money(10, paid).money(11, balance).text(12, ts(now)).run();
            step();
        }
        if (v % 100000 == 0) {
            out << "  visits: " << v << ", lines: " << linesWritten << ", " << t.elapsed() / 1000.0 << " s\n";
            out.flush();
        }
    }
    // Commits the last, partly filled batch; the slip number update below then runs in a
    // transaction of its own.
    exec(db, QStringLiteral("COMMIT"));
    out << "  loaded " << size.visits << " visits, " << linesWritten << " lines, " << receipts << " receipts in "
        << t.elapsed() / 1000.0 << " s\n";
    // Each visit used up one slip number, so the stored last number equals the number of visits.
    exec(db, QStringLiteral("UPDATE Billing__tbBillChargeSlip SET LastChargeSlipNumber = %1").arg(slip));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a large receivable database."));
    parser.addHelpOption();
    QCommandLineOption patients(QStringLiteral("patients"), QStringLiteral("Patients (100000)."), QStringLiteral("n"), QStringLiteral("100000"));
    QCommandLineOption visits(QStringLiteral("visits"), QStringLiteral("Admissions and consultations (1000000)."), QStringLiteral("n"), QStringLiteral("1000000"));
    QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Ledger lines (10000000)."), QStringLiteral("n"), QStringLiteral("10000000"));
    QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Multiplies the three sizes (1)."), QStringLiteral("f"), QStringLiteral("1"));
    QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (1)."), QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption settled(QStringLiteral("settled"),
                               QStringLiteral("Percent of the discharged visits paid off to the cent (0)."),
                               QStringLiteral("p"), QStringLiteral("0"));
    QCommandLineOption inTime(QStringLiteral("in-time"),
                              QStringLiteral("Visits numbered in the order they came (default: admission days at random)."));
    parser.addOptions({patients, visits, lines, scale, seed, settled, inTime});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The database file to create."));
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    const QString file = parser.positionalArguments().front();
    // Patients, visits and receipts are numbered from fixed starting points, so loading twice into
    // one file would repeat the same numbers.
    if (QFileInfo::exists(file)) {
        err << "bigdata: " << file << " exists; choose a new file\n";
        return 1;
    }
    bool ok = true;
    const double f = parser.value(scale).toDouble(&ok);
    if (!ok || f <= 0) {
        err << "bigdata: --scale must be a positive number\n";
        return 2;
    }
    // Gives -1 for text that is not a whole number or is negative, which the check below turns
    // away. Scaling rounds to the nearest whole: 100 patients at 0.001 become 0 and are refused,
    // while 0 visits or lines are accepted.
    auto sizeOf = [&](const QCommandLineOption &o) {
        bool good = false;
        const qint64 n = parser.value(o).toLongLong(&good);
        return good && n >= 0 ? qint64(std::llround(double(n) * f)) : qint64(-1);
    };
    const Sizes size{sizeOf(patients), sizeOf(visits), sizeOf(lines)};
    if (size.patients < 1 || size.visits < 0 || size.lines < 0) {
        err << "bigdata: sizes must be whole numbers, at least one patient\n";
        return 2;
    }
    const int settledPercent = parser.value(settled).toInt(&ok);
    if (!ok || settledPercent < 0 || settledPercent > 100) {
        err << "bigdata: --settled must be a whole percent from 0 to 100\n";
        return 2;
    }
    try {
        QElapsedTimer total;
        total.start();
        std::unique_ptr<srv::Session> session = srv::Session::open(file);
        sqlite3 *db = session->handle();
        out << "schema: " << total.elapsed() / 1000.0 << " s\n";
        demo::DemoOptions demoOptions;
        demoOptions.patients = 0; // code files, users and rentals only
        exec(db, QStringLiteral("BEGIN"));
        demo::fillDemoData(db, demoOptions);
        exec(db, QStringLiteral("COMMIT"));
        out << "code files: " << total.elapsed() / 1000.0 << " s\n";
        // Without syncing, a power loss during the load can ruin the file, which then has to be
        // made afresh. The negative cache size is in KiB, so this is 512 MiB.
        exec(db, QStringLiteral("PRAGMA synchronous=OFF; PRAGMA cache_size=-524288; PRAGMA temp_store=MEMORY"));
        const std::vector<QByteArray> indexes = dropIndexes(db);
        load(db, size, quint32(parser.value(seed).toUInt()), settledPercent, parser.isSet(inTime), out);
        QElapsedTimer t;
        t.start();
        // Building each index once over the full table sorts its keys in one go, instead of
        // updating the index for every inserted row.
        for (const QByteArray &sql : indexes)
            exec(db, QString::fromUtf8(sql));
        // Runs after the indexes are back, because it gathers the query planner's statistics from
        // them.
        exec(db, QStringLiteral("ANALYZE"));
        out << "indexes: " << t.elapsed() / 1000.0 << " s\n";
        // Normal syncing returns before the checkpoint. If the database uses a write-ahead log,
        // its contents move into the main file here, so the size printed next includes them.
        exec(db, QStringLiteral("PRAGMA synchronous=NORMAL; PRAGMA wal_checkpoint(TRUNCATE)"));
        out << "total: " << total.elapsed() / 1000.0 << " s, file " << QFileInfo(file).size() / (1024 * 1024)
            << " MiB\n";
    } catch (const srv::SqlError &e) {
        err << "bigdata: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
