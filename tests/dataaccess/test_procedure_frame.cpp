// The procedure-class frame: how arguments enter command text, and the
// open/closed protocol of the two shared record sets. The procedures behind
// the members are replaced by stand-ins that answer with the rows, NULLs
// and failures each case needs.

#include "dataaccess/ProcedureMembers.h"
#include "dataaccess/clsDeleteProcedures.h"
#include "dataaccess/clsInsertProcedures.h"
#include "dataaccess/clsRetrieveCountProcedures.h"
#include "dataaccess/clsSearchProcedures.h"
#include "dataaccess/clsUpdateProcedures.h"
#include "server/ProcRegistry.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// Builds a result with one column and one row for each value. An empty list gives a result that
// has its column but no rows, which is a different case from one row holding NULL.
srv::ResultSet oneColumn(const QString &column, const QList<QVariant> &values)
{
    srv::ResultSet r;
    r.columns = {column};
    for (const QVariant &v : values)
        r.rows.push_back({v});
    return r;
}

// The user look-up answers by the id it is given.
void passwordStandIn(srv::ProcContext &ctx, const QVariantList &args)
{
    // The id arrives already trimmed and in upper case, so a test that passes " null " or "fail"
    // meets the NULL and FAIL branches here.
    const QString id = args.value(0).toString();
    // Thrown before a result is added, so the caller sees a failed command and not an empty
    // answer.
    if (id == QLatin1String("FAIL"))
        throw srv::SqlError(QStringLiteral("the password database is offline"));
    srv::ResultSet r;
    r.columns = {QStringLiteral("LastName"), QStringLiteral("FirstName")};
    // NULL gives a row whose two names are NULL, NOROW gives no row, and other ids give one name
    // in lower case with blanks around it. The tests expect DELA CRUZ, so the cleaning must happen
    // on the calling side.
    if (id == QLatin1String("NULL"))
        r.rows.push_back({QVariant(), QVariant()});
    else if (id != QLatin1String("NOROW"))
        r.rows.push_back({QStringLiteral(" dela cruz "), QStringLiteral("juan")});
    ctx.addResult(std::move(r));
}

// The day's discharge count answers by the date it is given.
void dischargeCountStandIn(srv::ProcContext &ctx, const QVariantList &args)
{
    // Compared as mm/dd/yyyy, the form in which the member sends its date: a caller's "1/1/2021"
    // or "2021-01-02" arrives here as 01/01/2021 or 01/02/2021.
    const QString day = args.value(0).toString();
    if (day == QLatin1String("01/01/2021"))
        ctx.addResult(oneColumn(QStringLiteral("RecCount"), {QVariant()}));
    else if (day == QLatin1String("01/02/2021"))
        ctx.addResult(oneColumn(QStringLiteral("RecCount"), {3, 9}));
    else if (day == QLatin1String("01/03/2021"))
        ctx.addResult(oneColumn(QStringLiteral("RecCount"), {QStringLiteral("many")}));
    else
        ctx.addResult(oneColumn(QStringLiteral("RecCount"), {}));
}

// 40000 is above 32767, so a count kept in 16 bits would come out wrong. The values run from 0 to
// 39999, so the expected 40000 can only be the number of rows and not a value read from the first
// one.
void manyRowsStandIn(srv::ProcContext &ctx, const QVariantList &)
{
    srv::ResultSet r = oneColumn(QStringLiteral("IDNum"), {});
    for (int i = 0; i < 40000; ++i)
        r.rows.push_back({i});
    ctx.addResult(std::move(r));
}

} // namespace

// The two shared record sets outlive any single test, so the cases below look at their state as
// closely as at the values returned. Members whose procedure is not replaced in initTestCase, such
// as Server_Date, still run against the server's own.
class TestProcedureFrame : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

    // Counts the commands logged since the last clearCommands(). The cast gives QCOMPARE the same
    // type on both sides.
    int sent() { return int(m_db.connection().commandLog().size()); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("frame"), "");
        // After the server registered its own procedures.
        srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_zeva_search_password"), 1, 1,
                               passwordStandIn, srv::ProcAccess::ReadOnly);
        srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Billing_Discharges_For_The_Day_Count"),
                               1, 1, dischargeCountStandIn, srv::ProcAccess::ReadOnly);
        // This procedure takes no arguments, unlike the two above.
        srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Billing_Admissions_With_Closed_Bills"),
                               0, 0, manyRowsStandIn, srv::ProcAccess::ReadOnly);
    }

    void init()
    {
        // A case that fails halfway may leave a record set open, and the next opening would then
        // be refused. Closing both here keeps one failure from spreading.
        SearchRecordset().close();
        ProcedureRecordset().close();
        m_db.clearCommands();
    }

    // Treatments are tested on their own, before any quoting. The enum is carried as an int column
    // and cast back in the test.
    void treatments_data()
    {
        QTest::addColumn<int>("treatment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, Treatment t, const char *pattern, const QVariant &v, const char *want) {
            QTest::newRow(name) << int(t) << QString::fromLatin1(pattern) << v << QString::fromUtf8(want);
        };
        // The apostrophe stays single at this stage. It is doubled only when the value is placed
        // inside a quoted literal, which placement() checks.
        row("upper-trim lower case and blanks", Treatment::UpperTrim, "", QStringLiteral("  o'brien jr "), "O'BRIEN JR");
        row("upper-trim NULL", Treatment::UpperTrim, "", QVariant(), "");
        row("trimmed keeps case", Treatment::Trimmed, "", QStringLiteral(" Dela Cruz "), "Dela Cruz");
        row("unchanged keeps blanks", Treatment::Unchanged, "", QStringLiteral(" 0000000012 "), " 0000000012 ");
        row("date m/d/yyyy", Treatment::Date, "", QStringLiteral("3/5/2021"), "03/05/2021");
        row("date iso", Treatment::Date, "", QStringLiteral("2021-03-05"), "03/05/2021");
        row("date with time", Treatment::Date, "", QStringLiteral("12/31/2020 11:59 PM"), "12/31/2020");
        row("date as date", Treatment::Date, "", QDate(2024, 2, 29), "02/29/2024");
        // There is no month 13, so the text is passed on unchanged; the date treatment does not
        // raise an error.
        row("no date goes as passed", Treatment::Date, "", QStringLiteral("13/45/2021"), "13/45/2021");
        row("empty date", Treatment::Date, "", QStringLiteral(""), "");
        row("time", Treatment::Time, "", QStringLiteral("2:05 PM"), "14:05:00");
        // With a pattern of its own the time follows that pattern, so 14:05 becomes 02:05 pm;
        // without one the form is 24-hour with seconds.
        row("time own pattern", Treatment::Time, "hh:mm am/pm", QStringLiteral("14:05"), "02:05 pm");
        row("amount grouped text", Treatment::Amount, "", QStringLiteral("1,500"), "1500.00");
        // Two decimals, rounded away from zero: -2.345 gives -2.35 and not -2.34.
        row("amount negative rounds away", Treatment::Amount, "", -2.345, "-2.35");
        row("amount large", Treatment::Amount, "", QStringLiteral("1234567.5"), "1234567.50");
        // An empty amount counts as zero, whereas an empty plain number is refused in the next
        // test.
        row("amount empty", Treatment::Amount, "", QStringLiteral(""), "0.00");
        row("plain number", Treatment::PlainNumber, "", 1500.50, "1500.5");
        // Grouping commas and trailing zeros both go, so "1,500.00" and 1500 are sent alike.
        row("plain number from grouped text", Treatment::PlainNumber, "", QStringLiteral("1,500.00"), "1500");
        row("plain negative", Treatment::PlainNumber, "", QStringLiteral("-0.25"), "-0.25");
        row("integer", Treatment::Integer, "", -3, "-3");
        row("integer from text", Treatment::Integer, "", QStringLiteral(" 99 "), "99");
        // Text is cut to 80 characters. The temporary byte array lives until the end of this
        // statement, and row() has copied its text by then.
        row("cut long", Treatment::Cut, "", QString(100, QLatin1Char('x')), QByteArray(80, 'x').constData());
        // Cutting does not trim.
        row("cut short keeps blanks", Treatment::Cut, "", QStringLiteral(" a "), " a ");
    }
    void treatments()
    {
        QFETCH(int, treatment);
        QFETCH(QString, pattern);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Param keeps only a pointer to the pattern, so these bytes must stay alive until
        // TreatArgument has returned.
        const QByteArray p = pattern.toLatin1();
        // An empty pattern column is passed as a null pointer, which stands for no pattern of its
        // own.
        const Param param{"Value", Treatment(treatment), pattern.isEmpty() ? nullptr : p.constData()};
        QCOMPARE(TreatArgument(param, value), expected);
    }

    void numberTreatmentsRefuseWhatIsNoNumber_data()
    {
        QTest::addColumn<int>("treatment");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("amount word") << int(Treatment::Amount) << QVariant(QStringLiteral("ten"));
        QTest::newRow("plain number empty") << int(Treatment::PlainNumber) << QVariant(QString());
        // An integer has to fit in 16 bits, and 40000 is past 32767.
        QTest::newRow("integer too big") << int(Treatment::Integer) << QVariant(40000);
        // The whole text must be a number; a valid number at the start is not enough.
        QTest::newRow("integer injection") << int(Treatment::Integer) << QVariant(QStringLiteral("1; delete"));
    }
    void numberTreatmentsRefuseWhatIsNoNumber()
    {
        QFETCH(int, treatment);
        QFETCH(QVariant, value);
        QVERIFY_THROWS_EXCEPTION(db::Error, TreatArgument(Param{"Value", Treatment(treatment)}, value));
    }

    // Inside apostrophes a value's apostrophes are doubled; a bare value
    // must be a number and nothing is sent otherwise.
    void placement()
    {
        // Trimming, upper case and doubling together: " o'neil" ends up as 'O''NEIL'.
        SearchProcedures().Value(QStringLiteral("Password_Last_Name"), {QStringLiteral(" o'neil")});
        QCOMPARE(m_db.commands(), QStringList{QStringLiteral("Billing..sp_zeva_search_password 'O''NEIL'")});
        // The fourth argument of HospitalNumber is placed without apostrophes. Extra text would
        // become part of the command there, an empty value would leave a gap, and the comma in
        // 1,500.00 would split it into two arguments.
        for (const QString &bad : {QStringLiteral("99; drop table x"), QString(), QStringLiteral("1,500.00")}) {
            m_db.clearCommands();
            QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("HospitalNumber"),
                                                                        {QString(), QString(), QString(), bad}));
            // The refusal comes while the command is being built, so nothing is sent and the
            // record set is not opened.
            QCOMPARE(sent(), 0);
            QVERIFY(!SearchRecordset().isOpen());
        }
    }

    void openingAnOpenRecordsetIsRefused()
    {
        // Rows hands back a reference to the shared record set, still open. The caller has to
        // close it before another search can run.
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Server_Date"));
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 1L);
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("Server_Date")));
        // Value uses the same record set as Rows, so it is refused as well.
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Value(QStringLiteral("Password_Last_Name"), {QStringLiteral("X")}));
        // Still the one command from the first call: the check for an open record set comes before
        // sending.
        QCOMPARE(sent(), 1);
        // The caller's result is left as it was.
        QVERIFY(rs.isOpen());
        QVERIFY(!rs.value(QStringLiteral("serverdate")).isNull());
        rs.close();
        // Closing through rs shows in SearchRecordset() too, since both are the same object.
        QVERIFY(!SearchRecordset().isOpen());
        // A closed record set raises an error when asked for its count; it does not answer 0.
        QVERIFY_THROWS_EXCEPTION(db::Error, rs.recordCount());
    }

    // A value function closes its record set on every path: a row, no row,
    // a NULL, and a command that fails; the next call then works.
    void valueFunctionsClose_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fails");
        QTest::newRow("row") << "e1" << "DELA CRUZ" << false;
        QTest::newRow("no row") << "norow" << "" << false;
        QTest::newRow("NULL") << " null " << "" << false;
        QTest::newRow("failure") << "fail" << "" << true;
    }
    void valueFunctionsClose()
    {
        QFETCH(QString, user);
        QFETCH(QString, expected);
        QFETCH(bool, fails);
        if (fails)
            QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Value(QStringLiteral("Password_Last_Name"), {user}));
        else
            QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_Last_Name"), {user}).toString(), expected);
        QVERIFY(!SearchRecordset().isOpen());
        // A second look-up follows every case, including the failed one. It would be refused if
        // the first had left the record set open.
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_First_Name"), {QStringLiteral("e1")}).toString(),
                 QStringLiteral("JUAN"));
        QVERIFY(!SearchRecordset().isOpen());
    }

    // Counts: NULL reads as 0, only the first row counts, a count is not
    // cut to 16 bits, and a bad value fails without leaving the record set
    // open for the next caller.
    void counts_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("fails");
        const QString day = QStringLiteral("Billing_Discharges_For_The_Day");
        // A row is present but its count is NULL, which must read as 0 and not as an error.
        QTest::newRow("NULL") << day << QVariantList{QStringLiteral("1/1/2021")} << 0.0 << false;
        QTest::newRow("first row") << day << QVariantList{QStringLiteral("2021-01-02")} << 3.0 << false;
        QTest::newRow("no row") << day << QVariantList{QStringLiteral("01/04/2021")} << 0.0 << false;
        // The answer is the text "many". It must raise an error, since reading it as 0 would look
        // like a real count.
        QTest::newRow("no number") << day << QVariantList{QStringLiteral("01/03/2021")} << 0.0 << true;
        QTest::newRow("40000 rows") << QStringLiteral("Admission_With_Closed_Bills") << QVariantList{} << 40000.0 << false;
    }
    void counts()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(double, expected);
        QFETCH(bool, fails);
        clsRetrieveCountProcedures counts;
        if (fails)
            QVERIFY_THROWS_EXCEPTION(db::Error, counts.Count(member, args));
        else
            QCOMPARE(counts.Count(member, args), expected);
        QVERIFY(!ProcedureRecordset().isOpen());
        // The same object is used again after each case, so a failure may not spoil the next
        // count.
        QCOMPARE(counts.Count(QStringLiteral("Billing_Discharges_For_The_Day"), {QStringLiteral("01/02/2021")}), 3.0);
    }

    // An unknown selector never hands back the previous query's rows.
    void unknownSelectorGivesNoRows()
    {
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Server_Date"));
        QCOMPARE(rs.recordCount(), 1L);
        // Selector 4 is refused here only because the Server_Date result is still open. With the
        // record set closed, the loop below gets an empty result for the same selector.
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("Doctor"), {"", "", 4}));
        rs.close();
        m_db.clearCommands();
        for (int type : {0, 4, -1}) {
            // An unknown selector opens the record set with no rows and sends no command. The
            // caller can therefore read it like any other result, and must close it in the same
            // way.
            SharedRecordset &none = SearchProcedures().Rows(QStringLiteral("Doctor"), {"D1", "", type});
            QVERIFY(none.isOpen());
            QCOMPARE(none.recordCount(), 0L);
            QVERIFY(none.eof());
            none.close();
        }
        QCOMPARE(sent(), 0);
    }

    // These calls are turned away before any command exists, so the log stays empty and the record
    // set closed. Accounts appears twice: through Rows with one argument, then through Value with
    // two.
    void callsThatDoNotFitAreRefused()
    {
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("No_Such_Member")));
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("Accounts"), {"x"}));
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Rows(QStringLiteral("Billing_Clerk"), {"x"}));
        QVERIFY_THROWS_EXCEPTION(db::Error, SearchProcedures().Value(QStringLiteral("Accounts"), {"x", 1}));
        QCOMPARE(sent(), 0);
        QVERIFY(!SearchRecordset().isOpen());
    }

    // Both filled and empty names give false, and no command is sent for any of them.
    void connectionStubAnswersFalse()
    {
        QVERIFY(!InsertProcedures().EstablishedConnection(QStringLiteral("server"), QStringLiteral("Billing")));
        QVERIFY(!UpdateProcedures().EstablishedConnection(QString(), QString()));
        QVERIFY(!DeleteProcedures().EstablishedConnection(QStringLiteral("x"), QStringLiteral("y")));
        QCOMPARE(sent(), 0);
    }

    // Every member row is well formed: each placeholder of its text is one
    // of its arguments or worked-out values, and every member name is used
    // by one shape only.
    void memberIndexIsConsistent()
    {
        // A name may occur in several rows, as long as those rows have the same shape; the key
        // joins the owner and the member name, so two classes can use one name differently.
        QHash<QString, Shape> shapes;
        for (const MemberSpec *m : MemberIndex()) {
            const QString key = QString::fromLatin1(m->owner) + QLatin1Char('.') + QString::fromLatin1(m->name);
            if (shapes.contains(key))
                QVERIFY2(shapes.value(key) == m->shape, qPrintable(key));
            shapes.insert(key, m->shape);
            // Rows without a command text have nothing to build, but their shape has been checked
            // by now.
            if (!m->command)
                continue;
            QVariantList args;
            // The number treatments get a numeric 1, and the others get the text "1". It holds no
            // apostrophe, so it cannot upset the count below.
            for (const Param &p : m->params)
                args << (p.treatment == Treatment::Integer || p.treatment == Treatment::Amount
                                 || p.treatment == Treatment::PlainNumber
                             ? QVariant(1)
                             : QVariant(QStringLiteral("1")));
            const QString text = BuildCommand(*m, args).text();
            // A name left between < and > is a placeholder nothing filled in. The pattern wants a
            // letter or underscore after the <, so an SQL comparison such as <> or < 5 is not
            // mistaken for one.
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("<[A-Za-z_][A-Za-z0-9_]*>"))), qPrintable(text));
            // An odd number of apostrophes would mean a literal that is never closed.
            QCOMPARE(text.count(QLatin1Char('\'')) % 2, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestProcedureFrame)
#include "test_procedure_frame.moc"
