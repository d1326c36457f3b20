// The archive of each line table keeps the live table's columns, one for
// one (name, type, nullability, computed or not), so a line moves whole and
// reads the same in either half; and every half computes what a line adds to
// what is owed (NetAmount) and its bill part by the one sign rule
// (srv::linesign::netAmount), for every side and group, on both engines.
// The schema files write the rule nowhere themselves: each line table takes
// it by "{LineFigures}", which the server fills in from the same lists.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/core/SchemaResource.h"
#include "server/core/LineSign.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

const char *const kPairs[][2] = {{"Billing__tbbilldailybill", "Billing__tbbilldailybillOld"},
                                 {"Billing__tbbillopdailyout", "Billing__tbbillopdailyoutOld"}};

// The sides and groups a line is stored with ('W' and 'A' stand for every
// other credit group).
const char *const kSides[] = {"D", "C", "P"};
const char *const kGroups[] = {"H", "I", "F", "M", "S", "D", "A", "W", "R", "V", "K"};

} // namespace

class TestLineArchiveColumns : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

    // The columns of TABLE as the engine keeps them, in order: "name type
    // nullable computed", the computed ones with their expression where the
    // engine tells it.
    QStringList columnsOf(const char *table)
    {
        QStringList out;
        if (testsupport::onPostgres()) {
            for (const auto &r : m_db.rows(QStringLiteral(
                     "SELECT column_name, data_type, is_nullable, is_generated, coalesce(generation_expression, '') "
                     "FROM information_schema.columns WHERE table_schema = current_schema() "
                     "AND lower(table_name) = lower('%1') ORDER BY ordinal_position")
                                               .arg(QLatin1String(table))))
                out << QStringList{r.at(0).toString().toLower(), r.at(1).toString(), r.at(2).toString(),
                                   r.at(3).toString(), r.at(4).toString()}
                           .join(u' ');
            return out;
        }
        // cid, name, type, notnull, dflt_value, pk, hidden (2, 3: generated)
        for (const auto &r :
             m_db.rows(QStringLiteral("SELECT * FROM pragma_table_xinfo('%1') ORDER BY cid").arg(QLatin1String(table))))
            out << QStringList{r.at(1).toString().toLower(), r.at(2).toString(), r.at(3).toString(),
                               r.at(6).toString()}
                       .join(u' ');
        return out;
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { QVERIFY(m_db.open(QStringLiteral("archive.db"))); }
    void cleanup() { m_db.close(); }

    void archiveKeepsTheLiveColumns_data()
    {
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("archive");
        for (const auto &p : kPairs)
            QTest::newRow(p[0]) << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
    }
    void archiveKeepsTheLiveColumns()
    {
        QFETCH(QString, live);
        QFETCH(QString, archive);
        const QStringList a = columnsOf(qPrintable(live)), b = columnsOf(qPrintable(archive));
        QVERIFY(a.size() > 30);
        QCOMPARE(b, a);
        // Both halves compute the two figures, not store them as given.
        QCOMPARE(a.filter(QRegularExpression(QStringLiteral("^(netamount|billpart) "))).size(), 2);
        for (const QString &c : a.filter(QRegularExpression(QStringLiteral("^(netamount|billpart) "))))
            QVERIFY2(c.contains(QLatin1String(" ALWAYS")) || c.endsWith(QLatin1String(" 2"))
                         || c.endsWith(QLatin1String(" 3")),
                     qPrintable(c));
    }

    // One line of 100.25 for each side and group in each table: NetAmount is
    // the sign rule's (worked by hand for a few below), the bill part 'P' on
    // the doctors' side alone.
    void everyTableSignsByTheRule()
    {
        QStringList inserts;
        for (const auto &p : kPairs)
            for (const char *t : p)
                for (const char *side : kSides)
                    for (const char *group : kGroups)
                        inserts << QStringLiteral("INSERT INTO %1 (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                                                  "VALUES ('1', 'X', 100.25, '%2', '%3', '2024-01-01 00:00:00.000');")
                                       .arg(QLatin1String(t), QLatin1String(side), QLatin1String(group));
        m_db.exec(inserts.join(u'\n'));
        for (const auto &p : kPairs)
            for (const char *t : p) {
                const auto rows = m_db.rows(
                    QStringLiteral("SELECT DrCr, LGRP, NetAmount, BillPart FROM %1 ORDER BY LineID").arg(QLatin1String(t)));
                QCOMPARE(rows.size(), std::size(kSides) * std::size(kGroups));
                for (const auto &r : rows) {
                    const QString side = r.at(0).toString(), group = r.at(1).toString();
                    const srv::Money rule = srv::linesign::netAmount(side, group, srv::Money(1002500));
                    QVERIFY2(srv::store::moneyFromColumn(r.at(2)) == rule,
                             qPrintable(QStringLiteral("%1 %2|%3: %4").arg(QLatin1String(t), side, group,
                                                                           r.at(2).toString())));
                    QCOMPARE(r.at(3).toString(), side == u"P" ? QStringLiteral("P") : QStringLiteral("H"));
                }
            }
    }

    // No schema file spells the sign or the bill part out (a second copy
    // would drift); what the engines run has every placeholder filled in.
    void schemaWritesTheRuleOnce()
    {
        const auto &sources = srv::schemaSources();
        const auto &run = srv::embeddedSchema();
        QCOMPARE(run.size(), sources.size());
        static const QRegularExpression spelled(QStringLiteral(R"((NetAmount|BillPart)\s+\w+(\s+COLLATE\s+\w+)?\s+GENERATED)"),
                                                QRegularExpression::CaseInsensitiveOption);
        bool placeholder = false;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const QString source = QString::fromUtf8(sources[i].sql), text = QString::fromUtf8(run[i].sql);
            QVERIFY2(!spelled.match(source).hasMatch(), sources[i].name);
            QVERIFY2(!text.contains(QLatin1String("{LineFigures}")), run[i].name);
            if (source.contains(QLatin1String("{LineFigures}"))) {
                placeholder = true;
                QVERIFY(text.contains(srv::linesign::lineFiguresSql()));
            }
        }
        QVERIFY(placeholder);
    }

    // The rule itself, by hand: a charge and a doctor's fee add, a refund
    // and interest add whatever the side, a payment on a fee takes off,
    // Medicare takes off, the memo groups count nothing.
    void theRuleByHand_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("group");
        QTest::addColumn<qint64>("net"); // cents of a 100.25 line
        QTest::newRow("charge") << "D" << "H" << qint64(10025);
        QTest::newRow("doctor's fee") << "P" << "F" << qint64(10025);
        QTest::newRow("payment on a fee") << "P" << "S" << qint64(-10025);
        QTest::newRow("Medicare") << "C" << "M" << qint64(-10025);
        QTest::newRow("refund") << "C" << "R" << qint64(10025);
        QTest::newRow("interest on the credit side") << "C" << "I" << qint64(10025);
        QTest::newRow("fee group on the credit side") << "C" << "F" << qint64(-10025);
        QTest::newRow("memo V") << "D" << "V" << qint64(0);
        QTest::newRow("memo K") << "C" << "K" << qint64(0);
    }
    void theRuleByHand()
    {
        QFETCH(QString, side);
        QFETCH(QString, group);
        QFETCH(qint64, net);
        QCOMPARE(srv::linesign::netAmount(side, group, qint64(10025)), net);
    }
};

QTEST_MAIN(TestLineArchiveColumns)
#include "test_line_archive_columns.moc"
