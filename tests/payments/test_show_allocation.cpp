// The receipt and patient picker of payment allocation on a fresh database:
// the two server lists, the command texts the window sends, its refusals,
// the payment list's columns and sort, and the hand-over to the allocation
// window (a recording stand-in registered under its class name).

#include "../partition/PartitionFixture.h"

#include "payments/PaymentForms.h"
#include "payments/frmShowAllocation.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/Twips.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/ProcCall.h"

#include <QHeaderView>
#include <QRegularExpression>

using namespace forms;
using partitionfixture::Database;

namespace {

// On top of the partition fixture (OR1001: 5,000.00 of C001 with 3,000.00
// allocated to 500001; OR1002: 1,200.50 without account; OR1003 cancelled):
// a receipt fully allocated, a clinic rental, a receipt not yet touched, a
// second C001 patient on an invoice, and C001 as second payer of 500002.
const char *kExtra = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES
 ('2002', 'SANTOS', 'PEDRO', NULL, 'M');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, isMultiple) VALUES
 ('500003', '2002', 'C001', '2024-03-01 10:00:00.000', '2024-03-04 10:00:00.000', NULL, 0);
INSERT INTO Patient_Data__tbPatient2 (IDNum) VALUES ('500003');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus, DcrDate) VALUES
 ('500003', '2002', 'I', 'C001', '0', '2024-03-04 10:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('500003', '2002', 'C20AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1000, 'D', 'H', '', '2024-03-02 09:00:00.000', 'E100'),
 ('500001', '2001', 'OR1004', 'CP', '', 'PAYMENT', 800, 'C', 'S', 'C001', '2024-02-02 09:00:00.000', 'E100');
INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CompanyID, CollectorID, CheckNum, PayorName, PaymentType, Status, UserID) VALUES
 ('OR1004', '2024-02-01 09:00:00.000', 800, 'C001', 'CO-9', 'K01', 'CHK-44', 'ACME CORPORATION', 'CP', '', 'E100'),
 ('OR1005', '2024-03-01 09:00:00.000', 300, 'PERSONAL', NULL, 'K02', NULL, 'DR. CRUZ', 'RN', '', 'E100'),
 ('OR1006', '2024-03-05 09:00:00.000', 950, 'C001', NULL, 'K02', 'CHK-51', 'ACME CORPORATION', 'CP', NULL, 'E100');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1) VALUES
 ('500002', 'PERSONAL', 'C001', 300, 0);
INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) VALUES
 ('INV1', '2024-03-06 00:00:00.000', 'C001', '');
INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) VALUES ('INV1', '500003', 'C001');
)SQL";

QString cell(const QVariant &v)
{
    return FlexGrid::cellText(v);
}

} // namespace

// Stands in for the allocation window: records every property set on it, in
// order, and shows nothing of its own.
class StubAllocationPayment : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ none WRITE setAdmissionNumber)
    Q_PROPERTY(QString HospNum READ none WRITE setHospNum)
    Q_PROPERTY(QString AccountNum READ none WRITE setAccountNum)
    Q_PROPERTY(QString CompanyID READ none WRITE setCompanyID)
    Q_PROPERTY(QString PxName READ none WRITE setPxName)
    Q_PROPERTY(QString AdmDate READ none WRITE setAdmDate)
    Q_PROPERTY(QString Remittance READ none WRITE setRemittance)
    Q_PROPERTY(QString CheckNum READ none WRITE setCheckNum)
    Q_PROPERTY(QString DocNum READ none WRITE setDocNum)
    Q_PROPERTY(QString FormType READ none WRITE setFormType)
    Q_PROPERTY(QString CollectorID READ none WRITE setCollectorID)
    Q_PROPERTY(QString PaymentDate READ none WRITE setPaymentDate)
public:
    QStringList received; // "Name=value", in the order set

    QString none() const { return QString(); }
    void setAdmissionNumber(const QString &v) { record("AdmissionNumber", v); }
    void setHospNum(const QString &v) { record("HospNum", v); }
    void setAccountNum(const QString &v) { record("AccountNum", v); }
    void setCompanyID(const QString &v) { record("CompanyID", v); }
    void setPxName(const QString &v) { record("PxName", v); }
    void setAdmDate(const QString &v) { record("AdmDate", v); }
    void setRemittance(const QString &v) { record("Remittance", v); }
    void setCheckNum(const QString &v) { record("CheckNum", v); }
    void setDocNum(const QString &v) { record("DocNum", v); }
    void setFormType(const QString &v) { record("FormType", v); }
    void setCollectorID(const QString &v) { record("CollectorID", v); }
    void setPaymentDate(const QString &v) { record("PaymentDate", v); }

protected:
    void build() override { setClientSize(3000, 2000); }

private:
    void record(const char *name, const QString &v) { received << QString::fromLatin1(name) + QLatin1Char('=') + v; }
};

class TestShowAllocation : public QObject {
    Q_OBJECT
    Database m_db;

    // Every row of a procedure's result, cells as a bound grid shows them,
    // columns joined by "|", rows by "\n".
    QString call(const QString &sql)
    {
        db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(sql));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cols << cell(rs.value(i));
            rows << cols.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    QStringList sent(const QString &procedure) const
    {
        return m_db.commands().filter(procedure);
    }
    // The picker shown and activated, with the payment list loaded.
    frmShowAllocation &shown(const QString &mode = QStringLiteral("P"))
    {
        auto &f = get<frmShowAllocation>();
        f.FormType = mode;
        f.show();
        // The activation arrives through the event loop.
        for (int i = 0; i < 250 && sent(QStringLiteral("sp_ZEVA_SearchAllocatedPayments")).isEmpty(); ++i)
            QTest::qWait(20);
        return f;
    }
    void findPayment(frmShowAllocation &f, const QString &orText)
    {
        setText(f.txtORNum.get(), orText);
        f.cmdFind(1)->click();
    }
    void findPatients(frmShowAllocation &f, const QString &by, const QString &text)
    {
        setListIndex(f.cboSearch.get(), FindItem(f.cboSearch.get(), by));
        setText(f.txtLastName.get(), text);
        f.cmdFind(0)->click();
    }
    QStringList column(QTreeWidget *lvw, int c)
    {
        QStringList out;
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            out << lvw->topLevelItem(i)->text(c);
        return out;
    }

private slots:
    void initTestCase() { registerPaymentForms(); }
    void init()
    {
        resetForms();
        m_db.fresh();
        m_db.exec(kExtra);
        EmployeeCode = QStringLiteral("E100");
        m_db.clearCommands();
    }
    void cleanup()
    {
        resetForms();
        SharedConnectionPtr().reset();
    }

    // --- The server's lists ------------------------------------------------------------

    // "P": what is left of each receipt with something left; "A": receipts
    // with something allocated, still showing what is left. Cancelled
    // receipts and clinic rentals never show; an OR text is a prefix.
    void paymentSearch_data()
    {
        QTest::addColumn<QString>("orText");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rows"); // ORNum|AccountNum|Amount|CompanyID
        QTest::newRow("P newest first") << "" << "P" << "OR1006|C001|950|C001\nOR1001|C001|2000|C001\nOR1002||1200.5|";
        QTest::newRow("P partly allocated") << "OR1001" << "P" << "OR1001|C001|2000|C001";
        QTest::newRow("P prefix in number order") << "or100" << "P"
                                                  << "OR1001|C001|2000|C001\nOR1002||1200.5|\nOR1006|C001|950|C001";
        QTest::newRow("P fully allocated") << "OR1004" << "P" << "";
        QTest::newRow("P cancelled") << "OR1003" << "P" << "";
        QTest::newRow("P clinic rental") << "OR1005" << "P" << "";
        QTest::newRow("A allocated ones") << "" << "A" << "OR1004|C001|0|CO-9\nOR1001|C001|2000|C001";
        QTest::newRow("A nothing allocated") << "OR1006" << "A" << "";
        QTest::newRow("other mode") << "" << "X" << "";
        QTest::newRow("quote in text") << "OR1'" << "P" << "";
    }
    void paymentSearch()
    {
        QFETCH(QString, orText);
        QFETCH(QString, mode);
        QFETCH(QString, rows);
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments"), {orText, mode}));
        QCOMPARE(rs.currentSet()->columns,
                 QStringList({"ORNum", "AccountNum", "Company", "TransDate", "CheckNum", "Amount", "CollectorID",
                              "CompanyID"}));
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << QStringList{rs.text("ORNum"), rs.text("AccountNum"), cell(rs.value("Amount")), rs.text("CompanyID")}
                       .join(QLatin1Char('|'));
        QCOMPARE(got.join(QLatin1Char('\n')), rows);
    }

    // A receipt's other columns: company name (else the payor), date, check
    // and collector as stored.
    void paymentRow()
    {
        QCOMPARE(call("Billing..sp_ZEVA_SearchAllocatedPayments 'OR1004', 'A' "),
                 QStringLiteral("OR1004|C001|ACME CORPORATION|%1|CHK-44|0|K01|CO-9")
                     .arg(cell(QStringLiteral("2024-02-01 09:00:00.000"))));
    }

    // Visits of the receipt's account: as primary payer or by the stored
    // split, with the account's open hospital bill and fees and what the
    // receipt allocated to the visit; "A" lists the receipt's own visits.
    void patientSearch_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("rows"); // Hosp#|Name|HospBill|ProfFee|Account|Adm#|AdmDate|Allocated
        const QString maria = "2001|SANTOS, MARIA CRUZ|11200|5000.25|C001|500001|01/05/2024|3000";
        const QString pedro = "2002|SANTOS, PEDRO|1000|0|C001|500003|03/01/2024|0";
        const QString jose = "200100|REYES, JOSE|300|0|C001|500002|02/01/2024|0";
        QTest::newRow("account's visits") << "'C001', '', '', '',  'P', 'OR1001', ''" << maria + "\n" + pedro;
        QTest::newRow("last name prefix") << "'C001', 'SAN', '', '',  'P', 'OR1001', ''" << maria + "\n" + pedro;
        QTest::newRow("last and first name") << "'C001', 'SANTOS, PE', '', '',  'P', 'OR1001', ''" << pedro;
        QTest::newRow("second payer by name") << "'C001', 'REY', '', '',  'P', 'OR1001', ''" << jose;
        QTest::newRow("hospital number") << "'C001', '', '2001', '',  'P', 'OR1001', ''" << maria;
        QTest::newRow("admission number") << "'C001', '', '', '500003',  'P', 'OR1001', ''" << pedro;
        QTest::newRow("invoice number") << "'C001', '', '', '',  'P', 'OR1001', 'INV1'" << pedro;
        QTest::newRow("other payer's visit")
            << "'H001', '', '', '500001',  'P', 'OR1001', ''" << QString();
        QTest::newRow("personal share of a split")
            << "'PERSONAL', '', '200100', '',  'P', '', ''" << "200100|REYES, JOSE|500|0|PERSONAL|500002|02/01/2024|0";
        QTest::newRow("no account") << "'', 'SANTOS', '', '',  'P', 'OR1001', ''" << QString();
        QTest::newRow("leading wildcard") << "'C001', '%OS', '', '',  'P', 'OR1001', ''" << QString();
        QTest::newRow("unknown name") << "'C001', 'ZZZ', '', '',  'P', 'OR1001', ''" << QString();
        QTest::newRow("A receipt's visits") << "'C001', '', '', '',  'A', 'OR1001', ''" << maria;
        QTest::newRow("A narrowed by name") << "'C001', 'REY', '', '',  'A', 'OR1001', ''" << QString();
        QTest::newRow("A without receipt") << "'C001', '', '', '',  'A', '', ''" << QString();
        QTest::newRow("other mode") << "'C001', '', '', '',  'X', 'OR1001', ''" << QString();
    }
    void patientSearch()
    {
        QFETCH(QString, args);
        QFETCH(QString, rows);
        QCOMPARE(call("Billing..sp_ZEVA_ListOfPatientsForAllocatedAccount " + args), rows);
    }

    // Every statement the two lists send finds its rows of the line, visit,
    // patient and receivable tables through an index, whichever criterion
    // drives the search.
    void statementsUseIndexes_data()
    {
        QTest::addColumn<QString>("command");
        const QString pay = "Billing..sp_ZEVA_SearchAllocatedPayments ";
        const QString pat = "Billing..sp_ZEVA_ListOfPatientsForAllocatedAccount ";
        QTest::newRow("payments newest") << pay + "'', 'P' ";
        QTest::newRow("payments prefix") << pay + "'OR1', 'A' ";
        QTest::newRow("patients of account") << pat + "'C001', '', '', '',  'P', 'OR1001', ''";
        QTest::newRow("patients by name") << pat + "'C001', 'SANTOS, M', '', '',  'P', 'OR1001', ''";
        QTest::newRow("patients by hospital #") << pat + "'C001', '', '2001', '',  'P', 'OR1001', ''";
        QTest::newRow("patients by admission #") << pat + "'C001', '', '', '500001',  'P', 'OR1001', ''";
        QTest::newRow("patients by invoice #") << pat + "'C001', '', '', '',  'P', 'OR1001', 'INV1'";
        QTest::newRow("receipt's patients by name") << pat + "'C001', 'SAN', '', '',  'A', 'OR1001', ''";
    }
    void statementsUseIndexes()
    {
        QFETCH(QString, command);
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        QStringList statements;
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *p, void *) {
                if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p)))
                    static_cast<QStringList *>(ctx)->append(QString::fromUtf8(sql));
                return 0;
            },
            &statements);
        call(command);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        statements.removeDuplicates();
        static const QRegularExpression large(
            QStringLiteral("^SCAN .*(tbbilldailybill|tbbillopdailyout|tbPatient|tbOutPatient|tbZevaMaster|tbMaster"
                           "|\\b[lmpzd]\\b)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList scans;
        int planned = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            ++planned;
            sqlite3_stmt *st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr),
                     SQLITE_OK);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
                if (large.match(detail).hasMatch())
                    scans << detail + " in " + sql;
            }
            sqlite3_finalize(st);
        }
        QVERIFY(planned > 0);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // --- The window --------------------------------------------------------------------

    // The first activation searches with an empty OR text; each criterion of
    // the combo carries the typed text in its own position, the account
    // first and the others empty. Typed quotes are doubled.
    void patientCommandText_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("command");
        const QString proc = "Billing..sp_ZEVA_ListOfPatientsForAllocatedAccount ";
        QTest::newRow("last name") << "P" << "Last Name" << "SANTOS"
                                   << proc + "'C001', 'SANTOS', '', '',  'P', 'OR1001', ''";
        QTest::newRow("hospital #") << "P" << "Hospital #" << "2001" << proc + "'C001', '', '2001', '',  'P', 'OR1001', ''";
        QTest::newRow("admission #") << "P" << "Admission #" << "500001"
                                     << proc + "'C001', '', '', '500001',  'P', 'OR1001', ''";
        QTest::newRow("invoice #") << "P" << "Invoice #" << "INV1" << proc + "'C001', '', '', '',  'P', 'OR1001', 'INV1'";
        QTest::newRow("quote doubled") << "P" << "Last Name" << "O'HARA"
                                       << proc + "'C001', 'O''HARA', '', '',  'P', 'OR1001', ''";
        QTest::newRow("correction") << "A" << "Last Name" << "SANTOS"
                                    << proc + "'C001', 'SANTOS', '', '',  'A', 'OR1001', ''";
    }
    void patientCommandText()
    {
        QFETCH(QString, mode);
        QFETCH(QString, by);
        QFETCH(QString, typed);
        QFETCH(QString, command);
        ScriptedUi ui;
        auto &f = shown(mode);
        QCOMPARE(sent("sp_ZEVA_SearchAllocatedPayments").value(0),
                 QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments '', '%1' ").arg(mode));
        QCOMPARE(Text(f.cboSearch.get()), QStringLiteral("Hospital #"));
        findPayment(f, QStringLiteral("OR1001"));
        QCOMPARE(sent("sp_ZEVA_SearchAllocatedPayments").last(),
                 QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments 'OR1001', '%1' ").arg(mode));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 1);
        findPatients(f, by, typed);
        QCOMPARE(sent("sp_ZEVA_ListOfPatientsForAllocatedAccount"), QStringList{command});
        // Nothing found (no O'HARA) is said; otherwise nothing is.
        if (Enabled(f.lvwPatients.get()))
            QVERIFY(ui.messages().isEmpty());
        else
            QCOMPARE(ui.texts(), QStringList{QStringLiteral("No patient of account C001 matches %1 \"%2\" for payment "
                                                            "OR1001.")
                                                 .arg(by, typed)});
    }

    // A payment search without rows leaves the list empty and disabled;
    // Select then asks for a payment and opens nothing. A patient search
    // without rows says so, naming the account, the criterion and the
    // payment; the grid keeps its headers and is disabled, and Select asks
    // for a patient (the payment is chosen).
    void emptySearchesRefuseSelect()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = shown();
        findPayment(f, QStringLiteral("NOSUCH"));
        QVERIFY(!Enabled(f.lvwLookUp.get()));
        QCOMPARE(f.lvwLookUp->topLevelItemCount(), 0);
        // The emptied list is told, not left to be guessed at.
        QCOMPARE(ui.texts(), QStringList{"No payment left to allocate matches OR# \"NOSUCH\"."});
        f.cmdSelect->click();
        const QString note = QStringLiteral("\nNote: Be sure you have searched records");
        QCOMPARE(ui.last().text, QStringLiteral("Please select Allocated Payment above!") + note);
        QVERIFY(ui.last().icon == Icon::Information);

        findPayment(f, QStringLiteral("OR1001"));
        QVERIFY(Enabled(f.lvwLookUp.get()));
        const int before = ui.messages().size();
        findPatients(f, QStringLiteral("Last Name"), QStringLiteral("ZZZ"));
        QVERIFY(!Enabled(f.lvwPatients.get()));
        QCOMPARE(ui.messages().size(), before + 1);
        QCOMPARE(ui.last().text, QStringLiteral("No patient of account C001 matches Last Name \"ZZZ\" for payment OR1001."));
        QCOMPARE(f.lvwPatients->Rows(), 1);
        QCOMPARE(f.lvwPatients->TextMatrix(0, 6), QStringLiteral("Admission #"));
        f.cmdSelect->click();
        QCOMPARE(ui.messages().size(), before + 2);
        QCOMPARE(ui.last().text,
                 QStringLiteral("Please search for the patient and select the patient's record from the grid!") + note);
        QVERIFY(modal.shown().isEmpty());
    }

    // The window opens with the newest payment (OR1006 of C001) highlighted:
    // a patient search uses it without a click on it, and finds C001's
    // admission 500003 by its number, as after a click.
    void highlightedPaymentIsSearched_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("typed");
        QTest::newRow("admission #") << "Admission #" << "500003";
        QTest::newRow("hospital #") << "Hospital #" << "2002";
        QTest::newRow("last name") << "Last Name" << "SANTOS, PE";
    }
    void highlightedPaymentIsSearched()
    {
        QFETCH(QString, by);
        QFETCH(QString, typed);
        ScriptedUi ui;
        auto &f = shown();
        QCOMPARE(f.lvwLookUp->currentItem()->text(0), QStringLiteral("OR1006"));
        findPatients(f, by, typed);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('|'))));
        QVERIFY(Enabled(f.lvwPatients.get()));
        QCOMPARE(f.lvwPatients->Rows(), 2);
        QCOMPARE(f.lvwPatients->TextMatrix(1, 6), QStringLiteral("500003"));
        QCOMPARE(sent("sp_ZEVA_ListOfPatientsForAllocatedAccount").value(0).contains(QLatin1String("'C001'")), true);
    }

    // After a payment find the grid holds one empty row; still enabled from
    // an earlier search, Select reads it and says no patient was chosen.
    void emptyRowIsNoPatient()
    {
        ScriptedUi ui;
        ModalScript modal;
        setStandIn(QString::fromLatin1(frmShowAllocation::AllocationWindow), new StubAllocationPayment);
        auto &f = shown();
        findPayment(f, QStringLiteral("OR1001"));
        findPatients(f, QStringLiteral("Last Name"), QStringLiteral("SANTOS"));
        QCOMPARE(f.lvwPatients->Rows(), 3);
        findPayment(f, QStringLiteral("OR1001"));
        QVERIFY(Enabled(f.lvwPatients.get()));
        QCOMPARE(f.lvwPatients->Rows(), 2);
        f.cmdSelect->click();
        QCOMPARE(ui.last().text, QStringLiteral("No patient was selected."));
        QCOMPARE(ui.last().title, QStringLiteral("MESSAGE"));
        QVERIFY(ui.last().icon == Icon::Information);
        QVERIFY(modal.shown().isEmpty());
    }

    // Select hands the twelve values over in their order and shows the
    // allocation window modally; back in the picker, the payment list is
    // searched again for the receipt now in the OR box and the patient rows
    // stay.
    void handOver_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("orText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("received");
        const QString date = cell(QStringLiteral("2024-01-12 09:00:00.000"));
        QTest::newRow("allocation")
            << "P" << "OR1001" << "SANTOS, MARIA"
            << QStringList{"AdmissionNumber=500001", "HospNum=2001",     "AccountNum=C001",
                           "CompanyID=C001",         "PxName=SANTOS, MARIA CRUZ", "AdmDate=01/05/2024",
                           "Remittance=2000",        "CheckNum=",        "DocNum=OR1001",
                           "FormType=P",             "CollectorID=K01",  "PaymentDate=" + date};
        QTest::newRow("correction")
            << "A" << "OR1004" << "SANTOS"
            << QStringList{"AdmissionNumber=500001", "HospNum=2001",     "AccountNum=C001",
                           "CompanyID=CO-9",         "PxName=SANTOS, MARIA CRUZ", "AdmDate=01/05/2024",
                           "Remittance=0",           "CheckNum=CHK-44",  "DocNum=OR1004",
                           "FormType=A",             "CollectorID=K01",
                           "PaymentDate=" + cell(QStringLiteral("2024-02-01 09:00:00.000"))};
    }
    void handOver()
    {
        QFETCH(QString, mode);
        QFETCH(QString, orText);
        QFETCH(QString, name);
        QFETCH(QStringList, received);
        ScriptedUi ui;
        ModalScript modal;
        auto *stub = new StubAllocationPayment;
        setStandIn(QString::fromLatin1(frmShowAllocation::AllocationWindow), stub);
        modal.on(QString::fromLatin1(frmShowAllocation::AllocationWindow), [](Form &w) { w.unload(); });
        auto &f = shown(mode);
        findPayment(f, orText);
        findPatients(f, QStringLiteral("Last Name"), name);
        QVERIFY(f.lvwPatients->Rows() >= 2);
        m_db.clearCommands();
        f.cmdSelect->click();
        QCOMPARE(modal.shown(), QStringList{QString::fromLatin1(frmShowAllocation::AllocationWindow)});
        QCOMPARE(stub->received, received);
        QVERIFY(ui.messages().isEmpty());
        // The picker stays open and reloads its payments for the same receipt.
        QVERIFY(f.isLoaded());
        QTRY_COMPARE(sent("sp_ZEVA_SearchAllocatedPayments"),
                     QStringList{QStringLiteral("Billing..sp_ZEVA_SearchAllocatedPayments '%1', '%2' ").arg(orText, mode)});
        QCOMPARE(f.lvwPatients->TextMatrix(1, 6), QStringLiteral("500001"));
        // The patients are searched again, as before, and the same one stays chosen.
        QCOMPARE(sent("sp_ZEVA_ListOfPatientsForAllocatedAccount").size(), 1);
        QCOMPARE(f.lvwPatients->TextMatrix(f.lvwPatients->Row(), 6), QStringLiteral("500001"));
        QCOMPARE(f.lvwLookUp->currentItem()->text(0), orText);
    }

    // A saved allocation changes what the patient owes the payer: back in
    // the picker the patient list shows it, not the figures it showed
    // before. Here the allocation window posts 1,000.00 of OR1001 to 500001
    // under C001: its hospital bill to C001 drops by 1,000.00.
    void patientListShowsTheSavedAllocation()
    {
        ScriptedUi ui;
        ModalScript modal;
        setStandIn(QString::fromLatin1(frmShowAllocation::AllocationWindow), new StubAllocationPayment);
        modal.on(QString::fromLatin1(frmShowAllocation::AllocationWindow), [this](Form &w) {
            m_db.exec("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Description, Amount, "
                      "DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('500001', '2001', 'OR1001', 'CP', 'PAYMENT', "
                      "1000, 'C', 'S', 'C001', '2024-03-07 09:00:00.000', 'E100')");
            w.unload();
        });
        auto &f = shown(QStringLiteral("P"));
        findPayment(f, QStringLiteral("OR1001"));
        findPatients(f, QStringLiteral("Last Name"), QStringLiteral("SANTOS, MARIA"));
        QCOMPARE(f.lvwPatients->TextMatrix(1, 6), QStringLiteral("500001"));
        const Currency before = Currency::fromShown(f.lvwPatients->TextMatrix(1, 3), 2);
        f.cmdSelect->click();
        QCOMPARE(modal.shown(), QStringList{QString::fromLatin1(frmShowAllocation::AllocationWindow)});
        QCOMPARE(f.lvwPatients->TextMatrix(1, 6), QStringLiteral("500001"));
        QCOMPARE(f.lvwPatients->TextMatrix(1, 3), Format(before - Currency::fromUnits(1000), QStringLiteral("#,##0.00")));
        QVERIFY(ui.messages().isEmpty());
    }

    // The patient list's amounts read as amounts (they showed "7362"):
    // the hospital bill, the fees and what the receipt allocated.
    void patientAmountsFormatted()
    {
        ScriptedUi ui;
        auto &f = shown(QStringLiteral("A"));
        findPayment(f, QStringLiteral("OR1004"));
        findPatients(f, QStringLiteral("Last Name"), QStringLiteral("SANTOS"));
        QVERIFY(f.lvwPatients->Rows() >= 2);
        static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
        for (int r = 1; r < f.lvwPatients->Rows(); ++r)
            for (const int c : {3, 4, 8})
                QVERIFY2(amount.match(f.lvwPatients->TextMatrix(r, c)).hasMatch(),
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(f.lvwPatients->TextMatrix(r, c))));
    }

    // Without the allocation window in the installation, Select says so.
    void allocationWindowMissing()
    {
        ScriptedUi ui;
        registerForm(QString::fromLatin1(frmShowAllocation::AllocationWindow), {});
        auto &f = shown();
        findPayment(f, QStringLiteral("OR1001"));
        findPatients(f, QStringLiteral("Hospital #"), QStringLiteral("2001"));
        f.cmdSelect->click();
        QVERIFY(ui.last().text.contains(QStringLiteral("frmAllocationPayment")));
    }

    // However often the window is activated and payments are searched, the
    // list has the eight columns, in order, with their widths.
    void eightColumnsAfterActivations()
    {
        ScriptedUi ui;
        ModalScript modal;
        setStandIn(QString::fromLatin1(frmShowAllocation::AllocationWindow), new StubAllocationPayment);
        modal.on(QString::fromLatin1(frmShowAllocation::AllocationWindow), [](Form &w) { w.unload(); });
        auto &f = shown();
        for (int i = 0; i < 3; ++i) {
            findPayment(f, QStringLiteral("OR100"));
            findPatients(f, QStringLiteral("Hospital #"), QStringLiteral("2001"));
            f.cmdSelect->click();
            f.LoadData();
        }
        QCOMPARE(modal.shown().size(), 3);
        QTreeWidget *lvw = f.lvwLookUp;
        const QStringList headers = {"OR #",    "Account #", "Company",      "Date",
                                     "Check #", "Amount",    "Collector ID", "Company ID"};
        QCOMPARE(lvw->columnCount(), 8);
        QStringList got;
        for (int c = 0; c < lvw->columnCount(); ++c)
            got << lvw->headerItem()->text(c);
        QCOMPARE(got, headers);
        // Preset widths, widened only where a header or value needs it.
        const int widths[] = {1500, 1500, 3000, 1500, 1500, 1500, 1500, 1000};
        for (int c = 0; c < 8; ++c)
            QVERIFY2(lvw->columnWidth(c) >= twipsToPixelsX(widths[c]), qPrintable(headers.at(c)));
        QCOMPARE(lvw->columnWidth(0), twipsToPixelsX(1500));
        QCOMPARE(lvw->columnWidth(2), twipsToPixelsX(3000));
    }

    // A header click sorts descending, the next click (on any header)
    // ascending; amounts and dates by value.
    void headerSortToggles_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order"); // OR numbers after the clicks
        QTest::newRow("amount descending") << QList<int>{5} << 5 << QStringList{"OR1001", "OR1002", "OR1006"};
        QTest::newRow("then ascending") << QList<int>{5, 5} << 5 << QStringList{"OR1006", "OR1002", "OR1001"};
        QTest::newRow("other header ascending") << QList<int>{5, 0} << 0 << QStringList{"OR1001", "OR1002", "OR1006"};
        QTest::newRow("date descending") << QList<int>{3} << 3 << QStringList{"OR1006", "OR1001", "OR1002"};
        QTest::newRow("third click descending") << QList<int>{0, 0, 0} << 0 << QStringList{"OR1006", "OR1002", "OR1001"};
    }
    void headerSortToggles()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        ScriptedUi ui;
        auto &f = shown();
        QCOMPARE(column(f.lvwLookUp, 0), (QStringList{"OR1006", "OR1001", "OR1002"}));
        for (int c : clicks)
            emit f.lvwLookUp->header()->sectionClicked(c);
        QCOMPARE(column(f.lvwLookUp, 0), order);
        // Amounts read as everywhere else in the program.
        for (const QString &amount : column(f.lvwLookUp, 5))
            QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$")).match(amount).hasMatch(),
                     qPrintable(amount));
    }

    // The keyboard road: an OR number and Enter find the receipt and move to
    // the patient search; a hospital number and Enter find the patients;
    // Enter in the grid opens the allocation. Typed letters are upper-cased
    // and an apostrophe never reaches the box.
    void keyboardRoad()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto *stub = new StubAllocationPayment;
        setStandIn(QString::fromLatin1(frmShowAllocation::AllocationWindow), stub);
        modal.on(QString::fromLatin1(frmShowAllocation::AllocationWindow), [](Form &w) { w.unload(); });
        auto &f = shown();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        SetFocus(f.txtORNum.get());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtORNum.get()));
        m_db.clearCommands();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("or1'001"));
        QCOMPARE(f.txtORNum->text(), QStringLiteral("OR1001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtLastName.get()));
        QCOMPARE(sent("sp_ZEVA_SearchAllocatedPayments"),
                 QStringList{"Billing..sp_ZEVA_SearchAllocatedPayments 'OR1001', 'P' "});
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(sent("sp_ZEVA_ListOfPatientsForAllocatedAccount"),
                 QStringList{"Billing..sp_ZEVA_ListOfPatientsForAllocatedAccount 'C001', '', '2001', '',  'P', "
                             "'OR1001', ''"});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lvwPatients.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(modal.shown(), QStringList{QString::fromLatin1(frmShowAllocation::AllocationWindow)});
        QCOMPARE(stub->received.value(0), QStringLiteral("AdmissionNumber=500001"));
        QVERIFY(ui.messages().isEmpty());
    }

    // A database error ends the load: its description in a plain box, the
    // arrow pointer back, nothing opened.
    void loadErrorsAreShown_data()
    {
        QTest::addColumn<bool>("patients");
        QTest::newRow("payment list") << false;
        QTest::newRow("patient grid") << true;
    }
    void loadErrorsAreShown()
    {
        QFETCH(bool, patients);
        ScriptedUi ui;
        ModalScript modal;
        auto &f = shown();
        findPayment(f, QStringLiteral("OR1001"));
        QVERIFY(ui.messages().isEmpty());
        m_db.exec(patients ? "ALTER TABLE Billing__tbZevaMaster RENAME TO Billing__tbZevaMasterGone"
                           : "ALTER TABLE Billing__tbCashORMaster RENAME TO Billing__tbCashORMasterGone");
        if (patients)
            findPatients(f, QStringLiteral("Hospital #"), QStringLiteral("2001"));
        else
            findPayment(f, QStringLiteral("OR1001"));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::None);
        QVERIFY(!ui.last().text.isEmpty());
        QVERIFY(!isHourglass());
        QVERIFY(modal.shown().isEmpty());
    }

    // A click on a payment copies it into the OR box and sends the focus to
    // the patient search; Esc and Cancel close without a question.
    void choosingAndClosing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Cancel") << false;
    }
    void choosingAndClosing()
    {
        QFETCH(bool, escape);
        ScriptedUi ui;
        auto &f = shown();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QTreeWidget *lvw = f.lvwLookUp;
        lvw->setCurrentItem(lvw->topLevelItem(2));
        emit lvw->itemClicked(lvw->topLevelItem(2), 0);
        QCOMPARE(f.txtORNum->text(), QStringLiteral("OR1002"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtLastName.get()));
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            f.cmdCancel->click();
        QVERIFY(!f.isLoaded());
        QVERIFY(ui.messages().isEmpty());
    }
};

QTEST_MAIN(TestShowAllocation)
#include "test_show_allocation.moc"
