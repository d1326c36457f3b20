// The schema files and the demo content, on a plain SQLite connection with
// simple stand-ins for the server's two collations.

#include "demo/DemoData.h"
#include "server/core/SchemaResource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Case-insensitive, trailing blanks ignored (as the server's text collation).
int tsqlCompare(void *, int n1, const void *p1, int n2, const void *p2)
{
    // SQLite passes each text with its length in bytes and no promise of a closing zero, so the
    // length has to go into the conversion.
    QString a = QString::fromUtf8(static_cast<const char *>(p1), n1);
    QString b = QString::fromUtf8(static_cast<const char *>(p2), n2);
    // Blanks are cut from both sides before the comparison: 'AB12  ' becomes 'AB12' and then
    // equals 'ab12'. Leading blanks still count.
    while (a.endsWith(QLatin1Char(' ')))
        a.chop(1);
    while (b.endsWith(QLatin1Char(' ')))
        b.chop(1);
    return a.compare(b, Qt::CaseInsensitive);
}

// Compares the bytes both texts have and lets the length decide only when those are equal.
// '2024-01-01' against '2024-01-01 00:00' agrees over 10 bytes and gives 10 - 16 = -6, so the
// shorter one sorts first. For dates written year first at a fixed width this is also the order in
// time.
int binaryCompare(void *, int n1, const void *p1, int n2, const void *p2)
{
    const int r = memcmp(p1, p2, size_t(std::min(n1, n2)));
    return r != 0 ? r : n1 - n2;
}

// A database in memory that lives as long as the object, so each test starts from nothing and
// leaves nothing. The object owns the one handle and closes it, so it is passed on by reference.
// Use it in this order: construct, loadSchema(), then fill or insert.
class Db {
public:
    Db()
    {
        sqlite3_open(":memory:", &m_db);
        // Both collations belong to the connection, not to the database, and must be registered
        // before a statement that uses them is run; that is why it happens here and not in
        // loadSchema().
        sqlite3_create_collation(m_db, "TSQL", SQLITE_UTF8, nullptr, tsqlCompare);
        sqlite3_create_collation(m_db, "TSQLDATE", SQLITE_UTF8, nullptr, binaryCompare);
    }
    ~Db() { sqlite3_close(m_db); }
    sqlite3 *get() const { return m_db; }

    // Runs each statement of the text in turn and stops at the first that fails. QFAIL marks the
    // running test as failed and returns from this function only; the caller goes on with its next
    // line.
    void exec(const QString &sql) const
    {
        char *err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is SQLite's own allocation: it is copied here before sqlite3_free gives
            // it back.
            const QString msg = QString::fromUtf8(err);
            sqlite3_free(err);
            QFAIL(qPrintable(msg + QStringLiteral(" in ") + sql.left(200)));
        }
    }
    // Reads the whole result into memory, so the statement is finalized before the caller sees a
    // row and the caller may run others while it walks the list. A text that does not prepare
    // gives a warning with SQLite's message and no rows.
    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> out;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
            return out;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER: row << qlonglong(sqlite3_column_int64(s, i)); break;
                case SQLITE_FLOAT: row << sqlite3_column_double(s, i); break;
                case SQLITE_NULL: row << QVariant(); break;
                default: row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
                }
            }
            out << row;
        }
        sqlite3_finalize(s);
        return out;
    }
    // A null value stands both for a NULL cell and for a result without rows.
    QVariant value(const QString &sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.front().isEmpty() ? QVariant() : r.front().front();
    }
    // Reads the first cell as a whole number, NULL as 0. It serves for more than count(*): the
    // tests also read a highest number and a counter through it.
    qlonglong count(const QString &sql) const { return value(sql).toLongLong(); }

    void loadSchema() const
    {
        // The schema as the server runs it (its placeholders filled in).
        const QDir dir(QStringLiteral(ZEVA_SOURCE_DIR "/server/schema"));
        // The folder and the list built into the program must both hold 8 files, so one added to
        // the folder but not built in is noticed. A new schema file means changing both figures.
        QCOMPARE(dir.entryList({QStringLiteral("*.sql")}, QDir::Files).size(), 8);
        QCOMPARE(srv::embeddedSchema().size(), std::size_t(8));
        // The files run in the order of the built-in list, not of the folder.
        for (const srv::SchemaFile &f : srv::embeddedSchema())
            exec(QString::fromUtf8(f.sql));
    }

private:
    sqlite3 *m_db = nullptr;
};

// Amounts are compared as whole cents, because sums of fractions carry noise: 1500.2499999 and
// 1500.25 both become 150025.
qlonglong cents(const QVariant &v) { return qRound64(v.toDouble() * 100.0); }

// A digest of every table's rows, so two fills can be compared.
QByteArray digest(const Db &db)
{
    // The digest has to depend on content alone, so the order is fixed: tables by name, rows by
    // rowid. SQLite's internal tables are left out.
    QCryptographicHash h(QCryptographicHash::Sha256);
    const auto tables = db.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList &t : tables) {
        const QString name = t.front().toString();
        h.addData(name.toUtf8());
        for (const QVariantList &row : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name)))
            for (const QVariant &v : row)
                h.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|');
    }
    return h.result();
}

// The day is fixed so that the ages of the accounts do not move with the day the tests run.
// demoHasEveryState() leans on it: a date before 1 March 2024 is at least 122 days before 30 June
// 2024, hence older than 120 days.
demo::DemoOptions smallOptions(quint32 seed = 11)
{
    demo::DemoOptions o;
    o.seed = seed;
    o.patients = 120;
    o.today = QDate(2024, 6, 30);
    return o;
}

} // namespace

// The first four tests look at what the schema does on its own, with rows they insert or none; the
// rest look at what the fill and the password functions write into it. Each test builds its own
// databases, so their order does not matter.
class TestDemoData : public QObject {
    Q_OBJECT

private slots:
    void schemaLoadsTwice();
    void signRule_data();
    void signRule();
    void positionalInserts();
    void demoIsConsistent();
    void demoHasEveryState();
    void demoIsDeterministic();
    void passwordsAreHashedOnly();
};

void TestDemoData::schemaLoadsTwice()
{
    Db db;
    db.loadSchema();
    db.loadSchema(); // a changed file is run again on an existing database
    // The figure is a floor, not the exact number of tables, so adding a table needs no change
    // here.
    QVERIFY(db.count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) > 100);
    // These tables must hold one row after both loads: a starting row inserted without regard to
    // the one already there would make it 2.
    for (const char *t : {"Billing__tbZevaBSNum", "Billing__tbZevaLastNumber", "Billing__tbZEVALastRefNum",
                          "Billing__tbBillRefundVoucherNumber", "Patient_Data__tbAdmLastNumber", "Billing__tbZevaInfo"})
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))), 1);
    // The program creates these rows itself when the table is empty.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbBillChargeSlip")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbDoctorLastNum")), 0);
    // Keys compare as the hospital server does: any letter case, trailing blanks ignored.
    db.exec(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName) VALUES ('ab12', 'Cruz')"));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster WHERE HospNum = 'AB12  '")), 1);
    char *err = nullptr;
    // The insert has to fail, since 'AB12' and the stored 'ab12' are the same key. It goes to
    // SQLite directly because exec() would turn the expected refusal into a failed test.
    QVERIFY(sqlite3_exec(db.get(), "INSERT INTO Patient_Data__tbMaster (HospNum) VALUES ('AB12')", nullptr,
                         nullptr, &err) != SQLITE_OK);
    sqlite3_free(err);
}

void TestDemoData::signRule_data()
{
    // Each row gives a line's codes and amount and the two figures the schema must derive. Taken
    // together the rows say: a memo (LGRP V or K) nets to 0; DrCr C turns the sign, as does P with
    // S or W; the others keep it. The part is P where DrCr is P, and H otherwise.
    QTest::addColumn<QString>("drCr");
    QTest::addColumn<QString>("lgrp");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("net");
    QTest::addColumn<QString>("part");

    QTest::newRow("hospital charge") << "D" << "H" << 1500.25 << 1500.25 << "H";
    // The sign of the amount is carried through, not forced: a correction of -1500.25 lowers the
    // bill by as much, and a reversed payment of -980 under C comes out as +980.
    QTest::newRow("charge corrected") << "D" << "H" << -1500.25 << -1500.25 << "H";
    QTest::newRow("doctor's fee") << "P" << "F" << 5000.0 << 5000.0 << "P";
    QTest::newRow("doctor payment") << "P" << "S" << 4500.0 << -4500.0 << "P";
    QTest::newRow("doctor withholding") << "P" << "W" << 500.0 << -500.0 << "P";
    QTest::newRow("hospital payment") << "C" << "S" << 980.0 << -980.0 << "H";
    QTest::newRow("payment reversed") << "C" << "S" << -980.0 << 980.0 << "H";
    QTest::newRow("senior discount") << "C" << "D" << 200.0 << -200.0 << "H";
    QTest::newRow("PHIC") << "C" << "M" << 3000.0 << -3000.0 << "H";
    // The line keeps its amount of 107.1432 for reading, yet adds nothing to the balance.
    QTest::newRow("VAT memo") << "P" << "V" << 107.1432 << 0.0 << "P";
    QTest::newRow("package memo") << "D" << "K" << 2500.0 << 0.0 << "H";
    QTest::newRow("refund") << "D" << "R" << 300.0 << 300.0 << "H";
    QTest::newRow("interest") << "D" << "I" << 45.5 << 45.5 << "H";
    // LGRP S alone does not make a line a deduction: with D the 1,000 stays positive, while with C
    // or P it is turned.
    QTest::newRow("deposit applied") << "D" << "S" << 1000.0 << 1000.0 << "H";
    QTest::newRow("package discount") << "D" << "A" << -250.0 << -250.0 << "H";
    // Codes are matched in any letter case, and the part still comes out as a capital letter.
    QTest::newRow("lower-case codes") << "c" << "s" << 10.0 << -10.0 << "H";
}

void TestDemoData::signRule()
{
    QFETCH(QString, drCr);
    QFETCH(QString, lgrp);
    QFETCH(double, amount);
    QFETCH(double, net);
    QFETCH(QString, part);
    Db db;
    db.loadSchema();
    // Both ledgers must follow the same rule. The insert names neither NetAmount nor BillPart, so
    // what is read back was worked out by the schema.
    for (const char *table : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"}) {
        sqlite3_stmt *s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db.get(),
                                    QStringLiteral("INSERT INTO %1 (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                                   "VALUES ('1', 'XX', ?, ?, ?, '2024-01-01 00:00:00.000')")
                                        .arg(QLatin1String(table)).toUtf8().constData(),
                                    -1, &s, nullptr),
                 SQLITE_OK);
        // Parameters count from 1 in the order of the question marks: Amount, DrCr, LGRP. The
        // table name cannot be a parameter and is therefore put into the text.
        sqlite3_bind_double(s, 1, amount);
        const QByteArray d = drCr.toUtf8(), l = lgrp.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes during the call.
        sqlite3_bind_text(s, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, l.constData(), -1, SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        const auto row = db.rows(QStringLiteral("SELECT NetAmount, BillPart FROM %1").arg(QLatin1String(table)));
        // One row proves that the ledger was empty after loading the schema, so the figures read
        // are those of this insert.
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.front().at(0).toDouble(), net);
        QCOMPARE(row.front().at(1).toString(), part);
    }
}

void TestDemoData::positionalInserts()
{
    // The program inserts into these tables without a column list.
    Db db;
    db.loadSchema();
    // Without a column list SQLite wants exactly as many values as the table has columns, in their
    // order. A column added to this table or the next one breaks such inserts, and this test shows
    // it.
    db.exec(QStringLiteral("INSERT INTO Billing__tbDoctorLastNum VALUES (1)"));
    db.exec(QStringLiteral("INSERT INTO Billing__tbDoctorsReferralHeader VALUES "
                           "('12', '1001', '06/01/2024', '06/30/2024', '06/30/2024 10:00:00', 'P')"));
    // The sixth value must land in Status; a moved column would put another value there even
    // though the insert ran.
    QCOMPARE(db.value(QStringLiteral("SELECT Status FROM Billing__tbDoctorsReferralHeader WHERE DocNum = '12'")).toString(),
             QStringLiteral("P"));
    // The doctor-payment check reads the ledger through its views.
    db.exec(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
                           "TransDate) VALUES ('2300001', '0100001', 'FP', '1001', 500, 'P', 'S', '2024-01-02 00:00:00.000')"));
    // The stored 'S' has to be found by a lower-case 's', so the view must keep the collation of
    // the ledger's column.
    QCOMPARE(db.value(QStringLiteral("SELECT RefNum FROM Billing__BillingOthersSOA WHERE IDNUM = '2300001' AND DrCr = 'P' "
                                     "AND ItemID = '1001' AND Lgrp = 's'")).toString(),
             QStringLiteral("0100001"));
    // The line went into the in-patient ledger and must not show up in the out-patient view.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__OPBillingOthersSOA")), 0);
}

void TestDemoData::demoIsConsistent()
{
    Db db;
    db.loadSchema();
    demo::fillDemoData(db.get(), smallOptions());

    // Every line belongs to a visit of its own kind.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill L WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Patient_Data__tbPatient P WHERE P.IDNum = L.IDNum)")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout L WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Patient_Data__tbOutPatient P WHERE P.IDNum = L.IDNum)")), 0);
    // In-patient numbers hold digits only, while an out-patient number holds at least one other
    // character: the pattern matches a text with a non-digit anywhere in it. This keeps the two
    // kinds of visit from sharing a number, on which the sums over both ledgers by IDNum rest.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient WHERE IDNum GLOB '*[^0-9]*'")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Patient_Data__tbOutPatient WHERE IDNum NOT GLOB '*[^0-9]*'")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient P WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Patient_Data__tbMaster M WHERE M.HospNum = P.HospNum)")), 0);
    // The checks above count offenders and would also give 0 on an empty ledger; this one makes
    // sure there were lines to look at.
    QVERIFY(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill")) > 500);

    // Lines carry their revenue code's classification; fee lines name a doctor.
    for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"}) {
        const QString table = QLatin1String(t);
        // The left join keeps a line whose code is not in the code table, with NULL on the right
        // side, so it is counted as wrong. An inner join would drop it unseen.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM %1 L LEFT JOIN Build_File__tbCoRevenueCode R "
                                         "ON R.RevenueID = L.RevenueID WHERE R.RevenueID IS NULL OR R.DrCr <> L.DrCr "
                                         "OR R.LGRP <> L.LGRP").arg(table)), 0);
        // On a line with DrCr P the doctor's number stands in ItemID.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM %1 L WHERE L.DrCr = 'P' AND NOT EXISTS "
                                         "(SELECT 1 FROM Build_File__tbCoDoctor D WHERE D.DoctorID = L.ItemID)").arg(table)), 0);
    }

    // The receivable record's cached figures are the sums of the lines.
    const auto records = db.rows(QStringLiteral(
        "SELECT M.IDNum, M.Balance, M.HospitalBill, M.ProfFee, M.Medicare, M.TotalPayment, "
        " (SELECT TOTAL(NetAmount) FROM Billing__tbbilldailybill L WHERE L.IDNum = M.IDNum) + "
        " (SELECT TOTAL(NetAmount) FROM Billing__tbbillopdailyout L WHERE L.IDNum = M.IDNum) "
        "FROM Billing__tbZevaMaster M"));
    QVERIFY(records.size() > 100);
    for (const QVariantList &r : records) {
        // Two ways to the same balance: the sum of the lines, and the record's own figures, bill
        // plus fees less Medicare less payments. With a bill of 1,500.25, fees of 5,000, Medicare
        // of 3,000 and payments of 980 it must be 2,520.25.
        QCOMPARE(cents(r.at(1)), cents(r.at(6)));
        QCOMPARE(cents(r.at(1)), cents(r.at(2)) + cents(r.at(3)) - cents(r.at(4)) - cents(r.at(5)));
    }

    // No receipt is allocated beyond its amount; allocations point at receipts.
    const auto receipts = db.rows(QStringLiteral(
        "SELECT R.RefNum, R.Amount, "
        " (SELECT TOTAL(Amount) FROM Billing__tbbilldailybill L WHERE L.RefNum = R.RefNum AND L.LGRP = 'S') + "
        " (SELECT TOTAL(Amount) FROM Billing__tbbillopdailyout L WHERE L.RefNum = R.RefNum AND L.LGRP = 'S') "
        "FROM Billing__tbCashORMaster R"));
    // Less than the full amount is allowed, as a receipt may still have money not yet allocated; a
    // cent more is not.
    for (const QVariantList &r : receipts)
        QVERIFY2(cents(r.at(2)) <= cents(r.at(1)), qPrintable(r.at(0).toString()));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbZevaAllocation A WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Billing__tbCashORMaster R WHERE R.RefNum = A.ORNumber)")), 0);

    // Invoices list registered visits of their account; a visit is on one open invoice at most.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbZevaInvoiceDetail D WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Billing__tbZevaMaster M WHERE M.IDNum = D.IDNum "
                                     "AND M.AccountNum = D.AccountNum)")), 0);
    // Cancelled invoices are left out before grouping, so a visit may appear again on a new
    // invoice after its first was cancelled.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM (SELECT D.IDNum FROM Billing__tbZevaInvoiceDetail D "
                                     "JOIN Billing__tbZevaInvoiceMaster I ON I.InvoiceNumber = D.InvoiceNumber "
                                     "WHERE I.Status <> 'C' GROUP BY D.IDNum HAVING count(*) > 1)")), 0);

    // Counters stand at the last number used.
    QCOMPARE(db.value(QStringLiteral("SELECT BSNum FROM Billing__tbZevaBSNum")).toLongLong(),
             db.count(QStringLiteral("SELECT max(CAST(InvoiceNumber AS INTEGER)) FROM Billing__tbZevaInvoiceMaster")));
    // The schema leaves this table empty, so the row comes from the fill.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Billing__tbBillChargeSlip")), 1);
    const qlonglong slip = db.count(QStringLiteral("SELECT LastChargeSlipNumber FROM Billing__tbBillChargeSlip"));
    // Counts the lines of charge slip n in both ledgers; slip 57 is looked up as 'C57AR'.
    const auto slipLines = [&](qlonglong n) {
        return db.count(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE RefNum = 'C%1AR'").arg(n))
            + db.count(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout WHERE RefNum = 'C%1AR'").arg(n));
    };
    // The counter must name a slip that exists, and the number after it must be free, or the next
    // slip made would run into an old one.
    QVERIFY(slipLines(slip) > 0);
    QCOMPARE(slipLines(slip + 1), 0);
    QCOMPARE(db.value(QStringLiteral("SELECT ClientName FROM Patient_Data__tbHospitalInfo")).toString(), QString());
    // value() above gives the same result for a missing row, so the row itself is checked here.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Patient_Data__tbHospitalInfo")), 1);
}

void TestDemoData::demoHasEveryState()
{
    Db db;
    db.loadSchema();
    demo::fillDemoData(db.get(), smallOptions());
    struct Case {
        const char *what;
        const char *sql;
    };
    // Each case is a label for the failure message and a query whose first cell must be above 0.
    // The employee deduction gives two counts, one for each ledger, sorted downwards: with 0 and 3
    // the first cell is 3, so one ledger having such a line is enough. A new state to cover needs
    // only a new entry.
    const Case cases[] = {
        {"in-patient still admitted", "SELECT count(*) FROM Patient_Data__tbPatient WHERE dcrdate IS NULL"},
        {"visit not registered", "SELECT count(*) FROM Patient_Data__tbPatient P WHERE NOT EXISTS "
                                 "(SELECT 1 FROM Billing__tbZevaMaster M WHERE M.IDNum = P.IDNum)"},
        {"fully paid", "SELECT count(*) FROM Billing__tbZevaMaster WHERE Balance = 0 AND TotalPayment > 0"},
        {"partly paid", "SELECT count(*) FROM Billing__tbZevaMaster WHERE Balance > 0 AND TotalPayment > 0"},
        {"unpaid", "SELECT count(*) FROM Billing__tbZevaMaster WHERE Balance > 0 AND TotalPayment = 0"},
        {"older than 120 days", "SELECT count(*) FROM Billing__tbZevaMaster WHERE Balance > 0 AND DcrDate < '2024-03-01'"},
        {"status D.A.", "SELECT count(*) FROM Billing__tbZevaMaster WHERE AccountStatus = '1'"},
        {"status B.D.", "SELECT count(*) FROM Billing__tbZevaMaster WHERE AccountStatus = '2'"},
        {"PHIC deduction", "SELECT count(*) FROM Billing__tbZevaMaster WHERE Medicare > 0"},
        {"correction", "SELECT count(*) FROM Billing__tbbilldailybill WHERE Amount < 0 AND LGRP = 'H'"},
        {"doctor paid", "SELECT count(*) FROM Billing__BillingOthersSOA WHERE DrCr = 'P' AND Lgrp = 'S'"},
        {"VAT line", "SELECT count(*) FROM Billing__tbbilldailybill WHERE RevenueID = 'VT'"},
        {"HMO account", "SELECT count(*) FROM Billing__tbZevaMaster M JOIN Build_File__tbCoCompany C "
                        "ON C.AccountNum = M.AccountNum WHERE C.AccountType = 'H'"},
        {"employee deduction", "SELECT count(*) FROM Billing__tbbilldailybill WHERE RevenueID = 'SD' UNION ALL "
                               "SELECT count(*) FROM Billing__tbbillopdailyout WHERE RevenueID = 'SD' ORDER BY 1 DESC"},
        {"invoice open", "SELECT count(*) FROM Billing__tbZevaInvoiceMaster WHERE Status = '' AND Receiver = ''"},
        {"invoice received", "SELECT count(*) FROM Billing__tbZevaInvoiceMaster WHERE Receiver <> ''"},
        {"invoice cancelled", "SELECT count(*) FROM Billing__tbZevaInvoiceMaster WHERE Status = 'C'"},
        {"company receipt allocated", "SELECT count(*) FROM Billing__tbCashORMaster WHERE PaymentType = 'CP' "
                                      "AND EXISTS (SELECT 1 FROM Billing__tbZevaAllocation A WHERE A.ORNumber = RefNum)"},
        {"company receipt unallocated", "SELECT count(*) FROM Billing__tbCashORMaster WHERE PaymentType = 'CP' "
                                        "AND Status = '' AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaAllocation A "
                                        "WHERE A.ORNumber = RefNum)"},
        {"receipt cancelled", "SELECT count(*) FROM Billing__tbCashORMaster WHERE Status = 'C'"},
        {"partition", "SELECT count(*) FROM Billing__tbZevaMultipleCompanyMaster"},
        {"multiple flag", "SELECT count(*) FROM Patient_Data__tbPatient WHERE isMultiple = 1"},
        {"senior discount", "SELECT count(*) FROM Billing__tbBillDiscountDetails"},
        {"promissory note", "SELECT count(*) FROM Billing__tbZevaPromisory"},
        {"blocklisted patient", "SELECT count(*) FROM Patient_Data__tbMaster WHERE PatientStatus = 'B'"},
        {"rental assessment", "SELECT count(*) FROM Billing__tbCashassessment WHERE isnull(ORNumber, '') = ''"},
        {"users with rights", "SELECT count(*) FROM Billing__tbFinancialUserSettings WHERE FormType = '3'"},
        {"login log", "SELECT count(*) FROM Billing__tbBilling_UserLogin"},
        {"consolidated consultation", "SELECT count(*) FROM Patient_Data__tbPatient P WHERE OPDIdnum IS NOT NULL "
                                      "AND EXISTS (SELECT 1 FROM Billing__tbbilldailybill L WHERE L.IDNum = P.IDNum "
                                      "AND L.ConsolidatedFrom = P.OPDIdnum) AND NOT EXISTS (SELECT 1 FROM "
                                      "Billing__tbbillopdailyout O WHERE O.IDNum = P.OPDIdnum)"},
        {"consultation before an admission", "SELECT count(*) FROM Patient_Data__tbOutPatient O JOIN "
                                             "Patient_Data__tbPatient P ON P.HospNum = O.hospnum AND P.OPDIdnum IS NULL "
                                             "AND date(P.AdmDate) = date(O.admdate)"},
    };
    // SQLite has no isnull function with two arguments; ifnull does the same work. The replaced
    // text includes the bracket, so the IS NULL tests in the queries stay as they are.
    for (const Case &c : cases)
        QVERIFY2(db.count(QString::fromLatin1(c.sql).replace(QLatin1String("isnull("), QLatin1String("ifnull("))) > 0,
                 c.what);
}

void TestDemoData::demoIsDeterministic()
{
    Db a, b, c;
    a.loadSchema();
    b.loadSchema();
    c.loadSchema();
    demo::fillDemoData(a.get(), smallOptions(5));
    demo::fillDemoData(b.get(), smallOptions(5));
    demo::fillDemoData(c.get(), smallOptions(6));
    QCOMPARE(digest(a), digest(b));
    // Shows that the seed matters and that the digest sees the content; with a constant digest the
    // check before it would hold for any two fills.
    QVERIFY(digest(a) != digest(c));
}

void TestDemoData::passwordsAreHashedOnly()
{
    Db db;
    db.loadSchema();
    demo::DemoOptions o = smallOptions();
    // The search further down compares each cell of the database with each password, so its work
    // grows with the number of patients.
    o.patients = 10;
    demo::fillDemoData(db.get(), o);
    // Before any password is set, none verifies.
    const QString placeholder = db.value(QStringLiteral("SELECT PasswordHash FROM password__tbpasswordmain "
                                                        "WHERE employeeid = '1001'")).toString();
    QVERIFY(!demo::passwordMatches(placeholder, QString()));
    QVERIFY(!demo::passwordMatches(placeholder, QStringLiteral("!")));

    // This returns the clear passwords, which the test needs because the database holds only their
    // hashes.
    const QList<demo::Credential> creds = demo::assignRandomPasswords(db.get());
    // Each user, the user-settings window and the three supervisor codes.
    QCOMPARE(creds.size(), demo::demoUsers().size() + 4);
    QSet<QString> distinct;
    for (const demo::Credential &c : creds) {
        QVERIFY(c.password.size() >= 12);
        distinct.insert(c.password);
        // Four of the entries are not users: their hashes stand in columns of the hospital's row.
        // Any other name is taken as an employee number and looked up in the password table.
        const QMap<QString, QString> settingsColumn{{QStringLiteral("settings"), QStringLiteral("ReceivablePassword")},
                                                    {QStringLiteral("commission"), QStringLiteral("CommissionPassword")},
                                                    {QStringLiteral("maintenance"), QStringLiteral("MaintenancePassword")},
                                                    {QStringLiteral("package"), QStringLiteral("ModifyPackagePassword")}};
        const QString hash = settingsColumn.contains(c.who)
            ? db.value(QStringLiteral("SELECT %1 FROM Patient_Data__tbHospitalInfo").arg(settingsColumn.value(c.who))).toString()
            : db.value(QStringLiteral("SELECT PasswordHash FROM password__tbpasswordmain WHERE employeeid = '%1'")
                           .arg(c.who)).toString();
        // A code is typed into a box that upper-cases it: it is drawn so.
        if (settingsColumn.contains(c.who) && c.who != QLatin1String("settings"))
            QCOMPARE(c.password, c.password.toUpper());
        // The standard text form of an Argon2 hash begins with the name of its variant.
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(demo::passwordMatches(hash, c.password));
        QVERIFY(!demo::passwordMatches(hash, c.password + QLatin1Char('x')));
        // The match must mind the letter case. A password without capitals equals its lower-case
        // form and would rightly match, hence the second condition.
        QVERIFY(!demo::passwordMatches(hash, c.password.toLower()) || c.password == c.password.toLower());
    }
    // A set drops repeats, so equal sizes mean that no two entries were given the same password.
    QCOMPARE(distinct.size(), creds.size());

    // No clear password is stored anywhere in the database.
    const auto tables = db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // Looks for the password inside each cell, not only as the whole of it, so one written into a
    // longer text, such as a log entry, is found too.
    for (const QVariantList &t : tables)
        for (const QVariantList &row : db.rows(QStringLiteral("SELECT * FROM %1").arg(t.front().toString())))
            for (const QVariant &v : row)
                for (const demo::Credential &c : creds)
                    QVERIFY2(!v.toString().contains(c.password), qPrintable(t.front().toString()));

    demo::setPassword(db.get(), QStringLiteral("1002"), QStringLiteral("s3cret pass"));
    QVERIFY(demo::passwordMatches(
        db.value(QStringLiteral("SELECT PasswordHash FROM password__tbpasswordmain WHERE employeeid = '1002'")).toString(),
        QStringLiteral("s3cret pass")));
    // An unknown employee number must raise an error; otherwise a mistyped number would look like
    // a password that had been set.
    QVERIFY_THROWS_EXCEPTION(std::exception, demo::setPassword(db.get(), QStringLiteral("9999"), QStringLiteral("x")));
}

// Runs with a core application only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDemoData)
#include "test_demodata.moc"
