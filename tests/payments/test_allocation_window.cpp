// The payment allocation window driven through its controls on a fresh
// database: what it loads, the fee grid and its entry box, the hospital-bill
// arithmetic, the checks before a save and what a save posts; and the whole
// road from the receipt picker to the ledger and back.

#include "BatchFixture.h"
#include "tests/support/LedgerFigures.h"

#include "payments/AllocationCalc.h"
#include "payments/PaymentForms.h"
#include "payments/frmAllocationPayment.h"
#include "payments/frmShowAllocation.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/AppInfo.h"
#include "platform/runtime/Currency.h"
#include "server/core/Registry.h"
#include "platform/runtime/ProcCall.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

using namespace forms;
using partitionfixture::Database;
using F = frmAllocationPayment;

namespace {

// On the batch fixture: admission 700001 (bill 12,000, D001's fee 5,600),
// 700002 (bill 3,000, D001 3,000, D002 2,000 of which 500 paid, D003 400
// settled by withholding), 700003 and 700004 with 17 and 15 doctors' fees,
// 700005 with a bill of 5,000 and no fee; receipts OR7001 of 2,000 and
// OR7002 of 20,000 from ACME (C001).
const char *kAlloc = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('700001', '3001', 'C001', '2024-05-01 08:00:00.000', '2024-05-04 10:00:00.000'),
 ('700002', '3002', 'C001', '2024-05-01 08:00:00.000', NULL),
 ('700003', '3003', 'C001', '2024-05-01 08:00:00.000', NULL),
 ('700004', '3004', 'C001', '2024-05-01 08:00:00.000', NULL),
 ('700005', '3001', 'C001', '2024-05-02 08:00:00.000', NULL);
INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES ('700001'), ('700002'), ('700003'), ('700004'), ('700005');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus) VALUES
 ('700001', '3001', 'I', 'C001', '0'), ('700002', '3002', 'I', 'C001', '0'), ('700005', '3001', 'I', 'C001', '0');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('700001', '3001', 'C31AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 12000, 'D', 'H', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700001', '3001', 'C31AR', 'MD', 'D001', 'REYES, JOSE M.', 5600, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700002', '3002', 'C32AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 3000, 'D', 'H', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700002', '3002', 'C32AR', 'MD', 'D001', 'REYES, JOSE M.', 3000, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700002', '3002', 'C32AR', 'MD', 'D002', 'CRUZ, ANA B.', 2000, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700002', '3002', 'OR6001', 'FP', 'D002', 'CRUZ, ANA B.', 500, 'P', 'S', 'C001', '2024-05-03 09:00:00.000', 'E100'),
 ('700002', '3002', 'C32AR', 'MD', 'D003', 'LIM, TOMAS', 400, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100'),
 ('700002', '3002', 'OR6001', '66', 'D003', 'LIM, TOMAS', 400, 'P', 'W', 'C001', '2024-05-03 09:00:00.000', 'E100'),
 ('700005', '3001', 'C35AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 5000, 'D', 'H', '', '2024-05-02 09:00:00.000', 'E100');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 17)
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID)
 SELECT '700003', '3003', 'C33AR', 'MD', printf('X%02d', i), 'DOCTOR ' || i, 100 * i, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15)
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID)
 SELECT '700004', '3004', 'C34AR', 'MD', printf('X%02d', i), 'DOCTOR ' || i, 100 * i, 'P', 'F', '', '2024-05-02 09:00:00.000', 'E100' FROM n;
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, PaymentType, Status, UserID) VALUES
 ('OR7001', '2024-05-05 09:00:00.000', 2000, 'C001', 'ACME CORPORATION', 'CP', '', 'E100'),
 ('OR7002', '2024-05-06 09:00:00.000', 20000, 'C001', 'ACME CORPORATION', 'CP', '', 'E100');
)SQL";

// Admission 700006 of ACME (C001): hospital bill 4,250.75 and D003's fee
// 1,500.50; receipt OR7003 of 6,000.00, nothing allocated yet.
const char *kRoundTrip = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES
 ('3006', 'BAUTISTA', 'ELENA', NULL, 'F');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('700006', '3006', 'C001', '2024-05-10 08:00:00.000', '2024-05-12 10:00:00.000');
INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES ('700006');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus) VALUES
 ('700006', '3006', 'I', 'C001', '0');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('700006', '3006', 'C36AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 4250.75, 'D', 'H', '', '2024-05-11 09:00:00.000', 'E100'),
 ('700006', '3006', 'C36AR', 'MD', 'D003', 'LIM, TOMAS', 1500.50, 'P', 'F', '', '2024-05-11 09:00:00.000', 'E100');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CollectorID, CheckNum, PayorName, PaymentType, Status, UserID) VALUES
 ('OR7003', '2024-05-13 09:00:00.000', 6000, 'C001', 'K03', 'CHK-77', 'ACME CORPORATION', 'CP', '', 'E100');
)SQL";

// The doctors' list answers as scripted: the doctor to choose, or nothing.
class ScriptedCodeSearch : public clsCodeSearch {
public:
    // Set to false to play a search that ends without a doctor.
    bool choose = true;
    QStringList calls; // "kind:search text"
    bool SearchListing(const QString &SearchText, int ListKind) override
    {
        // Recorded before the choice is looked at, so a search that finds nothing still leaves its
        // trace for the test.
        calls << QStringLiteral("%1:%2").arg(ListKind).arg(SearchText);
        if (!choose)
            return false;
        // The answer is the same doctor whatever was searched. The caller reads the result from
        // DoctorRecord, and only when true is returned.
        DoctorRecord.ResultCode = QStringLiteral("D003");
        DoctorRecord.LastName = QStringLiteral("LIM");
        DoctorRecord.FirstName = QStringLiteral("TOMAS");
        DoctorRecord.Title = QStringLiteral("DR. LIM, TOMAS");
        return true;
    }
};

// The posting command with the twenty positions in their places.
QString saveCommand(const QStringList &p)
{
    // Positions 17 to 19 have no quotes since they are figures. The uneven blanks belong to the
    // expected text: the commands are compared character by character.
    QString s = QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges  '%1', '%2' ,  '%3', '%4' ,  '%5','%6',  '%7', "
                               "'%8', '%9',  '%10', '%11', '%12',  '%13', '%14', '%15',  '%16', %17, %18,  %19, '%20'");
    // Each arg() fills the lowest marker still left, so the values must come in order and be
    // exactly twenty. A value must not itself contain a marker such as %5, or a later round would
    // fill it.
    for (const QString &v : p)
        s = s.arg(v);
    return s;
}

// The E100 at the end is the EmployeeCode that init() sets; changing one means changing the other.
QString receivable(const QString &idNum)
{
    return QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL ,'E100'").arg(idNum);
}

// In the form the posting commands use for a date. It is what the posting-date picker holds when
// no date is stored for the receipt.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// Works on the real forms and a database that is rebuilt for each test, with only the doctor
// search and the message boxes scripted. Expected figures come from three sides: the cells and
// boxes of the window, the commands sent, and the ledger read back. Several globals are in play
// (EmployeeCode, ClientName, CodeSearch, the shared connection), so init() and cleanup() must set
// and clear them.
class TestAllocationWindow : public QObject {
    Q_OBJECT
    Database m_db;
    // The same object sits in the global CodeSearch, so a test can set choose before the window
    // searches and read calls afterwards.
    std::shared_ptr<ScriptedCodeSearch> m_doctors;

    // The window for a visit and a receipt, shown and active.
    F &open(const QString &idNum, const QString &remittance, const QString &mode = QStringLiteral("P"),
            const QString &receipt = QStringLiteral("OR7002"))
    {
        // The properties have to be set before show(), because showing the window loads the visit
        // from them: loadCommands finds all reads already sent when open() returns.
        auto &f = get<F>();
        f.AdmissionNumber = idNum;
        // Looked up in the fixture so callers need not repeat it. The query isn't listed in
        // m_db.commands(); loadCommands compares that whole list and expects only the window's own
        // reads.
        f.HospNum = m_db.rows(QStringLiteral("SELECT HospNum FROM Patient_Data__tbPatient WHERE IDNum = '%1'").arg(idNum));
        f.AccountNum = QStringLiteral("C001");
        f.CompanyID = QStringLiteral("C001");
        f.PxName = QStringLiteral("DELA CRUZ, JUAN");
        f.AdmDate = QStringLiteral("05/01/2024");
        f.Remittance = remittance;
        f.CheckNum = QStringLiteral("CHK-1");
        f.DocNum = receipt;
        f.FormType = mode;
        f.CollectorID = QStringLiteral("K01");
        f.PaymentDate = QStringLiteral("05/06/2024");
        f.show();
        // Focus and key events depend on an active window. A miss only prints a warning, which
        // helps to explain a focus check that fails later on.
        if (!QTest::qWaitForWindowActive(f.window()))
            qWarning("the allocation window did not become active");
        return f;
    }
    // Enter in a box, as the user presses it.
    static void enter(QWidget *box)
    {
        // Focus goes in first, so that the box is the current one when the key arrives and the
        // handlers for entering and leaving it run as they would for a user.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types TEXT into cell (ROW, COL) through the entry box and presses Enter.
    static void typeCell(F &f, int row, int col, const QString &text)
    {
        // The cell is chosen by row and column and the click is emitted by hand, which opens the
        // entry box over the current cell without needing pixel positions. setText replaces what
        // the box showed, so the old figure of a loaded fee is not added to.
        FlexGrid *g = f.grdRevenueEntry;
        g->setRow(row);
        g->setCol(col);
        emit g->Click();
        QLineEdit *box = f.txtRevenueEntry;
        // In a helper this returns from the helper only. The test is marked failed but goes on, so
        // a later failure may be a result of this one.
        QVERIFY(box->isVisible());
        box->setText(text);
        enter(box);
    }
    static QString cell(F &f, int row, int col) { return f.grdRevenueEntry->TextMatrix(row, col); }

    // The posting commands of the last save (and the posting-date command).
    QStringList postings()
    {
        // Looks at everything recorded since the last clearCommands(), so tests clear the list
        // right before they press save. Other commands are dropped and the order of sending is
        // kept, which the comparisons rely on.
        QStringList out;
        for (const QString &sql : m_db.commands())
            if (sql.startsWith(QLatin1String("Billing..sp_ZEVA_SaveAllocatedCharges"))
                || sql.startsWith(QLatin1String("Billing..spZeva_UpdateReceivableInfo"))
                || sql.startsWith(QLatin1String("Billing..sp_Zeva_InsertARTransdate")))
                out << sql;
        return out;
    }
    // Ledger lines posted under a receipt: "IDNum|RevenueID|ItemID|Amount".
    QString posted(const QString &receipt)
    {
        // LineID puts the rows in the order they were posted. A missing ItemID becomes empty text,
        // hence the double bar in "700005|CP||980". The "AI" counter lines are sent but do not
        // turn up under the receipt in any expected list.
        return m_db.rows(QStringLiteral("SELECT IDNum, RevenueID, coalesce(ItemID, ''), Amount FROM "
                                        "Billing__tbbilldailybill WHERE RefNum = '%1' ORDER BY LineID")
                             .arg(receipt));
    }
    // The visit's balance by the ledger.
    Currency balance(const QString &idNum)
    {
        // Taken from the support code's reading of the ledger and not from the window, so it can
        // confirm or contradict what the window shows.
        return testsupport::ledgerFigures(idNum).balance();
    }
    Currency unallocated(const QString &receipt)
    {
        // Asks the receipt procedure for what is still free. Payments lower it; discount and
        // withholding lines don't: after 980 / 50 / 20 it reads 20000 - 980.
        db::Recordset rs = SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadCPReceiptInfo"), {receipt}));
        return Currency::fromVariant(rs.value(QStringLiteral("UnAllocatedamount")));
    }
    // Gross 1000 at rate 2 (with the tax), a discount of 50: 980 / 50 / 20.
    void hospitalEntries(F &f)
    {
        // The rate must be in before Enter in box 3, since that key does the split: 1000 x 2% =
        // 20.00 in box 2 and 980.00 in box 0. The discount goes into box 1 last. Enter also raises
        // the tax question; the callers keep a ScriptedUi alive and set no answer, and the tax is
        // then taken.
        setText(f.txtPaymentFor, QStringLiteral("2"));
        setText(f.txtAmount(3), QStringLiteral("1000"));
        enter(f.txtAmount(3));
        setText(f.txtAmount(1), QStringLiteral("50.00"));
    }

    // The account's share of a visit as the ledger's payer rows give it.
    Currency accountShare(const QString &idNum)
    {
        // A second view of the balance, through the same procedure the window loads from. Rows of
        // other payers are skipped, and an account may have several rows, so they are summed.
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {idNum}));
        Currency sum;
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("AccountNum")) == QLatin1String("C001"))
                sum += Currency::fromVariant(rs.value(QStringLiteral("HospBill")))
                    + Currency::fromVariant(rs.value(QStringLiteral("ProfFee")));
        return sum;
    }
    // The picker opened as the menu command opens it (FormType, then shown
    // modally): OR7003 found by its number, the patient by hospital number
    // 3006 and selected. FILL works the allocation window that opens; the
    // picker's payment list as reloaded afterwards lands in RELOADED
    // ("OR|Amount" per row).
    void throughPicker(const QString &mode, const std::function<void(F &)> &fill, QStringList &reloaded)
    {
        // Evaluated anew at each call, so it can be polled while the picker works through its
        // events.
        const auto searches = [this] {
            return m_db.commands().filter(QStringLiteral("sp_ZEVA_SearchAllocatedPayments"));
        };
        // showModal() below does not return until the picker is closed, so the handlers for both
        // windows have to be in place first. The script runs each one when its window appears.
        ModalScript modal;
        // Runs while the picker's Select click is still being handled. The three comparisons show
        // that receipt, admission and mode made it across before FILL types anything; FILL must
        // also see to it that the window closes, or the picker never goes on.
        modal.on(QStringLiteral("frmAllocationPayment"), [&](Form &w) {
            auto &f = static_cast<F &>(w);
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            QCOMPARE(f.DocNum, QStringLiteral("OR7003"));
            QCOMPARE(f.AdmissionNumber, QStringLiteral("700006"));
            QCOMPARE(f.FormType, mode);
            fill(f);
        });
        modal.on(QStringLiteral("frmShowAllocation"), [&](Form &w) {
            auto &p = static_cast<frmShowAllocation &>(w);
            // The picker searches when it becomes active. Typing before that first search is
            // through could have the list replaced under the test.
            QTRY_VERIFY(!searches().isEmpty());
            setText(p.txtORNum.get(), QStringLiteral("OR7003"));
            // Button 1 searches receipts and button 0 below searches patients; each has its own
            // list.
            p.cmdFind(1)->click();
            QCOMPARE(p.lvwLookUp->topLevelItemCount(), 1);
            // The kind of search is chosen by its caption, so the test does not depend on the
            // order of the entries.
            setListIndex(p.cboSearch.get(), FindItem(p.cboSearch.get(), QStringLiteral("Hospital #")));
            setText(p.txtLastName.get(), QStringLiteral("3006"));
            p.cmdFind(0)->click();
            // Two rows are the heading and one patient. Column 6 holds the admission number that
            // the allocation window gets.
            QCOMPARE(p.lvwPatients->Rows(), 2);
            QCOMPARE(p.lvwPatients->TextMatrix(1, 6), QStringLiteral("700006"));
            // Empties the record so the wait after Select can only be satisfied by a new search
            // and not by the ones made while looking up the receipt.
            m_db.clearCommands();
            // Opens the allocation window modally; the click returns when that window is gone, so
            // the lines after it see the finished save.
            p.cmdSelect->click();
            // Back in the picker, its activation searches the receipt again.
            QTRY_VERIFY(!searches().isEmpty());
            // Exactly one search, with the receipt number still in it and the mode passed on. A
            // second reload or a lost filter would show here.
            QCOMPARE(searches(),
                     QStringList{QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments 'OR7003', '%1' ").arg(mode)});
            // Adds to RELOADED without emptying it, so a caller that goes through the picker twice
            // clears its list in between. Column 0 is the receipt, column 5 the amount.
            for (int i = 0; i < p.lvwLookUp->topLevelItemCount(); ++i)
                reloaded << p.lvwLookUp->topLevelItem(i)->text(0) + QLatin1Char('|')
                        + p.lvwLookUp->topLevelItem(i)->text(5);
            // Closes the picker and so lets showModal() return.
            p.cmdCancel->click();
        });
        Form *picker = form(QStringLiteral("frmShowAllocation"));
        QVERIFY(picker);
        // setProperty returns true only for a property the form declares, so this also guards the
        // name the menu command relies on.
        QVERIFY(picker->setProperty("FormType", mode));
        m_db.clearCommands();
        picker->showModal();
        // Proves that both handlers ran, in this order and once each. Without it a picker that
        // never opened the second window could pass unnoticed.
        QCOMPARE(modal.shown(), (QStringList{QStringLiteral("frmShowAllocation"), QStringLiteral("frmAllocationPayment")}));
        QVERIFY(modal.unanswered().isEmpty());
    }

private slots:
    // Once for the whole run: form() finds windows by the names registered here.
    void initTestCase() { registerPaymentForms(); }
    void init()
    {
        // Forms go before the database is rebuilt, so no window of an earlier test holds on to old
        // data.
        resetForms();
        m_db.fresh();
        // Comes before kAlloc, whose visits and receipts build on the payers and doctors of the
        // batch fixture.
        m_db.exec(batchfixture::kBatch);
        m_db.exec(kAlloc);
        EmployeeCode = QStringLiteral("E100");
        // The client name changes the discount kind, the visible controls and the commands of a
        // save. Empty is the plain case that most tests expect.
        ClientName.clear();
        m_doctors = std::make_shared<ScriptedCodeSearch>();
        CodeSearch = m_doctors;
        // Each test starts with an empty record, so the first command in it is one the test
        // caused.
        m_db.clearCommands();
    }
    void cleanup()
    {
        // Forms are taken down while search object and connection still exist; the connection goes
        // last. The globals are cleared here as well so nothing leaks into whatever runs next.
        resetForms();
        CodeSearch.reset();
        ClientName.clear();
        SharedConnectionPtr().reset();
    }

    // --- load -----------------------------------------------------------------

    void loadsVisit_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hospBill");
        QTest::addColumn<QString>("profFee");
        // For 700002 the lines come out of the fixture like this: D001 3000 unpaid, D002 2000 -
        // 500 = 1500, D003 400 - 400 = 0 and therefore missing. The fee total of 4,500.00 is the
        // sum of the lines that remain.
        QTest::addColumn<QStringList>("lines"); // "code|description|amount"
        QTest::newRow("allocation") << "700001" << "P" << "Allocation of Payment" << "12,000.00" << "5,600.00"
                                    << QStringList{"D001|DR. REYES, JOSE|5,600.00"};
        QTest::newRow("adjustment") << "700001" << "A" << "Adjustment/Correction" << "12,000.00" << "5,600.00"
                                    << QStringList{"D001|DR. REYES, JOSE|5,600.00"};
        // Partly paid fees show what is left; settled ones are not listed.
        QTest::newRow("partly paid") << "700002" << "P" << "Allocation of Payment" << "3,000.00" << "4,500.00"
                                     << QStringList{"D001|DR. REYES, JOSE|3,000.00", "D002|DR. CRUZ, ANA|1,500.00"};
        // An empty list means that row 1 is already the free row, so the entry box waits there.
        QTest::newRow("no fees") << "700005" << "P" << "Allocation of Payment" << "5,000.00" << "0.00" << QStringList{};
        // A visit without data opens like an empty one: both totals read 0.00, with no message
        // expected.
        QTest::newRow("unknown visit") << "799999" << "P" << "Allocation of Payment" << "0.00" << "0.00" << QStringList{};
    }
    void loadsVisit()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, mode);
        QFETCH(QStringList, lines);
        F &f = open(idNum, QStringLiteral("20000.00"), mode);
        // QTEST compares with the column of that name in the current data row. The title stands in
        // two labels, and both must change with the mode.
        QTEST(Caption(f.lblTitle), "title");
        QTEST(Caption(f.lblSTitle), "title");
        QTEST(f.txtHospBill->text(), "hospBill");
        QTEST(f.txtProfFee->text(), "profFee");
        QCOMPARE(f.txtIDNum->text(), idNum);
        QCOMPARE(f.txtHospNum->text(), f.HospNum);
        QCOMPARE(f.txtAccount(0)->text(), QStringLiteral("C001"));
        QCOMPARE(f.txtPatientName->text(), QStringLiteral("DELA CRUZ, JUAN"));
        QCOMPARE(f.txtAdmDate->text(), QStringLiteral("05/01/2024"));
        QCOMPARE(f.txtPaymentCode->text(), QStringLiteral("RECEIVABLE"));
        // Handed over as "20000.00" and shown grouped; the other properties are shown as they
        // came.
        QCOMPARE(f.txtRemittance->text(), QStringLiteral("20,000.00"));
        QCOMPARE(f.txtCheckNum->text(), QStringLiteral("CHK-1"));
        QCOMPARE(f.txtDocNum->text(), QStringLiteral("OR7002"));
        QCOMPARE(f.txtModeOfPayment->text(), QString());
        // The balance behind the posting commands starts as bill plus fees, for 700001 12,000.00 +
        // 5,600.00 = 17,600.00.
        QCOMPARE(f.AccountBalance, Currency::parse(f.txtHospBill->text()) + Currency::parse(f.txtProfFee->text()));
        // Row 0 is the heading, so line i sits in row i + 1.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList l = lines.at(i).split(QLatin1Char('|'));
            QCOMPARE(cell(f, i + 1, F::colCode), l.at(0));
            QCOMPARE(cell(f, i + 1, F::colDescription), l.at(1));
            // The fee shows grouped; its hidden gross is read back by the same parser.
            QCOMPARE(cell(f, i + 1, F::colAmount), l.at(2));
            QCOMPARE(Currency::parse(cell(f, i + 1, F::colGross)), Currency::parse(l.at(2)));
        }
        FlexGrid *g = f.grdRevenueEntry;
        // The heading and fifteen entry rows are there even for a visit with no fees; gridGrows
        // covers the visits that need more.
        QCOMPARE(g->Rows(), 16);
        QCOMPARE(g->Cols(), 9);
        // The row after the last fee must be blank, for that is where a further doctor is typed.
        QCOMPARE(cell(f, int(lines.size()) + 1, F::colCode), QString());
        // The entry waits on the code of the first free row.
        QCOMPARE(g->Row(), int(lines.size()) + 1);
        QCOMPARE(g->Col(), int(F::colCode));
        QVERIFY(f.txtRevenueEntry->isVisible());
        // Receipt dates: the receipt's own date; no posting date stored: today.
        QCOMPARE(f.dtpORDate->date(), QDate(2024, 5, 6));
        QCOMPARE(f.dtpPostingDate->date(), QDate::currentDate());
    }

    // The reads are sent as written, values quote-doubled.
    void loadCommands_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("idText");
        QTest::addColumn<QString>("receiptText");
        // The blanks around the receipt are cut off before it goes into the query.
        QTest::newRow("plain") << "700001" << " OR7002 " << "700001" << "OR7002";
        // Each apostrophe is doubled in visit and receipt alike, so it stays part of the value and
        // does not end the SQL text.
        QTest::newRow("apostrophes") << "70'01" << "OR'7" << "70''01" << "OR''7";
    }
    void loadCommands()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, receipt);
        QFETCH(QString, idText);
        QFETCH(QString, receiptText);
        open(idNum, QStringLiteral("100"), QStringLiteral("P"), receipt);
        // The whole list is compared: an extra read, a missing one or another order fails. The
        // payers come first, then the fees, then the two dates of the receipt.
        QCOMPARE(m_db.commands(),
                 QStringList({QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2 '%1'").arg(idText),
                              QStringLiteral("Billing..sp_ZEVA_LoadProfFees '%1', 'C001'").arg(idText),
                              QStringLiteral("Select isnull(Transdate, getdate()) as TransDate from "
                                             "Billing..tbCashORMaster where refnum = '%1'")
                                  .arg(receiptText),
                              QStringLiteral("Select isnull(Transdate, getdate()) as TransDate from "
                                             "Billing..tbZEVAARTransdate  where refnum = '%1'")
                                  .arg(receiptText)}));
    }

    // Only the receipt's account counts; NULL balances add nothing.
    void balanceRowsOfTheAccount()
    {
        // The registry entry of the genuine procedure, needed to put it back at the end.
        const srv::ProcEntry *real = srv::findProcedure(QStringLiteral("Billing"),
                                                        QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"));
        QVERIFY(real);
        // Taken as a copy before the next call registers another function under the same name;
        // reading it from the entry afterwards could yield the new one.
        const srv::ProcFn original = real->fn;
        srv::registerProcedure(
            QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), 1, 1,
            [](srv::ProcContext &ctx, const QVariantList &) {
                srv::ResultSet out;
                out.columns = {QStringLiteral("AccountNum"), QStringLiteral("HospBill"), QStringLiteral("ProfFee")};
                // Only rows whose account is exactly C001 count: 1000.25 + 99.75 = 1,100.00 for
                // the bill and 250.50 + 0.25 = 250.75 for the fees. The row with a blank after
                // C001 is another account to the window; with it the totals would be 1,101.00 and
                // 251.75.
                out.rows = {{QStringLiteral("C001"), 1000.25, QVariant()},
                            {QStringLiteral("H001"), 7000, 3000},
                            {QStringLiteral("C001"), QVariant(), 250.5},
                            {QStringLiteral("C001 "), 1, 1},
                            {QStringLiteral("C001"), 99.75, 0.25}};
                ctx.addResult(out);
            },
            srv::ProcAccess::ReadOnly);
        F &f = open(QStringLiteral("700005"), QStringLiteral("100"));
        // The results are copied out first and compared last. A failing QCOMPARE leaves the
        // function at once, and the replaced procedure would then stay registered for all later
        // tests.
        const QString hospBill = f.txtHospBill->text(), profFee = f.txtProfFee->text();
        const Currency hospital = f.HospitalBillBalance, account = f.AccountBalance;
        // Must come before the first comparison, and with the same argument counts and access as
        // in the call above.
        srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), 1, 1,
                               original, srv::ProcAccess::ReadOnly);
        QCOMPARE(hospBill, QStringLiteral("1,100.00"));
        QCOMPARE(profFee, QStringLiteral("250.75"));
        QCOMPARE(hospital, Currency(1100));
        // Bill and fees together: 1,100.00 + 250.75.
        QCOMPARE(account, Currency::parse(QStringLiteral("1350.75")));
    }

    // Loaded lines fill the grid from row 1; a blank row always follows.
    void gridGrows_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rows");
        // Heading, fifteen fees and one blank row make 17, one more than the usual 16. The next
        // visit needs 1 + 17 + 1 = 19.
        QTest::newRow("fifteen") << "700004" << 15 << 17; // rows 0 to 16
        QTest::newRow("seventeen") << "700003" << 17 << 19;
    }
    void gridGrows()
    {
        QFETCH(QString, idNum);
        QFETCH(int, lines);
        F &f = open(idNum, QStringLiteral("100000"));
        FlexGrid *g = f.grdRevenueEntry;
        QTEST(g->Rows(), "rows");
        for (int i = 1; i <= lines; ++i) {
            // The fixture pads its codes to two digits, X01 to X17, so that they sort in number
            // order; the fee of line i is 100 x i.
            QCOMPARE(cell(f, i, F::colCode), QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0')));
            QCOMPARE(Currency::parse(cell(f, i, F::colAmount)), Currency(i * 100));
        }
        QCOMPARE(cell(f, lines + 1, F::colCode), QString());
        // The tenth fee, 10 x 100, is the first with a thousands separator.
        QCOMPARE(cell(f, 10, F::colAmount), QStringLiteral("1,000.00"));
        // The entry waits on the blank row also when the grid had to grow for it.
        QCOMPARE(g->Row(), lines + 1);
    }

    // --- entry --------------------------------------------------------------

    void hospitalBillArithmetic_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        // 1000 x 2 / 100 = 20.00; with VAT, in the next row, 1000 / 1.12 x 2 / 100 = 17.857..., so
        // 17.86.
        QTest::newRow("2%") << "2" << false << "1000.00" << "Yes" << "20.00" << "980.00";
        QTest::newRow("2% with VAT") << "2" << true << "1000.00" << "Yes" << "17.86" << "982.14";
        // Answering No leaves the tax box empty, not "0.00", and the net is the whole gross.
        QTest::newRow("no tax asked") << "2" << false << "1000.00" << "No" << "" << "1,000.00";
        // The question comes even without a rate, but Yes has nothing to work with: the tax box
        // stays empty as if the answer were No.
        QTest::newRow("no rate") << "" << true << "1000.00" << "Yes" << "" << "1,000.00";
    }
    void hospitalBillArithmetic()
    {
        QFETCH(QString, rate);
        QFETCH(bool, vat);
        QFETCH(QString, gross);
        QFETCH(QString, answer);
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("1000"));
        setText(f.txtPaymentFor, rate);
        {
            // A change of the VAT box recomputes the split by itself. With its signals held back
            // the Enter further down is the only thing that can fill tax and net.
            QSignalBlocker quiet(f.chkVAT.get());
            f.chkVAT->setChecked(vat);
        }
        setText(f.txtAmount(3), gross);
        // The answer has to be ready before Enter, since the question opens inside that key press
        // and must be answered for it to return.
        ui.answer(answer == QLatin1String("Yes") ? Answer::Yes : Answer::No);
        QString grossWhileAsked;
        // Reads the box while the question is open. Checked afterwards, the text could have been
        // formatted later and the test would not notice.
        ui.whileShown([&](const ScriptedUi::Shown &) { grossWhileAsked = f.txtAmount(3)->text(); });
        enter(f.txtAmount(3));
        // The amount asked about shows with its separator, as typed or not.
        QCOMPARE(grossWhileAsked, QStringLiteral("1,000.00"));
        QCOMPARE(ui.last().text, QStringLiteral("With WithHolding Tax?"));
        QCOMPARE(ui.last().title, QStringLiteral("MESSAGE"));
        QCOMPARE(toString(ui.last().buttons), toString(Buttons::YesNo));
        QCOMPARE(toString(ui.last().icon), toString(Icon::None));
        // Box 2 is the tax, box 0 the net, box 3 the gross; box 1, the discount, plays no part in
        // the split.
        QTEST(f.txtAmount(2)->text(), "tax");
        QTEST(f.txtAmount(0)->text(), "net");
        // Enter moved on to the Net Amount box.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAmount(0)));
    }

    // Leaving Amount by Tab splits it as Enter does: the net on screen is
    // the net the save posts. 4,000.00 at 2%: tax 4,000 x 2 / 100 = 80.00,
    // net 3,920.00; without the tax the net is the whole 4,000.00.
    void amountLeftByTab_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("posted");
        // The ledger gets the net and the tax as separate lines, 3920 + 80 = 4000. With no
        // discount typed there is no line for it.
        QTest::newRow("with tax") << "Yes" << "3,920.00" << "700005|CP||3920\n700005|WT||80";
        QTest::newRow("without tax") << "No" << "4,000.00" << "700005|CP||4000";
    }
    void amountLeftByTab()
    {
        QFETCH(QString, answer);
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("20000.00"));
        setText(f.txtPaymentFor, QStringLiteral("2"));
        // The box must have the focus before its text changes: the window acts when the box is
        // left, and that needs the box to have been entered.
        f.txtAmount(3)->setFocus();
        f.txtAmount(3)->setText(QStringLiteral("4000"));
        ui.answer(answer == QLatin1String("Yes") ? Answer::Yes : Answer::No);
        QTest::keyClick(f.txtAmount(3), Qt::Key_Tab);
        // One question and no other message: Tab must not ask again on top of what leaving the box
        // does.
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("With WithHolding Tax?")});
        QCOMPARE(f.txtAmount(3)->text(), QStringLiteral("4,000.00"));
        QTEST(f.txtAmount(0)->text(), "net");
        // Coming back and leaving again without a change asks nothing more.
        f.txtAmount(3)->setFocus();
        QTest::keyClick(f.txtAmount(3), Qt::Key_Tab);
        // Still the one question from the first time, so the amount is remembered as already
        // split. Without that every pass through the box would ask again and could undo a No.
        QCOMPARE(ui.texts().size(), 1);
        // Drops the tax question, so the messages that follow belong to the save.
        ui.clear();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        QTEST(posted(QStringLiteral("OR7002")), "posted");
    }

    // An Amount that never reached Net Amount (set without leaving the
    // box) is refused by the save, which posts nothing.
    void amountNotSplitRefused()
    {
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("20000.00"));
        // Writes the gross without Enter or Tab, so nothing moves it on to the net. 10,000.00 is
        // within the receipt; the remittance limit is not what refuses here.
        setText(f.txtAmount(3), QStringLiteral("10000"));
        m_db.clearCommands();
        f.cmdOptions(0)->click();
        // The question whether to save and then the refusal: the check runs after the user has
        // said yes.
        QCOMPARE(ui.texts().size(), 2);
        QVERIFY2(ui.last().text.startsWith(QLatin1String("The hospital bill's Amount (10,000.00) is not in its Net Amount")),
                 qPrintable(ui.last().text));
        // The window stays open so the user can finish the entry.
        QVERIFY(f.isLoaded());
        QVERIFY(postings().isEmpty());
        QCOMPARE(posted(QStringLiteral("OR7002")), QString());
    }

    // Enter in Net Amount taxes the net, never net of VAT; the VAT box
    // and the rate recompute from the gross.
    void netAndVatRecompute()
    {
        ScriptedUi ui;
        F &f = open(QStringLiteral("700001"), QStringLiteral("100000"));
        QCOMPARE(f.chkVAT->text(), QStringLiteral("With 12% VAT"));
        setText(f.txtPaymentFor, QStringLiteral("2"));
        setValue(f.chkVAT, 1);
        // 2% of 500.00 is 10.00 though VAT is on; divided by 1.12 first it would be 8.93. The net
        // typed stays 500.00 and is not reduced by the tax.
        setText(f.txtAmount(0), QStringLiteral("500"));
        enter(f.txtAmount(0));
        QCOMPARE(f.txtAmount(2)->text(), QStringLiteral("10.00"));
        QCOMPARE(f.txtAmount(0)->text(), QStringLiteral("500.00"));

        // Sets only the gross. Switching VAT off then recomputes both other boxes from it, and the
        // 500.00 typed before is overwritten.
        setText(f.txtAmount(3), QStringLiteral("1000.00"));
        setValue(f.chkVAT, 0);
        QCOMPARE(f.txtAmount(2)->text(), QStringLiteral("20.00"));
        QCOMPARE(f.txtAmount(0)->text(), QStringLiteral("980.00"));
        // Back on: 17.86 and 982.14 again come from the 1,000.00 gross and not from the 980.00 on
        // screen, so switching to and fro loses nothing.
        setValue(f.chkVAT, 1);
        QCOMPARE(f.txtAmount(2)->text(), QStringLiteral("17.86"));
        QCOMPARE(f.txtAmount(0)->text(), QStringLiteral("982.14"));
        QCOMPARE(cell(f, 1, F::colVatDivisor), QStringLiteral("1.12"));
        // Row 2 is the blank row. It gets the divisor as well, so a line added there later has it
        // from the start.
        QCOMPARE(cell(f, 2, F::colVatDivisor), QStringLiteral("1.12"));
        // The recompute by the VAT box works without the tax question, which belongs to the Amount
        // box.
        QVERIFY(ui.messages().isEmpty());
    }

    // A loaded fee line follows the rate and the VAT option.
    void feeLineRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("amount");
        QTest::newRow("10% with VAT") << "10" << true << "1.12" << "500.00" << "5,100.00";
        QTest::newRow("10%") << "10" << false << "0" << "560.00" << "5,040.00";
        // With no rate the tax reads 0.00 and the amount goes back to the full gross. The divisor
        // still follows the VAT box.
        QTest::newRow("no rate") << "" << true << "1.12" << "0.00" << "5,600.00";
    }
    void feeLineRate()
    {
        QFETCH(QString, rate);
        QFETCH(bool, vat);
        ScriptedUi ui;
        F &f = open(QStringLiteral("700001"), QStringLiteral("100000"));
        setText(f.txtPaymentFor, rate);
        // Ticking VAT recomputes the lines with the rate already typed. Without VAT nothing would
        // change the box, so Enter in the rate box sets off the same work.
        if (vat)
            setValue(f.chkVAT, 1);
        else
            enter(f.txtPaymentFor);
        QTEST(cell(f, 1, F::colVatDivisor), "divisor");
        QTEST(cell(f, 1, F::colTax), "tax");
        QTEST(cell(f, 1, F::colAmount), "amount");
        // The hidden gross never changes, which lets each recompute start from 5600.00. Taking the
        // shown amount instead would charge the tax again on every change.
        QCOMPARE(cell(f, 1, F::colGross), QStringLiteral("5600.00"));
        // A row without a loaded gross keeps its cells.
        QCOMPARE(cell(f, 2, F::colTax), QString());
    }

    // The code column looks the doctor up; an unknown code says so.
    void doctorLookup_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("messages");
        // The code typed gives way to the one the search returned, and the name is filled in from
        // it.
        QTest::newRow("found") << true << "D003" << "DR. LIM, TOMAS" << QStringList{};
        // The text typed stays in the cell so the user can correct it; the description remains
        // empty.
        QTest::newRow("unknown") << false << "zz" << "" << QStringList{"Invalid Code"};
    }
    void doctorLookup()
    {
        QFETCH(bool, found);
        ScriptedUi ui;
        m_doctors->choose = found;
        F &f = open(QStringLiteral("700005"), QStringLiteral("100"));
        typeCell(f, 1, F::colCode, QStringLiteral("zz"));
        // One search only, for list kind 1 with the text as typed.
        QCOMPARE(m_doctors->calls, QStringList{QStringLiteral("1:zz")});
        QVERIFY(m_doctors->SearchMode);
        QTEST(cell(f, 1, F::colCode), "code");
        QTEST(cell(f, 1, F::colDescription), "description");
        QTEST(ui.texts(), "messages");
        if (!found)
            QCOMPARE(ui.last().title, AppTitle);
        // A new line has no tax yet: the entry waits on its code.
        QCOMPARE(f.grdRevenueEntry->Row(), 1);
        QCOMPARE(f.grdRevenueEntry->Col(), int(F::colCode));
    }

    // Enter walks the amount columns, formatting what was typed.
    void entryMovesOn()
    {
        ScriptedUi ui;
        F &f = open(QStringLiteral("700002"), QStringLiteral("100000"));
        // The rate first, since the recompute it sets off writes tax and amount of every loaded
        // line and would overwrite what the test types next.
        setText(f.txtPaymentFor, QStringLiteral("10"));
        enter(f.txtPaymentFor);
        FlexGrid *g = f.grdRevenueEntry;
        // What is no amount is refused by its column and stays to be mended.
        typeCell(f, 1, F::colTax, QStringLiteral("12.5x"));
        QCOMPARE(ui.texts(), QStringList{"Please enter a valid amount!\nW/ Tax: \"12.5x\" is not an amount (digits, "
                                         "one decimal point, commas between thousands)."});
        // The wrong text stays in the cell with the cursor on its column, so the user can see and
        // change it instead of typing it anew.
        QCOMPARE(cell(f, 1, F::colTax), QStringLiteral("12.5x"));
        QCOMPARE(g->Col(), int(F::colTax));
        typeCell(f, 1, F::colTax, QStringLiteral("12.5"));
        // A valid amount gets its two decimals when it is stored in the cell.
        QCOMPARE(cell(f, 1, F::colTax), QStringLiteral("12.50"));
        // Column 4 of the line is empty: the entry goes back to the code.
        QCOMPARE(g->Col(), int(F::colCode));
        // A comma between thousands is accepted on input, and the cell shows the same grouping. As
        // the amount ends the line, the entry goes on to the code of the next row.
        typeCell(f, 2, F::colAmount, QStringLiteral("1,400"));
        QCOMPARE(cell(f, 2, F::colAmount), QStringLiteral("1,400.00"));
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), int(F::colCode));
        // Up and Down move the entry between rows.
        QTest::keyClick(f.txtRevenueEntry.get(), Qt::Key_Up);
        QCOMPARE(g->Row(), 2);
        // The box takes over the text of the cell it moves to; otherwise Enter there would write
        // the old text into the new row.
        QCOMPARE(f.txtRevenueEntry->text(), QStringLiteral("D002"));
        QTest::keyClick(f.txtRevenueEntry.get(), Qt::Key_Up);
        QTest::keyClick(f.txtRevenueEntry.get(), Qt::Key_Up);
        // Two presses from row 2 end in row 1: the first line is the limit, and the heading cannot
        // be reached.
        QCOMPARE(g->Row(), 1);
        // Shift+Tab from the box goes back over the grid; Tab into the
        // grid opens the box again.
        QTest::keyClick(f.txtRevenueEntry.get(), Qt::Key_Tab, Qt::ShiftModifier);
        // The waits are needed because focus changes may arrive a little later than the key. Box
        // 2, the tax of the hospital bill, is the stop before the grid.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAmount(2)));
        QTest::keyClick(f.txtAmount(2), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtRevenueEntry.get()));
        QCOMPARE(g->Row(), 1);
        // Esc puts the entry box away.
        QTest::keyClick(f.txtRevenueEntry.get(), Qt::Key_Escape);
        QVERIFY(!f.txtRevenueEntry->isVisible());
        // Esc ends the entry only; the window must not close with figures typed in it.
        QVERIFY(f.isLoaded());
    }

    void excludeRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("codes"); // rows 1 to 3 after
        QTest::addColumn<int>("questions");
        // The lines below move up, so D002 is in row 1 and no gap is left in the grid.
        QTest::newRow("yes") << 1 << "Yes" << QStringList{"D002", "", ""} << 1;
        QTest::newRow("no") << 1 << "No" << QStringList{"D001", "D002", ""} << 1;
        // A blank row has nothing to exclude: no question is asked and the grid stays as it is,
        // although an answer was laid ready.
        QTest::newRow("blank row") << 3 << "Yes" << QStringList{"D001", "D002", ""} << 0;
    }
    void excludeRow()
    {
        QFETCH(int, row);
        QFETCH(QString, answer);
        QFETCH(QStringList, codes);
        ScriptedUi ui;
        F &f = open(QStringLiteral("700002"), QStringLiteral("100000"));
        FlexGrid *g = f.grdRevenueEntry;
        // The button works on the current row of the grid, so the row is chosen before the click.
        g->setRow(row);
        g->setCol(F::colCode);
        ui.answer(answer == QLatin1String("Yes") ? Answer::Yes : Answer::No);
        f.cmdExclude->click();
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(cell(f, r, F::colCode), codes.at(r - 1));
        QTEST(int(ui.messages().size()), "questions");
        if (!ui.messages().isEmpty()) {
            QCOMPARE(ui.last().text, QStringLiteral("Are you sure you want to exclude this entry?"));
            QCOMPARE(toString(ui.last().icon), toString(Icon::Question));
        }
        // Excluding a line keeps the grid at its sixteen rows; the one that is taken out comes
        // back as a blank row at the end.
        QCOMPARE(g->Rows(), 16);
        QCOMPARE(cell(f, 15, F::colCode), QString());
    }

    // --- save -----------------------------------------------------------------

    // The hospital bill in both modes: each line and its counter line.
    void hospitalBillPostings_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("discountKind");
        QTest::newRow("default") << "" << "CD";
        QTest::newRow("HQTNB") << "HQTNB" << "CO";
    }
    void hospitalBillPostings()
    {
        QFETCH(QString, client);
        QFETCH(QString, discountKind);
        // Set before the window opens, so load and save see the same client. cleanup() clears it
        // again.
        ClientName = client;
        ScriptedUi ui;
        const Currency before = balance(QStringLiteral("700005"));
        F &f = open(QStringLiteral("700005"), QStringLiteral("20000.00"));
        hospitalEntries(f);
        setText(f.txtRemarks(0), QStringLiteral("FIRST"));
        // After the entries and before the click, so postings() holds what the save sent and
        // nothing of the load.
        m_db.clearCommands();
        // Drops the tax question raised by the entries. The list checked next starts with the
        // question of the save.
        ui.clear();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList({"Are you sure you want to save the allocated entries?",
                                          "Data has been successfully saved!"}));
        QCOMPARE(ui.messages().at(0).title, QStringLiteral("CONFIRMATION"));
        QCOMPARE(toString(ui.messages().at(0).icon), toString(Icon::None));
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QCOMPARE(toString(ui.last().icon), toString(Icon::Information));
        QVERIFY(!f.isLoaded());
        // Position 14 is the balance at load, here the bill of 5,000 alone, and the same in all
        // six lines. Only the payment pair passes a code and a payer.
        const auto line = [&](const QString &adm, const QString &kind, const QString &amount, const QString &code,
                              const QString &payer) {
            return saveCommand({"I", adm, "3001", kind, amount, "E100", "C", code, "H", "FIRST", "AR", payer, "OR7002",
                                "5000", "C001", "", "0", "0", "0", ""});
        };
        QCOMPARE(postings(), QStringList({receivable("700005"), line("700005", "CP", "980.00", "HM801", "C001"),
                                          line("", "AI", "980.00", "HA801", "C001"),
                                          line("700005", discountKind, "50.00", "", ""), line("", "AI", "50.00", "", ""),
                                          line("700005", "WT", "20.00", "", ""), line("", "AI", "20.00", "", ""),
                                          receivable("700005")}));
        // Six posting commands leave three ledger lines under the receipt: the counter lines, sent
        // without an admission, do not appear here.
        QCOMPARE(posted(QStringLiteral("OR7002")),
                 QStringLiteral("700005|CP||980\n700005|%1||50\n700005|WT||20").arg(discountKind));
        // All three lines reduce what the visit owes: 980 + 50 + 20 = 1050. The receipt, checked
        // next, gives only the 980 that was paid in cash.
        QCOMPARE(before - balance(QStringLiteral("700005")), Currency(1050));
        QCOMPARE(unallocated(QStringLiteral("OR7002")), Currency(20000 - 980));

        // The correction takes back exactly what was allocated.
        ui.clear();
        // Opened with a remittance of 0.00, which a correction is allowed to exceed.
        F &a = open(QStringLiteral("700005"), QStringLiteral("0.00"), QStringLiteral("A"));
        // The new window reads the balance after the first save: 5,000 - 1,050.
        QCOMPARE(a.txtHospBill->text(), QStringLiteral("3,950.00"));
        hospitalEntries(a);
        setText(a.txtRemarks(0), QStringLiteral("FIRST"));
        m_db.clearCommands();
        a.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        // As the helper above but with 3950, the balance this second window loaded.
        const auto back = [&](const QString &adm, const QString &kind, const QString &amount, const QString &code,
                              const QString &payer) {
            return saveCommand({"I", adm, "3001", kind, amount, "E100", "C", code, "H", "FIRST", "AR", payer, "OR7002",
                                "3950", "C001", "", "0", "0", "0", ""});
        };
        // Same order as the allocation, amounts negated, and the two codes of the payment pair
        // swapped. Each line so cancels its counterpart in the ledger.
        QCOMPARE(postings(), QStringList({receivable("700005"), back("700005", "CP", "-980", "HA801", "C001"),
                                          back("", "AI", "-980", "HM801", "C001"),
                                          back("700005", discountKind, "-50", "", ""), back("", "AI", "-50", "", ""),
                                          back("700005", "WT", "-20", "", ""), back("", "AI", "-20", "", ""),
                                          receivable("700005")}));
        QCOMPARE(balance(QStringLiteral("700005")), before);
        // The receipt is whole again to the cent, so the amount could be allocated anew.
        QCOMPARE(unallocated(QStringLiteral("OR7002")), Currency(20000));
    }

    // A fee line of 5,600 at 10% with VAT: payment, counter line of the
    // gross, doctor's withholding; no discount line.
    void feeLinePostings()
    {
        ScriptedUi ui;
        const Currency before = balance(QStringLiteral("700001"));
        F &f = open(QStringLiteral("700001"), QStringLiteral("20000.00"));
        // The rate first and then the VAT box, whose change recomputes the loaded line with that
        // rate.
        setText(f.txtPaymentFor, QStringLiteral("10"));
        setValue(f.chkVAT, 1);
        // The option that is on by default; it shows up as "AR" in position 16 of the payment
        // command.
        QVERIFY(f.optAR->isChecked());
        // The grid shows the fee grouped (5,600.00 less 10% of 5,600.00 / 1.12
        // = 500.00 leaves 5,100.00); the save sends the plain figures.
        QCOMPARE(cell(f, 1, F::colTax), QStringLiteral("500.00"));
        QCOMPARE(cell(f, 1, F::colAmount), QStringLiteral("5,100.00"));
        m_db.clearCommands();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        // No posting date was chosen, so the payment carries the picker's default.
        const QString date = today();
        // The first two commands carry the opening balance of 12,000 + 5,600 = 17600; the
        // withholding line carries 17600 - 5600 = 12000. With no hospital entries, the two
        // receivable commands come one after the other at the end.
        QCOMPARE(postings(),
                 QStringList({saveCommand({"I", "700001", "3001", "FP", "5100.00", "E100", "P", "MM506", "P", "", "AR",
                                           "D001", "OR7002", "17600", "C001", "AR", "500", "10", "1.12", date}),
                              saveCommand({"I", "", "3001", "AI", "5600.00", "E100", "P", "HA801", "P", "", "AR", "D001",
                                           "OR7002", "17600", "C001", "", "0", "0", "0", ""}),
                              saveCommand({"I", "700001", "3001", "66", "500.00", "E100", "P", "MM504", "P", "", "WT",
                                           "D001", "OR7002", "12000", "C001", "", "0", "0", "0", ""}),
                              receivable("700001"), receivable("700001")}));
        // What is left is the hospital bill, since the fee is settled in full by 5100 paid and 500
        // withheld.
        QCOMPARE(f.AccountBalance, Currency(12000));
        QCOMPARE(before - balance(QStringLiteral("700001")), Currency(5600));
        // Only the 5100 paid uses up the receipt; the 500 withheld counts for the visit but not
        // here.
        QCOMPARE(unallocated(QStringLiteral("OR7002")), Currency(20000 - 5100));
        // The doctor's fee is settled: nothing is left to load.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT WithholdingTax, WithholdingRate, VatDivisor, DisbursementType "
                                          "FROM Billing__tbbilldailybill WHERE RefNum = 'OR7002' AND RevenueID = 'FP'")),
                 QStringLiteral("500|10|1.12|AR"));
        // 14900 is what the receipt has left, 20000 - 5100, as the picker would hand it over.
        F &again = open(QStringLiteral("700001"), QStringLiteral("14900"));
        QCOMPARE(cell(again, 1, F::colCode), QString());
        QCOMPARE(again.txtProfFee->text(), QStringLiteral("0.00"));
    }

    // Fees and hospital bill together: the visit's balance and the receipt's
    // unallocated amount move by exactly what was posted, to the cent.
    void balancesMoveByTheAllocation()
    {
        ScriptedUi ui;
        const Currency visitBefore = balance(QStringLiteral("700001"));
        F &f = open(QStringLiteral("700001"), QStringLiteral("20000.00"));
        setText(f.txtPaymentFor, QStringLiteral("10"));
        setValue(f.chkVAT, 1);
        setText(f.txtAmount(3), QStringLiteral("1000"));
        // 1000 / 1.12 x 10% = 89.2857..., so 89.29, and the net is 1000.00 - 89.29 = 910.71. An
        // amount that needs rounding is used on purpose: a lost cent would show in the balances.
        enter(f.txtAmount(3));
        QCOMPARE(f.txtAmount(2)->text(), QStringLiteral("89.29"));
        QCOMPARE(f.txtAmount(0)->text(), QStringLiteral("910.71"));
        setText(f.txtAmount(1), QStringLiteral("50.25"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        // Fee 5,600.00, hospital gross 1,000.00 and discount 50.25 together.
        QCOMPARE(visitBefore - balance(QStringLiteral("700001")), Currency::parse(QStringLiteral("6650.25")));
        // Only what was paid: 5,100.00 for the fee and 910.71 for the hospital bill. The two
        // withheld taxes and the discount are not money from the receipt.
        QCOMPARE(Currency(20000) - unallocated(QStringLiteral("OR7002")), Currency::parse(QStringLiteral("6010.71")));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbZevaAllocation WHERE ORNumber = 'OR7002'")),
                 QStringLiteral("4"));
    }

    // Every check runs before anything is posted: a refusal posts nothing.
    void checksBeforePosting_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lines");
        // Here the full text is compared, where the calculation test looks only at its start.
        const QString over = QStringLiteral("Total amount entered is greater than remaining remittance.\n"
                                            "Please edit the amount before proceeding.");
        // No rate is set, so the fee is posted whole, with no withholding line beside it.
        QTest::newRow("fees equal") << "1000" << "" << "" << "Notification" << "700001|FP|D001|1000";
        QTest::newRow("fees a cent over") << "1000.01" << "" << over << "Information" << "";
        // The fee of 0 takes the loaded 5,600.00 out of the sum and posts nothing; it leaves the
        // net alone against the limit.
        QTest::newRow("net equal") << "0" << "1000.00" << "" << "Notification" << "700001|CP||1000";
        QTest::newRow("net a cent over") << "0" << "1000.01" << over << "Information" << "";
        // 600 + 400.01 = 1,000.01, one cent over, though each part fits by itself.
        QTest::newRow("fees and net together over") << "600" << "400.01" << over << "Information" << "";
        QTest::newRow("fees and net together equal")
            << "600" << "400.00" << "" << "Notification" << "700001|FP|D001|600\n700001|CP||400";
        QTest::newRow("negative fee") << "-1" << ""
                                      << "You are not allowed to enter a negative amount for the exam.DR. REYES, JOSE."
                                      << AppTitle << "";
        QTest::newRow("net not a number") << "0" << "12X"
                                          << "Please enter a valid amount!\nNet Amount: \"12X\" is not an amount "
                                             "(digits, one decimal point, commas between thousands)."
                                          << "Warning" << "";
        // Three decimals are refused with a message and not rounded: 0.004 would otherwise quietly
        // turn into nothing.
        QTest::newRow("net finer than a cent") << "0" << "0.004"
                                               << "Please enter a valid amount!\nNet Amount: \"0.004\" has more than "
                                                  "2 decimals."
                                               << "Warning" << "";
    }
    void checksBeforePosting()
    {
        QFETCH(QString, fee);
        QFETCH(QString, net);
        QFETCH(QString, message);
        ScriptedUi ui;
        // The receipt itself has 20,000 free, so it is the window's own limit of 1,000.00 that
        // refuses, not the server.
        F &f = open(QStringLiteral("700001"), QStringLiteral("1000.00"));
        // Replaces the loaded fee of 5,600.00, which alone would be over the limit in every row.
        typeCell(f, 1, F::colAmount, fee);
        {
            // Lives for this block only, so it is gone before the save button is clicked.
            Form::Quiet quiet(&f);
            setText(f.txtAmount(0), net);
        }
        m_db.clearCommands();
        ui.clear();
        f.cmdOptions(0)->click();
        // Both ways there are two messages: the question first, then either the success or the
        // refusal.
        QCOMPARE(ui.messages().size(), 2);
        QTEST(ui.last().title, "title");
        QTEST(posted(QStringLiteral("OR7002")), "lines");
        if (message.isEmpty()) {
            QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
            QVERIFY(!f.isLoaded());
            // The checks below are for refused rows, where the window is still open.
            return;
        }
        QCOMPARE(ui.last().text, message);
        QVERIFY(postings().isEmpty());
        QVERIFY(f.isLoaded());
        // Not a cent of the receipt is taken, which the empty list of commands alone does not
        // prove.
        QCOMPARE(unallocated(QStringLiteral("OR7002")), Currency(20000));
    }

    // In mode "A" the remittance refuses nothing (the server still guards
    // the receipt); a negative line is refused in both modes.
    void adjustmentSkipsRemittance()
    {
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("0.00"), QStringLiteral("A"));
        // The check is called directly, without a save, so no question and no server come into it.
        // The first call has no entries, the second has 5,000.00 against a remittance of 0.00.
        QVERIFY(f.CheckFeeLines());
        setText(f.txtAmount(0), QStringLiteral("5000.00"));
        QVERIFY(f.CheckFeeLines());
        QVERIFY(ui.messages().isEmpty());
    }

    // A refused save posts nothing, so saving again posts exactly once.
    void saveAgainAfterRefusal()
    {
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("1000.00"));
        // 500.00 above the remittance of 1,000.00, though the visit owes 5,000 and the receipt has
        // enough.
        setText(f.txtAmount(0), QStringLiteral("1500.00"));
        f.cmdOptions(0)->click();
        QVERIFY(!ui.texts().contains(QStringLiteral("Data has been successfully saved!")));
        QCOMPARE(posted(QStringLiteral("OR7002")), QString());
        setText(f.txtAmount(0), QStringLiteral("1000.00"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        // One line with the corrected amount. Anything left over from the refused try would be a
        // second line or a 1500.
        QCOMPARE(posted(QStringLiteral("OR7002")), QStringLiteral("700005|CP||1000"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbZevaAllocation WHERE ORNumber = 'OR7002'")),
                 QStringLiteral("1"));
    }

    // Several saves cannot allocate a receipt beyond its amount, even when
    // the window was handed a remittance that is no longer true.
    void receiptNeverOverAllocated()
    {
        ScriptedUi ui;
        // OR7001 is the small receipt of 2,000, so two payments of 1,500 can't both fit.
        F &first = open(QStringLiteral("700005"), QStringLiteral("2000.00"), QStringLiteral("P"),
                        QStringLiteral("OR7001"));
        setText(first.txtAmount(0), QStringLiteral("1500.00"));
        first.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        QCOMPARE(unallocated(QStringLiteral("OR7001")), Currency(500));

        ui.clear();
        // Still handed 2,000.00, although only 500 is free by now. The window's own check lets
        // 1,500.00 pass, and the server has to stop it.
        F &second = open(QStringLiteral("700005"), QStringLiteral("2000.00"), QStringLiteral("P"),
                         QStringLiteral("OR7001"));
        setText(second.txtAmount(0), QStringLiteral("1500.00"));
        m_db.clearCommands();
        second.cmdOptions(0)->click();
        // The question and the error. The refusal comes from the server this time, so its title is
        // "Error" and its icon critical.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.last().title, QStringLiteral("Error"));
        QCOMPARE(toString(ui.last().icon), toString(Icon::Critical));
        QVERIFY(ui.last().text.startsWith(QLatin1String("Nothing of this allocation was saved.")));
        QVERIFY(!ui.texts().contains(QStringLiteral("Data has been successfully saved!")));
        QVERIFY(second.isLoaded());
        // Unchanged by the second try, and the ledger holds just the first payment.
        QCOMPARE(unallocated(QStringLiteral("OR7001")), Currency(500));
        QCOMPARE(posted(QStringLiteral("OR7001")), QStringLiteral("700005|CP||1500"));

        // The same open window can go on: 500.00 is exactly what is left and brings the receipt to
        // zero.
        setText(second.txtAmount(0), QStringLiteral("500.00"));
        second.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        QCOMPARE(unallocated(QStringLiteral("OR7001")), Currency());
        QCOMPARE(posted(QStringLiteral("OR7001")), QStringLiteral("700005|CP||1500\n700005|CP||500"));
    }

    // The server refuses the hospital-bill payment after the fee lines were
    // sent: the fee lines are undone with it and nothing reads as saved.
    void failureUndoesEveryLine()
    {
        ScriptedUi ui;
        const Currency before = balance(QStringLiteral("700001"));
        // Handed 2,100.00 for a receipt of 2,000. The fee of 1500 and the net of 600 then pass the
        // window's check, and the server accepts the fee but not the 600, as only 500 remains.
        F &f = open(QStringLiteral("700001"), QStringLiteral("2100.00"), QStringLiteral("P"), QStringLiteral("OR7001"));
        typeCell(f, 1, F::colAmount, QStringLiteral("1500"));
        setText(f.txtAmount(0), QStringLiteral("600.00"));
        m_db.clearCommands();
        ui.clear();
        f.cmdOptions(0)->click();
        const QStringList sent = postings();
        // At least the fee payment, its counter line, a receivable command and the hospital
        // payment went out. So there was something to undo, and the test is not about a refusal up
        // front.
        QVERIFY(sent.size() >= 4);
        QVERIFY(sent.at(0).contains(QLatin1String("'FP'")));
        // Nothing is sent after the command that failed.
        QVERIFY(sent.last().contains(QLatin1String("'CP'")));
        QCOMPARE(ui.last().title, QStringLiteral("Error"));
        QVERIFY(!ui.texts().contains(QStringLiteral("Data has been successfully saved!")));
        QVERIFY(f.isLoaded());
        // The fee line the server had already accepted is gone too: the whole allocation stands or
        // falls together.
        QCOMPARE(posted(QStringLiteral("OR7001")), QString());
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbZevaAllocation WHERE ORNumber = 'OR7001'")),
                 QStringLiteral("0"));
        QCOMPARE(balance(QStringLiteral("700001")), before);
        QCOMPARE(unallocated(QStringLiteral("OR7001")), Currency(2000));
        // The entries stay as typed for another try.
        QCOMPARE(cell(f, 1, F::colAmount), QStringLiteral("1,500.00"));
        QCOMPARE(f.txtAmount(0)->text(), QStringLiteral("600.00"));
        // The window's balance is again 12,000 + 5,600. Kept at a reduced figure it would send a
        // wrong position 14 with the next try.
        QCOMPARE(f.AccountBalance, Currency(17600));
    }

    // No to the question, or Cancel: nothing is sent.
    void cancelSendsNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel button") << true;
        QTest::newRow("no to the question") << false;
    }
    void cancelSendsNothing()
    {
        QFETCH(bool, cancel);
        ScriptedUi ui;
        F &f = open(QStringLiteral("700001"), QStringLiteral("20000.00"));
        // Real entries are typed first, so there is something that could be sent by mistake.
        hospitalEntries(f);
        m_db.clearCommands();
        ui.clear();
        if (cancel) {
            // Button 1 closes the window without asking, even with entries in it.
            f.cmdOptions(1)->click();
            QVERIFY(!f.isLoaded());
            QVERIFY(ui.messages().isEmpty());
        } else {
            // No keeps the window open with its entries; only the question was shown.
            ui.answer(Answer::No);
            f.cmdOptions(0)->click();
            QVERIFY(f.isLoaded());
            QCOMPARE(ui.texts(), QStringList{QStringLiteral("Are you sure you want to save the allocated entries?")});
        }
        // Compares all commands, not just the postings: neither way may even read from the server.
        QCOMPARE(m_db.commands(), QStringList());
        QCOMPARE(posted(QStringLiteral("OR7002")), QString());
    }

    // Client "KQF" records the receipt's AR posting date first and sees the
    // two date pickers instead of the mode of payment.
    void postingDateForKQF_data()
    {
        QTest::addColumn<bool>("ar");
        QTest::addColumn<QString>("date");
        QTest::newRow("AR professional fee") << true << "06/15/2024";
        // With the OB option the date command is still sent, but its date is empty.
        QTest::newRow("OB package") << false << "";
    }
    void postingDateForKQF()
    {
        QFETCH(bool, ar);
        QFETCH(QString, date);
        // Has to be set before open(), as the checks right after it expect the controls already
        // arranged for this client.
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        F &f = open(QStringLiteral("700005"), QStringLiteral("20000.00"));
        QVERIFY(!Visible(f.txtModeOfPayment));
        QVERIFY(!Visible(f.lblModeOfPayment));
        QVERIFY(Visible(f.dtpORDate));
        QVERIFY(Visible(f.dtpPostingDate));
        QVERIFY(Visible(f.lblORDate));
        QVERIFY(Visible(f.lblPostingDate));
        // A fixed day that differs from today, so the picker's default cannot pass for the date
        // chosen.
        f.dtpPostingDate->setDate(QDate(2024, 6, 15));
        if (!ar)
            f.optOB->setChecked(true);
        setText(f.txtAmount(0), QStringLiteral("100.00"));
        m_db.clearCommands();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Data has been successfully saved!"));
        // value(0) gives empty text if nothing was posted, so the comparison fails cleanly instead
        // of reading past the list.
        QCOMPARE(postings().value(0), QStringLiteral("Billing..sp_Zeva_InsertARTransdate 'OR7002', '%1'").arg(date));
        if (ar) {
            // Opening the receipt again must show the stored day. It is skipped for the OB row,
            // which stored no date; 19900.00 is the receipt less the 100.00 just posted.
            F &again = open(QStringLiteral("700005"), QStringLiteral("19900.00"));
            QCOMPARE(again.dtpPostingDate->date(), QDate(2024, 6, 15));
        }
    }

    void otherClientsSeeModeOfPayment()
    {
        // init() has left the client name empty, which is the case of every client without special
        // treatment.
        F &f = open(QStringLiteral("700005"), QStringLiteral("1"));
        QVERIFY(Visible(f.txtModeOfPayment));
        QVERIFY(!Visible(f.dtpORDate));
        QVERIFY(!Visible(f.dtpPostingDate));
        QVERIFY(!Visible(f.lblPostingDate));
    }

    // --- from the picker to the ledger ---------------------------------------

    // OR7003 (6,000.00) on admission 700006 (bill 4,250.75, D003 1,500.50)
    // through the picker and the real allocation window: the receipt's
    // remaining amount in the reloaded list and the visit's balance in the
    // ledger move by exactly what was typed; a refusal posts nothing and
    // moves neither. Correcting the same amounts, again through the picker,
    // gives back exactly what the correction could reach.
    void pickerToLedgerRoundTrip_data()
    {
        QTest::addColumn<QString>("net"); // Net Amount box
        QTest::addColumn<QString>("fee"); // D003's line, column Amount
        QTest::addColumn<QString>("allocated"); // empty: refused
        QTest::addColumn<QString>("restoredText"); // by the correction of the same amounts
        // 4,250.75 + 1,500.50 = 5,751.25 goes out. The fee is then settled and no longer listed,
        // so the correction reaches only the 4,250.75 of the bill.
        QTest::newRow("whole visit") << "4250.75" << "1500.50" << "5751.25" << "4250.75";
        // The fee keeps 1,000.50 open and stays listed, so both parts, 1,000.25 + 500.00, can be
        // taken back.
        QTest::newRow("part of bill and fee") << "1000.25" << "500.00" << "1500.25" << "1500.25";
        // A fee of 0 posts nothing, and its line is still listed for the correction; typing 0
        // there again changes nothing.
        QTest::newRow("hospital bill only") << "2000.10" << "0" << "2000.10" << "2000.10";
        // The fee is paid in full and there is no net, so the correction finds nothing to give
        // back: 0 restored.
        QTest::newRow("fee only") << "" << "1500.50" << "1500.50" << "0";
        // 4,499.51 + 1,500.50 = 6,000.01 against 6,000.00.
        QTest::newRow("a cent over the receipt") << "4499.51" << "1500.50" << "" << "";
    }
    void pickerToLedgerRoundTrip()
    {
        QFETCH(QString, net);
        QFETCH(QString, fee);
        QFETCH(QString, allocated);
        // Loaded only for this test, on top of what init() put in; the other tests neither see nor
        // need this visit.
        m_db.exec(kRoundTrip);
        // An empty column stands for zero, so it is turned into an empty Currency before the
        // parser sees it.
        const auto amount = [](const QString &t) { return t.isEmpty() ? Currency() : Currency::parse(t); };
        ScriptedUi ui;
        const QString visit = QStringLiteral("700006");
        const Currency receipt(6000), visitBefore = balance(visit), shareBefore = accountShare(visit);
        QCOMPARE(visitBefore, Currency::parse(QStringLiteral("5751.25")));
        // The account is the only payer of this visit, so its share must equal the ledger's
        // balance. Both are followed separately from here on.
        QCOMPARE(shareBefore, visitBefore);
        const bool refused = allocated.isEmpty();
        const Currency moved = refused ? Currency() : Currency::parse(allocated);

        QStringList list;
        QStringList seen; // the messages the allocation window showed
        throughPicker(QStringLiteral("P"), [&](F &f) {
            QCOMPARE(f.txtRemittance->text(), QStringLiteral("6,000.00"));
            QCOMPARE(cell(f, 1, F::colCode), QStringLiteral("D003"));
            QCOMPARE(cell(f, 1, F::colAmount), QStringLiteral("1,500.50"));
            // Typed even where the figure is the loaded one, so every row takes the same way
            // through the entry box.
            typeCell(f, 1, F::colAmount, fee);
            setText(f.txtAmount(0), net);
            enter(f.txtAmount(0));
            // Leaves only the messages of the save, so index 0 is the question and index 1 its
            // outcome.
            ui.clear();
            f.cmdOptions(0)->click();
            seen = ui.texts();
            // A refused save leaves the window open: the user cancels.
            QCOMPARE(f.isLoaded(), refused);
            if (f.isLoaded())
                f.cmdOptions(1)->click();
        }, list);
        // A failed check inside the callback or the helper only returns from there. Without this
        // stop the test would run on with empty lists and report errors that merely follow from
        // the first.
        if (QTest::currentTestFailed())
            return;
        if (refused) {
            // value(1) yields empty text if the second message never came, so that shows up as a
            // plain mismatch.
            QCOMPARE(seen.value(1), QStringLiteral("Total amount entered is greater than remaining remittance.\n"
                                                   "Please edit the amount before proceeding."));
        } else {
            QCOMPARE(seen.value(1), QStringLiteral("Data has been successfully saved!"));
        }
        // What the receipt should have left: for the whole visit 6,000.00 - 5,751.25 = 248.75, and
        // the full 6,000.00 after a refusal.
        const Currency left = receipt - moved;
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("OR7003"));
        // The amount as the list shows it, parsed so that grouping does not matter. The
        // procedure's own answer is checked next to it.
        QCOMPARE(Currency::parse(list.at(0).section(QLatin1Char('|'), 1)), left);
        QCOMPARE(unallocated(QStringLiteral("OR7003")), left);
        // The balance from the ledger and, in the line after, the account's share from the payer
        // rows must both fall by the same sum.
        QCOMPARE(visitBefore - balance(visit), moved);
        QCOMPARE(shareBefore - accountShare(visit), moved);
        if (refused) {
            // The window refused by itself: no posting command was sent at all, and neither the
            // ledger nor the allocation table has a row.
            QVERIFY(m_db.commands().filter(QStringLiteral("sp_ZEVA_SaveAllocatedCharges")).isEmpty());
            QCOMPARE(posted(QStringLiteral("OR7003")), QString());
            QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbZevaAllocation WHERE ORNumber = 'OR7003'")),
                     QStringLiteral("0"));
            return;
        }

        // The correction, through the picker's "A" road: the Net Amount
        // typed back, and the fee on D003's line while the line is still
        // listed. A fee paid in full is no longer listed, and a line typed
        // by hand never takes an amount (the entry goes back to its code),
        // so that fee stays allocated.
        list.clear();
        seen.clear();
        // Adds up what the correction really types, to be held against the expected column
        // afterwards.
        Currency restored;
        throughPicker(QStringLiteral("A"), [&](F &f) {
            // The correction window gets the receipt's free amount too, which is the figure left
            // after the first save.
            QCOMPARE(Currency::parse(f.txtRemittance->text()), left);
            const bool listed = cell(f, 1, F::colCode) == QLatin1String("D003");
            // The line is listed exactly while some of the fee is open: 500.00 and 0 are below
            // 1,500.50, the full 1,500.50 is not.
            QCOMPARE(listed, amount(fee) < Currency::parse(QStringLiteral("1500.50")));
            if (listed) {
                typeCell(f, 1, F::colAmount, fee);
                restored += amount(fee);
            } else {
                // The doctor can be entered by code, but the entry stays on the code column, so no
                // amount can be given for the line.
                typeCell(f, 1, F::colCode, QStringLiteral("D003"));
                QCOMPARE(cell(f, 1, F::colCode), QStringLiteral("D003"));
                QCOMPARE(f.grdRevenueEntry->Col(), int(F::colCode));
            }
            setText(f.txtAmount(0), net);
            enter(f.txtAmount(0));
            restored += amount(net);
            ui.clear();
            f.cmdOptions(0)->click();
            seen = ui.texts();
            // A successful save has closed the window already. Otherwise it is cancelled here, for
            // the picker waits until it is gone.
            if (f.isLoaded())
                f.cmdOptions(1)->click();
        }, list);
        if (QTest::currentTestFailed())
            return;
        // Expected for the row with nothing to correct as well: an empty correction ends as a
        // success.
        QCOMPARE(seen.value(1), QStringLiteral("Data has been successfully saved!"));
        QFETCH(QString, restoredText);
        // Ties the sum typed to the data row, so a line that was unexpectedly listed or missing
        // cannot go unnoticed.
        QCOMPARE(restored, amount(restoredText));
        // What stays allocated: 5,751.25 - 4,250.75 = 1,500.50 for the whole visit, zero where
        // everything could be taken back.
        const Currency still = moved - restored;
        // The correction list shows the receipt only while some of it is
        // still allocated.
        if (still == Currency()) {
            QCOMPARE(list, QStringList());
        } else {
            QCOMPARE(list.size(), 1);
            // The list gives the receipt's free amount, in the first row 6,000.00 - 1,500.50 =
            // 4,499.50.
            QCOMPARE(Currency::parse(list.at(0).section(QLatin1Char('|'), 1)), receipt - still);
        }
        QCOMPARE(unallocated(QStringLiteral("OR7003")), receipt - still);
        // Measured from the balances before the first save, so an error in either direction that
        // the two saves share would still show.
        QCOMPARE(visitBefore - balance(visit), still);
        QCOMPARE(shareBefore - accountShare(visit), still);
    }

    // The picker hands over twelve properties by name and shows it modally.
    void registeredByName()
    {
        Form *w = form(QStringLiteral("frmAllocationPayment"));
        QVERIFY(w);
        // A property that is not declared makes setProperty return false, and the name printed
        // tells which one. Renaming one in the window without the picker would fail here.
        for (const char *p : {"AdmissionNumber", "HospNum", "AccountNum", "CompanyID", "PxName", "AdmDate",
                              "Remittance", "CheckNum", "DocNum", "FormType", "CollectorID", "PaymentDate"})
            QVERIFY2(w->setProperty(p, QStringLiteral("X")), p);
        QCOMPARE(w->property("CompanyID").toString(), QStringLiteral("X"));
        // Handing over the values must not load the window; it loads when shown, with all twelve
        // in place.
        QVERIFY(!w->isLoaded());
    }
};

// Starts a QApplication, which the widgets need. The moc include after it belongs to the Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(TestAllocationWindow)
#include "test_allocation_window.moc"
