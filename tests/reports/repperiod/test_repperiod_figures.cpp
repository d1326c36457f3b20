// The income, company-rebate and payment-per-OR templates on their fixture
// (June 2024): every company's figures, every receipt's breakdown and each
// report's total agree to the cent with sums worked here, in C++, from the
// raw ledger lines, visits, companies and receipts (no report SQL reused);
// the company and the business class that share the code text "CORP" are
// told apart by the flag alone; and every data command the templates send
// reaches the large tables through an index.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/report/DataSource.h"
#include "platform/runtime/Currency.h"
#include "tests/support/TestLooks.h"

#include <map>

using namespace receivablefixture;

namespace {

// The period of every case: 06/01/2024 up to the midnight after 06/30.
const QDateTime kFrom(QDate(2024, 6, 1), QTime(0, 0));
const QDateTime kUntil(QDate(2024, 7, 1), QTime(0, 0));

std::vector<QVariantList> rows(const QString &sql)
{
    return testsupport::engineQuery(SharedConnectionPtr()->session(), sql).rows;
}

QString text(const QVariant &v)
{
    return v.toString().trimmed();
}

QDateTime when(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    QString s = v.toString().trimmed();
    s.replace(u' ', u'T');
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

bool inPeriod(const QDateTime &t)
{
    return t >= kFrom && t < kUntil;
}

// "1,234.50" and "(100.00)" as amounts.
Currency amount(QString s)
{
    const bool negative = s.startsWith(u'(');
    s.remove(u'(').remove(u')').remove(u',');
    const Currency c = Currency::parse(s.trimmed());
    return negative ? -c : c;
}

Currency cents(Currency c)
{
    return c.roundedHalfAwayFromZero(2);
}

struct Line {
    QChar type; // 'I' or 'O'
    QString idNum, refNum, account, lgrp, drCr;
    Currency amount, net;
    QDateTime at;
};

struct Receipt {
    QString refNum, account, paymentType, status;
    Currency amount;
    QDateTime at;
};

// Everything the figures come from, read whole.
struct Ledger {
    QList<Line> lines;
    std::map<QString, QString> visitAccount; // upper-cased keys
    std::map<QString, QString> classOf;
    std::map<QString, Receipt> receipts;

    static QString key(const QString &s) { return s.trimmed().toUpper(); }

    void read()
    {
        for (const auto &[table, type] : {std::pair{"Billing__tbbilldailybill", 'I'}, std::pair{"Billing__tbbillopdailyout", 'O'}})
            for (const QVariantList &r : rows(QStringLiteral("SELECT IDNum, RefNum, AccountNum, LGRP, DrCr, Amount, NetAmount, "
                                                             "TransDate FROM %1")
                                                  .arg(QString::fromLatin1(table))))
                lines << Line{QChar::fromLatin1(type), text(r.at(0)), text(r.at(1)), text(r.at(2)), text(r.at(3)),
                              text(r.at(4)), Currency::fromVariant(r.at(5)), Currency::fromVariant(r.at(6)), when(r.at(7))};
        for (const char *table : {"Patient_Data__tbPatient", "Patient_Data__tbOutPatient"})
            for (const QVariantList &r : rows(QStringLiteral("SELECT IDNum, AccountNum FROM %1").arg(QString::fromLatin1(table))))
                visitAccount[key(text(r.at(0)))] = text(r.at(1));
        for (const QVariantList &r : rows(QStringLiteral("SELECT AccountNum, Class FROM Build_File__tbCoCompany")))
            classOf[key(text(r.at(0)))] = text(r.at(1));
        for (const QVariantList &r : rows(QStringLiteral("SELECT RefNum, Transdate, Amount, AccountNum, PaymentType, Status "
                                                         "FROM Billing__tbCashORMaster")))
            receipts[key(text(r.at(0)))] = Receipt{text(r.at(0)), text(r.at(3)), text(r.at(4)), text(r.at(5)),
                                                   Currency::fromVariant(r.at(2)), when(r.at(1))};
    }

    // The payer a line is charged to: its own account, else its visit's.
    QString payer(const Line &l) const
    {
        if (!l.account.isEmpty())
            return l.account;
        const auto it = visitAccount.find(key(l.idNum));
        return it == visitAccount.end() ? QString() : it->second;
    }

    // The filter of the income and payment reports: "C" one company, "B" the
    // companies of one class, anything else every payer.
    bool inScope(const QString &account, const QString &kind, const QString &code) const
    {
        if (kind == QLatin1String("C"))
            return key(account) == key(code);
        if (kind == QLatin1String("B")) {
            const auto it = classOf.find(key(account));
            return it != classOf.end() && key(it->second) == key(code);
        }
        return true;
    }

    const Receipt *companyReceipt(const QString &refNum) const
    {
        const auto it = receipts.find(key(refNum));
        return it != receipts.end() && it->second.paymentType == QLatin1String("CP") ? &it->second : nullptr;
    }
};

// Hospital and fee parts per account.
struct Parts {
    Currency hospital, fees;
};
using ByAccount = std::map<QString, Parts>;

// Income: the period's charge lines ('H', 'I' hospital; 'F' fees) of the
// patient types, under their payers.
ByAccount incomeOf(const Ledger &ledger, const QString &types, const QString &kind, const QString &code)
{
    ByAccount out;
    for (const Line &l : ledger.lines) {
        if (!types.contains(l.type) || !inPeriod(l.at))
            continue;
        if (l.lgrp != QLatin1String("H") && l.lgrp != QLatin1String("I") && l.lgrp != QLatin1String("F"))
            continue;
        const QString payer = ledger.payer(l);
        if (!ledger.inScope(payer, kind, code))
            continue;
        Parts &p = out[Ledger::key(payer)];
        (l.lgrp == QLatin1String("F") ? p.fees : p.hospital) += l.net;
    }
    return out;
}

// Rebates: the period's discount lines under a company receipt, under the
// receipt's company; what they take off the bill.
ByAccount rebatesOf(const Ledger &ledger)
{
    ByAccount out;
    for (const Line &l : ledger.lines) {
        if (l.lgrp != QLatin1String("D") || !inPeriod(l.at))
            continue;
        const Receipt *r = ledger.companyReceipt(l.refNum);
        if (!r)
            continue;
        Parts &p = out[Ledger::key(r->account)];
        (l.drCr == QLatin1String("P") ? p.fees : p.hospital) -= l.net;
    }
    return out;
}

struct Breakdown {
    Currency received, hospital, fees, discount, tax;
    Currency allocated() const { return hospital + fees; }
    Currency unallocated() const { return received - allocated(); }
};

// The company receipts of the period in scope, each with every line posted
// under it: allocated = the amounts of its 'S' lines (the receipts' rule).
std::map<QString, Breakdown> receiptsOf(const Ledger &ledger, const QString &kind, const QString &code)
{
    std::map<QString, Breakdown> out;
    for (const auto &[k, r] : ledger.receipts)
        if (r.paymentType == QLatin1String("CP") && r.status != QLatin1String("C") && inPeriod(r.at)
            && ledger.inScope(r.account, kind, code))
            out[k].received = r.amount;
    for (const Line &l : ledger.lines) {
        const auto it = out.find(Ledger::key(l.refNum));
        if (it == out.end())
            continue;
        Breakdown &b = it->second;
        if (l.lgrp == QLatin1String("S"))
            (l.drCr == QLatin1String("P") ? b.fees : b.hospital) += l.amount;
        else if (l.lgrp == QLatin1String("D"))
            b.discount -= l.net;
        else if (l.lgrp == QLatin1String("W"))
            b.tax -= l.net;
    }
    return out;
}

QString runCsv(const QString &name, const QVariantList &params)
{
    auto rpt = report::Report::open(QStringLiteral(REPORTS_DIR "/") + name);
    rpt->setCompanyName(QStringLiteral("ST. LUKE'S HOSPITAL"));
    rpt->setUserCode(QStringLiteral("E100"));
    rpt->setDatabase(QStringLiteral("Billing"));
    rpt->setParameterValues(params);
    report::ConnectionDataSource source(*SharedConnectionPtr());
    const auto doc = rpt->run(source);
    return QString::fromUtf8(report::csvText(*doc));
}

// The trailing "(CODE)" of a company heading.
QString codeInParens(const QString &cell)
{
    static const QRegularExpression re(QStringLiteral("\\(([^()]*)\\)$"));
    return re.match(cell).captured(1);
}

const QVariant S = QStringLiteral("06/01/2024");
const QVariant E = QStringLiteral("06/30/2024");
const QVariant Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

} // namespace

class TestRepPeriodFigures : public QObject {
    Q_OBJECT

    Database m_db;
    Ledger m_ledger;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init()
    {
        m_db.fresh();
        m_ledger = Ledger();
        m_ledger.read();
        QVERIFY(!m_ledger.lines.isEmpty());
    }
    void cleanup() { SharedConnectionPtr().reset(); }

    // Each company's hospital part, fee part and total, and the report's
    // totals, as the ledger gives them: exact sums rounded once to the cent
    // (ACME's in-patient hospital part is 1,550.01; rounding its visits first
    // would give 1,550.02). A company's part comes from its group heading's
    // code (detailed layouts) or its own code cell (summaries); the cells are
    // the CSV's (0 is the band's tag).
    void figuresAgreeWithLedger_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("figure"); // "income" of the types, or "rebate"
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("accountCell"); // -1: the heading's "(CODE)"
        QTest::addColumn<QList<int>>("companyCells"); // hospital, fees, total
        QTest::addColumn<QList<int>>("totalCells");
        const QList<int> rf{1, 2, 3};
        QTest::newRow("1 in-patients") << "IncomeAll_Inpatient.rpt" << QVariantList{S, E} << "income" << "I" << -1
                                       << QList<int>{2, 3, 4} << rf;
        QTest::newRow("2 in-patients, summary") << "IncomeAll_Inpatient_Summary.rpt" << QVariantList{S, E} << "income"
                                                << "I" << 1 << QList<int>{4, 5, 6} << rf;
        QTest::newRow("3 out-patients, summary") << "IncomeAll_Outpatient_Summary.rpt" << QVariantList{S, E} << "income"
                                                 << "O" << 1 << QList<int>{4, 5, 6} << rf;
        const QString both = QStringLiteral("IncomeAll_patient_Summary.rpt");
        QTest::newRow("4 all") << both << QVariantList{S, E, QString(), QString()} << "income" << "IO" << -1
                               << QList<int>{2, 3, 4} << rf;
        QTest::newRow("4 company CORP") << both << QVariantList{S, E, "CORP", "C"} << "income" << "IO" << -1
                                        << QList<int>{2, 3, 4} << rf;
        QTest::newRow("4 class CORP") << both << QVariantList{S, E, "CORP", "B"} << "income" << "IO" << -1
                                      << QList<int>{2, 3, 4} << rf;
        const QString io = QStringLiteral("IncomeAll_patient_Summary_IO.rpt");
        for (const char *kind : {"", "C", "B"}) {
            const QVariantList p{S, E, *kind ? QStringLiteral("CORP") : QString(), QString::fromLatin1(kind)};
            QTest::addRow("5 in-patient part %s", kind) << io << p << "income" << "I" << 1 << QList<int>{3, 4, 5}
                                                        << QList<int>{1, 2, 3};
            QTest::addRow("5 out-patient part %s", kind) << io << p << "income" << "O" << 1 << QList<int>{6, 7, 8}
                                                         << QList<int>{4, 5, 6};
        }
        QTest::newRow("6 rebates") << "CompanyRebate_Detailed.rpt" << QVariantList{S, E} << "rebate" << "" << -1
                                   << QList<int>{2, 3, 4} << rf;
        QTest::newRow("7 rebates, summary") << "CompanyRebate_Summary.rpt" << QVariantList{S, E} << "rebate" << "" << 1
                                            << QList<int>{4, 5, 6} << rf;
    }
    void figuresAgreeWithLedger()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantList, params);
        QFETCH(QString, figure);
        QFETCH(QString, types);
        QFETCH(int, accountCell);
        QFETCH(QList<int>, companyCells);
        QFETCH(QList<int>, totalCells);

        const QString kind = params.size() > 3 ? params.at(3).toString() : QString();
        const QString code = params.size() > 2 ? params.at(2).toString() : QString();
        const ByAccount expected = figure == QLatin1String("rebate") ? rebatesOf(m_ledger)
                                                                     : incomeOf(m_ledger, types, kind, code);
        QVERIFY(!expected.empty());

        const QString csv = runCsv(templateName, params);
        ByAccount printed;
        std::map<QString, Currency> printedTotal;
        QString heading;
        QStringList footer;
        for (const QString &line : csv.split(u'\n')) {
            const QStringList c = csvCells(line);
            if (c.value(0) == QLatin1String("GH:Company")) {
                heading = codeInParens(c.value(1));
            } else if (c.value(0) == QLatin1String("GF:Company")) {
                const QString account = Ledger::key(accountCell < 0 ? heading : c.value(accountCell));
                QVERIFY2(!printed.count(account), qPrintable(account + " printed twice"));
                printed[account] = {amount(c.value(companyCells.at(0))), amount(c.value(companyCells.at(1)))};
                printedTotal[account] = amount(c.value(companyCells.at(2)));
            } else if (c.value(0) == QLatin1String("RF")) {
                footer = c;
            }
        }
        // Every payer with lines of the figure is listed; a line listed with
        // nothing of it (a company with only out-patients, in the
        // in-patient part) shows zeros.
        for (const auto &[account, p] : printed)
            if (!expected.count(account)) {
                QVERIFY2(p.hospital == Currency() && p.fees == Currency() && printedTotal.at(account) == Currency(),
                         qPrintable(account + " listed with figures the ledger does not give it"));
            }

        Parts all;
        for (const auto &[account, e] : expected) {
            QVERIFY2(printed.count(account), qPrintable(account + " not listed"));
            const Parts &p = printed.at(account);
            QCOMPARE(p.hospital, cents(e.hospital));
            QCOMPARE(p.fees, cents(e.fees));
            QCOMPARE(printedTotal.at(account), cents(e.hospital + e.fees));
            all.hospital += e.hospital;
            all.fees += e.fees;
        }
        QVERIFY(!footer.isEmpty());
        QCOMPARE(amount(footer.value(totalCells.at(0))), cents(all.hospital));
        QCOMPARE(amount(footer.value(totalCells.at(1))), cents(all.fees));
        QCOMPARE(amount(footer.value(totalCells.at(2))), cents(all.hospital + all.fees));
    }

    // Each company receipt of the period in scope: its amount, the hospital
    // and fee payments, discount, tax, allocated and unallocated, against the
    // receipt row and every line posted under its number. The company CORP
    // ("C") and the class CORP ("B") list different receipts.
    void receiptsAgreeWithLedger_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");
        for (const char *t : {"CompanyPaymentBreakdwon_Summary.rpt", "CompanyPaymentBreakdwon_Detailed.rpt"}) {
            QTest::addRow("%s all", t) << QString::fromLatin1(t) << ""
                                       << QStringList{"OR501", "OR502", "OR503", "OR507"};
            QTest::addRow("%s company CORP", t) << QString::fromLatin1(t) << "C" << QStringList{"OR503"};
            QTest::addRow("%s class CORP", t) << QString::fromLatin1(t) << "B" << QStringList{"OR501", "OR502"};
        }
    }
    void receiptsAgreeWithLedger()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        const QString code = kind.isEmpty() ? QString() : QStringLiteral("CORP");
        const auto expected = receiptsOf(m_ledger, kind, code);
        QStringList want;
        for (const auto &[k, b] : expected)
            want << k;
        QCOMPARE(want, listed); // the fixture's own reading of the rule

        const bool summary = templateName.contains(QLatin1String("Summary"));
        const QString csv = runCsv(templateName, {S, E, code, Addr, kind});
        static const QRegularExpression detailedLabel(QStringLiteral("^Total O\\.R\\. No\\. (\\S+)$"));
        static const QRegularExpression detailedHeading(QStringLiteral("^O\\.R\\. No\\. (\\S+) dated .*, amount (.*)$"));
        std::map<QString, Currency> headingAmount;
        QStringList got;
        Breakdown all;
        QStringList rf;
        for (const QString &line : csv.split(u'\n')) {
            const QStringList c = csvCells(line);
            if (c.value(0) == QLatin1String("RF"))
                rf = c;
            if (c.value(0) == QLatin1String("GH:Receipt")) {
                const auto m = detailedHeading.match(c.value(1));
                if (m.hasMatch())
                    headingAmount[Ledger::key(m.captured(1))] = amount(m.captured(2));
                continue;
            }
            if (c.value(0) != QLatin1String("GF:Receipt"))
                continue;
            // Summary: number, date, amount, then the six figures; detailed:
            // "Total O.R. No. <number>", then the six.
            const QString ref = Ledger::key(summary ? c.value(1) : detailedLabel.match(c.value(1)).captured(1));
            const int first = summary ? 4 : 2;
            got << ref;
            QVERIFY2(expected.count(ref), qPrintable(ref));
            const Breakdown &b = expected.at(ref);
            const Currency received = summary ? amount(c.value(3)) : headingAmount[ref];
            QCOMPARE(received, cents(b.received));
            QCOMPARE(amount(c.value(first)), cents(b.hospital));
            QCOMPARE(amount(c.value(first + 1)), cents(b.fees));
            QCOMPARE(amount(c.value(first + 2)), cents(b.discount));
            QCOMPARE(amount(c.value(first + 3)), cents(b.tax));
            QCOMPARE(amount(c.value(first + 4)), cents(b.allocated()));
            QCOMPARE(amount(c.value(first + 5)), cents(b.unallocated()));
            all.received += b.received;
            all.hospital += b.hospital;
            all.fees += b.fees;
            all.discount += b.discount;
            all.tax += b.tax;
        }
        QCOMPARE(got, listed);
        // The grand total at the report's foot: the amount received (its own
        // cell, or in the detailed label "Total Received <amount>"), then
        // the same six figures.
        QVERIFY(!rf.isEmpty());
        QCOMPARE(amount(summary ? rf.value(1) : rf.value(1).section(QLatin1Char(' '), 2)), cents(all.received));
        const int first = 2;
        QCOMPARE(amount(rf.value(first)), cents(all.hospital));
        QCOMPARE(amount(rf.value(first + 1)), cents(all.fees));
        QCOMPARE(amount(rf.value(first + 2)), cents(all.discount));
        QCOMPARE(amount(rf.value(first + 3)), cents(all.tax));
        QCOMPARE(amount(rf.value(first + 4)), cents(all.allocated()));
        QCOMPARE(amount(rf.value(first + 5)), cents(all.unallocated()));
    }

    // Every statement the nine templates send reads the line, visit, patient
    // and receipt tables through an index.
    void readThroughIndexes_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantList>("params");
        for (const char *t : {"IncomeAll_Inpatient.rpt", "IncomeAll_Inpatient_Summary.rpt", "IncomeAll_Outpatient_Summary.rpt",
                              "CompanyRebate_Detailed.rpt", "CompanyRebate_Summary.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{S, E};
        for (const char *t : {"IncomeAll_patient_Summary.rpt", "IncomeAll_patient_Summary_IO.rpt"})
            for (const char *kind : {"", "C", "B"})
                QTest::addRow("%s %s", t, kind) << QString::fromLatin1(t) << QVariantList{S, E, "CORP", kind};
        for (const char *t : {"CompanyPaymentBreakdwon_Detailed.rpt", "CompanyPaymentBreakdwon_Summary.rpt"})
            for (const char *kind : {"", "C", "B"})
                QTest::addRow("%s %s", t, kind) << QString::fromLatin1(t) << QVariantList{S, E, "CORP", Addr, kind};
    }
    void readThroughIndexes()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        QFETCH(QString, templateName);
        QFETCH(QVariantList, params);
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        Captured c;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        const QString csv = runCsv(templateName, params);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QVERIFY(csv.contains(QLatin1String("\nRF")));
        int reads = 0;
        QStringList failures;
        for (const QString &sql : std::as_const(c.sql))
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
                ++reads;
                if (const QStringList scans = fullScans(db, sql, QStringLiteral("a|r|o|Billing__tbCashORMaster"));
                    !scans.isEmpty())
                    failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
            }
        QVERIFY(reads > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestRepPeriodFigures)
#include "test_repperiod_figures.moc"
