// The statements of an admission that a consultation was merged into after
// the discharge, with a discount saved after it too: every format's totals
// are the ledger's, since the bill counts those lines whatever their date.
#include "tests/discounts/DiscountFixture.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "platform/db/SharedConnection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Format.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// These rows go in after the fixture. The discharge is set to 2 March and the consultation's
// charges to 5 March, so a statement that cut its lines at the discharge date would lose them.
// They add 400 to the hospital bill (1,500 to 1,900) and 300 to the doctor's fee (2,000 to 2,300).
const char *const Merged[] = {
    "update Patient_Data..tbPatient set AdmDate = '2024-03-01 07:00:00.000', dcrdate = '2024-03-02 12:00:00.000' "
    "where IDNum = '5001'",
    // A consultation after the discharge, merged into the admission.
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7009', '000101', 'PERSONAL')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, "
    "LGRP, AccountNum, TransDate, UserID) values ('P7009', '000101', 'C8AR', 'LB', 'FBS', 'FBS', 1, 400, 'D', 'H', "
    "'PERSONAL', '2024-03-05 08:00:00.000', '1001')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, "
    "LGRP, AccountNum, TransDate, UserID) values ('P7009', '000101', 'C8AR', 'MD', 'D01', 'DR. SANTOS, ANA', 1, 300, 'P', "
    "'F', 'PERSONAL', '2024-03-05 09:00:00.000', '1001')",
};

// The first summary row of a statement: its five figures.
QStringList summaryOf(const QString &csv)
{
    // Only lines that begin with "RF," are candidates, and the first one with exactly five cells
    // wins; one with another number of cells is passed over.
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("RF,")))
            continue;
        QStringList cells;
        QString cur;
        bool quoted = false;
        // The three characters of "RF," are skipped, then the rest is split by hand because
        // amounts contain commas. For "1,900.00",300.00 the quote switches the flag on, the comma
        // inside is kept as text, and the comma after the closing quote ends the cell, giving
        // 1,900.00 and 300.00.
        for (QChar ch : line.mid(3)) {
            if (ch == QLatin1Char('"')) {
                quoted = !quoted;
            } else if (ch == QLatin1Char(',') && !quoted) {
                cells << cur;
                cur.clear();
            } else {
                cur += ch;
            }
        }
        // The last cell has no comma after it, so it is added here.
        cells << cur;
        if (cells.size() == 5)
            return cells;
    }
    // An empty list can't equal the five ledger figures, so a statement without a summary row
    // fails the comparison.
    return {};
}

} // namespace

// Each data row gets a fresh database with the consultation merged and a discount posted, then one
// statement is produced and held against the ledger figures read from the same connection.
class TestConsolidatedStatements : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the database files, so no data row meets what an earlier one wrote.
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    QStringList ledger()
    {
        const auto f = testsupport::ledgerFigures(QStringLiteral("5001"));
        QStringList out;
        // The order must be that of the summary row's cells, since the two lists are compared
        // place by place. A negative figure comes out in parentheses.
        for (Currency c : {f.hospitalBill, f.profFee, f.medicare, f.totalPayment, f.balance()})
            out << Format(c, QStringLiteral("#,##0.00;(#,##0.00)"));
        return out;
    }

private slots:
    // Qt Test runs this before every data row, not once per class. The merge is executed before
    // the discount is saved.
    void init()
    {
        const QString file = dir.filePath(QStringLiteral("s%1.db").arg(++count));
        testsupport::createDatabase(file, discountfixture::Fixture, Merged);
        testsupport::openAsProgram(file);
        for (const char *sql : {
                 "Billing..sp_BILLING_Consolidate '5001', 'P7009','000101', '700', '1001'",
                 // A discount saved after the discharge, as the discount window posts it.
                 "BILLING..sp_ZEVA_SaveCharges_Discount  'I', '5001' ,  '000101', 'D77', 'EM' ,  '', '1', ' 40',  '1001', "
                 "'301',  'C', '', ''",
             })
            conn().execute(db::HandWritten(QString::fromLatin1(sql)));
    }

    // Drops the shared connection, so the next init starts without the previous file's connection.
    void cleanup() { SharedConnectionPtr().reset(); }

    void everyFormatTotalsToTheLedger_data()
    {
        QTest::addColumn<QString>("templateName");
        for (const char *t : {"SOADetailed", "SOA_ConfinementDepartmental", "SOA_ConfinementByUser",
                              "SOA_ConfinementChargeslip", "SOACompleteDetailed", "SOA_CompleteDepartmental",
                              "SOA_CompleteDepartmental_NOPY", "SOACompleteByDate", "SOA_CompleteChargeslip",
                              "SOA_CompleteByUser"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void everyFormatTotalsToTheLedger()
    {
        QFETCH(QString, templateName);
        auto rpt = report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + templateName
                                        + QStringLiteral(".rpt"));
        // The first two parameters are the visit and the account; the list is then padded to the
        // length the template declares, as templates may differ in how many they take.
        QVariantList values{QStringLiteral("5001"), QStringLiteral("PERSONAL")};
        while (values.size() < rpt->parameterCount())
            values << QVariant();
        // Numeric parameters become 0 and the others from the third on become "N". The type is
        // checked first, so a numeric parameter in the first two places would lose its value to 0
        // as well.
        for (int i = 0; i < rpt->parameterCount(); ++i)
            if (rpt->parameterType(i) == report::ParamType::Number || rpt->parameterType(i) == report::ParamType::Currency)
                values[i] = 0;
            else if (i > 1)
                values[i] = QStringLiteral("N");
        rpt->setParameterValues(values);
        // Subreports have parameters of their own. Here everything after visit and account is "N"
        // without a look at the type.
        for (const QString &sub : rpt->subreportNames()) {
            report::Report &r = rpt->subreport(sub);
            QVariantList v{QStringLiteral("5001"), QStringLiteral("PERSONAL")};
            while (v.size() < r.parameterCount())
                v << QStringLiteral("N");
            r.setParameterValues(v);
        }
        report::ConnectionDataSource source(conn());
        const QString csv = QString::fromUtf8(report::csvText(*rpt->run(source)));
        // The ledger is first checked against fixed amounts, so that a statement and a ledger that
        // are wrong in the same way do not pass. The balance is 1,900 + 2,300 - 300 - 40 = 3,860,
        // where 40 is the late discount, as the admission has no payment.
        const QStringList expected = ledger();
        // The merged consultation and the late discount are in the bill.
        QCOMPARE(expected, (QStringList{"1,900.00", "2,300.00", "300.00", "40.00", "3,860.00"}));
        QCOMPARE(summaryOf(csv), expected);
        // FBS is the merged laboratory item and is not among the admission's own charges, so
        // finding it shows that the line itself is printed, not only counted.
        QVERIFY2(csv.contains(QStringLiteral("FBS")), qPrintable(csv));
    }

    // The summarized statements' working rows: what they print adds up to the
    // ledger's balance for the confinement flag too.
    void summarizedRowsTotalToTheLedger_data()
    {
        QTest::addColumn<QString>("complete");
        QTest::newRow("confinement") << "N";
        QTest::newRow("complete") << "Y";
    }
    void summarizedRowsTotalToTheLedger()
    {
        QFETCH(QString, complete);
        // The procedure leaves its rows in tbZevaWorkSOA, and the query below reads them back
        // under the same user, 1001.
        conn().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_LoadSOA '5001','','%1','1001'").arg(complete)));
        // Section C holds amounts to take off, so they are negated before the sum. With no rows at
        // all coalesce turns the null sum into 0, which then fails against 3,860.00.
        db::Recordset rs = conn().execute("select coalesce(sum(case when Section = 'C' then -Amount else Amount end), 0) as Total "
            "from Billing..tbZevaWorkSOA where EmployeeID = '1001' and Section in ('H', 'F', 'C')");
        QCOMPARE(Format(Currency::fromVariant(rs.value(0)), QStringLiteral("#,##0.00;(#,##0.00)")), ledger().last());
    }
};

QTEST_MAIN(TestConsolidatedStatements)
#include "test_consolidated_statements.moc"
