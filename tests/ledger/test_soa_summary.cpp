// The summarized statements, the statement menus and the department
// statements, printed through the options window on the ledger's fixture
// with a visit split between an HMO and a company: each layout's template
// and values, the working rows kept per user, and each payer's share as the
// partition stored it, the shares adding up to the visit's balance.

#include "tests/support/BrowseChecks.h"
#include "LedgerFixture.h"

#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "app/ReportViewerBase.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmDepartmentPicker.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "ledger/frmStatementOfAccountsLudoFormat.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmReportDateEntry.h"
#include "tests/support/WindowCase.h"

#include <QAction>
#include <QLineEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace ledgerfixture;

namespace {

// Departments, a second HMO and the HMO's stored breakdown of visit 300002.
const char *kExtra = R"SQL(
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('RM', 'ROOM AND BOARD', 'D', 'H'), ('XR', 'X-RAY', 'D', 'H'),
 ('MD', 'DOCTORS FEES', 'P', 'F'), ('CP', 'HOSPITAL PAYMENT', 'C', 'S'), ('PX', 'PHIC', 'C', 'M');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES
 ('H002', 'MAXICARE HMO', 'HMO', 'H', 'A');
)SQL";
// Run by the tests that need it, after kExtra has added account H002, which the first row names as
// the second HMO. In each row the payer shares add up to the amount: 20,000 = 12,000 + 3,000 +
// 5,000 and 5,000 = 4,000 + 0 + 1,000. departmentalRkqb looks for the 3,000 and the 12,000 on the
// printed statements, so a change here must be carried over there.
const char *kStoredBreakdown = R"SQL(
INSERT INTO Billing__tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, HMO2, Excess, Discount, DrCr, LGRP, Payment, MedicareType, PrimaryAccount, SecondaryAccount) VALUES
 ('300002', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 20000, 0, 12000, 3000, 5000, 0, 'D', 'H', 0, 'NHIP', 'H001', 'H002'),
 ('300002', 'MD', 'D001', 'REYES, JOSE M.', 5000, 0, 4000, 0, 1000, 0, 'P', 'F', 0, NULL, 'H001', NULL);
)SQL";

// What is left of one preview after its viewer has closed. recordViewers copies everything out
// while the window and its report still exist, so the tests may look at it at leisure.
struct Printed {
    QString file, caption, csv;
    // Parameter values as text, in the template's own parameter order. The tests address them by
    // position, from 0, so a parameter inserted into a template shifts every index after it.
    QStringList values;
    // Subreport name -> its parameter values. A subreport without parameters, or whose first value
    // is null, has no entry here.
    QHash<QString, QStringList> subs;
    bool tree = false;
};

// The logged statements that contain the text, in the order they were sent. The comparison ignores
// case, and a text that is the beginning of several procedure names finds all of them.
QStringList sent(Database &d, const QString &text)
{
    QStringList out;
    for (const QString &c : d.commands())
        if (c.contains(text, Qt::CaseInsensitive))
            out << c;
    return out;
}

// Backslashes become slashes first, because QFileInfo does not split at a backslash on every
// platform: "A\B\SOA.rpt" gives "SOA.rpt". replace() changes its string in place, hence the copy.
QString baseName(const QString &file) { return QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName(); }

// Records every report the modal viewer shows.
void recordViewers(ModalScript &modal, QList<Printed> &out)
{
    // The handler keeps a reference to the caller's list, so that list must be alive whenever a
    // viewer may open. The casts below are unchecked and rest on the name registered here:
    // whatever opens under it must derive from ReportViewerBase.
    modal.on(QStringLiteral("frmReportViewervbModal"), [&out](Form &w) {
        Printed p;
        p.caption = w.caption();
        p.tree = static_cast<ReportViewerBase &>(w).ShowGroupTree;
        if (auto r = static_cast<ReportViewerBase &>(w).report()) {
            p.file = baseName(r->fileName());
            for (int i = 0; i < r->parameterCount(); ++i)
                p.values << r->parameterValue(i).toString();
            // The first parameter tells whether a subreport was given its values: those where it
            // is null are left out. The isEmpty test must stay in front, since it keeps
            // parameterValue(0) from being asked of a subreport that has no parameters.
            for (const QString &n : r->subreportNames()) {
                report::Report &s = r->subreport(n);
                QStringList v;
                for (int i = 0; i < s.parameterCount(); ++i)
                    v << s.parameterValue(i).toString();
                if (!v.isEmpty() && !s.parameterValue(0).isNull())
                    p.subs.insert(n, v);
            }
            p.csv = QString::fromUtf8(report::csvText(*static_cast<ReportViewerBase &>(w).document()));
        }
        // Appended outside the test for a report: a viewer that opened without one still counts in
        // the size checks, with an empty file name and no values.
        out << p;
        // Comes last, after the caption, the values and the document have been read from the
        // window.
        w.unload();
    });
}

// Splits one CSV line at the commas outside quotes and drops the quotes. D,ACME,"5,000.00" gives
// the cells D, ACME and 5,000.00. A doubled quote switches the state twice and leaves nothing in
// the cell.
QStringList csvCells(const QString &line)
{
    QStringList cells;
    QString cur;
    bool quoted = false;
    for (QChar ch : line) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == QLatin1Char(',') && !quoted) {
            cells << cur;
            cur.clear();
        } else
            cur += ch;
    }
    // The last cell has no comma after it and is added here. An empty line therefore gives one
    // empty cell, never an empty list, which lets callers take last() without a check.
    cells << cur;
    return cells;
}

// The five figures of a statement (hospital bill, fees, medicare, payments, balance).
QStringList summaryOf(const QString &csv)
{
    // Takes the first footer row that has exactly five cells after its RF mark; footer rows of
    // another length are passed over. With no such row the result is empty and cannot equal the
    // five figures it is compared with.
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("RF,")))
            continue;
        // The three characters "RF," are cut off before the split, so cell 0 is already the first
        // figure.
        const QStringList cells = csvCells(line.mid(3));
        if (cells.size() == 5)
            return cells;
    }
    return {};
}

// The detail rows of the payers: name -> amount due.
QMap<QString, QString> payersOf(const QString &csv, const QStringList &names)
{
    QMap<QString, QString> out;
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("D,")))
            continue;
        // Here the row mark stays on, unlike in summaryOf: cell 0 is "D", cell 1 the payer and the
        // last cell the amount due. Rows with fewer than three cells cannot hold all of these.
        const QStringList cells = csvCells(line);
        if (cells.size() < 3)
            continue;
        // A payer may stand under the bare name or after "Due from ". When a name occurs in
        // several rows the last one wins; a name not found has no entry, and amountOf turns the
        // missing value into zero.
        for (const QString &n : names)
            if (cells.value(1) == n || cells.value(1) == QStringLiteral("Due from ") + n)
                out.insert(n, cells.last());
    }
    return out;
}

// The statement rows of a visit prepared for a user.
QString loadSoa(const QString &procedure, const QString &adm, const QString &flag, const QString &user)
{
    // The argument order is visit, an empty second argument, flag, user: the same order as in the
    // calls summaryFormats expects from the window.
    return ProcCall(procedure, {adm, QString(), flag, user}, QStringLiteral(","));
}

// The reference the printed statements are held against: the ledger's own procedure is run and its
// amounts are formatted as the report prints them, so that the two lists compare as text.
QStringList ledgerFigures(const QString &adm)
{
    db::Recordset rs = SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {adm}));
    auto f = [&](const char *c) { return Currency::fromVariant(rs.value(QString::fromLatin1(c))); };
    const Currency hb = f("HospitalBill"), pf = f("ProfFee"), mc = f("Medicare"), tp = f("TotalPayment");
    QStringList out;
    // The fifth figure is worked out here as bill + fees - medicare - payments; 20,000, 5,000, 0
    // and 2,000 give 23,000.00. It must stay last, because callers take the balance with last(). A
    // negative amount comes out in parentheses.
    for (Currency c : {hb, pf, mc, tp, hb + pf - mc - tp})
        out << Format(c, QStringLiteral("#,##0.00;(#,##0.00)"));
    return out;
}

Currency amountOf(const QString &text) { return Currency::fromVariant(QString(text).remove(QLatin1Char(',')).toDouble()); }

} // namespace

// The tests share one pattern: change the global settings if needed, open() the options window,
// start a print through preview() or run(), then compare the returned records with the ledger's
// figures or the stored rows. init() and cleanup() put the database and the layout settings back
// around each test.
class TestSoaSummary : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens the options window on a visit as the ledger would, by filling its fields and showing
    // it. With multiple set it also marks visit 300002 as shared between two payers, whatever adm
    // says, so that flag goes with this visit alone.
    frmStatementOfAccountOptions &open(const QString &hosp, const QString &adm, bool multiple = false)
    {
        auto &f = get<frmStatementOfAccountOptions>();
        // The form may still be open from an earlier call or hold its values. Unloading it first
        // makes show() load it again, with the fields and global settings of this call.
        f.unload();
        f.HospNum = hosp;
        f.AdmissionNumber = adm;
        if (multiple) {
            m_db.exec("UPDATE Patient_Data__tbPatient SET isMultiple = 1 WHERE IDNum = '300002'");
            // What the ledger hands over: each payer's balance.
            f.PrimaryCompany = QStringLiteral("MEDICARD HMO");
            f.Company1 = QStringLiteral("ACME CORPORATION");
            f.PrimaryAmount = Currency(18000);
            // 5,000 is ACME's stored 6,000 of the bill plus 1,000 of the fees less the 2,000 paid
            // under its account; with the primary payer's 18,000 it makes 23,000. PrimaryAmount is
            // a Currency, while Amount1 is text and carries its comma.
            f.Amount1 = QStringLiteral("5,000.00");
        } else {
            // Cleared explicitly, so that the payers of an earlier shared visit do not stay in the
            // form when a visit with one payer is opened.
            f.PrimaryCompany.clear();
            f.Company1.clear();
            f.PrimaryAmount = Currency();
            f.Amount1.clear();
        }
        // Shown after all the fields are set, so that loading the window finds the visit and its
        // payers in place.
        f.show();
        return f;
    }

    // Previews format N through its option (a click), or prints it with "&View" when chosen already.
    QList<Printed> preview(frmStatementOfAccountOptions &f, int format)
    {
        ModalScript modal;
        QList<Printed> out;
        recordViewers(modal, out);
        // Choosing an option is what starts its preview, and an option that already stands at 1
        // cannot be chosen again; the button does it then. The result holds one record per viewer
        // that opened, so an empty list means that nothing was previewed.
        if (Value(f.optOptions(format)) == 1)
            f.cmdOptions(2)->click();
        else
            setValue(f.optOptions(format), 1);
        return out;
    }

    // For commands that are not a click on a format option, such as the menus: runs the command
    // with the viewers recorded and returns what they showed. An empty list means no viewer
    // opened, which some tests expect.
    static QList<Printed> run(const std::function<void()> &command)
    {
        ModalScript modal;
        QList<Printed> out;
        recordViewers(modal, out);
        command();
        return out;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerLedgerForms();
        // frmReportDateEntry, the date window of "Specific Dept", belongs to this second group of
        // forms and not to the ledger's.
        registerAdditionalReportForms();
    }

    // The order matters: the window case prepares the database, the extra rows go into it, then
    // the settings take the values most tests want. Tests that need others change them before they
    // call open().
    void init()
    {
        testsupport::startWindowCase(m_db);
        m_db.exec(kExtra);
        isHMOTabular = true;
        isHMOItemized = true;
        isSOAColumnar = true;
        // A static member, so its value outlives the form and would pass from one test to the next
        // without this line.
        frmStatementOfAccountOptions::PHICPackageSOA = false;
        // Done last, so that the log sent() searches begins with the test's own statements.
        m_db.clearCommands();
    }

    void cleanup()
    {
        // These settings are globals; switched off here, they do not reach whatever runs next in
        // this process.
        isHMOTabular = isHMOItemized = isSOAColumnar = false;
        testsupport::endWindowCase();
    }

    // Each summary format through the window: the layout the menu and the
    // settings choose, its working-table call, its values, and the ledger's
    // figures on the printed statement.
    void summaryFormats_data()
    {
        QTest::addColumn<QString>("adm");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("tabular");
        QTest::addColumn<bool>("hmoTabular");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("params");
        QTest::addColumn<QString>("call");
        // Three visits with ten rows each. The expected template does not depend on the visit
        // here, only on the format and the two layout settings.
        for (const char *adm : {"300001", "P400001", "300002"}) {
            const QString a = QString::fromLatin1(adm);
            // tab chooses the column or the block layout from the menu and hmo becomes
            // isHMOTabular. An empty call means that no working-table call is expected. The row
            // name spells this out, as in "300001 format 5 tabular no HMO".
            auto row = [&](int format, bool tab, bool hmo, const char *file, int params, const QString &call) {
                QTest::addRow("%s format %d %s%s", adm, format, tab ? "tabular" : "block", hmo ? "" : " no HMO")
                    << a << format << tab << hmo << QString::fromLatin1(file) << params << call;
            };
            // Begins with the quote that closes the flag, so the pieces join as '300001','','Y +
            // ','E100' and give '300001','','Y','E100'.
            const QString emp = QStringLiteral("','E100'");
            row(5, true, true, "SOA_Summarized_Columns.rpt", 33, "BILLING..sp_ZEVA_LoadSOA '" + a + "','','Y" + emp);
            // Format 4 differs from format 5 in the flag alone: N where 5 sends Y. The statement's
            // value 17 repeats that flag.
            row(4, true, true, "SOA_Summarized_Columns.rpt", 33, "BILLING..sp_ZEVA_LoadSOA '" + a + "','','N" + emp);
            row(5, true, false, "SOA_Summarized_Columns_NoHMO.rpt", 33,
                "BILLING..sp_ZEVA_LoadSOA_NoHMO '" + a + "','','Y" + emp);
            // The executive plan layout sends a fifth argument, 'Y'. Its two rows, format 1 with
            // the HMO columns on and format 7 with them off, expect the same template and
            // procedure, so the HMO setting does not change it.
            row(1, true, true, "SOA_Summarized_Columns_ExecutivePlan.rpt", 26,
                "BILLING..sp_ZEVA_LoadSOA '" + a + "','','Y','E100','Y'");
            row(7, true, false, "SOA_Summarized_Columns_ExecutivePlan.rpt", 26,
                "BILLING..sp_ZEVA_LoadSOA '" + a + "','','N','E100','Y'");
            // In the block layout formats 5 and 1 come to the same template and the same Ver2
            // call; the executive plan's fifth argument is not sent.
            row(5, false, true, "SOA_Summarized_Block.rpt", 25, "BILLING..sp_ZEVA_LoadSOA_Ver2 '" + a + "','','Y" + emp);
            row(1, false, true, "SOA_Summarized_Block.rpt", 25, "BILLING..sp_ZEVA_LoadSOA_Ver2 '" + a + "','','Y" + emp);
            // Format 18 expects a column template although this row has chosen the block layout.
            row(18, false, true, "SOA_Summarized_Columns_PHICPackage.rpt", 33,
                "BILLING..sp_ZEVA_LoadSOA '" + a + "','','Y" + emp);
            // With the HMO columns off, format 18 expects the template and the procedure that
            // format 5 has without HMO.
            row(18, true, false, "SOA_Summarized_Columns_NoHMO.rpt", 33,
                "BILLING..sp_ZEVA_LoadSOA_NoHMO '" + a + "','','Y" + emp);
            // No working-table call is expected here: the list collected by the test must be
            // empty.
            row(16, true, true, "SOA_Summarized_Columns_PHIC.rpt", 26, QString());
        }
    }
    void summaryFormats()
    {
        QFETCH(QString, adm);
        QFETCH(int, format);
        QFETCH(bool, tabular);
        QFETCH(bool, hmoTabular);
        QFETCH(QString, file);
        QFETCH(int, params);
        QFETCH(QString, call);
        ScriptedUi ui;
        // Set before open(), so that the window loads with the setting of the row.
        isHMOTabular = hmoTabular;
        // Visits 300001 and P400001 both belong to patient 2001; the remaining visit, 300002,
        // belongs to patient 2003.
        auto &f = open(adm == QLatin1String("P400001") ? QStringLiteral("2001")
                       : adm == QLatin1String("300001") ? QStringLiteral("2001")
                                                        : QStringLiteral("2003"),
                       adm);
        (tabular ? f.mnuFormat1 : f.mnuFormat2)->trigger();
        const QList<Printed> p = preview(f, format);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].caption, QStringLiteral("Statement Of Account Patients Ledger"));
        QCOMPARE(p[0].file, file);
        QCOMPARE(p[0].values.size(), params);
        QCOMPARE(p[0].values.value(0), adm);
        // The search text is also the beginning of the _NoHMO and _Ver2 names, so a call to the
        // wrong variant is caught as well. Calls with "Footer" in them are left out because the
        // table says nothing about them. What remains must be exactly the one expected call: a
        // second one fails the test too.
        QStringList calls;
        for (const QString &c : sent(m_db, QStringLiteral("sp_ZEVA_LoadSOA")))
            if (!c.contains(QLatin1String("Footer")))
                calls << c;
        QCOMPARE(calls, call.isEmpty() ? QStringList() : QStringList{call});
        // Fails when the static flag is set after a print with the HMO columns on. With them off
        // the check passes whatever the flag holds.
        QVERIFY(!frmStatementOfAccountOptions::PHICPackageSOA || !hmoTabular);
        // The block template passes the visit, the account and the user to its subreports, so they
        // are looked up there; the column templates take the user and the flag as values 21 and 17
        // of the main report.
        if (p[0].file.contains(QLatin1String("Block"))) {
            QCOMPARE(p[0].subs.value(QStringLiteral("HospitalBill")),
                     (QStringList{adm, f.AdmissionAccountNum, "N", "E100"}));
            QCOMPARE(p[0].subs.value(QStringLiteral("ReportFooter")), QStringList{adm});
        } else {
            QCOMPARE(p[0].values.value(21), QStringLiteral("E100"));
            // Formats 4, 7 and 16 print with N, the others with Y. Format 16 has its N here
            // although it makes no working-table call.
            QCOMPARE(p[0].values.value(17), QString(format == 4 || format == 7 ? "N" : format == 16 ? "N" : "Y"));
        }
        // Visit 300002 was paid after its discharge: the confinement
        // period leaves that payment out.
        if ((format == 4 || format == 7) && adm == QLatin1String("300002"))
            QCOMPARE(summaryOf(p[0].csv), (QStringList{"20,000.00", "5,000.00", "0.00", "0.00", "25,000.00"}));
        else
            QCOMPARE(summaryOf(p[0].csv), ledgerFigures(adm));
    }

    // Format 15 and the summary of the split visit, addressed to each payer:
    // each payer's share is what the partition stored less the credits
    // posted under its account, and the shares add up to the visit's balance.
    void payersSharesAsStored()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"), true);
        QVERIFY(Enabled(f.optOptions(15)));
        // The stored split: ACME carries 6,000.00 of the bill and 1,000.00 of the fees.
        const Currency hosp1 = amountOf(m_db.scalar("SELECT HospBill1 FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '300002'"));
        const Currency fee1 = amountOf(m_db.scalar("SELECT ProfFee1 FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '300002'"));
        // The expected share of ACME is thus 6,000 + 1,000 - 2,000 = 5,000, the amount open()
        // hands over for it.
        const Currency paid1 = Currency(2000); // OR200, posted under C001
        const Currency balance = amountOf(ledgerFigures(QStringLiteral("300002")).last());

        QList<Printed> p = preview(f, 5);
        const auto due = payersOf(p.value(0).csv, {"MEDICARD HMO", "ACME CORPORATION"});
        // A payer missing from the statement would read as zero here and fail against the 5,000,
        // so no separate check for its row is needed.
        QCOMPARE(amountOf(due.value("ACME CORPORATION")), hosp1 + fee1 - paid1);
        // The two shares must leave nothing over: no part of the balance may be lost or charged to
        // both payers.
        QCOMPARE(amountOf(due.value("MEDICARD HMO")) + amountOf(due.value("ACME CORPORATION")), balance);

        // Format 15 addressed to each payer in turn: the amount due is its share.
        Currency total;
        for (int i = 0; i < 2; ++i) {
            setListIndex(f.cboAccount, i);
            // Moves the choice away from 15 without printing anything. Otherwise the second round
            // would find 15 already chosen and go through the preview button instead of the
            // option.
            setValue(f.optOptions(6), 1, Events::Suppress);
            p = preview(f, 15);
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
            QCOMPARE(p.size(), 1);
            QCOMPARE(p[0].file, QStringLiteral("SOA_Summarized_Columns_Multiple.rpt"));
            QCOMPARE(p[0].values.size(), 38);
            QCOMPARE(p[0].values.value(4), QString());
            QCOMPARE(p[0].values.value(5), Text(f.cboAccount));
            QCOMPARE(p[0].values.value(17), QStringLiteral("Y"));
            // Values 31 and 32 belong to the primary and the second payer. The one addressed has
            // zero and the other does not: for i = 0 value 31 is zero and 32 is not, for i = 1 the
            // other way round.
            QCOMPARE(p[0].values.value(31 + i).toDouble(), 0.0);
            QVERIFY(p[0].values.value(31 + (1 - i)).toDouble() != 0.0);
            QString line;
            for (const QString &l : p[0].csv.split(QLatin1Char('\n')))
                if (l.contains(QStringLiteral("AMOUNT DUE FROM ") + Text(f.cboAccount)))
                    line = l;
            // If no line names the payer, line is still empty, csvCells returns one empty cell and
            // the amount is zero, which the next comparison rejects.
            const Currency mine = amountOf(csvCells(line).last());
            // Ties the two layouts together: the amount format 15 asks of this payer is the share
            // format 5 printed for it.
            QCOMPARE(mine, amountOf(due.value(Text(f.cboAccount))));
            total += mine;
        }
        QCOMPARE(total, balance);
    }

    // HMO charges stored for the visit take the primary payer out of
    // format 15; names compare without outer blanks on both sides.
    void multipleWithHmoCharges()
    {
        ScriptedUi ui;
        // Stored before the preview, because it is the presence of these rows that the test is
        // about; without them value 31 would not be zero when the second payer is addressed, as
        // payersSharesAsStored shows.
        m_db.exec(kStoredBreakdown);
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"), true);
        // The blank at the end makes the chosen name differ from the stored one. Were the two
        // compared as they stand, ACME would not be recognised as the payer addressed and value 32
        // would not be zero.
        f.cboAccount->setItemText(1, QStringLiteral("ACME CORPORATION "));
        setListIndex(f.cboAccount, 1);
        const QList<Printed> p = preview(f, 15);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].values.value(31).toDouble(), 0.0); // the primary: HMO charges
        QCOMPARE(p[0].values.value(32).toDouble(), 0.0); // the payer addressed, despite the blank
    }

    // Two users preparing summaries at once, each on a session of its own:
    // each keeps its own rows, and a print shows only the printing user's.
    void workingRowsPerUser()
    {
        ScriptedUi ui;
        // A second connection to the same database file, playing another user's session beside the
        // shared one that the window uses.
        auto other = db::Connection::open(m_db.file());
        other->execute(db::HandWritten(loadSoa(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"), QStringLiteral("300001"), QStringLiteral("Y"),
                               QStringLiteral("E200"))));
        SharedConnectionPtr()->execute(db::HandWritten(loadSoa(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"), QStringLiteral("300002"),
                                               QStringLiteral("Y"), QStringLiteral("E100"))));
        // The second load for E200 comes after E100's and goes through the other procedure, so the
        // checks below also show that preparing the block layout leaves the other user's rows
        // alone.
        other->execute(db::HandWritten(loadSoa(QStringLiteral("BILLING..sp_ZEVA_LoadSOA_Ver2"), QStringLiteral("300001"),
                               QStringLiteral("N"), QStringLiteral("E200"))));
        QCOMPARE(m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA WHERE EmployeeID = 'E100' AND IDNum <> '300002'"),
                 QStringLiteral("0"));
        QCOMPARE(m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA WHERE EmployeeID = 'E200' AND IDNum <> '300001'"),
                 QStringLiteral("0"));
        // The two zero counts above would hold for an empty table as well; this shows that E100
        // does have rows.
        QVERIFY(m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA WHERE EmployeeID = 'E100'").toInt() > 0);
        // E100 prints 300001 while E200's rows of 300001 stay: the statement
        // shows E100's own figures once, not twice.
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        const QList<Printed> p = preview(f, 5);
        // If the print took the rows of 300001 from both users, the figures would be double the
        // ledger's.
        QCOMPARE(summaryOf(p.value(0).csv), ledgerFigures(QStringLiteral("300001")));
        // E100's print of the same visit must not have removed what E200 had prepared.
        QVERIFY(m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA WHERE EmployeeID = 'E200'").toInt() > 0);
        // A flag other than Y or N is refused and changes nothing.
        const QString before = m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA");
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 other->execute(db::HandWritten(loadSoa(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"), QStringLiteral("300001"),
                                                        QStringLiteral("X"), QStringLiteral("E200")))));
        // The count is the same as before the refused call, so the refusal came without old rows
        // deleted or new ones left behind.
        QCOMPARE(m_db.scalar("SELECT count(*) FROM Billing__tbZevaWorkSOA"), before);
    }

    // The stored HMO shares reach the columns; the second HMO's summary is
    // addressed to it; without a second HMO, or without the HMO columns,
    // nothing more is printed.
    void departmentalRkqb_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("hmoTabular");
        QTest::addColumn<QStringList>("shown");
        // The second statement needs both conditions: a stored breakdown that names a second HMO,
        // and the HMO columns switched on. The next two rows take away one of them each.
        QTest::newRow("second HMO") << true << true
                                    << QStringList{"SOA_Summarized_Columns.rpt", "SOA_Summarized_Columns_HMO2.rpt"};
        QTest::newRow("no second HMO") << false << true << QStringList{"SOA_Summarized_Columns.rpt"};
        QTest::newRow("no HMO columns") << true << false << QStringList{"SOA_Summarized_Columns_NoHMO.rpt"};
    }
    void departmentalRkqb()
    {
        QFETCH(bool, stored);
        QFETCH(bool, hmoTabular);
        QFETCH(QStringList, shown);
        ScriptedUi ui;
        ClientName = QStringLiteral("RKQB");
        isHMOTabular = hmoTabular;
        if (stored)
            m_db.exec(kStoredBreakdown);
        // Takes the place of the partition window: it notes the properties the menu sets and their
        // order, and the test goes on to the printing without a real window.
        Recorder *ver2 = installRecorder(QStringLiteral("frmSOABreakDownPartitionVer2"));
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"));
        f.mnuFormat2->trigger(); // the block layout is not consulted here
        const QList<Printed> p = run([&] { f.mnuDepartmental->trigger(); });
        QCOMPARE(ver2->setOrder, (QStringList{"AdmissionNumber", "HospNumber", "AccountNum", "AccountName"}));
        QStringList files;
        for (const Printed &x : p) {
            files << x.file;
            QCOMPARE(x.caption, QStringLiteral("Summarized Statement Of Accounts"));
        }
        QCOMPARE(files, shown);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        // Only the row with both conditions prints a second statement; p[1] would not exist in the
        // others. The 3,000.00 and 12,000.00 looked for below are the HMO2 and HMO shares of the
        // laboratory row in kStoredBreakdown.
        if (shown.size() == 2) {
            const Printed &h = p[1];
            QCOMPARE(h.values.size(), 32);
            QCOMPARE(h.values.value(4), QStringLiteral("H002"));
            QCOMPARE(h.values.value(5), QStringLiteral("MAXICARE HMO"));
            QCOMPARE(h.values.value(15), QStringLiteral("H002"));
            QCOMPARE(h.values.value(30), QStringLiteral("NHIP")); // medicare type, client RKQB
            // The second HMO carries the share the breakdown stored for it.
            QVERIFY2(h.csv.contains(QStringLiteral("AMOUNT DUE FROM MAXICARE HMO,\"3,000.00\"")), qPrintable(h.csv));
            // The first statement shows the stored HMO shares in its columns.
            QVERIFY2(p[0].csv.contains(QStringLiteral("\"12,000.00\"")), qPrintable(p[0].csv));
        }
    }

    // Other clients: only the partition window; "Itemized" hands the
    // admission's own account, trimmed.
    void breakdownMenus()
    {
        ScriptedUi ui;
        Recorder *item = installRecorder(QStringLiteral("frmSOABreakdownPerItem"));
        Recorder *dept = installRecorder(QStringLiteral("frmSOABreakDownPartition"));
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"), true);
        // The blanks around the account number and name are there to show what the menus trim.
        f.AdmissionAccountNum = QStringLiteral(" H001 ");
        f.AccountName = QStringLiteral("  MEDICARD HMO ");
        // The second payer is chosen in the account box, yet both windows must receive H001: the
        // breakdown menus go by the admission's account and not by this choice.
        setListIndex(f.cboAccount, 1);
        QList<Printed> p = run([&] { f.mnuItemized->trigger(); });
        QVERIFY(p.isEmpty());
        QCOMPARE(item->values.value("AccountNum").toString(), QStringLiteral("H001"));
        // The number loses its blanks on both sides, the name only those in front: "  MEDICARD HMO
        // " arrives as "MEDICARD HMO " with its last blank.
        QCOMPARE(item->values.value("AccountName").toString(), QStringLiteral("MEDICARD HMO "));
        QCOMPARE(item->values.value("HospNumber").toString(), QStringLiteral("2003"));
        p = run([&] { f.mnuDepartmental->trigger(); });
        QVERIFY(p.isEmpty());
        QCOMPARE(dept->setOrder, (QStringList{"AdmissionNumber", "HospNumber", "AccountNum", "AccountName"}));
        QCOMPARE(dept->values.value("AccountNum").toString(), QStringLiteral("H001"));
    }

    // Format 17 shows the per-item window, then prints its stored items.
    void detailedHmo()
    {
        ScriptedUi ui;
        ClientName = QStringLiteral("GQLN");
        // One stored item of 20,000, of which the HMO bears 15,000 and 5,000 is excess. The
        // 15,000.00 is what the printed statement is searched for at the end.
        m_db.exec("INSERT INTO Billing__tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, "
                  "Excess, Discount, DrCr, LGRP, Payment) VALUES ('300002', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 20000, "
                  "0, 15000, 5000, 0, 'D', 'H', 0)");
        auto &f = open(QStringLiteral("2003"), QStringLiteral("300002"));
        QVERIFY(Visible(f.optOptions(17)));
        // Without the per-item window the user is told, and the stored items still print.
        const QList<Printed> q = preview(f, 17);
        QCOMPARE(ui.texts().value(0), QStringLiteral("The window \"frmSOABreakdownPerItem\" is not available in this installation."));
        QCOMPARE(q.size(), 1);
        // Installed only now: the preview above needed the window to be missing in order to see
        // the message.
        Recorder *item = installRecorder(QStringLiteral("frmSOABreakdownPerItem"));
        // Format 17 is already chosen from the first preview, so this one goes through the preview
        // button; the per-item window must come up on that way too.
        const QList<Printed> p = preview(f, 17);
        QCOMPARE(item->setOrder, (QStringList{"AdmissionNumber", "HospNumber", "AccountNum", "AccountName"}));
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].file, QStringLiteral("SOA_Detailed_HMO.rpt"));
        QCOMPARE(p[0].values.size(), 16);
        QCOMPARE(p[0].values.value(4), QStringLiteral("H001"));
        QVERIFY2(p[0].csv.contains(QStringLiteral("\"15,000.00\"")), qPrintable(p[0].csv));
    }

    // The layout menu: one mark at a time; what the settings show.
    void layoutMenu()
    {
        ScriptedUi ui;
        // Both settings are changed before open(), since the checks that follow look at the menu
        // as the window loads it.
        isSOAColumnar = false;
        isHMOItemized = false;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QVERIFY(!f.mnuFormat1->isChecked());
        QVERIFY(f.mnuFormat2->isChecked());
        QVERIFY(!Visible(f.mnuFormat3));
        QVERIFY(Visible(f.mnuHMO));
        QVERIFY(!Visible(f.mnuItemized));
        QVERIFY(!Visible(f.mnuSOAOptionS));
        QVERIFY(!Visible(f.mnuSOAOptionScreen));
        QVERIFY(!Visible(f.mnuSOAByDeptAll));
        for (int i = 1; i <= 3; ++i) {
            QAction *a[3] = {f.mnuFormat1, f.mnuFormat2, f.mnuFormat3};
            // Triggers the three layouts in turn and checks all three marks after each, so a mark
            // that stays behind from the layout before is found.
            a[i - 1]->trigger();
            for (int k = 0; k < 3; ++k)
                QCOMPARE(a[k]->isChecked(), k == i - 1);
        }
        // The menu is looked at a second time under other settings, and for that the window has to
        // be loaded anew.
        f.unload();
        isHMOTabular = false;
        ClientName = QStringLiteral("NRQ");
        isSOAColumnar = true;
        auto &g = open(QStringLiteral("2001"), QStringLiteral("300001"));
        QVERIFY(!Visible(g.mnuHMO));
        QVERIFY(Visible(g.mnuFormat3));
        QVERIFY(g.mnuFormat1->isChecked());
        // The department button pops up its menu.
        g.cmdSpecificDept->click();
        // Checked right after the click, so the menu must open without holding up the caller.
        QVERIFY(g.SOAByDeptMenu()->isVisible());
        // Closed by hand, so that no popup is left open when the test ends.
        g.SOAByDeptMenu()->hide();
    }

    // The hidden print commands print their format directly, also one the
    // visit leaves disabled; Ctrl+D prints format 11.
    void printCommands()
    {
        ScriptedUi ui;
        // Must outlive both prints, because the folder and the PDF in it are removed with this
        // object.
        QTemporaryDir dir;
        // The print commands go to the printer and not to a viewer, so the printer writes a PDF
        // whose size tells whether anything was printed.
        forms::printer().setOutputFormat(QPrinter::PdfFormat);
        forms::printer().setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        // Format 11 is chosen without its preview. The command then finds it chosen and prints at
        // once, which is why no viewer may open in the next step.
        setValue(f.optOptions(11), 1, Events::Suppress);
        QList<Printed> p = run([&] { f.window()->findChild<QAction *>(QStringLiteral("mnuCompletebyDate"))->trigger(); });
        QVERIFY(p.isEmpty());
        QCOMPARE(f.SelectedFormat(), 11);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("p.pdf"))).size() > 0);
        // A file is never reused by the next print: the second gets its own.
        forms::printer().setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        // Without this, the size check after the second print could be satisfied by the file of
        // the first.
        QFile::remove(dir.filePath(QStringLiteral("p.pdf")));
        p = run([&] { f.window()->findChild<QAction *>(QStringLiteral("mnuCompleteMultiple"))->trigger(); });
        QCOMPARE(f.SelectedFormat(), 10);
        QCOMPARE(p.size(), 1); // not chosen before: its preview first
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("p.pdf"))).size() > 0);
        QCOMPARE(f.window()->findChild<QAction *>(QStringLiteral("mnuCompletebyDate"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+D")));
    }

    // The department statements: template, values, caption and tree.
    void departmentStatements_data()
    {
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("params");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("personal");
        // For P400001 the OR date and "All Dept" templates carry the prefix, as in
        // OPD_SOA_CompleteDepartmental_ByORDate.rpt; the maxicare and package templates are the
        // same for both visits. The captions are compared exactly, and all but the package's end
        // in a blank.
        for (const char *adm : {"300001", "P400001"}) {
            const bool in = QByteArray(adm) == "300001";
            const QString opd = in ? QString() : QStringLiteral("OPD_");
            QTest::addRow("%s maxicare", adm) << adm << "mnuMaxicare" << "SOA_CompleteDepartmental_maxicareFormat.rpt" << 31
                                              << "Statement of Account By Department " << false << true;
            QTest::addRow("%s OR date", adm) << adm << "mnuORDate" << opd + "SOA_CompleteDepartmental_ByORDate.rpt" << 30
                                             << "Statement of Account By Date of Company Payment " << false << true;
            // "All Dept" sends 30 values to the template of format 9, which takes 31.
            QTest::addRow("%s all", adm) << adm << "mnuSOAByDeptAll" << opd + "SOA_CompleteDepartmental.rpt" << 31
                                         << "Statement of Account By Department " << false << true;
            // Leaving out personal payments changes the template to the NOPY one; the caption and
            // the number of values stay.
            QTest::addRow("%s all without personal payments", adm)
                << adm << "mnuSOAByDeptAll" << opd + "SOA_CompleteDepartmental_NOPY.rpt" << 31
                << "Statement of Account By Department " << false << false;
            // The package statement is the one here that shows the group tree, and it takes 21
            // values, so the checks on values 29 and 30 do not apply to it.
            QTest::addRow("%s package", adm) << adm << "mnuSOAByDeptPackage"
                                             << "StatementOfAccountPatientsLedgerByDepartmentPackage.rpt" << 21
                                             << "Statement of Account By Department" << true << true;
        }
        // The visit shared by two payers, addressed to the second payer.
        QTest::addRow("300002 maxicare to one payer") << "300002" << "mnuMaxicare"
                                                      << "SOA_CompleteDepartmental_maxicareFormat.rpt" << 31
                                                      << "Statement of Account By Department " << false << true;
        QTest::addRow("300002 OR date to one payer") << "300002" << "mnuORDate" << "SOA_CompleteDepartmental_ByORDate.rpt"
                                                     << 30 << "Statement of Account By Date of Company Payment " << false
                                                     << true;
        QTest::addRow("300002 package to one payer") << "300002" << "mnuSOAByDeptPackage"
                                                     << "StatementOfAccountPatientsLedgerByDepartmentPackage.rpt" << 21
                                                     << "Statement of Account By Department" << true << true;
    }
    void departmentStatements()
    {
        QFETCH(QString, adm);
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(int, params);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(bool, personal);
        ScriptedUi ui;
        // The visit gets 45 and the patient's master record, in the next line, gets 0. A print of
        // 300001 that took the age from the master record would show an empty value instead of 45.
        m_db.exec("UPDATE Patient_Data__tbPatient SET Age = 45 WHERE IDNum = '300001'");
        m_db.exec("UPDATE Patient_Data__tbMaster SET Age = 0 WHERE HospNum = '2001'");
        const bool shared = adm == QLatin1String("300002");
        auto &f = open(shared ? QStringLiteral("2003") : QStringLiteral("2001"), adm, shared);
        // Index 1 is the second payer, ACME CORPORATION, whose name is expected as value 5 below.
        if (shared)
            setListIndex(f.cboAccount, 1);
        // Set without its event, so that the box is merely in the wanted state when the menu is
        // triggered.
        setValue(f.chkWIthPersonalPayment, personal ? 1 : 0, Events::Suppress);
        const QList<Printed> p = run([&] { f.window()->findChild<QAction *>(item)->trigger(); });
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].file, file);
        QCOMPARE(p[0].values.size(), params);
        QCOMPARE(p[0].caption, caption);
        QCOMPARE(p[0].tree, tree);
        // A payer chosen in the account box: no account number, the payer's name.
        QCOMPARE(p[0].values.value(1), shared ? QString() : f.AdmissionAccountNum);
        QCOMPARE(p[0].values.value(5), shared ? QStringLiteral("ACME CORPORATION") : f.AccountName);
        if (item == QLatin1String("mnuMaxicare")) { // the age of the last print: none yet
            QCOMPARE(p[0].values.value(29), QString());
            QCOMPARE(p[0].values.value(30), QStringLiteral("N"));
        } else if (item != QLatin1String("mnuSOAByDeptPackage")) { // the age read for the print; empty when 0
            QCOMPARE(p[0].values.value(29), QString(adm == QLatin1String("300001") ? "45" : ""));
            // The OR date statement has 30 values, the last at index 29; the "All Dept" ones have
            // 31 and so a value 30, which must be empty.
            if (p[0].values.size() > 30)
                QCOMPARE(p[0].values.value(30), QString());
        }
        // Personal payments left out change the figures; the others are the ledger's.
        if (params != 21 && personal)
            QCOMPARE(summaryOf(p[0].csv), ledgerFigures(adm));
    }

    // "Specific Dept": the picker, then the date window (its report type
    // emptied first), then the statement of that department and period.
    // Closing either without a choice prints nothing.
    void specificDepartment()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        // A picker closed without a choice.
        {
            ModalScript modal;
            QList<Printed> p;
            recordViewers(modal, p);
            // Closes the picker with nothing selected, which must end the command with the message
            // below and without a date window or a viewer.
            modal.on(QStringLiteral("frmDepartmentPicker"), [](Form &w) { w.unload(); });
            f.mnuSOAByDeptSpecific->trigger();
            QVERIFY(p.isEmpty());
            QCOMPARE(ui.texts(), QStringList{QStringLiteral("Please select a Department to View / Print.")});
            QCOMPARE(ui.messages().value(0).title, QStringLiteral("Information"));
        }
        // The date window was last used for a report of its own.
        Form *dates = forms::form(QStringLiteral("frmReportDateEntry"));
        // Leaves a foreign report type behind on purpose. Were it still there when the date window
        // opens for a department, the window would act for that report and not just return a
        // period.
        dates->setProperty("ReportType", QStringLiteral("HMO LEDGER"));
        // A text no report type has, so that a date window that never opened is not mistaken for
        // one that opened with an empty type.
        QString typeWhenShown = QStringLiteral("<not shown>");
        auto pick = [](Form &w) {
            auto &d = static_cast<frmDepartmentPicker &>(w);
            setText(d.txtSearch, QStringLiteral("LAB"));
            FlexGrid *g = d.grdDepartments;
            // Two rows are the heading and the one department that matches LAB, so row 1 is the
            // match. A failed comparison only leaves this handler: the department is then not
            // selected.
            QCOMPARE(g->Rows(), 2);
            g->setRow(1);
            d.cmdSelect->click();
        };
        {
            ModalScript modal;
            QList<Printed> p;
            recordViewers(modal, p);
            modal.on(QStringLiteral("frmDepartmentPicker"), pick);
            modal.on(QStringLiteral("frmReportDateEntry"), [&](Form &w) {
                auto &d = static_cast<frmReportDateEntry &>(w);
                typeWhenShown = d.ReportType;
                // Button 1 gives up the window, button 0 accepts the period. The type is read
                // before the click, while the window still shows what it was opened with.
                d.cmdOptions(1)->click();
            });
            f.mnuSOAByDeptSpecific->trigger();
            QCOMPARE(typeWhenShown, QString());
            QVERIFY(p.isEmpty()); // cancelled: nothing printed
        }
        {
            ModalScript modal;
            QList<Printed> p;
            recordViewers(modal, p);
            modal.on(QStringLiteral("frmDepartmentPicker"), pick);
            modal.on(QStringLiteral("frmReportDateEntry"), [&](Form &w) {
                auto &d = static_cast<frmReportDateEntry &>(w);
                d.dtStartDate->setDate(QDate(2024, 1, 5));
                d.dtEndDate->setDate(QDate(2024, 1, 6));
                d.cmdOptions(0)->click();
            });
            f.mnuSOAByDeptSpecific->trigger();
            QCOMPARE(p.size(), 1);
            QCOMPARE(p[0].file, QStringLiteral("SOA_CompleteDepartmental_SpecificDept.rpt"));
            QCOMPARE(p[0].values.size(), 32);
            // The department goes in as its code, LB, which kExtra stores for LABORATORY; the
            // caption carries the name. The dates are month first.
            QCOMPARE(p[0].values.mid(0, 4).join(QLatin1Char('|')), QStringLiteral("300001|LB|01/05/2024|01/06/2024"));
            QCOMPARE(p[0].caption, QStringLiteral("Statement of Account By Department LABORATORY"));
            // The period chosen in the date window has also been handed to the options window.
            QCOMPARE(f.StartDate, QStringLiteral("01/05/2024"));
            // Only the laboratory line of the 6th lies in the department and period.
            QVERIFY2(p[0].csv.contains(QStringLiteral("COMPLETE BLOOD COUNT")), qPrintable(p[0].csv));
            QVERIFY2(!p[0].csv.contains(QStringLiteral("ROOM 101")), qPrintable(p[0].csv));
            QVERIFY2(!p[0].csv.contains(QStringLiteral("URINALYSIS")), qPrintable(p[0].csv));
        }
    }

    // The date window: an end before the start is refused (the report
    // windows' period message); a report type the window has no row for
    // says so and hands nothing back.
    void dateWindow()
    {
        ScriptedUi ui;
        auto &d = get<frmReportDateEntry>();
        d.ReportType.clear();
        // A plain object is enough to receive the period: setting a property it does not declare
        // creates it, and property() reads it back below.
        QObject target;
        d.Opener = &target;
        d.show();
        d.dtStartDate->setDate(QDate(2024, 2, 1));
        d.dtEndDate->setDate(QDate(2024, 1, 1));
        d.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid Report Period...")});
        QVERIFY(d.isLoaded());
        // Still true after the refusal: a period that was turned down does not count as an answer
        // from the user.
        QVERIFY(d.Cancelled);
        d.dtEndDate->setDate(QDate(2024, 2, 3));
        d.cmdOptions(0)->click();
        QVERIFY(!d.isLoaded());
        QCOMPARE(target.property("StartDate").toString(), QStringLiteral("02/01/2024"));
        QCOMPARE(target.property("EndDate").toString(), QStringLiteral("02/03/2024"));
        // The period set below is a valid one, so that the refusal can come from the report type
        // alone.
        d.ReportType = QStringLiteral("NO SUCH REPORT");
        d.Opener = &target;
        d.show();
        d.dtStartDate->setDate(QDate(2024, 3, 1));
        d.dtEndDate->setDate(QDate(2024, 3, 2));
        d.cmdOptions(0)->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("There is no report for \"NO SUCH REPORT\" in this window."));
        QVERIFY(d.isLoaded());
        // The start date is still that of the first, accepted period: the refused attempt with 1
        // March wrote nothing to the opener.
        QCOMPARE(target.property("StartDate").toString(), QStringLiteral("02/01/2024"));
        // The refusal left the window open, so the test closes it itself.
        d.unload();
    }

    // "..." ends its browse flag with its check, whatever way the check leaves.
    void ludoFindEndsTheBrowse_data() { testsupport::companyFindRows(); }
    void ludoFindEndsTheBrowse()
    {
        auto &f = get<frmStatementOfAccountsLudoFormat>();
        f.show();
        testsupport::checkCompanyFind(f);
    }

    // The Ludo-format company statement: the company and the signatory as
    // the searches found them, the period, names and addresses upper-cased.
    void ludoFormat()
    {
        ScriptedUi ui;
        // Fixes what the window takes for today. Both date boxes start from it, and the end date
        // cannot go beyond it, so the expected dates do not depend on the day the test runs.
        CurDate = QStringLiteral("2024-05-01 09:00:00.000");
        m_db.exec("UPDATE Build_File__tbCoCompany SET Address = '5 Ayala Avenue, Makati' WHERE AccountNum = 'C001'");
        // The statement picks visits by their discharge, and 10 January lies inside the period
        // from 1 January to 1 May printed below.
        m_db.exec("UPDATE Billing__tbZevaMaster SET DcrDate = '2024-01-10 14:30:00.000' WHERE IDNum = '300001'");
        m_db.exec("INSERT INTO Build_File__tbCoSectionHead (code, Name, Title) VALUES ('S1', 'ANA REYES', 'Credit and Collection Head')");
        auto &f = get<frmStatementOfAccountsLudoFormat>();
        f.show();
        QCOMPARE(f.dtpBeginningDate->date(), QDate(2024, 5, 1));
        QCOMPARE(f.dtpEndingDate->maximumDate(), QDate(2024, 5, 1));
        QVERIFY(!Enabled(f.optOption(0)));
        QCOMPARE(Value(f.optOption(1)), 1);
        // The validation handlers answer through this flag: true keeps the user in the box. They
        // are called directly because setting a text does not by itself validate it.
        bool cancel = false;
        setText(f.txtAccount(0), QStringLiteral("12345"));
        f.txtAccount_Validate(0, cancel);
        QVERIFY(!cancel);
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("12345")); // numeric: kept, no look-up
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.txtAccount_Validate(0, cancel);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        setText(f.txtCollector(0), QStringLiteral("S1"));
        f.txtCollector_Validate(0, cancel);
        QCOMPARE(f.CertifierTitle, QStringLiteral("Credit and Collection Head"));
        f.dtpBeginningDate->setDate(QDate(2024, 1, 1));
        // The end date was not touched, so the period runs to the 1 May it started with, which is
        // the third value below.
        QList<Printed> p = run([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].file, QStringLiteral("StatementOfAccountLudoFormat.rpt"));
        QCOMPARE(p[0].caption, QStringLiteral("Statement of Account(Ludo Format)"));
        // The address was stored as "5 Ayala Avenue, Makati" and is expected in capitals, while
        // the signatory's title keeps the case in which it was stored.
        QCOMPARE(p[0].values, (QStringList{"C001", "01/01/2024", "05/01/2024", Address1, "ANA REYES",
                                           "Credit and Collection Head", "ACME CORPORATION", "5 AYALA AVENUE, MAKATI"}));
        // Visit 300001 of ACME, discharged in the period, with its balance.
        QVERIFY2(p[0].csv.contains(QStringLiteral("300001")) && p[0].csv.contains(ledgerFigures(QStringLiteral("300001")).last()),
                 qPrintable(p[0].csv));
        // A signatory not found: both boxes and the title are cleared.
        {
            ModalScript modal;
            // A code that is not found brings up the look-up window, so its handler must be in
            // place before the validation starts. Closing it without a choice is what makes the
            // entry fail.
            modal.on(QStringLiteral("frmLookUpNew"), [](Form &w) { w.unload(); });
            setText(f.txtCollector(0), QStringLiteral("NOBODY"));
            cancel = false;
            f.txtCollector_Validate(0, cancel);
        }
        QVERIFY(cancel);
        QCOMPARE(Text(f.txtCollector(1)), QString());
        QCOMPARE(f.CertifierTitle, QString());
        // A global like the layout settings, but cleanup() does not reset it, so the test empties
        // it itself.
        CurDate.clear();
    }
};

QTEST_MAIN(TestSoaSummary)
#include "test_soa_summary.moc"
