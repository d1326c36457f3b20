// Housekeeping changes no figure, held by behaviour over the registry:
// every read-only procedure the server registers runs with representative
// arguments on a small hospital before and after each housekeeping move
// (the transfer of old transactions, purging, the closing transfers), and
// gives the same rows. A procedure reading a visit's or a period's lines
// from the live table alone loses the moved lines and differs, however its
// text is spelt. The arguments are not written per procedure: each one's
// are found by trying a few values per position (dates, a visit, an
// account, a flag) and keeping what gives the fullest answer, so a
// procedure registered tomorrow is held too. One that cannot be run so is
// listed below with its reason.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Registry.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"
#include "tests/support/SettledHospital.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <map>

namespace {

using testsupport::kRunDay;
using testsupport::moves;
using testsupport::kSettledHospital;

// The values a position is tried with, in order of preference: nothing, the
// start and the end of a period, a visit, the account, a hospital number, a
// user, a doctor, a patient type or flag. "{from}", "{to}" and "{visit}"
// stand for the periods and visits each procedure is then run over.
const QStringList kTried = {QString(),           QStringLiteral("{from}"), QStringLiteral("{to}"),
                            QStringLiteral("{visit}"), QStringLiteral("C001"), QStringLiteral("0001"),
                            QStringLiteral("E100"), QStringLiteral("D1"),    QStringLiteral("A"),
                            QStringLiteral("I"),   QStringLiteral("O"),      QStringLiteral("1"),
                            QStringLiteral("0"),   QStringLiteral("2"),      QStringLiteral("99")};

// The periods: the year; June, wholly in the archive after the transfer;
// 06/01 to 06/10, whose end falls between 1001's 4,000.00 charged on 06/03
// and 06/04 and its payment of 06/20 (an as-of balance read from the live
// lines alone loses it once 1001 moves); from 06/15 into July, whose opening
// carries that 4,000.00 (a balance forward); September, after every settled
// visit.
const QList<std::pair<QString, QString>> kPeriods = {{QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")},
                                                     {QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024")},
                                                     {QStringLiteral("06/01/2024"), QStringLiteral("06/10/2024")},
                                                     {QStringLiteral("06/15/2024"), QStringLiteral("07/31/2024")},
                                                     {QStringLiteral("09/01/2024"), QStringLiteral("09/30/2024")}};
// The visits: moved by housekeeping, archived and reopened, an out-patient moved.
const QStringList kVisits = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("5001B")};

// The read-only procedures not held to the rule here, each with its reason
// (by name in lower case).
const std::map<QString, QString> &notHeld()
{
    static const QString discountWindow = QStringLiteral(
        "the discount window reads the live half alone: a visit with archived lines takes no discount (its save is "
        "refused), so the window lists nothing to discount on it");
    static const std::map<QString, QString> list = {
        {QStringLiteral("spbilling_searchitemsfordiscount"), discountWindow},
        {QStringLiteral("spbilling_searchitemsfordiscount_phicpnf"), discountWindow},
        {QStringLiteral("spbilling_searchitemsfordiscount_peritem"), discountWindow},
    };
    return list;
}

// Planted procedures, registered beside the server's: a live-only read of a
// period's income and of an account's balance forward, each caught; and
// the same read across both halves, held. Each is a row of the same table.
const std::map<QString, bool> &planted()
{
    static const std::map<QString, bool> caught = {
        {QStringLiteral("zz_PlantedLiveIncome"), true},
        {QStringLiteral("zz_PlantedLiveBalanceForward"), true},
        {QStringLiteral("zz_PlantedIncomeAcrossArchive"), false},
    };
    return caught;
}

void registerPlanted()
{
    using srv::ProcContext;
    // SQL's parameters: the period's first day and the day after its last,
    // or the first day alone (FROMONLY).
    const auto period = [](ProcContext &ctx, const QVariantList &a, const QString &sql, bool fromOnly = false) {
        const QDate from = srv::store::requiredDay(ctx, a, 0, QStringLiteral("start date"));
        const QDate to = srv::store::requiredDay(ctx, a, 1, QStringLiteral("end date"));
        QVariantList params{from.toString(Qt::ISODate)};
        if (!fromOnly)
            params << to.addDays(1).toString(Qt::ISODate);
        ctx.addResult(ctx.query(sql, params));
    };
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedLiveIncome"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT LGRP, sum(NetAmount) AS Net FROM Billing__tbbilldailybill "
                                  "WHERE TransDate >= ? AND TransDate < ? GROUP BY LGRP ORDER BY LGRP"));
        },
        srv::ProcAccess::ReadOnly);
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedLiveBalanceForward"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT sum(NetAmount) AS Forward, count(*) AS N FROM Billing__tbbilldailybill "
                                  "WHERE TransDate < ?"),
                   true);
        },
        srv::ProcAccess::ReadOnly);
    srv::registerProcedure(
        QStringLiteral("Billing"), QStringLiteral("zz_PlantedIncomeAcrossArchive"), 2, 2,
        [period](ProcContext &ctx, const QVariantList &a) {
            period(ctx, a,
                   QStringLiteral("SELECT LGRP, sum(NetAmount) AS Net FROM (SELECT LGRP, NetAmount, TransDate FROM "
                                  "Billing__tbbilldailybill UNION ALL SELECT LGRP, NetAmount, TransDate FROM "
                                  "Billing__tbbilldailybillOld) l WHERE TransDate >= ? AND TransDate < ? "
                                  "GROUP BY LGRP ORDER BY LGRP"));
        },
        srv::ProcAccess::ReadOnly);
}

// One call's outcome: its rows as text (each set's columns, then its rows
// sorted, so a read giving the same rows in another order reads the same),
// how much it says (cells neither empty nor zero), or its refusal.
struct Outcome {
    bool ok = false;
    QString text;
    int said = 0;
};

Outcome run(srv::Session &s, const QString &procedure, const QVariantList &args)
{
    Outcome o;
    try {
        const srv::ExecResult r = s.callProcedure(procedure, args);
        QStringList sets;
        for (const srv::ResultSet &set : r.sets) {
            QStringList rows;
            for (std::size_t i = 0; i < set.rows.size(); ++i) {
                QStringList cells;
                for (const QVariant &v : set.rows[i]) {
                    const QString t = v.isNull() ? QStringLiteral("NULL") : v.toString();
                    cells << t;
                    if (!v.isNull() && !t.trimmed().isEmpty() && t != QLatin1String("0"))
                        ++o.said;
                }
                rows << cells.join(u'|');
            }
            rows.sort();
            sets << set.columns.join(u'|') + u'\n' + rows.join(u'\n');
        }
        if (r.output.isValid())
            sets << QStringLiteral("output ") + r.output.toString();
        o.ok = true;
        o.text = sets.join(QStringLiteral("\n--\n"));
    } catch (const srv::SqlError &e) {
        o.text = e.message();
    }
    return o;
}

QVariantList substitute(const QStringList &shape, const std::pair<QString, QString> &period, const QString &visit)
{
    QVariantList out;
    for (const QString &v : shape)
        out << (v == QLatin1String("{from}")  ? period.first
                : v == QLatin1String("{to}")  ? period.second
                : v == QLatin1String("{visit}") ? visit
                                                : v);
    return out;
}

// Whether refusal MESSAGE names VALUE (what was tried): a value it names
// was not taken.
bool names(const QString &message, const QString &value)
{
    if (value.isEmpty())
        return false;
    return value.size() > 1 ? message.contains(value) : message.contains(u'\'' + value + u'\'');
}

// The arguments of PROCEDURE that make it say the most, position by
// position; a refusal that moves on to another argument counts as a step
// forward while nothing is taken yet.
// The choices a refusal offers: "(CA, AR, CC)" after what was refused, or
// "G (gross) or N (net)".
QStringList offered(const QString &refusal)
{
    static const QRegularExpression list(QStringLiteral("\\(([A-Z0-9]{1,4}(?:(?:, | or )[A-Z0-9]{1,4})+)\\)"));
    static const QRegularExpression named(QStringLiteral("\\b([A-Z0-9]{1,3}) \\([a-z]"));
    QStringList out;
    if (const auto m = list.match(refusal); m.hasMatch())
        out = m.captured(1).split(QRegularExpression(QStringLiteral(", | or ")));
    for (auto it = named.globalMatch(refusal); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The arguments of PROCEDURE that make it say the most, position by
// position, from a start that gives a period to each pair of positions in
// turn; a refusal that moves on to another argument counts as a step
// forward while nothing is taken yet, and the choices a refusal offers are
// tried too.
QStringList representative(srv::Session &s, const srv::ProcEntry &p, QString *refusal = nullptr)
{
    const int count = p.maxArgs >= 0 ? p.maxArgs : p.minArgs + 2;
    const auto outcome = [&](const QStringList &sh) {
        return run(s, p.database + QStringLiteral("..") + p.name, substitute(sh, kPeriods.front(), kVisits.front()));
    };
    const auto better = [](const Outcome &o, const Outcome &best, bool stepping, const QString &value) {
        if (o.ok)
            return !best.ok || o.said > best.said;
        return stepping && !best.ok && o.text != best.text
               && !names(o.text, substitute({value}, kPeriods.front(), kVisits.front()).front().toString());
    };
    QStringList shape(count, QString());
    Outcome best = outcome(shape);
    for (int i = 0; i + 1 < count; ++i) {
        QStringList tried(count, QString());
        tried[i] = QStringLiteral("{from}");
        tried[i + 1] = QStringLiteral("{to}");
        const Outcome o = outcome(tried);
        if (better(o, best, true, QString())) {
            best = o;
            shape = tried;
        }
    }
    QStringList values = kTried;
    // Two dates taken are a period: its start first, its end last.
    const auto asPeriod = [](QStringList sh) {
        QList<int> dates;
        for (int i = 0; i < sh.size(); ++i)
            if (sh.at(i) == QLatin1String("{from}") || sh.at(i) == QLatin1String("{to}"))
                dates << i;
        if (dates.size() >= 2) {
            sh[dates.first()] = QStringLiteral("{from}");
            sh[dates.last()] = QStringLiteral("{to}");
        }
        return sh;
    };
    // A pass over every position; another while the last one changed
    // something (a value taken late may make an earlier one worth more).
    for (int pass = 0; pass < 3; ++pass) {
        const QStringList was = shape;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < values.size(); ++k) {
                const QString value = values.at(k);
                if (value == shape.at(i))
                    continue;
                QStringList tried = shape;
                tried[i] = value;
                const Outcome o = outcome(tried);
                if (!o.ok)
                    for (const QString &choice : offered(o.text))
                        if (!values.contains(choice))
                            values << choice;
                if (better(o, best, pass == 0, value)) {
                    best = o;
                    shape = tried;
                }
            }
        }
        if (const QStringList period = asPeriod(shape); period != shape) {
            const Outcome o = outcome(period);
            if (o.ok || !best.ok) {
                best = o;
                shape = period;
            }
        }
        if (shape == was)
            break;
    }
    if (!best.ok && refusal)
        *refusal = best.text;
    return best.ok ? shape : QStringList();
}

struct Case {
    QString procedure;
    QVariantList args;
    QString before;
};

} // namespace

class TestHousekeepingReads : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;
    QList<Case> m_cases;
    QStringList m_unrunnable;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("housekeeping-reads.db"), QString::fromUtf8(kSettledHospital)));
        registerPlanted();
        // The cached figures as the closing run leaves them, so its
        // recomputation changes no figure the reads show.
        for (const char *p : {"Billing..sp_ZEVA_ComputeCloseInPatients", "Billing..sp_ZEVA_ComputeCloseOutPatients"})
            m_db->callProcedure(QString::fromLatin1(p), {kRunDay});
        QElapsedTimer timer;
        timer.start();
        for (const srv::ProcEntry *p : srv::allProcedures()) {
            if (p->access != srv::ProcAccess::ReadOnly)
                continue;
            const QString name = p->database + QStringLiteral("..") + p->name;
            if (notHeld().count(p->name.toLower()))
                continue;
            QString refusal;
            const QStringList shape = representative(m_db.session(), *p, &refusal);
            if (shape.isEmpty() && p->maxArgs != 0) {
                m_unrunnable << name + QStringLiteral(": ") + refusal;
                continue;
            }
            if (qEnvironmentVariableIsSet("ZEVA_SHOW_SHAPES"))
                qInfo("%s: %s", qPrintable(name), qPrintable(shape.join(u'|')));
            const bool dated = shape.contains(QStringLiteral("{from}")) || shape.contains(QStringLiteral("{to}"));
            const bool visited = shape.contains(QStringLiteral("{visit}"));
            for (const auto &period : dated ? kPeriods : kPeriods.mid(0, 1))
                for (const QString &visit : visited ? kVisits : kVisits.mid(0, 1)) {
                    Case c{name, substitute(shape, period, visit), QString()};
                    c.before = run(m_db.session(), c.procedure, c.args).text;
                    m_cases << c;
                }
        }
        qInfo("%lld cases of read-only procedures found and run in %lld ms", qint64(m_cases.size()), timer.elapsed());
    }

    // Every read-only procedure the registry holds either runs here or is
    // listed with its reason.
    void everyProcedureRuns()
    {
        for (const QString &u : m_unrunnable)
            qWarning("refuses every argument tried: %s", qPrintable(u));
        QVERIFY2(m_unrunnable.isEmpty(), "read-only procedures refusing every argument tried (list them in notHeld() "
                                         "with the reason)");
        // A listed procedure is a registered read-only one: the list never
        // outlives what it excuses.
        for (const auto &[name, reason] : notHeld()) {
            const srv::ProcEntry *p = srv::findProcedure(QStringLiteral("Billing"), name);
            QVERIFY2(p && p->access == srv::ProcAccess::ReadOnly && !reason.isEmpty(), qPrintable(name));
        }
    }

    void housekeepingChangesNoRow_data()
    {
        QTest::addColumn<int>("move");
        for (int i = 0; i < moves().size(); ++i)
            QTest::newRow(moves().at(i).name) << i;
    }

    void housekeepingChangesNoRow()
    {
        QFETCH(int, move);
        srv::Session &s = m_db.session();
        const QString archived = QStringLiteral(
            "SELECT (SELECT count(*) FROM Billing__tbbilldailybillOld) + (SELECT count(*) FROM Billing__tbbillopdailyoutOld)");
        const int before = s.runQuery(archived).rows.front().at(0).toInt();
        s.beginTransaction();
        QStringList changed, plantedSeen;
        int after = 0;
        try {
            for (const auto &[procedure, args] : moves().at(move).calls)
                s.callProcedure(procedure, args);
            after = s.runQuery(archived).rows.front().at(0).toInt();
            for (const Case &c : m_cases) {
                const QString now = run(s, c.procedure, c.args).text;
                const QString bare = c.procedure.mid(c.procedure.indexOf(QStringLiteral("..")) + 2);
                const bool differs = now != c.before;
                if (planted().count(bare)) {
                    if (differs)
                        plantedSeen << bare;
                    continue;
                }
                if (differs) {
                    changed << QStringLiteral("%1 %2").arg(c.procedure, QVariant(c.args).toStringList().join(u'/'));
                    qWarning("%s\n  before: %s\n  after:  %s", qPrintable(changed.last()), qPrintable(c.before.left(800)),
                             qPrintable(now.left(800)));
                }
            }
        } catch (...) {
            s.rollback();
            throw;
        }
        s.rollback();
        // The move moved lines: 1001's three and 5001B's two at least.
        QVERIFY2(after >= before + 5, qPrintable(QStringLiteral("%1 archived lines before, %2 after").arg(before).arg(after)));
        // The planted rows: a live-only read is caught on this fixture, a
        // read across both halves is not.
        for (const auto &[name, caught] : planted())
            QVERIFY2(plantedSeen.contains(name) == caught, qPrintable(name));
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("rows changed by the %1:\n").arg(QLatin1String(moves().at(move).name))
                                               + changed.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestHousekeepingReads)
#include "test_housekeeping_reads.moc"
