// Amounts at the edges of the money type, through every way an amount enters
// and leaves the server: a command literal, a bound argument, a procedure's
// save, a stored value, the figures of a visit and a report.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"
#include "server/Server.h"
#include "server/core/Money.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('1001', 'DELA CRUZ', 'JUAN');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES
 ('100001', '1001', 'PERSONAL', '2024-03-10 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, AccountStatus,
 HospitalBill, Balance) VALUES ('100001', '1001', 'I', 'PERSONAL', '2024-03-10 08:00:00.000', '0', 0, 0);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Status) VALUES ('PERSONAL', 'PERSONAL', 'A');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'x', 1);
)SQL";

const QString kOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type money.");
const QString kRange = QStringLiteral("(-922,337,203,685,477.5808 to 922,337,203,685,477.5807)");

// A charge line of AMOUNT (as written in the command) on the visit.
QString saveCharge(const QString &amount, const QString &idNum = QStringLiteral("100001"))
{
    return QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', '%2', '1001', 'R1', 'LB', '', '1', %1, "
                          "'EMP01', '301', 'D', '', '', 'PERSONAL', '', ''")
        .arg(amount, idNum);
}

const QString kRefresh = QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001', NULL, 'EMP01'");

} // namespace

class TestMoneyLimits : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    testsupport::OwnSession m_session; // every statement here is the test's own
    QString m_where; // the database: a file, or a PostgreSQL setting

    // Plain engine SQL, behind the server's back.
    void sqlite(const QString &sql)
    {
        if (testsupport::onPostgres()) {
            QVERIFY2(errorOf([&] { m_session->runScript(sql); }).isEmpty(), qPrintable(sql));
            return;
        }
        char *err = nullptr;
        const int rc = sqlite3_exec(m_session->handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
        const QString message = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));
    }
    // A value straight from SQLite, as stored.
    QVariant stored(const QString &sql)
    {
        if (testsupport::onPostgres()) {
            const srv::ResultSet r = testsupport::engineQuery(*m_session, sql);
            return r.rows.empty() || r.rows.front().isEmpty() ? QVariant() : r.rows.front().front();
        }
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_session->handle(), sql.toUtf8().constData(), -1, &st, nullptr);
        QVariant v;
        if (st && sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default: v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        }
        sqlite3_finalize(st);
        return v;
    }
    // An amount as its exact shortest text, read the way procedures read it.
    static QString amountText(const QVariant &v)
    {
        const srv::MoneyParsed m = srv::moneyFromValue(v);
        return m.ok() ? srv::moneyText(m.value) : QStringLiteral("<%1>").arg(v.toString());
    }
    QString lastAmount()
    {
        return amountText(stored(QStringLiteral("SELECT Amount FROM Billing__tbbilldailybill ORDER BY LineID DESC LIMIT 1")));
    }
    qlonglong lines() { return stored(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill")).toLongLong(); }
    // The test's own commands and looks, written out to reach each edge
    // (the procedures they call stay watched).
    srv::ExecResult own(const QString &command)
    {
        return testsupport::query(*m_session, command);
    }
    QString errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const srv::SqlError &e) {
            return e.message();
        }
        return QString();
    }
    QString errorOf(const QString &command)
    {
        return errorOf([&] { m_session->execute(command); });
    }
    // The refused-or-stored check every path shares.
    void expectStoredOrRefused(const QString &error, const QString &expected, const QString &problem,
                               qlonglong linesBefore)
    {
        if (problem.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(lines(), linesBefore + 1);
            QCOMPARE(lastAmount(), expected);
        } else {
            QVERIFY2(error.contains(problem), qPrintable(error));
            QCOMPARE(lines(), linesBefore);
        }
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_where = testsupport::testDatabase(m_dir->filePath(QStringLiteral("money.db")));
        m_session = srv::Session::open(m_where);
        sqlite(QString::fromUtf8(kFixture));
    }
    void cleanup()
    {
        m_session.reset();
        m_dir.reset();
    }

    // Every amount text through a save: an exact stored value or a clear
    // error, and the visit's figures refresh either way. A ledger line is
    // whole cents: an amount read exactly but finer than a cent is refused
    // as such.
    void amountTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // stored amount, shortest form
        QTest::addColumn<QString>("problem");  // part of the error, empty when stored
        const QString decimals = QStringLiteral("has more than four decimals");
        const QString notAmount = QStringLiteral("is not an amount");
        const QString inexact = QStringLiteral("cannot be stored exactly");
        const QString finer = QStringLiteral("is finer than a cent");
        QTest::newRow("exponent, tiny") << "1e-5" << "" << decimals;
        QTest::newRow("tiny decimal") << "0.00001" << "" << decimals;
        QTest::newRow("exponent, far below") << "1e-999999999" << "" << decimals;
        QTest::newRow("exponent, whole") << "1E3" << "1000" << "";
        QTest::newRow("exponent with decimals") << "1.5e2" << "150" << "";
        QTest::newRow("negative exponent") << "-2.5e-1" << "-0.25" << "";
        QTest::newRow("exponent, huge") << "1e20" << "" << kRange;
        QTest::newRow("exponent, far above") << "1e999999999" << "" << kRange;
        QTest::newRow("zero with exponent") << "0e5" << "0" << "";
        QTest::newRow("smallest step") << "0.0001" << "" << finer;
        QTest::newRow("smallest step of a ledger line") << "0.01" << "0.01" << "";
        QTest::newRow("trailing zeros") << "12.34500000" << "" << finer;
        QTest::newRow("trailing zeros, whole cents") << "12.3400000" << "12.34" << "";
        QTest::newRow("five decimals") << "12.34567" << "" << decimals;
        QTest::newRow("leading zeros") << "000000000000000000001.5" << "1.5" << "";
        QTest::newRow("plus sign") << "+5" << "5" << "";
        QTest::newRow("sign and blanks") << " - 7.25 " << "-7.25" << "";
        QTest::newRow("two signs") << "--5" << "" << notAmount;
        QTest::newRow("separators") << "1,234,567.89" << "1234567.89" << "";
        QTest::newRow("bad separators") << "1,23" << "" << notAmount;
        // No window sends a line without a figure.
        QTest::newRow("empty") << "" << "" << "the line has no amount";
        QTest::newRow("blanks") << "   " << "" << "the line has no amount";
        QTest::newRow("point alone") << "." << "" << notAmount;
        QTest::newRow("word") << "abc" << "" << notAmount;
        // Stored as a double, whose neighbours share it among several
        // ten-thousandths at this size: read back by its shortest text.
        QTest::newRow("fifteen digits") << "9999999999999.99" << "9999999999999.99" << "";
        QTest::newRow("sixteen digits") << "99999999999999.99" << "" << inexact;
        QTest::newRow("sixteen digits, finer than a cent") << "999999999999.9999" << "" << finer;
        QTest::newRow("whole limit") << "922337203685477" << "922337203685477" << "";
        QTest::newRow("past the whole limit") << "922337203685478" << "" << kRange;
        QTest::newRow("twenty digits") << "12345678901234567890" << "" << kRange;
    }
    void amountTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, problem);
        const qlonglong before = lines();
        expectStoredOrRefused(errorOf(saveCharge(u'\'' + text + u'\'')), expected, problem, before);
        QCOMPARE(errorOf(kRefresh), QString());
        const QString bill = amountText(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster")));
        QCOMPARE(bill, problem.isEmpty() ? expected : QStringLiteral("0"));
    }

    // Whatever a money column holds, the visit's next save does not crash:
    // an amount is read exactly (extra decimals rounded), anything else is an
    // error naming it and the save changes nothing.
    void storedValues_data()
    {
        QTest::addColumn<QString>("value");   // SQL written straight into the column
        QTest::addColumn<QString>("bill");    // the refreshed hospital bill
        QTest::addColumn<QString>("problem"); // part of the error
        QTest::newRow("below a ten-thousandth") << "0.00001" << "10" << "";
        QTest::newRow("smallest double") << "4.9e-324" << "10" << "";
        QTest::newRow("five decimals") << "1.00005" << "11.0001" << "";
        QTest::newRow("text that is no amount") << "'abc'" << "" << "A stored amount 'abc' is not an amount";
        QTest::newRow("beyond the range") << "1e300" << "" << "is out of the range of money";
        QTest::newRow("largest integer") << "9223372036854775807" << "" << "is out of the range of money";
    }
    void storedValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, bill);
        QFETCH(QString, problem);
        if (testsupport::onPostgres() && !problem.isEmpty())
            QSKIP("PostgreSQL's money column refuses the value when it is written");
        sqlite(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                              "VALUES ('100001', 'LB', %1, 'D', 'H', '2024-03-10 09:00:00.000')")
                   .arg(value));
        const QString error = errorOf([&] {
            m_session->beginTransaction();
            try {
                m_session->execute(saveCharge(QStringLiteral("10")));
                m_session->execute(kRefresh);
            } catch (...) {
                m_session->rollback();
                throw;
            }
            m_session->commit();
        });
        if (problem.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(amountText(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster"))), bill);
        } else {
            QVERIFY2(error.contains(problem), qPrintable(error));
            QCOMPARE(lines(), 1LL);
            QCOMPARE(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster")), QVariant(0LL));
        }
    }

    // The edge amounts through a command literal, a bound argument, a
    // procedure's save and a report: accepted ones read back identically,
    // refused ones leave the tables as they were. A procedure's save posts a
    // ledger line, which is whole cents: an amount finer than a cent that a
    // literal stores is refused there as such.
    void edgeAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("problem");
        const QString inexact = QStringLiteral("cannot be stored exactly");
        QTest::newRow("0.0001") << "0.0001" << "";
        QTest::newRow("-0.0001") << "-0.0001" << "";
        QTest::newRow("0.00005") << "0.00005" << "has more than four decimals";
        QTest::newRow("99,999,999,999.9999") << "99999999999.9999" << "";
        QTest::newRow("-99,999,999,999.9999") << "-99999999999.9999" << "";
        QTest::newRow("999,999,999,999.99") << "999999999999.99" << "";
        QTest::newRow("999,999,999,999.9999") << "999999999999.9999" << inexact;
        QTest::newRow("upper limit") << "922337203685477.5807" << inexact;
        QTest::newRow("lower limit") << "-922337203685477.5808" << inexact;
        QTest::newRow("upper whole limit") << "922337203685477" << "";
        QTest::newRow("lower whole limit") << "-922337203685477" << "";
        QTest::newRow("one past the upper limit") << "922337203685477.5808" << kRange;
        QTest::newRow("one past the lower limit") << "-922337203685477.5809" << kRange;
    }
    void edgeAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, problem);
        // Each way on a visit of its own: six such amounts on one visit
        // would add up past what a figure with decimals keeps exactly.
        for (int v = 2; v <= 6; ++v)
            sqlite(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES "
                                  "('10000%1', '1001', 'PERSONAL', '2024-03-10 08:00:00.000');"
                                  "INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) VALUES "
                                  "('10000%1', '1001', 'I', 'PERSONAL');")
                       .arg(v));
        const QString insert = QStringLiteral(
            "INSERT INTO Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
            "VALUES ('%2', 'LB', %1, 'D', 'H', '03/10/2024')");
        const QStringList args = {"I", "100004", "1001", "R1", "LB", "", "1", amount, "EMP01", "301", "D", "", "",
                                  "PERSONAL", "", ""};
        const QVariantList bound(args.begin(), args.end());
        struct Path {
            const char *name;
            std::function<void()> run;
            bool ledger = false; // a procedure's save: a ledger line
        };
        const srv::MoneyParsed parsed = srv::parseMoneyText(amount, false);
        const bool finer = parsed.ok() && parsed.value.raw() % 100 != 0;
        const Path paths[] = {
            {"number literal", [&] { m_session->execute(insert.arg(amount, QStringLiteral("100001"))); }},
            {"quoted literal", [&] { m_session->execute(insert.arg(u'\'' + amount + u'\'', QStringLiteral("100002"))); }},
            {"update literal",
             [&] {
                 m_session->execute(insert.arg(QStringLiteral("0"), QStringLiteral("100003")));
                 try {
                     m_session->execute(QStringLiteral("UPDATE Billing..tbbilldailybill SET Amount = %1 "
                                                       "WHERE LineID = (SELECT max(LineID) FROM Billing..tbbilldailybill)")
                                            .arg(amount));
                 } catch (...) {
                     m_session->execute("DELETE FROM Billing..tbbilldailybill WHERE Amount = 0");
                     throw;
                 }
             }},
            {"bound argument", [&] { m_session->callProcedure(QStringLiteral("Billing..sp_ZEVA_SaveCharges"), bound); },
             true},
            {"procedure literal", [&] { m_session->execute(saveCharge(amount, QStringLiteral("100005"))); }, true},
            {"procedure text", [&] { m_session->execute(saveCharge(u'\'' + amount + u'\'', QStringLiteral("100006"))); },
             true},
        };
        int storedLines = 0;
        for (const Path &p : paths) {
            const qlonglong before = lines();
            const QString error = errorOf(p.run);
            const QString refusal = p.ledger && finer ? QStringLiteral("is finer than a cent") : problem;
            if (refusal.isEmpty()) {
                ++storedLines;
                QVERIFY2(error.isEmpty(), qPrintable(QString::fromLatin1(p.name) + QStringLiteral(": ") + error));
                QCOMPARE(lines(), before + 1);
                QVERIFY2(lastAmount() == amount, qPrintable(QString::fromLatin1(p.name) + QStringLiteral(": ") + lastAmount()));
                // Read back through the translator and into the program's type.
                const srv::ExecResult r = own(QStringLiteral("SELECT Amount FROM Billing..tbbilldailybill ORDER BY LineID DESC"));
                QCOMPARE(Currency::fromVariant(r.sets.front().rows.front().front()).toString(), amount);
            } else {
                QVERIFY2(error.contains(refusal), qPrintable(QString::fromLatin1(p.name) + QStringLiteral(": ") + error));
                QCOMPARE(lines(), before);
            }
        }
        if (!problem.isEmpty())
            return;
        // The report shows the stored amount to the ten-thousandth, on every
        // line stored (six, or the three literals' of an amount finer than a
        // cent).
        m_session.reset();
        auto conn = db::Connection::open(m_where);
        report::Report rep(report::parseTemplate(
            QStringLiteral("table L Billing..tbbilldailybill\nquery\nSELECT Amount FROM {L} ORDER BY LineID\nend\n"
                           "band detail\n field x=0 w=40 format=\"0.0000\" = Amount\n"),
            QStringLiteral("amounts")));
        report::ConnectionDataSource src(*conn);
        const QByteArray csv = report::csvText(*rep.run(src));
        const Currency c = Currency::parse(amount);
        const QByteArray line = "D," + c.toText(4).toLatin1() + '\n';
        QCOMPARE(storedLines, finer ? 3 : 6);
        QCOMPARE(csv, line.repeated(storedLines));
    }

    // Ten lines of 99,999,999,999,999.00 pass the money limit: the save that
    // would take the visit past it changes nothing, and every figure of the
    // visit is the overflow error, never a wrapped number.
    void overflowingVisit()
    {
        for (int i = 0; i < 9; ++i)
            own(saveCharge(QStringLiteral("99999999999999.00")));
        QCOMPARE(errorOf(kRefresh), QString());
        const QVariant bill = stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster"));
        QCOMPARE(amountText(bill), QStringLiteral("899999999999991"));

        m_session->beginTransaction();
        QString error = errorOf([&] {
            m_session->execute(saveCharge(QStringLiteral("99999999999999.00")));
            m_session->execute(kRefresh);
        });
        m_session->rollback();
        QVERIFY2(error.contains(kOverflow), qPrintable(error));
        QCOMPARE(lines(), 9LL);
        QCOMPARE(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster")), bill);

        // The tenth line written behind the server's back.
        sqlite(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                              "VALUES ('100001', 'LB', 99999999999999, 'D', 'H', '2024-03-10 09:00:00.000')"));
        const QStringList commands = {
            QStringLiteral("Billing..sp_ZEVA_ComputeCompleteHospitalBill '100001'"),
            QStringLiteral("Billing..sp_ZEVA_RecomputeInPatient '100001'"),
            QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill '100001'"),
            QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '100001'"),
            QStringLiteral("Billing..sp_ZEVA_LoadSOA '100001', '', 'Y', 'EMP01'"),
            QStringLiteral("Billing..sp_ZEVA_RepStatementOfAccountViewing '100001'"),
            kRefresh,
            QStringLiteral("SELECT sum(Amount) FROM Billing..tbbilldailybill WHERE IDNum = '100001'"),
            QStringLiteral("SELECT sum(NetAmount) + 0.5 FROM Billing..tbbilldailybill WHERE IDNum = '100001'"),
        };
        for (const QString &c : commands) {
            error = errorOf(c);
            if (testsupport::onPostgres() && error.isEmpty()) {
                // PostgreSQL sums exactly: the figure is refused where the program reads it.
                const srv::ExecResult r = own(c);
                bool refused = false;
                try {
                    Currency::fromVariant(r.sets.front().rows.front().front());
                } catch (const std::exception &) {
                    refused = true;
                }
                QVERIFY2(refused, qPrintable(c));
                continue;
            }
            // PostgreSQL's exact sum is refused as out of the money range when read.
            QVERIFY2(error.contains(kOverflow) || (testsupport::onPostgres() && error.contains(kRange)),
                     qPrintable(c + QStringLiteral(" -> ") + error));
        }
        QCOMPARE(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster")), bill);
    }

    // A posting that would leave a figure of the visit unreadable is
    // refused: a stored figure keeps 15 digits, so with lines of up to D
    // decimals the sizes of the visit's lines must add up to less than
    // 10^(15 - D). A posted line is whole cents (D = 2: below
    // 10,000,000,000,000.00); a stored line of four decimals (written before
    // the rule) makes D = 4 (below 100,000,000,000.0000). Worked by hand:
    // 1,000 + 9,999,999,999,999.99 = 10,000,000,000,999.99 (16 digits);
    // 9,999,999,999,999.99 + 0.01 = 10,000,000,000,000.00 (16 digits);
    // stored 0.0001 + 99,999,999,999.99 = 99,999,999,999.9901 (15), + 0.01
    // more = 100,000,000,000.0001 (16).
    void visitFiguresStayReadable_data()
    {
        QTest::addColumn<QString>("written"); // a line written behind the server's back first, "" none
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QString>("refused"); // "" = none
        QTest::addColumn<QString>("bill");    // the visit's hospital bill after
        const QString twoDecimals = QStringLiteral("would add up to more than 9,999,999,999,999.99");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a charge, then the largest exact amount")
            << "" << QStringList{"1000.00"} << "9999999999999.99" << "1000" << twoDecimals;
        QTest::newRow("the largest exact amount, then a centavo")
            << "" << QStringList{"9999999999999.99"} << "0.01" << "9999999999999.99" << twoDecimals;
        QTest::newRow("a credit of decimals, then a large charge")
            << "" << QStringList{"-0.50"} << "9999999999999.99" << "-0.5" << twoDecimals;
        QTest::newRow("up to the bound exactly")
            << "" << QStringList{"9999999999999.00", "0.99"} << "" << "9999999999999.99" << twoDecimals;
        QTest::newRow("a stored fourth decimal, then charges")
            << "0.0001" << QStringList{"99999999999.99"} << "0.01" << "99999999999.9901"
            << "would add up to more than 99,999,999,999.9999";
        QTest::newRow("whole amounts keep the money range")
            << "" << QStringList{"500000000000", "400000000000"} << "" << "900000000000" << twoDecimals;
    }
    void visitFiguresStayReadable()
    {
        QFETCH(QString, written);
        QFETCH(QStringList, accepted);
        QFETCH(QString, refused);
        QFETCH(QString, bill);
        QFETCH(QString, problem);
        if (!written.isEmpty())
            sqlite(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                  "VALUES ('100001', 'LB', %1, 'D', 'H', '2024-03-10 09:00:00.000')")
                       .arg(written));
        const qlonglong before = lines();
        for (const QString &a : accepted)
            QCOMPARE(errorOf(saveCharge(a)), QString());
        if (!refused.isEmpty()) {
            const QString error = errorOf(saveCharge(refused));
            QVERIFY2(error.contains(problem), qPrintable(error));
            QCOMPARE(lines(), before + qlonglong(accepted.size()));
        }
        QCOMPARE(errorOf(kRefresh), QString());
        QCOMPARE(amountText(stored(QStringLiteral("SELECT HospitalBill FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))),
                 bill);
        const srv::ExecResult r = own(QStringLiteral("SELECT sum(Amount) FROM Billing..tbbilldailybill WHERE IDNum = '100001'"));
        QCOMPARE(Currency::fromVariant(r.sets.front().rows.front().front()).toString(), bill);
    }

    // Checked arithmetic and the one rounding to the cent.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sum past the upper limit") << "max + 0.0001" << kOverflow;
        QTest::newRow("difference past the lower limit") << "min - 0.0001" << kOverflow;
        QTest::newRow("negated lower limit") << "-min" << kOverflow;
        QTest::newRow("product") << "max * 2" << kOverflow;
        QTest::newRow("amount times amount") << "2.5 x 2.5" << "6.25";
        QTest::newRow("half-even down") << "round even 0.125" << "0.12";
        QTest::newRow("half-even up") << "round even 0.135" << "0.14";
        QTest::newRow("half away") << "round away -0.125" << "-0.13";
        QTest::newRow("percent half-even") << "12% of 0.0625" << "0.01";
        QTest::newRow("share of the limit") << "max * 12 / 112" << "98821843252015.46";
    }
    void arithmetic()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        using namespace srv;
        const Money max = std::numeric_limits<std::int64_t>::max(), min = std::numeric_limits<std::int64_t>::min();
        const auto amount = [](const char *t) { return parseMoneyText(QString::fromLatin1(t), false).value; };
        const QString got = errorOf([&]() -> void {
            Money r;
            if (expression == u"max + 0.0001")
                r = max + amount("0.0001");
            else if (expression == u"min - 0.0001")
                r = min - amount("0.0001");
            else if (expression == u"-min")
                r = -min;
            else if (expression == u"max * 2")
                r = max * 2;
            else if (expression == u"2.5 x 2.5")
                r = moneyMul(amount("2.5"), amount("2.5"));
            else if (expression == u"round even 0.125")
                r = roundMoney(amount("0.125"), 2, MoneyRounding::HalfEven);
            else if (expression == u"round even 0.135")
                r = roundMoney(amount("0.135"), 2, MoneyRounding::HalfEven);
            else if (expression == u"round away -0.125")
                r = roundMoney(amount("-0.125"), 2);
            else if (expression == u"12% of 0.0625")
                r = moneyScaled(amount("0.0625"), 12, 100, 2, MoneyRounding::HalfEven);
            else
                r = moneyScaled(max, 12, 112, 2, MoneyRounding::HalfEven);
            throw SqlError(moneyText(r));
        });
        QCOMPARE(got, expected);
        // Currency rounds through the same function.
        if (expression.startsWith(u"round")) {
            const Currency c = Currency::parse(expression.section(u' ', 2));
            const Currency r = expression.contains(u"even") ? c.roundedHalfEven() : c.roundedHalfAwayFromZero();
            QCOMPARE(r.toString(), expected);
        }
    }

    // Amounts computed by a command's own expressions: what reaches a money
    // column is exact to the ten-thousandth or the overflow error, whether
    // written by UPDATE, INSERT ... SELECT or a procedure's parameters.
    void computedAmounts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("product rounded") << "UPDATE Billing..tbbilldailybill SET Amount = Amount * 0.12" << "148.1481";
        QTest::newRow("quotient rounded") << "UPDATE Billing..tbbilldailybill SET Amount = Amount / 3" << "411.5226";
        QTest::newRow("difference") << "UPDATE Billing..tbbilldailybill SET Amount = Amount - 0.0078" << "1234.56";
        QTest::newRow("integer product past the limit")
            << "UPDATE Billing..tbbilldailybill SET Amount = 922337203685477 * 1000" << kOverflow;
        QTest::newRow("amount product past the limit")
            << "UPDATE Billing..tbbilldailybill SET Amount = Amount * 1000000000000" << kOverflow;
        QTest::newRow("insert select rounded")
            << "INSERT INTO Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
               "SELECT IDNum, RevenueID, Amount * 0.12, DrCr, LGRP, TransDate FROM Billing..tbbilldailybill"
            << "148.1481";
        QTest::newRow("insert select past the limit")
            << "INSERT INTO Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
               "SELECT IDNum, RevenueID, Amount * 1e15, DrCr, LGRP, TransDate FROM Billing..tbbilldailybill"
            << kOverflow;
    }
    void computedAmounts()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        // A stored line of four decimals (a posting is whole cents).
        sqlite(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                              "VALUES ('100001', 'LB', 1234.5678, 'D', 'H', '2024-03-10 09:00:00.000')"));
        const qlonglong before = lines();
        const QString error = errorOf(command);
        if (expected == kOverflow) {
            QVERIFY2(error.contains(kOverflow), qPrintable(error));
            QCOMPARE(lines(), before);
            QCOMPARE(lastAmount(), QStringLiteral("1234.5678"));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(lastAmount(), expected);
            // Held as stored, not rounded only on the way out.
            if (testsupport::onPostgres())
                return; // numeric(19,4) holds nothing else
            QCOMPARE(stored(QStringLiteral("SELECT Amount = round(Amount, 4) AND typeof(Amount) <> 'text' "
                                           "FROM Billing__tbbilldailybill ORDER BY LineID DESC")),
                     QVariant(1LL));
        }
    }

    // A report's running total over amounts whose sum passes the money
    // range is an error, not a wrapped or rounded figure.
    void reportTotalPastTheRange()
    {
        for (int i = 0; i < 2; ++i)
            sqlite(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                  "VALUES ('100001', 'LB', 900000000000000, 'D', 'H', '2024-03-10 09:00:00.000')"));
        m_session.reset();
        auto conn = db::Connection::open(m_where);
        report::Report rep(report::parseTemplate(
            QStringLiteral("table L Billing..tbbilldailybill\nquery\nSELECT Amount FROM {L} ORDER BY LineID\nend\n"
                           "total Grand sum = Amount\n"
                           "band detail\n field x=0 w=40 format=\"0.00\" = Amount\n"
                           "band reportfooter\n field x=0 w=40 format=\"0.00\" = Grand\n"),
            QStringLiteral("amounts")));
        report::ConnectionDataSource src(*conn);
        QString error;
        QByteArray csv;
        try {
            csv = report::csvText(*rep.run(src));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.contains(u"overflows"), qPrintable(error));
        QVERIFY(csv.isEmpty());
        // A product past the range read by the program is its overflow
        // error too, never a figure.
        const srv::ExecResult r = [&] {
            return testsupport::query(*srv::Session::open(m_where), "SELECT Amount * 1000000 FROM Billing..tbbilldailybill");
        }();
        bool refused = false;
        try {
            Currency::fromVariant(r.sets.front().rows.front().front());
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
    }

    // Dates before the server's range are refused wherever they are written.
    void datesOutOfRange_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("stored");
        QTest::newRow("first day") << "1753-01-01" << true;
        QTest::newRow("day before") << "1752-12-31" << false;
        QTest::newRow("year one") << "0001-01-01" << false;
        QTest::newRow("last day") << "9999-12-31" << true;
    }
    void datesOutOfRange()
    {
        QFETCH(QString, date);
        QFETCH(bool, stored);
        const QString literal = errorOf(QStringLiteral(
            "INSERT INTO Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
            "VALUES ('100001', 'LB', 1, 'D', 'H', '%1')").arg(date));
        const QString argument = errorOf(
            QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'R1', 'LB', '', '1', '5', "
                           "'EMP01', '301', 'D', '', '', 'PERSONAL', '', '', '', '%1'")
                .arg(date));
        if (stored) {
            QCOMPARE(literal, QString());
            QCOMPARE(argument, QString());
            QCOMPARE(lines(), 2LL);
        } else {
            QVERIFY2(literal.contains(u"1753-01-01 to 9999-12-31"), qPrintable(literal));
            QVERIFY2(argument.contains(u"1753-01-01 to 9999-12-31"), qPrintable(argument));
            QCOMPARE(lines(), 0LL);
        }
    }
};

QTEST_GUILESS_MAIN(TestMoneyLimits)
#include "test_money_limits.moc"
