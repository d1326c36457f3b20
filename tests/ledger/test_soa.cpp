// The statement of account driven through its window on the ledger's
// fixture: each format's template and values, totals against the ledger's
// figures, the footer lines, the multi-payer shares and the exports.

#include "LedgerFixture.h"

#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/WindowCase.h"

#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using namespace ledgerfixture;

namespace {

QStringList sent(Database &d, const QString &text)
{
    QStringList out;
    for (const QString &c : d.commands())
        if (c.contains(text, Qt::CaseInsensitive))
            out << c;
    return out;
}

struct Printed {
    QString title, csv, file;
    int params = -1;
    QStringList values;
    QStringList fee, fee01; // values of the "MedicalFee" and "MedicalFee - 01" subreports
    bool tree = false;
};

// The figure a statement's CSV prints after TEXT (first cell that follows it).
QString figureAfter(const QString &csv, const QString &text)
{
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        const int at = line.indexOf(text);
        if (at < 0)
            continue;
        const int comma = line.indexOf(QLatin1Char(','), at + text.size());
        if (comma < 0)
            continue;
        QString rest = line.mid(comma + 1);
        if (rest.startsWith(QLatin1Char('"')))
            return rest.mid(1, rest.indexOf(QLatin1Char('"'), 1) - 1);
        return rest.section(QLatin1Char(','), 0, 0);
    }
    return QStringLiteral("<none>");
}

// The ledger's figures of a visit, formatted as the statements print them.
QStringList ledgerFigures(const QString &adm)
{
    db::Recordset rs = SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {adm}));
    auto f = [&](const char *c) { return Currency::fromVariant(rs.value(QString::fromLatin1(c))); };
    const Currency hb = f("HospitalBill"), pf = f("ProfFee"), mc = f("Medicare"), tp = f("TotalPayment");
    QStringList out;
    for (Currency c : {hb, pf, mc, tp, hb + pf - mc - tp})
        out << Format(c, QStringLiteral("#,##0.00;(#,##0.00)"));
    return out;
}

// The summary row of a statement's CSV: the five figures.
QStringList summaryOf(const QString &csv)
{
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("RF,")))
            continue;
        QStringList cells;
        QString cur;
        bool quoted = false;
        for (QChar ch : line.mid(3)) {
            if (ch == QLatin1Char('"'))
                quoted = !quoted;
            else if (ch == QLatin1Char(',') && !quoted) {
                cells << cur;
                cur.clear();
            } else
                cur += ch;
        }
        cells << cur;
        if (cells.size() == 5)
            return cells;
    }
    return {};
}

} // namespace

class TestSoa : public QObject {
    Q_OBJECT

    Database m_db;

    frmStatementOfAccountOptions &open(const QString &hosp, const QString &adm)
    {
        auto *f = qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions")));
        f->setProperty("HospNum", hosp);
        f->setProperty("AdmissionNumber", adm);
        f->show();
        return *f;
    }

    // Previews the format by clicking its option; returns what the viewer got.
    static Printed preview(frmStatementOfAccountOptions &f, int format)
    {
        ModalScript modal;
        Printed p;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            p.title = w.caption();
            if (LastReport()) {
                p.params = LastReport()->parameterCount();
                for (int i = 0; i < p.params; ++i)
                    p.values << LastReport()->parameterValue(i).toString();
                const QStringList subs = LastReport()->subreportNames();
                auto subValues = [&](const QString &name, QStringList &out) {
                    for (const QString &n : subs)
                        if (n.compare(name, Qt::CaseInsensitive) == 0) {
                            report::Report &r = LastReport()->subreport(name);
                            for (int i = 0; i < r.parameterCount(); ++i)
                                out << r.parameterValue(i).toString();
                        }
                };
                subValues(QStringLiteral("MedicalFee"), p.fee);
                subValues(QStringLiteral("MedicalFee - 01"), p.fee01);
                p.csv = QString::fromUtf8(report::csvText(*LastReportDocument()));
            }
            w.unload();
        });
        if (Value(f.optOptions(format)) == 1)
            f.cmdOptions(2)->click();
        else
            setValue(f.optOptions(format), 1); // as a click, also on an option the visit leaves disabled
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

    void registeredByName()
    {
        QVERIFY(qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions"))));
        QVERIFY(qobject_cast<frmStatementOfAccountViewing *>(forms::form(QStringLiteral("frmStatementOfAccountViewing"))));
        const QMetaObject &mo = frmStatementOfAccountOptions::staticMetaObject;
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 23);
    }

    // Every format prints through the window; the totals are the ledger's.
    void formats_data()
    {
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("params");
        QTest::addColumn<bool>("tree");
        const struct {
            const char *hosp, *adm, *kind;
        } visits[] = {{"2001", "300001", "in-patient consolidated"}, {"2001", "P400001", "out-patient"}, {"2003", "300002", "multi-payer"}};
        const int formats[][3] = {{0, 30, 0}, {2, 30, 0}, {3, 30, 0}, {6, 31, 0}, {8, 31, 1}, {9, 31, 1},
                                  {11, 31, 1}, {12, 31, 0}, {13, 30, 0}, {14, 43, 0}};
        for (const auto &v : visits)
            for (const auto &fm : formats)
                QTest::addRow("%s %s format %d", v.adm, v.kind, fm[0])
                    << QString::fromLatin1(v.hosp) << QString::fromLatin1(v.adm) << fm[0] << fm[1] << bool(fm[2]);
    }
    void formats()
    {
        QFETCH(QString, hosp);
        QFETCH(QString, adm);
        QFETCH(int, format);
        QFETCH(int, params);
        ScriptedUi ui;
        auto &f = open(hosp, adm);
        const Printed p = preview(f, format);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(p.title, QStringLiteral("Statement Of Account Patients Ledger"));
        QCOMPARE(p.params, params);
        QCOMPARE(p.values.value(0), adm);
        // The statement's figures are the ledger's (every line of these
        // visits lies within the confinement period).
        // Visit 300002 was paid after its discharge: the confinement-period
        // formats leave that payment out.
        const bool confinement = QList<int>{0, 2, 3, 13}.contains(format);
        if (confinement && adm == QLatin1String("300002"))
            QCOMPARE(summaryOf(p.csv), (QStringList{"20,000.00", "5,000.00", "0.00", "0.00", "25,000.00"}));
        else
            QCOMPARE(summaryOf(p.csv), ledgerFigures(adm));
    }

    // One payer: positions 1 and 5 hold the visit's account; several payers:
    // position 1 is empty and 5 the chosen payer; format 14 passes 0 for it.
    void multiplePayers()
    {
        ScriptedUi ui;
        m_db.exec("UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '300002'");
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"));
        f.PrimaryCompany = QStringLiteral("MEDICARD HMO");
        f.Company1 = QStringLiteral("ACME CORPORATION");
        f.PrimaryAmount = Currency(18000);
        f.Amount1 = QStringLiteral("7,000.00");
        f.unload();
        f.show();
        QCOMPARE(ListCount(f.cboAccount), 2);
        QVERIFY(Enabled(f.optOptions(14)));
        setListIndex(f.cboAccount, 1);
        Printed p = preview(f, 14);
        QCOMPARE(p.values.value(1), QString());
        QCOMPARE(p.values.value(5), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(p.values.value(36).toDouble(), 18000.0);
        QCOMPARE(p.values.value(37).toDouble(), 0.0);
        // The balance less the other payer's share is what this payer owes.
        QVERIFY2(p.csv.contains(QStringLiteral("RF,AMOUNT DUE FROM ACME CORPORATION,\"5,000.00\"")), qPrintable(p.csv));
    }

    // Format 10 addressed to each payer of the split stored for visit 300002
    // (ACME carries 6,000.00 of the bill and 1,000.00 of the fees and paid
    // 2,000.00; the HMO the rest): each statement's amount due is that payer's
    // share, the others' shares are listed, and the shares add up to the bill.
    void multipleCompanySummary_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("hmoCharges");
        QTest::addColumn<QString>("otherPrimary");
        QTest::addColumn<QString>("other1");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("split");  // changes the stored split first
        QTest::addColumn<double>("chosen");  // HQTNB: the picked payer's amount
        const QString none;
        QTest::newRow("primary payer") << "ZZZ" << "MEDICARD HMO" << false << "0" << "5000" << "18,000.00" << none << 0.0;
        QTest::newRow("second payer") << "ZZZ" << "ACME CORPORATION" << false << "18000" << "0" << "5,000.00" << none
                                      << 0.0;
        QTest::newRow("HMO charges keep the primary out") << "ZZZ" << "ACME CORPORATION" << true << "0" << "0"
                                                          << "23,000.00" << none << 0.0;
        QTest::newRow("HQTNB payer with a fee share") << "HQTNB" << "ACME CORPORATION" << false << "18000" << "0"
                                                      << "5,000.00" << none << 5000.0;
        // Blanks around the picked name no longer lose the payer.
        QTest::newRow("HQTNB trailing blank") << "HQTNB" << "ACME CORPORATION " << false << "18000" << "0"
                                              << "5,000.00" << none << 5000.0;
        // Without a fee share the bill parts come from what each payer owes,
        // not the stored split: ACME's 6,000.00 less its 2,000.00 paid is
        // 4,000.00; the HMO's 20,000.00 - 2,000.00 - 4,000.00 = 14,000.00
        // (the stored split keeps no primary figure). The statement takes
        // the others' parts off the balance: 23,000.00 - 14,000.00.
        QTest::newRow("HQTNB payer without a fee share")
            << "HQTNB" << "ACME CORPORATION" << false << "14000" << "0" << "9,000.00"
            << "UPDATE Billing__tbZevaMultipleCompanyMaster SET ProfFee1 = 0 WHERE IDNum = '300002'" << 4000.0;
    }
    void multipleCompanySummary()
    {
        QFETCH(QString, client);
        QFETCH(QString, picked);
        QFETCH(bool, hmoCharges);
        QFETCH(QString, otherPrimary);
        QFETCH(QString, other1);
        QFETCH(QString, due);
        QFETCH(QString, split);
        QFETCH(double, chosen);
        ScriptedUi ui;
        ClientName = client;
        if (!split.isEmpty())
            m_db.exec(qPrintable(split));
        m_db.exec("UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '300002'");
        if (hmoCharges)
            m_db.exec("INSERT INTO Billing__tbBillHMOCharges (IDNum, RevenueID, Amount) VALUES ('300002', 'LB', 3000)");
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"));
        // What the ledger hands over: each payer's balance.
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {QStringLiteral("300002")}));
        QStringList names;
        QList<Currency> amounts;
        for (; !rs.eof(); rs.moveNext()) {
            names << rs.text(QStringLiteral("Company"));
            amounts << Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        }
        QCOMPARE(names, (QStringList{"MEDICARD HMO", "ACME CORPORATION"}));
        // ACME's balance is its stored share less what it paid.
        QCOMPARE(amounts.value(1), Currency(6000 + (split.isEmpty() ? 1000 : 0) - 2000));
        f.PrimaryCompany = names[0];
        f.Company1 = names[1];
        f.PrimaryAmount = amounts[0];
        f.Amount1 = Format(amounts[1], QStringLiteral("#,##0.00"));
        f.unload();
        f.show();
        QVERIFY(Enabled(f.optOptions(10)));
        f.cboAccount->setItemText(1, picked.trimmed() == picked ? f.cboAccount->itemText(1) : picked);
        setListIndex(f.cboAccount, names.indexOf(picked.trimmed()));
        const Printed p = preview(f, 10);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(p.params, 31);
        QCOMPARE(p.values.value(1), QString());
        QCOMPARE(p.values.value(5), picked);
        QCOMPARE(p.values.value(29), QStringLiteral("N"));
        QCOMPARE(p.values.value(30), QStringLiteral("300002"));
        QCOMPARE(p.fee.size(), 14);
        QCOMPARE(p.fee.mid(0, 4), (QStringList{"300002", picked, "MEDICARD HMO", "ACME CORPORATION"}));
        QCOMPARE(p.fee.value(8).toDouble(), otherPrimary.toDouble());
        QCOMPARE(p.fee.value(9).toDouble(), other1.toDouble());
        QCOMPARE(summaryOf(p.csv), ledgerFigures(QStringLiteral("300002")));
        QCOMPARE(figureAfter(p.csv, QStringLiteral("AMOUNT DUE FROM ") + picked.trimmed()), due);
        if (client == QLatin1String("HQTNB")) {
            QCOMPARE(sent(m_db, QStringLiteral("sp_ZEVA_LoadMultipleCompanies '")),
                     QStringList{QStringLiteral("exec Billing..sp_ZEVA_LoadMultipleCompanies '300002'")});
            QCOMPARE(p.fee01.size(), 15);
            QCOMPARE(p.fee01.value(14).toDouble(), chosen);
        } else {
            QVERIFY(sent(m_db, QStringLiteral("sp_ZEVA_LoadMultipleCompanies '")).isEmpty());
            QVERIFY(p.fee01.isEmpty());
        }
    }

    // Each payer's statement shows its own share; the shares add up to the
    // visit's balance. A print for a payer not in the split shows no amount of
    // the payer printed before.
    void multipleCompanySharesAddUp()
    {
        ScriptedUi ui;
        m_db.exec("UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '300002'");
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"));
        f.PrimaryCompany = QStringLiteral("MEDICARD HMO");
        f.Company1 = QStringLiteral("ACME CORPORATION");
        f.PrimaryAmount = Currency(18000);
        f.Amount1 = QStringLiteral("5,000.00");
        f.unload();
        f.show();
        Currency total;
        for (int i = 0; i < 2; ++i) {
            setListIndex(f.cboAccount, i);
            setValue(f.optOptions(6), 1, Events::Suppress);
            const Printed p = preview(f, 10);
            const QString due = figureAfter(p.csv, QStringLiteral("AMOUNT DUE FROM ") + Text(f.cboAccount));
            total += Currency::fromVariant(QString(due).remove(QLatin1Char(',')).toDouble());
        }
        QCOMPARE(Format(total, QStringLiteral("#,##0.00;(#,##0.00)")), ledgerFigures(QStringLiteral("300002")).value(4));

        ClientName = QStringLiteral("HQTNB");
        setListIndex(f.cboAccount, 1);
        setValue(f.optOptions(6), 1, Events::Suppress);
        Printed p = preview(f, 10);
        QCOMPARE(f.ChosenCompanyAmount, Currency(5000));
        f.cboAccount->setItemText(1, QStringLiteral("SOMEONE ELSE"));
        setValue(f.optOptions(6), 1, Events::Suppress);
        p = preview(f, 10);
        QCOMPARE(p.fee01.value(14).toDouble(), 0.0);
        QCOMPARE(f.ChosenCompanyAmount, Currency());
    }

    void oneAccountAndCaption()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QVERIFY(!Visible(f.fraAccount));
        QVERIFY(!Enabled(f.optOptions(14)));
        QCOMPARE(f.caption(), QStringLiteral("Statement of Accounts ( Consolidated With OPD # P400009"));
        const Printed p = preview(f, 6);
        QCOMPARE(p.values.value(1), QStringLiteral("C001"));
        QCOMPARE(p.values.value(5), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(p.values.value(3), QStringLiteral("SANTOS, MARIA CRUZ"));
        QCOMPARE(p.values.value(30), QStringLiteral("N"));
        QCOMPARE(sent(m_db, QStringLiteral("sp_ZEVA_LoadSOAFooter")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_LoadSOAFooter '300001'")});
        QCOMPARE(sent(m_db, QStringLiteral("sp_Billing_Search_OPDIdNum")),
                 QStringList{QStringLiteral("Billing..sp_Billing_Search_OPDIdNum '300001', 1")});
        // "&Cancel" closes the window.
        f.cmdOptions(1)->click();
        QVERIFY(!f.isLoaded());
        // The consultation merged into that admission names it.
        auto &g = open(QStringLiteral("2001"), QStringLiteral("P400009"));
        QCOMPARE(g.caption(), QStringLiteral("Statement of Accounts ( Consolidated With ADM # 300001"));
    }

    // The printed credit line is the admission's own (kept in its second record).
    void creditLinePrinted_data()
    {
        QTest::addColumn<int>("format");
        QTest::addRow("with running balance") << 6;
        QTest::addRow("by date") << 11;
    }
    void creditLinePrinted()
    {
        QFETCH(int, format);
        m_db.exec("UPDATE Patient_Data__tbPatient2 SET CreditLine = 100000.5 WHERE IDNum = '300001'");
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        const Printed p = preview(f, format);
        QVERIFY2(p.csv.contains(QStringLiteral("Credit line: 100,000.50")), qPrintable(p.csv));
    }

    // A changed footer line is saved at every print; blanks alone are no change.
    void footerLines()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        setText(f.txtFooter(2), QStringLiteral("PLEASE PAY AT THE CASHIER"));
        setText(f.txtFooter(4), QStringLiteral("   "));
        preview(f, 6);
        preview(f, 6);
        const QStringList saves = sent(m_db, QStringLiteral("sp_ZEVA_UpdateFooterNew"));
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves.first(), QStringLiteral("Billing..sp_ZEVA_UpdateFooterNew '300001','PLEASE PAY AT THE CASHIER','E100','3'"));
        f.unload();
        auto &g = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QCOMPARE(Text(g.txtFooter(2)), QStringLiteral("PLEASE PAY AT THE CASHIER"));
        QCOMPARE(Caption(g.lblUser(2)), QStringLiteral("BAUTISTA, ROSA L."));
        // A pasted apostrophe is sent quoted, not spliced.
        setText(g.txtFooter(0), QStringLiteral("O'BRIEN"));
        const Printed p = preview(g, 0);
        QCOMPARE(p.values.value(16), QStringLiteral("O'BRIEN"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Footer FROM Billing__tbZevaSOAFooter WHERE IDNum='300001' AND LineNo=1")),
                 QStringLiteral("O'BRIEN"));
    }

    // The changed footer lines are one save: when the server refuses one of
    // them, the print stops with its message and no line is kept, also one
    // sent before the refused line.
    void footerSavedWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("refusedLine"); // the footer's line number (1 to 10)
        QTest::addRow("refused after a line it took") << 5;
        QTest::addRow("refused first") << 2;
    }
    void footerSavedWholeOrNotAtAll()
    {
        QFETCH(int, refusedLine);
        m_db.refuseWrites(QStringLiteral("footer_refused"), QStringLiteral("INSERT"), QStringLiteral("Billing__tbZevaSOAFooter"),
                           QStringLiteral("NEW.LineNo = %1").arg(refusedLine),
                           QStringLiteral("the footer line cannot be written"));
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        setText(f.txtFooter(1), QStringLiteral("PLEASE PAY AT THE CASHIER"));
        setText(f.txtFooter(4), QStringLiteral("THANK YOU"));
        const Printed p = preview(f, 6);
        QVERIFY(p.title.isEmpty()); // no statement shown
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages()[0].text.contains(QStringLiteral("the footer line cannot be written"), Qt::CaseInsensitive),
                 qPrintable(ui.messages()[0].text));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbZevaSOAFooter WHERE IDNum='300001'")),
                 QStringLiteral("0"));
        QVERIFY(!SharedConnection().inTransaction());
    }

    // A function key on an option not chosen yet: its preview first, then
    // the direct print; on an empty client code option 11 is hidden but F10
    // still prints it.
    void functionKeys()
    {
        ScriptedUi ui;
        ClientName.clear();
        QTemporaryDir dir;
        forms::printer().setOutputFormat(QPrinter::PdfFormat);
        forms::printer().setOutputFileName(dir.filePath(QStringLiteral("f10.pdf")));
        ModalScript modal;
        int previews = 0;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            ++previews;
            w.unload();
        });
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QVERIFY(!Visible(f.optOptions(11)));
        QCOMPARE(Caption(f.optOptions(6)), QStringLiteral("Detailed Statement of Account"));
        QTest::keyClick(f.window(), Qt::Key_F10);
        QCOMPARE(previews, 1);
        QCOMPARE(f.SelectedFormat(), 11);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("f10.pdf"))).size() > 0);
        // Chosen already: printed directly only. A file is never reused by
        // the next print, so the second goes to a file of its own.
        QVERIFY(forms::printer().outputFileName().isEmpty());
        forms::printer().setOutputFileName(dir.filePath(QStringLiteral("f10.pdf")));
        QFile::remove(dir.filePath(QStringLiteral("f10.pdf")));
        QTest::keyClick(f.window(), Qt::Key_F10);
        QCOMPARE(previews, 1);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("f10.pdf"))).size() > 0);
    }

    // RUV lines: one per surgeon's or anaesthetist's fee; a click shows the text.
    void ruvLinesAndPackage()
    {
        ScriptedUi ui;
        m_db.exec("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
                  "DrCr, LGRP, AccountNum, TransDate, UserID, Remarks) VALUES ('300001', '2001', 'C7AR', 'SU', 'D001', "
                  "'REYES, JOSE M.', 8000, 'P', 'F', '', '2024-01-07 09:00:00.000', 'E100', 'APPENDECTOMY')");
        m_db.exec("INSERT INTO Build_File__tbCoAdmPackage (PackageID, Package) VALUES ('PK1', 'MATERNITY PACKAGE')");
        m_db.exec("UPDATE Patient_Data__tbPatient2 SET PackageID = 'PK1' WHERE IDNum = '300001'");
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        FlexGrid *g = f.mshRUV;
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("COMPUTATION"));
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("APPENDECTOMY"));
        g->setRow(1);
        f.mshRUV_Click();
        QCOMPARE(Text(f.txtRUV), g->TextMatrix(1, 1));
        QVERIFY(Text(f.txtRUV).contains(QStringLiteral("SURGEON")));
        QCOMPARE(frmStatementOfAccountOptions::GetPackageName(QStringLiteral("300001")), QStringLiteral("MATERNITY PACKAGE"));
        QCOMPARE(frmStatementOfAccountOptions::GetPackageName(QStringLiteral("P400001")), QString());
    }

    void letterHeadQuestion()
    {
        ScriptedUi ui;
        ClientName = QStringLiteral("NRQ");
        ui.answer(Answer::Yes);
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        const Printed p = preview(f, 8);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Are you using paper with letter head?")});
        QCOMPARE(p.values.value(30), QStringLiteral("Y"));
    }

    // The room rate is money: the header shows it through the one formatter,
    // to the cent, halves away from zero (worked from the stored rate:
    // 1050.005 is half a cent over 1,050.00; 500.0049 is just under half).
    void roomRateShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half a cent goes up") << "1050.005" << "1,050.01";
        QTest::newRow("under half a cent stays") << "500.0049" << "500.00";
        QTest::newRow("in the thousands, a half") << "123456.785" << "123,456.79";
    }
    void roomRateShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        ScriptedUi ui;
        m_db.exec(qPrintable(QStringLiteral("UPDATE Patient_Data__tbPatient SET RoomRate = %1 WHERE IDNum = '300001'").arg(stored)));
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QCOMPARE(f.RoomRate, shown);
    }

    // The out-patient templates: "OPD_" names, the one named template of format 8.
    void outPatientTemplates()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("P400001"));
        QCOMPARE(f.Room, QStringLiteral("OPD"));
        const Printed p = preview(f, 0);
        QVERIFY2(p.csv.contains(QStringLiteral("COMPLETE BLOOD COUNT")), qPrintable(p.csv));
    }

    // The summary formats print the block layout while "Tabular Format" is
    // not checked (the setting of a columnar layout is off here).
    void summaryFormatsPrintBlocks()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        ModalScript modal;
        QString file;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            if (LastReport())
                file = LastReport()->fileName();
            w.unload();
        });
        f.optOptions(4)->click();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QVERIFY2(file.endsWith(QLatin1String("SOA_Summarized_Block.rpt")), qPrintable(file));
    }

    void ledgerButtonOpensIt()
    {
        ScriptedUi ui;
        ModalScript modal;
        QString adm, primary;
        modal.on(QStringLiteral("frmStatementOfAccountOptions"), [&](Form &w) {
            adm = static_cast<frmStatementOfAccountOptions &>(w).AdmissionNumber;
            w.unload();
        });
        auto &l = get<frmPatientsLedger>();
        l.setProperty("HospNum", QStringLiteral("2001"));
        l.setProperty("AdmissionNumber", QStringLiteral("300001"));
        l.show();
        l.cmdOptions(0)->click();
        QCOMPARE(adm, QStringLiteral("300001"));
    }

    void viewingWindow()
    {
        ScriptedUi ui;
        auto *f = qobject_cast<frmStatementOfAccountViewing *>(forms::form(QStringLiteral("frmStatementOfAccountViewing")));
        f->SortType = QStringLiteral("D");
        f->AdmissionNumber = QStringLiteral("P400001");
        f->show();
        QCOMPARE(Caption(f->lblTotal), QStringLiteral(" 2"));
        f->unload();
        f->AdmissionNumber = QStringLiteral("999999");
        f->show();
        QCOMPARE(Caption(f->lblTotal), QString());
    }

    // A statement exported to PDF, .xlsx and RTF reads back with its figures.
    void exports()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QTemporaryDir dir;
        ModalScript modal;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            const auto &doc = *LastReportDocument();
            report::exportPdf(doc, dir.filePath(QStringLiteral("s.pdf")));
            report::exportXlsx(doc, dir.filePath(QStringLiteral("s.xlsx")));
            report::exportRtf(doc, dir.filePath(QStringLiteral("s.rtf")));
            w.unload();
        });
        f.cmdOptions(2)->click();
        const QString balance = ledgerFigures(QStringLiteral("300001")).last();
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir.filePath(QStringLiteral("s.pdf")), QStringLiteral("-")});
            QVERIFY(p.waitForFinished(30000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")) && text.contains(balance), qPrintable(text));
        }
        if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QStringLiteral("s.xlsx")), QStringLiteral("xl/sharedStrings.xml")});
            QVERIFY(p.waitForFinished(30000));
            QVERIFY(p.readAllStandardOutput().contains("SANTOS, MARIA CRUZ"));
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QStringLiteral("s.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")});
            QVERIFY(p.waitForFinished(30000));
            QVERIFY(p.readAllStandardOutput().contains("<v>8000</v>"));
        }
        QFile rtf(dir.filePath(QStringLiteral("s.rtf")));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        const QByteArray r = rtf.readAll();
        QVERIFY(r.startsWith("{\\rtf1"));
        QVERIFY(r.contains(balance.toLatin1()));
    }
};

QTEST_MAIN(TestSoa)
#include "test_soa.moc"
