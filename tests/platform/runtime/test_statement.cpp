// A statement of a window's own with its values apart: the text the builder
// writes, and on each engine a value that tries to be SQL staying a value.
// Expected texts are written out by hand from the rules in ProcCall.h
// (texts quoted with their apostrophes doubled, whole numbers bare).

#include "platform/runtime/ProcCall.h"
#include "tests/support/ServerSession.h"

#include <QtTest>
#include <stdexcept>

namespace {

const QString kFixture = QStringLiteral(
    "INSERT INTO Billing__tbbillPostedDisbHeader (DocNumber, RemittanceDate) VALUES ('D1', NULL), ('D2', NULL);\n");

const QString kHeaders = QStringLiteral(
    "SELECT DocNumber, CASE WHEN RemittanceDate IS NULL THEN 'none' ELSE 'set' END FROM Billing__tbbillPostedDisbHeader");
const QString kLog = QStringLiteral("SELECT DocNum, UserID FROM Billing__tbZevaRemittanceLog");

// The remittance window's two writes and a look-up, as it sends them.
Statement remittanceDate(const QString &day, const QString &document)
{
    return Statement("Update Billing..tbbillPostedDisbHeader set RemittanceDate = ? where DocNumber = ?", {day, document});
}
Statement remittanceLog(const QString &document, const QString &day, const QString &user)
{
    return Statement("Insert into Billing..tbZevaRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) "
                     "values(GetDate(), ?, ?, ? )",
                     {document, day, user});
}

} // namespace

class TestStatement : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("expected");
        // Each apostrophe of the value doubled, the whole between quotes: one literal.
        QTest::newRow("a value trying to end its text")
            << remittanceDate(QStringLiteral("03/01/2024"), QStringLiteral("O'BRIEN'; DELETE FROM Billing..tbbillPostedDisbHeader; --")).text()
            << "Update Billing..tbbillPostedDisbHeader set RemittanceDate = '03/01/2024' where DocNumber = "
               "'O''BRIEN''; DELETE FROM Billing..tbbillPostedDisbHeader; --'";
        QTest::newRow("a text, a whole number and NULL in order")
            << Statement("Update T Set A = ?, B = ? Where C = ?", {QStringLiteral("x"), 12, ProcArg::null()}).text()
            << "Update T Set A = 'x', B = 12 Where C = NULL";
        QTest::newRow("a ? quoted, in brackets or in a quoted name is text")
            << Statement("Select '?' as [a?b], \"c?\" From T Where A = ?", {QStringLiteral("y")}).text()
            << "Select '?' as [a?b], \"c?\" From T Where A = 'y'";
        QTest::newRow("a doubled apostrophe keeps the text open")
            << Statement("Select 'it''s ?' From T Where A = ?", {QStringLiteral("z")}).text()
            << "Select 'it''s ?' From T Where A = 'z'";
        QTest::newRow("a value holding a ? is not filled again")
            << Statement("Select * From T Where A = ? And B = ?", {QStringLiteral("?"), QStringLiteral("b")}).text()
            << "Select * From T Where A = '?' And B = 'b'";
        QTest::newRow("no values") << Statement("Select 1", {}).text() << "Select 1";
    }
    void text()
    {
        QFETCH(QString, sent);
        QFETCH(QString, expected);
        QCOMPARE(sent, expected);
    }

    // A place without its value, or a value without a place, is a slip of
    // the caller: refused before anything is sent.
    void countsMustAgree()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Statement("Select * From T Where A = ? And B = ?", {1}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Statement("Select * From T Where A = ?", {1, 2}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Statement("Select * From T Where A = '?'", {1}));
    }

    // On the engine a value is one value: the update widened by "OR" finds
    // no document of that name, the "DELETE" is stored as the log's
    // document number and the union reads nothing; the two headers stay.
    void valuesStayValues_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<long long>("count"); // rows changed, or rows read by a Select
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("log");
        QTest::newRow("the remittance date of its own document")
            << remittanceDate(QStringLiteral("03/01/2024"), QStringLiteral("D1")).text() << 1LL << "D1|set;D2|none" << "";
        QTest::newRow("a document number widened by OR")
            << remittanceDate(QStringLiteral("03/01/2024"), QStringLiteral("D1' OR '1'='1")).text() << 0LL
            << "D1|none;D2|none" << "";
        QTest::newRow("a remittance date closing the text")
            << remittanceDate(QStringLiteral("03/01/2024', DocNumber = 'X"), QStringLiteral("D2")).text() << -1LL
            << "D1|none;D2|none" << "";
        QTest::newRow("a log entry carrying a delete")
            << remittanceLog(QStringLiteral("O'BRIEN'; DELETE FROM Billing..tbbillPostedDisbHeader; --"),
                             QStringLiteral("03/01/2024"), QStringLiteral("E1"))
                   .text()
            << 1LL << "D1|none;D2|none" << "O'BRIEN'; DELETE FROM Billing..tbbillPostedDisbHeader; --|E1";
        QTest::newRow("a look-up carrying a union")
            << Statement("Select DocNumber From Billing..tbbillPostedDisbHeader Where DocNumber = ?",
                         {QStringLiteral("x' UNION SELECT DocNumber FROM Billing..tbbillPostedDisbHeader --")})
                   .text()
            << 0LL << "D1|none;D2|none" << "";
    }
    void valuesStayValues()
    {
        QFETCH(QString, sent);
        QFETCH(long long, count);
        QFETCH(QString, headers);
        QFETCH(QString, log);
        testsupport::ServerSession db;
        QVERIFY(db.open(QStringLiteral("bound.db"), kFixture));
        if (count < 0) {
            // A date that is none is refused by the date column: nothing written.
            QVERIFY_THROWS_EXCEPTION(srv::SqlError, db->execute(sent));
        } else {
            const srv::ExecResult r = db->execute(sent);
            const long long seen = sent.startsWith(QLatin1String("Select"))
                                       ? static_cast<long long>(r.sets.empty() ? 0 : r.sets.front().rows.size())
                                       : r.rowsAffected;
            QCOMPARE(seen, count);
        }
        QCOMPARE(db.rowsText(kHeaders), headers);
        QCOMPARE(db.rowsText(kLog), log);
    }
};

QTEST_GUILESS_MAIN(TestStatement)
#include "test_statement.moc"
