// The procedures run in the current month. The engine's watch of the live
// line tables sees only the statements that run, and the fixtures' days
// are 2024: a live read in a branch taken only for today's month (a period
// ending today, a visit still in the month, the server's own date) would
// run in no other test. Here the settled hospital is moved forward by whole
// months so its last month is this one, and every registered procedure is
// called with this month's days, the visits, a slip, the account and the
// flags; a writer's run is undone after it. A live read left over fails the
// program, as in every test run; this test names it.

#include "server/Server.h"
#include "server/core/LineWatch.h"
#include "server/core/Registry.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"
#include "tests/support/SettledHospital.h"

#include <QDate>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The fixture's months as they fall: its last, September 2024, this one.
int monthsToNow()
{
    const QDate today = QDate::currentDate();
    return (today.year() - 2024) * 12 + today.month() - 9;
}

// SQL with every "yyyy-MM-dd" moved forward by MONTHS (a 31st kept to its
// month's last day).
QString movedForward(const QString &sql, int months)
{
    static const QRegularExpression day(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));
    QString out;
    qsizetype from = 0;
    auto it = day.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QDate d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).addMonths(months);
        out += sql.mid(from, m.capturedStart() - from) + d.toString(QStringLiteral("yyyy-MM-dd"));
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

QString typed(const QDate &d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

const QString kPlant = QStringLiteral("zz_PlantedThisMonthsLines");

// The plant: a period ending in the server's own month counted straight
// from the live table, any other through the store. No 2024 fixture takes
// the branch.
void plantThisMonthsLines(srv::ProcContext &ctx, const QVariantList &a)
{
    const QDate to = srv::store::requiredDay(ctx, a, 1, QStringLiteral("end date"));
    const QDate today = QDate::fromString(ctx.now().left(10), Qt::ISODate);
    if (to.year() == today.year() && to.month() == today.month())
        ctx.addResult(ctx.query(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE TransDate < ?"),
                                {to.addDays(1).toString(Qt::ISODate)}));
}

} // namespace

class TestCurrentMonthReads : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_db.open(QStringLiteral("month.db"),
                          movedForward(QString::fromUtf8(testsupport::kSettledHospital), monthsToNow())));
        srv::registerProcedure(QStringLiteral("Billing"), kPlant, 2, 2, plantThisMonthsLines, srv::ProcAccess::ReadOnly);
        // The fixture's own statements are its own; what follows is the
        // procedures'.
        srv::linewatch::takeBreaches();
    }

    // Every procedure, called with this month's periods and the visits: no
    // statement it runs reads a live line table outside the store.
    void everyProcedureInThisMonth()
    {
        QVERIFY2(srv::linewatch::on(), "the live-line watch is off: run under tests/support/own-home.sh (ctest does)");
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QStringList days{typed(first), typed(today), typed(first.addMonths(1).addDays(-1))};
        // 1001 settled, 1002 reopened with a line in both halves, 5002B an
        // out-patient owing; the account, a user, the kinds and a flag.
        const QStringList visits{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("5002B")};
        const QStringList others{QString(), QStringLiteral("C001"), QStringLiteral("E100"), QStringLiteral("I"),
                                 QStringLiteral("O"), QStringLiteral("1")};
        // The shapes tried: each cycles over the positions.
        QList<QStringList> shapes;
        for (const QString &v : visits) {
            shapes << QStringList{v} << QStringList{v, days.at(0), days.at(1)} << QStringList{days.at(0), days.at(1), v};
            shapes << QStringList{v, QStringLiteral("E100")};
        }
        for (const QString &o : others)
            shapes << QStringList{days.at(0), days.at(1), o} << QStringList{days.at(1), o} << QStringList{o};
        shapes << QStringList{days.at(0), days.at(2)} << QStringList{days.at(2)} << QStringList{days.at(1)};

        srv::Session &s = m_db.session();
        int runs = 0;
        for (const srv::ProcEntry *p : srv::allProcedures()) {
            const int most = p->maxArgs < 0 ? p->minArgs + 1 : std::min(p->maxArgs, p->minArgs + 1);
            for (int n = p->minArgs; n <= most; ++n)
                for (const QStringList &shape : shapes) {
                    QVariantList args;
                    for (int i = 0; i < n; ++i)
                        args << shape.at(i % shape.size());
                    s.beginTransaction();
                    try {
                        s.callProcedure(p->label, args);
                    } catch (...) {
                        // Refused arguments say nothing here; a live read
                        // is kept by the watch whatever the call made of it.
                    }
                    try {
                        s.rollback();
                    } catch (const srv::SqlError &) {
                        // nothing left open to undo
                    }
                    ++runs;
                    if (n == 0)
                        break;
                }
        }
        QStringList breaches = srv::linewatch::takeBreaches();
        // The plant is caught here, and only here: the days of 2024 pass it.
        const qsizetype planted = breaches.removeIf([](const QString &b) { return b.contains(kPlant); });
        QVERIFY2(planted > 0, "the plant reading the live lines in this month only was not caught");
        s.callProcedure(QStringLiteral("Billing..") + kPlant, {QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024")});
        QVERIFY(srv::linewatch::takeBreaches().isEmpty());
        QVERIFY2(breaches.isEmpty(),
                 qPrintable(QStringLiteral("live line tables read outside the store in this month's runs "
                                           "(read them through the store's table expressions, over both halves):\n")
                            + breaches.join(QLatin1Char('\n'))));
        qInfo("%d runs with this month's days", runs);
    }
};

QTEST_GUILESS_MAIN(TestCurrentMonthReads)
#include "test_current_month_reads.moc"
