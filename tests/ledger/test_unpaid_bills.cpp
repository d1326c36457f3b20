// The company statement of unpaid bills driven through its window: the
// template per report type and order, the values sent, the code sent for
// "All", the prepared rows kept apart per user and their figures.

#include "tests/support/LastReport.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/BrowseChecks.h"
#include "LedgerFixture.h"

#include "app/ReportRunner.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmSummaryOfUnpaidBills.h"
#include "platform/forms/Controls.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/WindowCase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using namespace ledgerfixture;

namespace {

struct Printed {
    QString title, file, csv;
    QStringList values;
};

QStringList sent(Database &d, const QString &text)
{
    QStringList out;
    for (const QString &c : d.commands())
        if (c.contains(text, Qt::CaseInsensitive))
            out << c;
    return out;
}

// A user's unpaid bills prepared for a payer of a kind.
QString prepare(const QString &account, const QString &kind, const QString &user)
{
    return ProcCall(QStringLiteral("Billing..sp_Zeva_RepUnpaidBills"), {account, kind, user});
}

QStringList rowsOf(const std::shared_ptr<db::Connection> &c, const QString &emp)
{
    db::Recordset rs = c->execute(db::HandWritten(QStringLiteral("select IDNum from Billing..tbZevaWorkCompanyUnpaidBills where EmployeeID = '")
                                  + emp + QStringLiteral("' order by IDNum")));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("IDNum"));
    return out;
}

} // namespace

class TestUnpaidBills : public QObject {
    Q_OBJECT

    Database m_db;

    frmSummaryOfUnpaidBills &open(const QString &patientType, const QString &reportType)
    {
        auto *f = qobject_cast<frmSummaryOfUnpaidBills *>(forms::form(QStringLiteral("frmSummaryOfUnpaidBills")));
        f->setProperty("PatientType", patientType);
        f->setProperty("ReportType", reportType);
        f->show();
        return *f;
    }

    static Printed ok(frmSummaryOfUnpaidBills &f)
    {
        ModalScript modal;
        Printed p;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            p.title = w.caption();
            if (LastReport()) {
                p.file = LastReport()->fileName();
                for (int i = 0; i < LastReport()->parameterCount(); ++i)
                    p.values << LastReport()->parameterValue(i).toString();
                p.csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
            }
            w.unload();
        });
        f.optOptions(0)->click();
        return p;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerLedgerForms();
    }

    void init() { testsupport::startWindowCase(m_db); }

    void cleanup() { testsupport::endWindowCase(); }

    // The four main-window items and the two orders pick the four templates.
    void templates_data()
    {
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QString>("file");
        QTest::newRow("in-patients") << "I" << "C" << 0 << "UnpaidBills.rpt";
        QTest::newRow("out-patients by name") << "O" << "C" << 1 << "UnpaidBills_SortedByPxName.rpt";
        QTest::newRow("no negative amounts") << "A" << "P" << 0 << "UnpaidBills_NoNegativeAmounts.rpt";
        QTest::newRow("no negative amounts by name") << "A" << "P" << 1
                                                     << "UnpaidBills_NoNegativeAmountsSortedByPxName.rpt";
    }
    void templates()
    {
        QFETCH(QString, patientType);
        QFETCH(QString, reportType);
        QFETCH(int, sorting);
        QFETCH(QString, file);
        ScriptedUi ui;
        auto &f = open(patientType, reportType);
        QVERIFY(Value(f.optSorting(0)) == 1);
        setValue(f.optSorting(sorting), 1);
        f.optOption(1)->click();
        setText(f.txtAccount(0), QStringLiteral("C001"));
        const Printed p = ok(f);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(p.title, QStringLiteral("Summary of Unpaid Bills"));
        QVERIFY2(p.file.endsWith(QLatin1Char('/') + file), qPrintable(p.file));
        QCOMPARE(p.values.size(), 7);
        QCOMPARE(p.values.value(2), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(sent(m_db, QStringLiteral("sp_Zeva_RepUnpaidBills")),
                 QStringList{QStringLiteral("Billing..sp_Zeva_RepUnpaidBills 'C001', '%1', 'E100'").arg(patientType)});
        // The window stays open for the next print.
        QVERIFY(f.isLoaded());
    }

    // The rate's leading number as a fraction, exact (the percent's digits
    // moved two places); an empty rate is 0.
    void interestRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("fraction");
        QTest::newRow("2") << "2" << "0.02";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("2%") << "2%" << "0.02";
        QTest::newRow("1.5") << "1.5" << "0.015";
        // 0.07 * 0.01 through a double is 0.0007000000000000001.
        QTest::newRow("a small rate stays exact") << "0.07" << "0.0007";
        QTest::newRow("trailing zeros dropped") << "12.50 %" << "0.125";
    }
    void interestRate()
    {
        QFETCH(QString, rate);
        QFETCH(QString, fraction);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("A"), QStringLiteral("C"));
        setText(f.txtRate, rate);
        QCOMPARE(f.InterestRate(), fraction);
        const Printed p = ok(f);
        QCOMPARE(p.values.value(5).toDouble(), fraction.toDouble());
    }

    // "All" prints every account even when the disabled box still holds a code.
    void allSendsNoCode()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("A"), QStringLiteral("C"));
        f.optOption(1)->click();
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.optOption(0)->click();
        QVERIFY(!Enabled(f.txtAccount(0)));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        const Printed p = ok(f);
        QCOMPARE(sent(m_db, QStringLiteral("sp_Zeva_RepUnpaidBills")),
                 QStringList{QStringLiteral("Billing..sp_Zeva_RepUnpaidBills '', 'A', 'E100'")});
        // Every receivable visit with a balance, in- and out-patient; 300002,
        // split between H001 and C001, once per payer.
        QCOMPARE(rowsOf(SharedConnectionPtr(), QStringLiteral("E100")),
                 (QStringList{"12345B", "300001", "300002", "300002", "P400001"}));
        QVERIFY2(p.csv.contains(QStringLiteral("TOTAL (5 accounts)")), qPrintable(p.csv));
    }

    // The balance of each row is what the ledger's payer row says the payer
    // owes: 300002 owes 20,000 + 5,000 - 2,000 = 23,000.00, of which C001
    // owes its shares 6,000 + 1,000 less its payment of 2,000, so H001 owes
    // 23,000 - 5,000 = 18,000.00.
    void balancesAreTheLedgers()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("I"), QStringLiteral("C"));
        f.optOption(1)->click();
        setText(f.txtAccount(0), QStringLiteral("H001"));
        ok(f);
        db::Recordset w = SharedConnectionPtr()->execute("select Balance from Billing..tbZevaWorkCompanyUnpaidBills where EmployeeID = 'E100' and IDNum = '300002'");
        QVERIFY(!w.eof());
        QCOMPARE(Currency::fromVariant(w.value(QStringLiteral("Balance"))).toString(), QStringLiteral("18000"));
        QCOMPARE(testsupport::ledgerFigures(QStringLiteral("300002")).balance().toString(), QStringLiteral("23000"));
    }

    // Two users preparing at once: each keeps their own rows.
    void twoSessionsKeepTheirOwnRows()
    {
        auto mine = SharedConnectionPtr();
        auto other = db::Connection::open(m_db.file());
        mine->execute(db::HandWritten(prepare(QStringLiteral("C001"), QStringLiteral("A"), QStringLiteral("E100"))));
        other->execute(db::HandWritten(prepare(QStringLiteral(""), QStringLiteral("O"), QStringLiteral("E200"))));
        // C001's own visit and its share of 300002.
        QCOMPARE(rowsOf(mine, QStringLiteral("E100")), (QStringList{"300001", "300002"}));
        QCOMPARE(rowsOf(other, QStringLiteral("E200")), (QStringList{"12345B", "P400001"}));
        // A second preparation replaces only that user's rows.
        mine->execute(db::HandWritten(prepare(QStringLiteral("H001"), QStringLiteral("I"), QStringLiteral("E100"))));
        QCOMPARE(rowsOf(other, QStringLiteral("E100")), QStringList{QStringLiteral("300002")});
        QCOMPARE(rowsOf(mine, QStringLiteral("E200")), (QStringList{"12345B", "P400001"}));
    }

    // "..." ends its browse flag with its check, whatever way the check leaves.
    void findEndsTheBrowse_data() { testsupport::companyFindRows(); }
    void findEndsTheBrowse()
    {
        auto &f = open(QStringLiteral("A"), QStringLiteral("C"));
        f.optOption(1)->click();
        testsupport::checkCompanyFind(f);
    }

    void cancelCloses()
    {
        auto &f = open(QStringLiteral("A"), QStringLiteral("C"));
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestUnpaidBills)
#include "test_unpaid_bills.moc"
