// The demo database file as the program meets it: created once through the
// server, read with T-SQL text, posted to with the posting procedures.

#include "demo/DemoData.h"

#include "server/Server.h"
#include "tests/support/TestLooks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds throwaway demo databases with createDemoDatabase and checks them through server sessions:
// the printed passwords against the stored hashes, file permissions, the start-up settings row and
// the balances after a charge is posted. Most tests create a file of their own, open a session on
// it and read single values with the helpers here. These return an empty value when the query
// yields nothing, so a missing row reads as empty text or zero cents. Creation must come before
// the session, because it builds nothing when the file already exists.
QVariant first(srv::Session &s, const QString &tsql, const QString &column)
{
    const srv::ExecResult r = testsupport::query(s, tsql);
    if (r.sets.empty() || r.sets.front().rows.empty())
        return {};
    const int i = int(r.sets.front().columns.indexOf(column));
    return i < 0 ? QVariant() : r.sets.front().rows.front().at(i);
}

// Money is compared as whole cents so that equality is exact. Rounding matters: 1.15 * 100.0 comes
// out just under 115 in a double, and a plain cast would give 114. A NULL or missing value counts
// as 0.
qlonglong cents(const QVariant &v) { return qRound64(v.toDouble() * 100.0); }

QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The sum of a visit's lines, as every report computes it.
qlonglong lineSum(srv::Session &s, const QString &idNum)
{
    // The lines of a visit may lie in either table, so both are summed. isnull turns the NULL that
    // sum gives over no rows into 0, and each total becomes cents before the addition, which is
    // then done in integers.
    return cents(first(s,
                       QStringLiteral("select isnull(sum(NetAmount),0) as Total from Billing..tbbilldailybill "
                                      "where IDNum = '%1'").arg(idNum),
                       QStringLiteral("Total")))
        + cents(first(s,
                      QStringLiteral("select isnull(sum(NetAmount),0) as Total from Billing..tbbillopdailyout "
                                     "where IDNum = '%1'").arg(idNum),
                      QStringLiteral("Total")));
}

} // namespace

// The tests share one temporary folder but use different file names in it, so none depends on what
// another left behind.
class TestDemoDb : public QObject {
    Q_OBJECT

private slots:
    void createdOnceWithPasswords();
    void failureLeavesNoFile();
    void killedFirstRunLeavesNoFile();
    void filesAreOwnerOnly();
    void settingsRowServesStartUp();
    void postingKeepsBalancesOnTheLines_data();
    void postingKeepsBalancesOnTheLines();

private:
    QTemporaryDir m_dir;
};

void TestDemoDb::createdOnceWithPasswords()
{
    const QString file = m_dir.filePath(QStringLiteral("once.db"));
    QString text;
    QTextStream out(&text);
    QVERIFY(demo::createDemoDatabase(file, out));
    for (const demo::DemoUser &u : demo::demoUsers())
        QVERIFY2(text.contains(QStringLiteral("user %1: ").arg(u.employeeId)), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("user-settings window password: ")));

    // The printed passwords open the stored hashes.
    auto session = srv::Session::open(file);
    // Takes what follows "user 1002: " up to the end of that line, which is the password as the
    // user would read it.
    const QString line = text.section(QStringLiteral("user 1002: "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    QCOMPARE(line.size(), 12);
    const QString hash = first(*session, QStringLiteral("select PasswordHash from password..tbpasswordmain "
                                                        "where employeeid = '1002'"),
                               QStringLiteral("PasswordHash")).toString();
    QVERIFY(demo::passwordMatches(hash, line));
    // Each supervisor code is printed with them and opens its stored hash,
    // typed in any case (its box upper-cases it); there is no other code.
    const char *const codes[][2] = {{"commission", "CommissionPassword"},
                                    {"maintenance", "MaintenancePassword"},
                                    {"package", "ModifyPackagePassword"}};
    for (const auto &c : codes) {
        // From a line "  package code: " plus the code, this keeps the code alone. It is not
        // trimmed, so a stray blank would break the length check below.
        const QString printed = text.section(QStringLiteral("  %1 code: ").arg(QLatin1String(c[0])), 1)
                                    .section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(printed.size(), 12);
        const QString stored = first(*session, QStringLiteral("select %1 from Patient_Data..tbHospitalInfo")
                                                   .arg(QLatin1String(c[1])),
                                     QLatin1String(c[1])).toString();
        QVERIFY2(demo::passwordMatches(stored, printed.toLower().toUpper()), c[0]);
        // The password of user 1002 must not open a supervisor code.
        QVERIFY(!demo::passwordMatches(stored, line));
    }
    // The session is closed before the digest is taken, since closing the last connection to a
    // SQLite file in WAL mode can still write the log into the main file.
    session.reset();

    // A second run leaves the existing file alone and prints nothing.
    const QByteArray before = fileDigest(file);
    QString again;
    QTextStream out2(&again);
    QVERIFY(!demo::createDemoDatabase(file, out2));
    QVERIFY(again.isEmpty());
    QCOMPARE(fileDigest(file), before);
}

void TestDemoDb::failureLeavesNoFile()
{
    // The folder of the file is a plain file: the database cannot be made.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString file = blocker + QStringLiteral("/demo.db");
    QString text;
    QTextStream out(&text);
    // Failure is reported by an exception; a false return means that the file was already there.
    QVERIFY_THROWS_EXCEPTION(std::exception, demo::createDemoDatabase(file, out));
    // No password may be printed for a database that was not made.
    QVERIFY(text.isEmpty());
    QVERIFY(!QFile::exists(file));
}

// A first run stopped while it builds the database leaves no file the next
// run would take for a finished one; the next run builds it whole.
void TestDemoDb::killedFirstRunLeavesNoFile()
{
    const QString file = m_dir.filePath(QStringLiteral("killed/demo.db"));
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        QString text;
        QTextStream out(&text);
        try {
            demo::createDemoDatabase(file, out);
        } catch (...) {
            // The child must end here and not return, or it would go on running the remaining
            // tests as a second copy of the parent. _exit also skips the exit handlers and stream
            // buffers inherited from the parent.
            _exit(1);
        }
        _exit(0);
    }
    // Killed once the database file is being written.
    QElapsedTimer waited;
    waited.start();
    QDir folder(m_dir.filePath(QStringLiteral("killed")));
    // Waits for a file of any name, because the finished name must not appear during the build.
    // The 30 second limit keeps a child that writes nothing from hanging the test.
    while (folder.entryList(QDir::Files).isEmpty() && waited.elapsed() < 30000)
        QThread::msleep(5);
    // Lets the build get further, so that the kill interrupts real work. If the child has already
    // finished, the WIFSIGNALED check below fails.
    QThread::msleep(150);
    // SIGKILL cannot be caught, so no clean-up code runs in the child. The child has not been
    // waited for yet, so its pid cannot belong to another process.
    QCOMPARE(kill(pid, SIGKILL), 0);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY2(WIFSIGNALED(status), "the first run ended before it was killed");
    QVERIFY(!QFile::exists(file));

    QString text;
    QTextStream out(&text);
    QVERIFY(demo::createDemoDatabase(file, out));
    QVERIFY(text.contains(QLatin1String("user 1001: ")));
    // What the killed run left is gone.
    QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("demo.db")});
    auto session = srv::Session::open(file);
    QVERIFY(first(*session, QStringLiteral("select count(*) as n from password..tbpasswordmain"), QStringLiteral("n"))
                .toLongLong()
            > 0);
}

// Patient records and password hashes are for the owner's eyes only.
void TestDemoDb::filesAreOwnerOnly()
{
    // With mask 022 new files would normally be 0644 and folders 0755, so the stricter modes below
    // must come from the program itself and not from the caller's mask.
    const mode_t old = umask(022);
    const QString folder = m_dir.filePath(QStringLiteral("private/ZEVA"));
    const QString file = folder + QStringLiteral("/demo.db");
    QString text;
    QTextStream out(&text);
    QVERIFY(demo::createDemoDatabase(file, out));
    auto mode = [](const QString &path) {
        struct stat st {};
        // Keeps the permission bits only. A missing file gives -1, which matches no expected mode.
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(m_dir.filePath(QStringLiteral("private"))), 0700);
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(file), 0600);
    {
        auto session = srv::Session::open(file);
        // The write brings the -wal and -shm files into being; SQLite normally removes them when
        // the last connection closes, so their modes are read while the session is open.
        session->execute("update Patient_Data..tbHospitalInfo set ContactNo = '555'");
        QCOMPARE(mode(file + QStringLiteral("-wal")), 0600);
        QCOMPARE(mode(file + QStringLiteral("-shm")), 0600);
    }
    // A database file the server creates itself is owner-only too.
    const QString other = m_dir.filePath(QStringLiteral("other.db"));
    srv::Session::open(other);
    QCOMPARE(mode(other), 0600);
    umask(old);
}

void TestDemoDb::settingsRowServesStartUp()
{
    const QString file = m_dir.filePath(QStringLiteral("settings.db"));
    QString text;
    QTextStream out(&text);
    QVERIFY(demo::createDemoDatabase(file, out));
    auto s = srv::Session::open(file);
    const srv::ExecResult r = s->execute("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo");
    QCOMPARE(r.sets.size(), size_t(1));
    QCOMPARE(r.sets.front().rows.size(), size_t(1));
    const auto &cols = r.sets.front().columns;
    const auto &row = r.sets.front().rows.front();
    // A NULL in these columns would stop the program at start-up.
    for (const char *c : {"Company", "Address1", "MTSServerName", "ReceivablePassword", "isChargeUnusedPackageItems",
                          "isHMOItemized", "isHMOTabular", "isLoyaltyCard", "ActivatePHICPNF", "CurDate"}) {
        // Names are matched without regard to case, and i stays -1 for an absent column, which is
        // checked before the row is indexed.
        int i = -1;
        for (int k = 0; k < cols.size(); ++k)
            if (cols.at(k).compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                i = k;
        QVERIFY2(i >= 0, c);
        QVERIFY2(!row.at(i).isNull(), c);
    }
    // NULL and empty text both pass here, as toString gives an empty string for either.
    QCOMPARE(row.at(int(cols.indexOf(QStringLiteral("ClientName")))).toString(), QString());
    // The user-settings password is kept as a hash.
    QVERIFY(row.at(int(cols.indexOf(QStringLiteral("ReceivablePassword")))).toString().startsWith(QLatin1String("$argon2id$")));
}

void TestDemoDb::postingKeepsBalancesOnTheLines_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("admission") << true;
    QTest::newRow("consultation") << false;
}

void TestDemoDb::postingKeepsBalancesOnTheLines()
{
    QFETCH(bool, inPatient);
    // Each data row needs its own file, since posting changes the balances and an existing file
    // would not be built again.
    const QString file = m_dir.filePath(inPatient ? QStringLiteral("post-i.db") : QStringLiteral("post-o.db"));
    QString text;
    QTextStream out(&text);
    QVERIFY(demo::createDemoDatabase(file, out));
    auto s = srv::Session::open(file);

    // Ordering makes the choice the same on each run over the same data, and Balance > 0 keeps the
    // opening check from merely comparing zero with zero.
    const QString id = first(*s,
                             QStringLiteral("select top 1 IDNum from Billing..tbZevaMaster where PatientType = '%1' "
                                            "and Balance > 0 order by IDNum").arg(inPatient ? "I" : "O"),
                             QStringLiteral("IDNum")).toString();
    QVERIFY(!id.isEmpty());
    const QString hosp = first(*s, QStringLiteral("select HospNum from Billing..tbZevaMaster where IDNum = '%1'").arg(id),
                               QStringLiteral("HospNum")).toString();
    // The rule under test is that the stored Balance equals the sum of the lines. It must hold
    // before the posting as well as after it.
    const qlonglong before = lineSum(*s, id);
    QCOMPARE(cents(first(*s, QStringLiteral("select Balance from Billing..tbZevaMaster where IDNum = '%1'").arg(id),
                         QStringLiteral("Balance"))), before);

    // A laboratory charge as charge entry sends it, then the receivable update.
    s->beginTransaction();
    // The amount goes in as text with a thousands separator and must be read as 1250.50, not cut
    // at the comma.
    s->execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  '%1', '%2' ,  '%3', 'C999AR', 'LB' ,  'LB001', '1', "
                              "'1,250.50',  '1002', '',  'D', 'ARLB', '',  '','','','', '', ''")
                   .arg(inPatient ? "I" : "O", id, hosp));
    s->commit();
    s->execute(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1','1','1002'").arg(id));

    // The charge must be added exactly once: 1,250.50 is 125050 cents, so a visit at 30000 goes to
    // 155050.
    QCOMPARE(lineSum(*s, id), before + 125050);
    // The stored balance must have moved by the same amount as the lines.
    QCOMPARE(cents(first(*s, QStringLiteral("select Balance from Billing..tbZevaMaster where IDNum = '%1'").arg(id),
                         QStringLiteral("Balance"))), before + 125050);
    QCOMPARE(first(*s, QStringLiteral("select AccountStatus from Billing..tbZevaMaster where IDNum = '%1'").arg(id),
                   QStringLiteral("AccountStatus")).toString(), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestDemoDb)
#include "test_demodb.moc"
