// The shell's procedures called with the command texts the program sends, each
// test on a fresh database file.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QDate>
#include <QtTest>


namespace {

// Several rows exist so that tests can tell neighbouring cases apart. Code 123 is both a doctor
// and an LB exam, 100002 is an in-patient visit with no receivable record, and P00000001 occupies
// the first long out-patient number. EMP03 has department '00', and EMP04 is inactive. Commands
// name tables as Billing..x, while the fixture and the direct queries use the stored name
// Billing__x. Changing a row here can break tests that look unrelated, because they count rows or
// rely on a code being taken.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Housestreet, Barangay, Town, Province, PatientStatus) VALUES
 ('1001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '12 RIZAL ST', 'SAN ISIDRO', 'MAKATI', 'METRO MANILA', NULL),
 ('1002', 'REYES', 'MARIA', 'LIM', 'F', NULL, NULL, NULL, NULL, 'B');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('100001', '1001', 'C001', '2024-03-10 08:00:00.000', '2024-03-15 10:00:00.000'),
 ('100002', '1001', 'PERSONAL', '2024-06-01 08:00:00.000', NULL);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate) VALUES
 ('P000001', '1001', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('P00000001', '1002', 'PERSONAL', '2024-04-02 08:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, AccountStatus) VALUES
 ('100001', '1001', 'I', 'C001', '2024-03-10 08:00:00.000', '2024-03-15 10:00:00.000', '0'),
 ('P000001', '1001', 'O', 'PERSONAL', '2024-04-01 08:00:00.000', NULL, '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Address, Officer, Position, Status) VALUES
 ('C001', 'ACME CORP', 'CORP', '1 AYALA AVE', 'JOSE RIZAL', 'HR HEAD', 'A'),
 ('C002', 'BETA HMO', 'HMO', NULL, NULL, NULL, 'a'),
 ('PERSONAL', 'PERSONAL', 'PERS', NULL, NULL, NULL, 'A');
INSERT INTO Build_File__tbCoBusinessClass (Code, Classification) VALUES ('HMOCL', 'HEALTH MAINTENANCE');
INSERT INTO Build_File__tbcoAddress (ZipCode, Town, Province) VALUES ('1200', 'MAKATI', 'METRO MANILA');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('123', 'SANTOS', 'ARIEL', 'M');
INSERT INTO Build_File__tbCoExam (RevenueID, ItemID, Description) VALUES ('LB', 'CBC', 'COMPLETE BLOOD COUNT'),
 ('LB', '123', 'LIPID PROFILE'), ('LB', 'FBS', NULL);
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('BF', 'BALANCE FORWARD', 'D', 'H'), ('LB', 'LABORATORY', 'D', 'H'), ('MD', 'MEDICAL FEE', 'P', 'F'),
 ('PK', 'PACKAGE', 'D', 'K'), ('EP', 'PACKAGE INCOME', 'D', 'A'), ('DL', 'LOYALTY', 'C', 'D'),
 ('RV', 'REFUND', 'D', 'R'), ('FP', 'DOCTOR PAYMENT', 'P', 'S'), ('SD', 'SALARY DEDUCTION', 'C', 'S'),
 ('AF', 'APPLIED TO FEES', 'D', 'S'), ('CP', 'PAYMENT', 'C', 'S'), ('PX', 'PHIC', 'C', 'M'),
 ('DP', 'DEPOSIT', 'C', 'S'), ('CA', 'REFUND - CANCELLED ADMISSION', 'D', 'H'), ('99', 'REFUND - OTHERS', 'D', 'R'),
 ('WD', 'WITHHOLDING TAX - REFUND', 'P', 'W');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'REYES', '7', 'x', 1),
 ('EMP02', 'DELGADO', 'BEN', NULL, '2', 'x', 1),
 ('EMP03', 'DELOS REYES', 'CARL', NULL, '00', 'x', 1),
 ('EMP04', 'DELA ROSA', 'DINA', NULL, '7', 'x', 0);
INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) VALUES
 ('00000011', '2024-04-01 00:00:00.000', 'C001', ''),
 ('00000012', '2024-05-01 00:00:00.000', 'C001', 'C');
INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) VALUES
 ('00000011', '100001', 'C001'), ('00000012', '100001', 'C001');
INSERT INTO Billing__tbBillRefundVoucher (VoucherNum, IDNum, HospNum, RefundAmount, RefundType, DoctorCode, AccountNum, WithholdingTax) VALUES
 ('R00000001', '100001', '1001', 1500.5, 'C', '123', 'C001', 0),
 ('R00000002', '100001', '1001', 900, 'D', '123', 'C001', 100),
 ('R00000003', 'P000001', '1001', 250, 'E', '', 'PERSONAL', 0);
INSERT INTO Billing__tbBillDepartmentRequest (RequestNum, IDNum, RevenueID, ItemID, Status) VALUES
 ('R1', '100001', 'LB', 'CBC', 'P'), ('R2', '100001', 'XR', 'CHEST', 'D'), ('R3', '100002', 'LB', 'FBS', 'D');
)SQL";

using Row = QVariantList;

} // namespace

// Each slot sends a command text through run() or errorOf() and then reads the tables back with
// plain SELECTs, so the stored result is checked rather than the reply alone. Qt Test calls init()
// and cleanup() around every data row, so a row of a _data() table never sees lines posted by
// another row, and a test needing earlier lines has to post them itself.
class TestProcsShell : public QObject {
    Q_OBJECT

private:
    // Shared by the tests but reopened for each one. The arrow operator reaches the session
    // itself, for execute, transactions and callProcedure, while value(), rows() and exec() go to
    // the stored tables directly. errorOf() hands back the error text of a refused command and an
    // empty string when the command went through.
    testsupport::ServerSession m_db;

    // Amounts compared as text in their shortest form ("1500", "-150.5").
    static QString amount(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("NULL");
        // Scaling to ten-thousandths and rounding removes binary floating-point noise before any
        // text is made, so 107.14 becomes 1071400 units whether the column comes back as a double
        // or as text. A value with more than four decimals would be rounded here, not reported.
        const qlonglong units = qRound64(v.toDouble() * 10000.0);
        // Integer division drops the fraction towards zero: -1505000 units give -150, and the .5
        // is added further down.
        QString s = QString::number(units / 10000);
        // Between -1 and 0 the whole part is plain 0 and the sign would be lost. For -0.5 the
        // units are -5000, the division gives 0, and the text starts as "-0" so that it ends as
        // "-0.5".
        if (units < 0 && units / 10000 == 0)
            s = QStringLiteral("-0");
        // The remainder has the sign of the dividend in C++, so -1505000 % 10000 is -5000. The
        // absolute value keeps a second minus out of the decimals.
        qlonglong frac = qAbs(units % 10000);
        if (frac) {
            // The padding keeps leading zeros of the fraction: 0.05 is 500 units and must become
            // "0500", then "05". Without it the text would read ".5".
            QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
            // The loop cannot empty the string, because frac is not zero here and so at least one
            // digit other than 0 remains.
            while (f.endsWith(QLatin1Char('0')))
                f.chop(1);
            s += QLatin1Char('.') + f;
        }
        // Whole amounts come back without a decimal point, so the expected values in the tables
        // must be written "1500" and not "1500.00".
        return s;
    }
    // The test's own commands, written as the windows send them.
    srv::ExecResult run(const QString &command)
    {
        // A refused command throws srv::SqlError out of here, as registration() relies on. Use it
        // where the command is expected to succeed, and errorOf() where the refusal itself is
        // being tested.
        return m_db->execute(command);
    }
    qlonglong lineCount()
    {
        // Both ledgers are added together, so a caller can check that one line, or none, was
        // written without knowing which table the visit uses. It cannot tell a line in the wrong
        // ledger from one in the right ledger, which is why saveCharges() also reads the line back
        // from the table it expects.
        return m_db.value(QStringLiteral("SELECT (SELECT count(*) FROM Billing__tbbilldailybill) + "
                                         "(SELECT count(*) FROM Billing__tbbillopdailyout)"))
            .toLongLong();
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    // When this check fails Qt Test does not run the test function for that row, so no test works
    // on a database that was not opened and filled.
    void init() { QVERIFY(m_db.open(QStringLiteral("shell.db"), QString::fromUtf8(kFixture))); }
    void cleanup() { m_db.close(); }

    // ------------------------------------------------------------------ posting
    void saveCharges_data()
    {
        // The rows are grouped by how many values the command carries. The shortest form, 12
        // values, ends with the receivable code. Position 14 adds the account, 15 and 16 the
        // posting group and package code, and 17 to 19 the disbursement type and the two dates.
        // Whatever a form leaves out must be derived from the visit or stored as NULL.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        // IDNum|HospNum|RefNum|RevenueID|ItemID|Quantity|Amount|DrCr|LGRP|AccountNum|RoomID|UserID|ARCode|
        // PostingGroup|PackageCode|DisbursementType|DisbursementDate|ORDate|NetAmount|Description
        QTest::addColumn<QStringList>("expected");

        const QString in = QStringLiteral("Billing__tbbilldailybill");
        const QString out = QStringLiteral("Billing__tbbillopdailyout");
        // The two values around the account are sent empty and expected as NULL, while an empty
        // reference, room or receivable code in the later rows is expected as an empty string. The
        // group 'H' is not sent at all: it is what the fixture's revenue file holds for LB.
        QTest::newRow("19 values, charge entry, amount with separator")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C5AR', 'LB' ,  'CBC', '1', '1,500.00',  "
               "'EMP01', '301',  'D', 'AR01', '',  'C001','','','AR', '03/15/2024', '03/16/2024'"
            << in
            << QStringList{"100001", "1001", "C5AR", "LB", "CBC", "1", "1500", "D", "H", "C001", "301", "EMP01",
                           "AR01", "NULL", "NULL", "AR", "2024-03-15 00:00:00.000", "2024-03-16 00:00:00.000",
                           "1500", "COMPLETE BLOOD COUNT"};
        // A correction stays a debit with a negative amount instead of turning into a credit, so
        // Amount and NetAmount are both -150.5. The empty disbursement type and the two empty
        // dates all have to end up as NULL.
        QTest::newRow("19 values, correction (negated plain number), no dates")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C5AR', 'LB' ,  'CBC', '1', '-150.5',  "
               "'EMP01', '301',  'D', 'ARADJ', '',  'C001','','','', '', ''"
            << in
            << QStringList{"100001", "1001", "C5AR", "LB", "CBC", "1", "-150.5", "D", "H", "C001", "301",
                           "EMP01", "ARADJ", "NULL", "NULL", "NULL", "NULL", "NULL", "-150.5",
                           "COMPLETE BLOOD COUNT"};
        // The amount is the total of the line and not a unit price: quantity 2.00 with 250.00
        // gives a NetAmount of 250, not 500.
        QTest::newRow("16 values, package item")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001' , '1001', 'C7AR', 'LB', 'CBC', '2.00', '250.00', "
               "'EMP01', '301', 'D', '','', 'C001','PK','PKG01'"
            << in
            << QStringList{"100001", "1001", "C7AR", "LB", "CBC", "2", "250", "D", "H", "C001", "301", "EMP01",
                           "", "PK", "PKG01", "NULL", "NULL", "NULL", "250", "COMPLETE BLOOD COUNT"};
        // The revenue file puts PK in group 'K', yet inside a package posting the line is expected
        // in group 'H' with its full 300 as NetAmount. updateReceivableInfo() posts PK in the
        // 12-value form, without a package, and there its 999 counts in no figure.
        QTest::newRow("16 values, package not-charged line is billed")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001' , '1001', 'C7AR', 'PK', '', '1', '300.00', "
               "'EMP01', '301', 'D', '','', 'C001','PK','PKG01'"
            << in
            << QStringList{"100001", "1001", "C7AR", "PK", "", "1", "300", "D", "H", "C001", "301", "EMP01", "",
                           "PK", "PKG01", "NULL", "NULL", "NULL", "300", "PACKAGE"};
        // The sign of an EP line is turned round on posting. The command sends -500.00 and the
        // ledger must hold 500, because items that add up to less than the package price need an
        // amount added to reach it.
        QTest::newRow("16 values, package income line (items short of the package amount)")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001' , '1001', 'C7AR', 'EP', '', '1', '-500.00', "
               "'EMP01', '301', 'D', '','', 'C001','PK','PKG01'"
            << in
            << QStringList{"100001", "1001", "C7AR", "EP", "", "1", "500", "D", "A", "C001", "301", "EMP01", "",
                           "PK", "PKG01", "NULL", "NULL", "NULL", "500", "PACKAGE INCOME"};
        // The opposite case of the row before: 250.00 is sent and -250 stored, which brings items
        // that exceed the package price down to it.
        QTest::newRow("16 values, package discount line (items above the package amount)")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001' , '1001', 'C7AR', 'EP', '', '1', '250.00', "
               "'EMP01', '301', 'D', '','', 'C001','PK','PKG01'"
            << in
            << QStringList{"100001", "1001", "C7AR", "EP", "", "1", "-250", "D", "A", "C001", "301", "EMP01", "",
                           "PK", "PKG01", "NULL", "NULL", "NULL", "-250", "PACKAGE INCOME"};
        // A credit keeps its Amount positive and carries the direction in NetAmount: 100 and -100.
        // This form has no account value, so PERSONAL has to come from the visit, and the visit
        // being an out-patient one puts the line in the other ledger.
        QTest::newRow("13 values, loyalty credit on a consultation")
            << "BILLING..sp_ZEVA_SaveCharges 'O', 'P000001', '1001', '', 'DL', '1001', '1', '100.00', 'EMP01', "
               "'OPD', 'C', '',''"
            << out
            << QStringList{"P000001", "1001", "", "DL", "1001", "1", "100", "C", "D", "PERSONAL", "OPD",
                           "EMP01", "", "NULL", "NULL", "NULL", "NULL", "NULL", "-100", "LOYALTY"};
        // The amount arrives without quotes here, so the argument reader has to take a number
        // literal as well as a quoted text. 1500.5 is exactly what the fixture holds for voucher
        // R00000001. A refund is a debit, so it raises the balance by that amount.
        QTest::newRow("14 values, refund voucher, bare amount")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'R00000001', 'RV' ,  '', '1', 1500.5, "
               "'EMP01', '',  'D', '', '', 'C001'"
            << in
            << QStringList{"100001", "1001", "R00000001", "RV", "", "1", "1500.5", "D", "R", "C001", "",
                           "EMP01", "", "NULL", "NULL", "NULL", "NULL", "NULL", "1500.5", "REFUND"};
        // Side P alone does not decide the sign. FP belongs to group 'S', so this 250 lowers the
        // balance and NetAmount is -250, whereas an MD fee, also on side P but in group 'F', adds
        // its full amount.
        QTest::newRow("14 values, doctor payment")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'R00000001', 'FP' ,  '123', '1', 250, "
               "'EMP01', '',  'P', '', '', 'C001'"
            << in
            << QStringList{"100001", "1001", "R00000001", "FP", "123", "1", "250", "P", "S", "C001", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "-250", "DR. SANTOS, ARIEL"};
        // The last value, the account, is sent empty and must be filled with C001 from the visit.
        // saveCharges() posts a deposit of 300 first, since this line would otherwise have nothing
        // to draw on.
        QTest::newRow("14 values, deposit applied, empty account takes the receivable's")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'AF', '', '1', 300, 'EMP01', '', 'D', '', "
               "'', ''"
            << in
            << QStringList{"100001", "1001", "", "AF", "", "1", "300", "D", "S", "C001", "", "EMP01", "", "NULL",
                           "NULL", "NULL", "NULL", "NULL", "300", "APPLIED TO FEES"};
        // The command says 'O' but 100002 is an in-patient number, and the line is expected in the
        // in-patient ledger. The ledger follows the visit, so the first value must not be used
        // alone to pick the table.
        QTest::newRow("12 values, registration opening balance")
            << "BILLING..sp_ZEVA_SaveCharges 'O', '100002', '1001', '', 'BF', '', '1', '2,000.00', 'EMP01', 'OPD', 'D', ''"
            << in
            << QStringList{"100002", "1001", "", "BF", "", "1", "2000", "D", "H", "PERSONAL", "OPD", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "2000", "BALANCE FORWARD"};
        // The fee adds to the balance although it is not on side D. Its item 123 is read as a
        // doctor's code, so the description is built as "DR. " with last and first name, not taken
        // from exam 123.
        QTest::newRow("12 values, registration doctor's fee")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100002', '1001', '', 'MD', '123', '1', '1500.00', 'EMP01', "
               "'OPD', 'P', ''"
            << in
            << QStringList{"100002", "1001", "", "MD", "123", "1", "1500", "P", "F", "PERSONAL", "OPD", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "1500", "DR. SANTOS, ARIEL"};
        // The hospital number is sent empty and must still be stored as 1001, taken from the
        // visit. As with other credits, 50 is kept as the Amount and -50 as the NetAmount.
        QTest::newRow("12 values, salary deduction without hospital number")
            << "BILLING..sp_ZEVA_SaveCharges 'O', 'P000001', '', '', 'SD', '', '1', '50', 'EMP01', '', 'C', ''"
            << out
            << QStringList{"P000001", "1001", "", "SD", "", "1", "50", "C", "S", "PERSONAL", "", "EMP01", "",
                           "NULL", "NULL", "NULL", "NULL", "NULL", "-50", "SALARY DEDUCTION"};
        // A ledger line is whole cents (four decimals are refused, in the
        // rules' table test).
        QTest::newRow("12 values, amount with a leading blank")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', ' 107.14', 'EMP01', "
               "'', 'D', ''"
            << in
            << QStringList{"100001", "1001", "", "LB", "CBC", "1", "107.14", "D", "H", "C001", "", "EMP01", "",
                           "NULL", "NULL", "NULL", "NULL", "NULL", "107.14", "COMPLETE BLOOD COUNT"};
        // With side P the line is expected in group 'F' with +800, although the file puts RV in
        // group 'R'. It carries no reference and still goes through, so the voucher rules tested
        // in refundLinesMatchTheirVoucher() must not be applied to a line that has become a fee.
        QTest::newRow("refund code sent as a doctor's line becomes a fee")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'RV', '123', '1', '800', 'EMP01', "
               "'OPD', 'P', ''"
            << in
            << QStringList{"100001", "1001", "", "RV", "123", "1", "800", "P", "F", "C001", "OPD", "EMP01", "",
                           "NULL", "NULL", "NULL", "NULL", "NULL", "800", "DR. SANTOS, ARIEL"};
        // The description a ledger shows: a doctor's name only on a doctor's
        // side, else the exam's, else the revenue code's name. Item 123 is
        // both doctor SANTOS, ARIEL and the laboratory exam LIPID PROFILE;
        // exam FBS has no description.
        // No side sent: MD's own side is P, so the item names the doctor.
        QTest::newRow("no side sent, fee code, item a doctor's code")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100002', '1001', '', 'MD', '123', '1', '1500.00', 'EMP01', "
               "'OPD', '', ''"
            << in
            << QStringList{"100002", "1001", "", "MD", "123", "1", "1500", "P", "F", "PERSONAL", "OPD", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "1500", "DR. SANTOS, ARIEL"};
        // No side sent: LB's own side is D, so 123 is the exam, not the doctor.
        QTest::newRow("no side sent, charge code, item also a doctor's code")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100002', '1001', '', 'LB', '123', '1', '450', 'EMP01', "
               "'', '', ''"
            << in
            << QStringList{"100002", "1001", "", "LB", "123", "1", "450", "D", "H", "PERSONAL", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "450", "LIPID PROFILE"};
        // The same line as the one before it, now with its side written out. Both have to give the
        // same stored row, which ties the default side of a code to the explicit one.
        QTest::newRow("debit whose item is also a doctor's code")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100002', '1001', '', 'LB', '123', '1', '450', 'EMP01', "
               "'', 'D', ''"
            << in
            << QStringList{"100002", "1001", "", "LB", "123", "1", "450", "D", "H", "PERSONAL", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "450", "LIPID PROFILE"};
        // An exam row without a description leaves the code's name.
        QTest::newRow("exam without a description")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100002', '1001', '', 'LB', 'FBS', '1', '120', 'EMP01', "
               "'', 'D', ''"
            << in
            << QStringList{"100002", "1001", "", "LB", "FBS", "1", "120", "D", "H", "PERSONAL", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "120", "LABORATORY"};
        // The same through the writers that read the description one by
        // one: a memo (group V, NetAmount 0) of exam FBS on side D.
        QTest::newRow("exam without a description, memo line")
            << "Billing..sp_ZEVA_SaveDoctor_Vat 'I', '100002', '1001', 'V1', 'LB', 'FBS', '1', '12', 'EMP01', '', "
               "'D', ''"
            << in
            << QStringList{"100002", "1001", "V1", "LB", "FBS", "1", "12", "D", "V", "PERSONAL", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "0", "LABORATORY"};
        // A doctor's memo line names the doctor, not exam 123 of LB.
        QTest::newRow("doctor's memo line whose item is also an exam")
            << "Billing..sp_ZEVA_SaveDoctor_Vat 'I', '100002', '1001', 'V1', 'LB', '123', '1', '12', 'EMP01', '', "
               "'P', ''"
            << in
            << QStringList{"100002", "1001", "V1", "LB", "123", "1", "12", "P", "V", "PERSONAL", "", "EMP01",
                           "", "NULL", "NULL", "NULL", "NULL", "NULL", "0", "DR. SANTOS, ARIEL"};
        // A code missing from the revenue file is refused (test_writer_guards).
    }
    void saveCharges()
    {
        // The checks go from coarse to fine: exactly one line was added, it is in the expected
        // ledger, its twenty columns match, and it has a posting time.
        QFETCH(QString, command);
        QFETCH(QString, table);
        QFETCH(QStringList, expected);

        // A deposit applied to fees needs a deposit that covers it.
        if (command.contains(QLatin1String("'AF'")))
            run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'OR1', 'DP', '', '1', 300, 'EMP01', "
                               "'', 'C', '', '', ''"));
        // A salary deduction needs a hospital bill to take it from.
        if (command.contains(QLatin1String("'SD'")))
            run("BILLING..sp_ZEVA_SaveCharges 'O', 'P000001', '', '', 'LB', 'CBC', '1', '75', 'EMP01', '', 'D', ''");
        // The count is taken after the preparing deposit or charge has been posted, so the
        // difference of one belongs to the tested command alone.
        const qlonglong before = lineCount();
        run(command);
        QCOMPARE(lineCount(), before + 1);
        // LineID in descending order picks the newest line, which matters when a preparing line is
        // in the same table. The column order here is the order of the expected list, and the loop
        // addresses quantity, amount, net amount and posting time by position, so a column added
        // in the middle shifts them all.
        const auto r = m_db.rows(QStringLiteral(
            "SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, RoomID, "
            "UserID, ARCode, PostingGroup, PackageCode, DisbursementType, DisbursementDate, ORDate, NetAmount, "
            "coalesce(Description, ''), TransDate FROM %1 ORDER BY LineID DESC LIMIT 1")
                                 .arg(table));
        QCOMPARE(int(r.size()), 1);
        QStringList got;
        // The twenty-first column, TransDate, is left out of the comparison because it depends on
        // the clock.
        for (int i = 0; i < 20; ++i) {
            const QVariant v = r.front().at(i);
            // Positions 5, 6 and 18 are Quantity, Amount and NetAmount. They go through amount()
            // so that "2.00" sent and 2 stored compare as the same number; the other columns are
            // compared as their stored text.
            if (i == 5 || i == 6 || i == 18)
                got << amount(v);
            else
                got << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        QCOMPARE(got, expected);
        QVERIFY(!r.front().at(20).toString().isEmpty()); // posted at the server's time
    }

    // Amount and date texts as the windows write them.
    void argumentForms_data()
    {
        // The amount and date texts include their own quotes, because argumentForms() pastes them
        // into the command unchanged. That is what lets one row send a bare number.
        QTest::addColumn<QString>("amountArg");
        QTest::addColumn<QString>("dateArg");
        QTest::addColumn<QString>("storedAmount");
        QTest::addColumn<QString>("storedDate");
        QTest::newRow("grouped, date") << "'1,234,567.50'" << "'03/15/2024'" << "1234567.5"
                                       << "2024-03-15 00:00:00.000";
        // The digits after the second are a decimal fraction, so .99 must become 990 milliseconds
        // and not 99.
        QTest::newRow("end of day") << "'10'" << "'03/15/2024 23:59:59.99'" << "10" << "2024-03-15 23:59:59.990";
        // The year-first form has to be accepted beside the month-first one and must end in the
        // same stored text.
        QTest::newRow("ISO date") << "'10'" << "'2024-03-15'" << "10" << "2024-03-15 00:00:00.000";
        // The month comes first, so 3/5/2024 is the fifth of March. One-digit parts are padded
        // when stored, and 1:30 PM becomes 13:30.
        QTest::newRow("short date, PM") << "'10'" << "'3/5/2024 1:30:00 PM'" << "10" << "2024-03-05 13:30:00.000";
        // An empty date means no date and is stored as NULL. Turning it into some base date would
        // make the line look disbursed.
        QTest::newRow("no date") << "'10'" << "''" << "10" << "NULL";
        QTest::newRow("fifth decimal zero") << "'1.50000'" << "''" << "1.5" << "NULL"; // a non-zero one is refused
        // No digit stands before the point. The expected "-0.5" also depends on the branch of
        // amount() that restores the sign when the whole part is zero.
        QTest::newRow("leading point, negative") << "'-.5'" << "''" << "-0.5" << "NULL";
        // The minus sign belongs to an unquoted literal here, so the command reader itself has to
        // accept a signed number.
        QTest::newRow("bare negative") << "-250.00" << "''" << "-250" << "NULL";
        // A blank amount is no 0.00: saveChargesErrors.
    }
    void argumentForms()
    {
        QFETCH(QString, amountArg);
        QFETCH(QString, dateArg);
        QFETCH(QString, storedAmount);
        QFETCH(QString, storedDate);
        // The 19-value form is needed because the shorter ones carry no disbursement date. The
        // tested date is the eighteenth value and the one after it is left empty.
        run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C5AR', 'LB' ,  'CBC', '1', %1,  "
                           "'EMP01', '301',  'D', 'AR01', '',  'C001','','','AR', %2, ''")
                .arg(amountArg, dateArg));
        const auto r = m_db.rows(QStringLiteral("SELECT Amount, DisbursementDate FROM Billing__tbbilldailybill "
                                                "ORDER BY LineID DESC LIMIT 1"));
        // With a fresh database for each row there is exactly one line in the ledger, so the
        // newest line is the one just posted.
        QCOMPARE(int(r.size()), 1);
        QCOMPARE(amount(r[0][0]), storedAmount);
        QCOMPARE(r[0][1].isNull() ? QStringLiteral("NULL") : r[0][1].toString(), storedDate);
    }

    void saveChargesErrors_data()
    {
        // The second column is a piece of the expected message, compared without regard to case,
        // so a row proves that the line was refused for its own reason and not for some other one.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("problem");
        // One value below the shortest accepted form. The empty text here matches any message, so
        // this row checks just that the command is refused under the procedure's name and writes
        // nothing.
        QTest::newRow("eleven values")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '10', 'EMP01', '', 'D'"
            << "";
        QTest::newRow("unknown admission")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '999999', '1001', '', 'LB', 'CBC', '1', '10', 'EMP01', '', 'D', ''"
            << "Unknown admission number";
        // The middle character is the letter O. A reader that stops at the first character it does
        // not know would post 1.
        QTest::newRow("amount not a number")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '1O0', 'EMP01', '', 'D', ''"
            << "amount";
        // Dropping commas without checking their place would turn 15,00 into 1500, a hundred times
        // a meant 15.00. A separator is accepted only where it splits off groups of three digits,
        // as in 1,500.00.
        QTest::newRow("misplaced separator")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '15,00', 'EMP01', '', 'D', ''"
            << "amount";
        QTest::newRow("entry type")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '10', 'EMP01', '', 'X', ''"
            << "entry type";
        // Month 13 and day 45 cannot exist in either order of day and month. The date must stop
        // the posting; storing NULL instead would lose it without notice.
        QTest::newRow("bad disbursement date")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C5AR', 'LB' ,  'CBC', '1', '15',  "
               "'EMP01', '301',  'D', 'AR01', '',  'C001','','','AR', '13/45/2024', ''"
            << "disbursement date";
        // An empty amount is refused and not read as zero, while an empty date in the same command
        // is a legitimate NULL. The two kinds of empty value must not share one rule.
        QTest::newRow("blank amount")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '', 'EMP01', '', 'D', ''"
            << "the line has no amount (empty or NULL)";
        QTest::newRow("sign alone")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '-', 'EMP01', '', 'D', ''"
            << "amount";
        // Side and group are looked up through the revenue code, so a line without one could not
        // be placed in any figure.
        QTest::newRow("empty revenue code")
            << "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', '', 'CBC', '1', '10', 'EMP01', '', 'D', ''"
            << "revenue code";
    }
    void saveChargesErrors()
    {
        QFETCH(QString, command);
        QFETCH(QString, problem);
        const qlonglong before = lineCount();
        const QString error = m_db.errorOf(command);
        // The message has to name the procedure as well as the problem, whichever check refused
        // the line.
        QVERIFY2(error.contains(QLatin1String("sp_ZEVA_SaveCharges"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY2(error.contains(problem, Qt::CaseInsensitive), qPrintable(error));
        // A refusal must come before anything is written. A line left behind would enter the
        // balance although the caller was told that the posting failed.
        QCOMPARE(lineCount(), before);
    }

    // The lines of a refund voucher carry what its stored record says: the
    // refund is the payment and the tax together (R00000002, type D: 900
    // paid + 100 withheld = 1,000.00), the tax line is the tax (100.00), the
    // doctor is paid at most the 900.00, a cancelled charge is the refund
    // negated (R00000003, type E: -250.00); each once, in whole cents, on
    // the voucher's own visit. Anything else is refused and writes nothing.
    void refundLinesMatchTheirVoucher_data()
    {
        // The first column is an optional command posted beforehand, and an empty third column
        // means the line must be accepted. Accepted and refused lines stand in one table so that
        // each limit is tried from both sides, for example 900 and 900.01 for the doctor's
        // payment.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("problem");
        // Builds the 14-value form with an unquoted amount, an empty account and patient 1001, who
        // owns both visits used. The visit letter is derived from the number: a leading P gives
        // 'O', anything else 'I'.
        auto line = [](const QString &visit, const QString &ref, const QString &code, const QString &doctor,
                       const QString &amount, const QString &letter) {
            return QStringLiteral("BILLING..sp_ZEVA_SaveCharges  '%1', '%2' ,  '1001', '%3', '%4' ,  '%5', '1', %6, "
                                  "'EMP01', '',  '%7', '', '', ''")
                .arg(visit.startsWith(QLatin1Char('P')) ? QStringLiteral("O") : QStringLiteral("I"), visit, ref, code,
                     doctor, amount, letter);
        };
        // 1000 is the 900 paid plus the 100 withheld on R00000002. It is kept in a variable
        // because the row for a double posting needs the very same command twice.
        const QString rv = line("100001", "R00000002", "RV", "", "1000", "D");
        QTest::newRow("refund of payment and tax") << "" << rv << "";
        QTest::newRow("tax line") << "" << line("100001", "R00000002", "WD", "123", "100", "P") << "";
        // The payment is compared with the 900 of the voucher alone; the 100 of tax is not the
        // doctor's. 900 is the highest amount accepted.
        QTest::newRow("doctor paid the voucher's amount")
            << "" << line("100001", "R00000002", "FP", "123", "900", "P") << "";
        // Voucher R00000003 holds 250, and the cancelling line has to be sent as -250. The stored
        // amount is negated before the comparison.
        QTest::newRow("charge cancelled") << "" << line("P000001", "R00000003", "CA", "", "-250", "D") << "";
        QTest::newRow("unknown voucher") << "" << line("100001", "R00000099", "RV", "", "100", "D")
                                         << "refund voucher 'R00000099' is not on file";
        QTest::newRow("refund without a voucher number") << "" << line("100001", "OR5", "RV", "", "100", "D")
                                                         << "refund voucher 'OR5' is not on file";
        // The amount and the patient would both fit, since visits 100001 and P000001 belong to
        // hospital number 1001. The visit number alone is what makes this line wrong.
        QTest::newRow("another visit's voucher") << "" << line("100001", "R00000003", "RV", "", "250", "D")
                                                 << "is for admission P000001, not 100001";
        // The comparison is exact to the cent, with no tolerance: 1000.01 against 1000 is refused.
        QTest::newRow("a cent more than the voucher") << "" << line("100001", "R00000002", "RV", "", "1000.01", "D")
                                                      << "is 1000, not 1000.01";
        // Rounding first would hide this amount or turn it into a neighbouring cent, so the check
        // for whole cents has its own message and does not depend on the voucher's amount.
        QTest::newRow("finer than a cent") << "" << line("100001", "R00000002", "RV", "", "1000.005", "D")
                                           << "finer than a cent";
        // 99 is a valid revenue code and the amount equals the voucher's payment, so only the type
        // of the voucher speaks against the line.
        QTest::newRow("code the type does not post") << "" << line("100001", "R00000002", "99", "", "900", "D")
                                                     << "of type D posts no '99' line";
        QTest::newRow("tax for another doctor") << "" << line("100001", "R00000002", "WD", "D99", "100", "P")
                                                << "is for doctor '123'";
        QTest::newRow("doctor paid more than the voucher")
            << "" << line("100001", "R00000002", "FP", "123", "900.01", "P") << "at most 900";
        // The same command goes in as preparation and as test. The first must succeed, and the
        // second is refused although voucher, visit, code and amount are all right.
        QTest::newRow("refund posted twice") << rv << rv << "is already posted";
        QTest::newRow("cancelled charge of another amount")
            << "" << line("P000001", "R00000003", "CA", "", "-250.01", "D") << "is -250, not -250.01";
        // The specification text of a cancelled charge is written by another procedure and repeats
        // the amount. It is held to the same -250, so that the text cannot state a different
        // figure from the ledger line.
        QTest::newRow("its text with another amount")
            << "" << "Billing..spZeva_SaveSpecialProcedureSpecification 'P000001','R00000003','X','CA',-25,''"
            << "is -250, not -25";
    }
    void refundLinesMatchTheirVoucher()
    {
        QFETCH(QString, before);
        QFETCH(QString, command);
        QFETCH(QString, problem);
        // Sent through run(), so a preparing line that is itself refused ends the test with an
        // exception instead of giving a misleading result.
        if (!before.isEmpty())
            run(before);
        // Both counts are taken after the preparing line. A refused command must leave the ledgers
        // and the special procedure texts as they were, and one of the rows tries to write a text
        // rather than a line.
        const qlonglong lines = lineCount();
        const qlonglong texts = m_db.value("SELECT count(*) FROM Billing__tbZevaSpecialProcedure").toLongLong();
        const QString error = m_db.errorOf(command);
        // An accepted line ends here. The text count is compared for refusals alone.
        if (problem.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(lineCount(), lines + 1);
            return;
        }
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(lineCount(), lines);
        QCOMPARE(m_db.value("SELECT count(*) FROM Billing__tbZevaSpecialProcedure").toLongLong(), texts);
    }

    // Charge entry: one transaction per line; a failing line rolls back and
    // leaves nothing, earlier committed lines stay.
    void failingPostingInTransaction()
    {
        // The good and the bad command are alike except for the amount, '100.00' against 'abc', so
        // nothing else can cause the refusal.
        const QString good = "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C9AR', 'LB' ,  'CBC', '1', "
                             "'100.00',  'EMP01', '',  'D', '', '',  '','','','', '', ''";
        const QString bad = "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'C9AR', 'LB' ,  'CBC', '1', "
                            "'abc',  'EMP01', '',  'D', '', '',  '','','','', '', ''";
        m_db->beginTransaction();
        run(good);
        m_db->commit();

        m_db->beginTransaction();
        run(good);
        // The good line of the second transaction is already written but not committed when the
        // bad one is refused.
        QVERIFY(!m_db.errorOf(bad).isEmpty());
        // A failing call must leave the caller's transaction open. If the engine ended it by
        // itself, the rollback below would have nothing to undo and the good line could stay.
        QVERIFY(m_db->inTransaction());
        // Two lines: one committed by the first transaction and one still pending in the second.
        QCOMPARE(lineCount(), 2); // the failing call wrote nothing of its own
        m_db->rollback();
        // The rollback removes the pending good line and keeps the committed one.
        QCOMPARE(lineCount(), 1);
    }

    // The receivable record caches the figures of its lines; the balance is
    // their sum.
    void updateReceivableInfo()
    {
        // The lines are chosen so that each figure has its own source. LB gives 1000 - 0.25 =
        // 999.75 for the hospital bill, MD 500 for the fees, PX 200 for Medicare, and CP and FP
        // give 300.10 + 100 = 400.10 of payments. PK with 999 must show up nowhere. The balance is
        // 999.75 + 500 - 200 - 400.10 = 899.65.
        const QStringList posts = {
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '1,000.00', 'EMP01', '', 'D', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '-0.25', 'EMP01', '', 'D', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'MD', '123', '1', '500', 'EMP01', '', 'P', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'PX', '', '1', '200', 'EMP01', '', 'C', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'OR1', 'CP', '', '1', '300.10', 'EMP01', '', 'C', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'OR1', 'FP', '123', '1', '100', 'EMP01', '', 'P', ''",
            "BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'PK', '', '1', '999', 'EMP01', '', 'D', ''",
        };
        for (const QString &p : posts)
            run(p);

        // The values are the visit, the new account status and the user. The user is stored twice,
        // as the code in ARClerk and as the written name in UserName.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001','1','EMP01'"));
        auto r = m_db.rows(QStringLiteral("SELECT HospitalBill, ProfFee, Medicare, TotalPayment, Balance, AccountStatus, "
                                          "ARClerk, UserName, LastUpdateAR FROM Billing__tbZevaMaster "
                                          "WHERE IDNum = '100001'"));
        QCOMPARE(int(r.size()), 1);
        // The correction of -0.25 is a debit like the charge, so it lowers the bill itself and is
        // not counted as a payment.
        QCOMPARE(amount(r[0][0]), QStringLiteral("999.75"));
        QCOMPARE(amount(r[0][1]), QStringLiteral("500"));
        QCOMPARE(amount(r[0][2]), QStringLiteral("200"));
        // A payment to the doctor counts beside the payment to the hospital: 300.10 + 100.
        QCOMPARE(amount(r[0][3]), QStringLiteral("400.1"));
        QCOMPARE(amount(r[0][4]), QStringLiteral("899.65"));
        QCOMPARE(r[0][5].toString(), QStringLiteral("1"));
        QCOMPARE(r[0][6].toString(), QStringLiteral("EMP01"));
        // Built from the password file: last name, first name and the initial of the middle name
        // REYES.
        QCOMPARE(r[0][7].toString(), QStringLiteral("DELA PAZ, ANA R."));
        QVERIFY(!r[0][8].isNull());
        // The visit has an update time of its own, which must be set together with the one on the
        // receivable record.
        QVERIFY(!m_db.value(QStringLiteral("SELECT lastupdatedar FROM Patient_Data__tbPatient WHERE IDNum = '100001'"))
                          .isNull());
        // The ledger's figures are the same sums, read through the confinement bill.
        for (const QString &call : {QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill '100001'"),
                                    QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill_OutPatient'100001'")}) {
            // The second command has no blank between the procedure name and its first quote, so
            // the command reader must separate them itself. It is also the out-patient variant
            // asked for an in-patient number, and has to give the same figures.
            const srv::ExecResult bill = run(call);
            QCOMPARE(int(bill.sets.size()), 1);
            const auto &set = bill.sets.front();
            // Medicare comes before ProfFee here, the other way round from the SELECT above, so
            // the positions in the next checks differ.
            QCOMPARE(set.columns, QStringList({"HospitalBill", "Medicare", "ProfFee", "TotalPayment"}));
            QCOMPARE(int(set.rows.size()), 1);
            QCOMPARE(amount(set.rows[0][0]), QStringLiteral("999.75"));
            QCOMPARE(amount(set.rows[0][1]), QStringLiteral("200"));
            QCOMPARE(amount(set.rows[0][2]), QStringLiteral("500"));
            QCOMPARE(amount(set.rows[0][3]), QStringLiteral("400.1"));
        }
        // An unknown visit still returns a result set, but one without rows; it is not an error.
        QVERIFY(run(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill 'NOSUCH'")).sets.front().rows.empty());
        // Balance = the lines' sum.
        QCOMPARE(amount(m_db.value(QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))),
                 amount(m_db.value(QStringLiteral(
                     "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '100001'"))));

        // NULL and '' leave the status; a user code not on file is refused
        // and leaves the record as it was.
        const QVariant clerk =
            m_db.value(QStringLiteral("SELECT UserName FROM Billing__tbZevaMaster WHERE IDNum = '100001'"));
        // EMP99 is not in the password file, so no name could be written. The status and the name
        // from the earlier update must both survive the refused call, which the next two checks
        // confirm.
        QVERIFY(m_db.errorOf(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001', NULL ,'EMP99'"))
                    .contains(QLatin1String("user 'EMP99' is not on file")));
        QCOMPARE(m_db.value(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))
                          .toString(),
                 QStringLiteral("1"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT UserName FROM Billing__tbZevaMaster WHERE IDNum = '100001'")), clerk);
        // Neither NULL nor an empty text is a status, so the account keeps '1' while its figures
        // are recalculated. The plain refresh after a posting depends on this.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001', NULL ,'EMP01'"));
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001','','EMP01'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))
                          .toString(),
                 QStringLiteral("1"));
        // The counterpart of the two calls before: a status that is sent does replace the stored
        // one.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001','2','EMP01'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))
                          .toString(),
                 QStringLiteral("2"));

        // A later posting is picked up by the next update.
        run("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'OR2', 'CP', '', '1', '899.65', 'EMP01', '', 'C', ''");
        // The payment posted just before is exactly the 899.65 still open, so the recalculated
        // balance has to be 0 with no rounding remainder.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100001', NULL ,'EMP01'"));
        QCOMPARE(amount(m_db.value(QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = '100001'"))),
                 QStringLiteral("0"));

        // A visit that is not a receivable account: nothing happens.
        QCOMPARE(m_db.errorOf(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '100002','1','EMP01'")), QString());
        // Visit 100002 exists as an admission but has no receivable record. The update must not
        // create one.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = '100002'"))
                          .toLongLong(),
                 0LL);
        // Out-patient lines live in their own table.
        run("BILLING..sp_ZEVA_SaveCharges 'O', 'P000001', '', '', 'LB', 'CBC', '1', '75', 'EMP01', '', 'D', ''");
        // The figures have to be summed from the out-patient ledger for this visit. Reading the
        // in-patient one would give 0 instead of 75.
        run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo 'P000001','0','EMP01'"));
        QCOMPARE(amount(m_db.value(QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = 'P000001'"))),
                 QStringLiteral("75"));
    }

    // A refund voucher's line leaves the receivable record's figures equal to
    // the visit's lines: the refund window sends no refresh after its lines,
    // and its visit kept the balance from before the refund. Both visits
    // start with no line, so each figure is the one line's amount.
    void postingAloneRefreshesTheReceivableRecord_data()
    {
        // The expected figures follow from the single line posted: a refund of 1000 gives payments
        // of -1000 and a balance of +1000, while a cancelled charge of -250 leaves the payments at
        // 0 and makes the balance -250.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("totalPayment");
        QTest::addColumn<QString>("balance");
        // RV is a debit of group 'R': it adds to the balance and takes off payments.
        QTest::newRow("hospital refund (A)")
            << "BILLING..sp_ZEVA_SaveCharges  'I', '100001' ,  '1001', 'R00000002', 'RV' ,  '', '1', 1000, 'EMP01', '',  "
               "'D', '', '', 'C001'"
            << "100001" << "-1000" << "1000";
        // Type E cancels the charge it pays back: a debit of -250 on the hospital bill.
        QTest::newRow("cancelled charge (E)")
            << "BILLING..sp_ZEVA_SaveCharges  'O', 'P000001' ,  '1001', 'R00000003', 'CA' ,  '', '1', -250, 'EMP01', '',  "
               "'D', '', '', ''"
            << "P000001" << "0" << "-250";
    }
    void postingAloneRefreshesTheReceivableRecord()
    {
        QFETCH(QString, command);
        QFETCH(QString, visit);
        QFETCH(QString, totalPayment);
        QFETCH(QString, balance);
        // No spZeva_UpdateReceivableInfo is sent here, so the figures read next can have been
        // brought up to date by the posting alone.
        QCOMPARE(m_db.errorOf(command), QString());
        const auto r = m_db.rows(QStringLiteral("SELECT TotalPayment, Balance FROM Billing__tbZevaMaster WHERE IDNum = '%1'")
                                     .arg(visit));
        QCOMPARE(int(r.size()), 1);
        QCOMPARE(amount(r[0][0]), totalPayment);
        QCOMPARE(amount(r[0][1]), balance);
    }

    // ------------------------------------------------------------------ receivable registration
    void manualPosting()
    {
        // 14 values as registration sends them: creates the admission and its record.
        run(QStringLiteral("Billing..sp_Zeva_ManualPosting  '1002 ' , '100010', '3/20/2024', '3/20/2024', ' C001',  "
                           "'04/20/2024', '', '', '', '', '', 'EMP01', '03/15/2024', '44'"));
        // The command was sent with '1002 ' and ' C001'. The expected values have no blanks, so
        // both are trimmed before they are stored; otherwise the new visit would match neither the
        // patient nor the company.
        auto v = m_db.rows(QStringLiteral("SELECT HospNum, AccountNum, AdmDate, dcrdate, BillingDate, Age "
                                          "FROM Patient_Data__tbPatient WHERE IDNum = '100010'"));
        QCOMPARE(int(v.size()), 1);
        QCOMPARE(v[0][0].toString(), QStringLiteral("1002"));
        QCOMPARE(v[0][1].toString(), QStringLiteral("C001"));
        // The admission date is the thirteenth value and the discharge date the third, so the two
        // must not be taken in the order they are sent.
        QCOMPARE(v[0][2].toString(), QStringLiteral("2024-03-15 00:00:00.000"));
        QCOMPARE(v[0][3].toString(), QStringLiteral("2024-03-20 00:00:00.000"));
        QCOMPARE(v[0][5].toLongLong(), 44LL);
        // The admission has a companion row in a second table. The credit line checked further
        // down is kept there, so it has to be created together with the visit.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient2 WHERE IDNum = '100010'"))
                          .toLongLong(),
                 1LL);
        auto z = m_db.rows(QStringLiteral("SELECT HospNum, PatientType, AccountNum, DueDate, Age, RegisteredBy, "
                                          "CreditLimit, AccountStatus FROM Billing__tbZevaMaster WHERE IDNum = '100010'"));
        QCOMPARE(int(z.size()), 1);
        QCOMPARE(z[0][0].toString(), QStringLiteral("1002"));
        // The patient type is not sent. It follows from the number, which has no leading P.
        QCOMPARE(z[0][1].toString(), QStringLiteral("I"));
        QCOMPARE(z[0][3].toString(), QStringLiteral("2024-04-20 00:00:00.000"));
        QCOMPARE(z[0][4].toString(), QStringLiteral("44"));
        QCOMPARE(z[0][5].toString(), QStringLiteral("EMP01"));
        // The 14-value form carries no limits. The credit limit stays NULL, meaning not given, and
        // is not set to 0.
        QVERIFY(z[0][6].isNull());

        // 18 values as the manual-posting window sends them: updates the same record.
        run(QStringLiteral("Billing..sp_Zeva_ManualPosting  '1002' , '100010', '', '', 'C002',  '', 'PEDRO`S', "
                           "'ADDR', 'EMPLOYER', '555', 'EMPADDR', 'EMP02', '03/15/2024', '44', 5000.00, 100, 200.5, "
                           "300"));
        // The admission number identifies the record, so a second call must change it and not add
        // another.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = '100010'"))
                          .toLongLong(),
                 1LL);
        // CHECK is a reserved word in SQL, so that column name needs the quotes.
        z = m_db.rows(QStringLiteral("SELECT AccountNum, GuarantorName, GuarantorEmployer, GuarantorTelNum, CreditLimit, "
                                     "Card, \"Check\", LOA, RegisteredBy, DcrDate FROM Billing__tbZevaMaster "
                                     "WHERE IDNum = '100010'"));
        QCOMPARE(z[0][0].toString(), QStringLiteral("C002"));
        // The backtick is an ordinary character in this text and has to be stored as it was sent.
        QCOMPARE(z[0][1].toString(), QStringLiteral("PEDRO`S"));
        QCOMPARE(z[0][2].toString(), QStringLiteral("EMPLOYER"));
        QCOMPARE(z[0][3].toString(), QStringLiteral("555"));
        QCOMPARE(amount(z[0][4]), QStringLiteral("5000"));
        QCOMPARE(amount(z[0][5]), QStringLiteral("100"));
        QCOMPARE(amount(z[0][6]), QStringLiteral("200.5"));
        QCOMPARE(amount(z[0][7]), QStringLiteral("300"));
        QCOMPARE(z[0][8].toString(), QStringLiteral("EMP01")); // who registered stays
        QCOMPARE(z[0][9].toString(), QStringLiteral("2024-03-20 00:00:00.000")); // no date sent: kept
        // The credit limit is held in two places, on the receivable record and on the companion
        // row of the visit, and one call has to write both.
        QCOMPARE(amount(m_db.value(QStringLiteral("SELECT CreditLine FROM Patient_Data__tbPatient2 WHERE IDNum = '100010'"))),
                 QStringLiteral("5000"));
        // The visit keeps its dates when none are sent; the account follows.
        v = m_db.rows(QStringLiteral("SELECT AccountNum, dcrdate FROM Patient_Data__tbPatient WHERE IDNum = '100010'"));
        QCOMPARE(v[0][0].toString(), QStringLiteral("C002"));
        QCOMPARE(v[0][1].toString(), QStringLiteral("2024-03-20 00:00:00.000"));

        // A consultation number creates an out-patient visit.
        run(QStringLiteral("Billing..sp_Zeva_ManualPosting  '1002' , 'P000010', '', '', 'PERSONAL',  '', '', '', '', "
                           "'', '', 'EMP01', '03/15/2024', '44'"));
        // The leading P decides which visit table is used, so the same command that made an
        // admission before now makes an out-patient visit.
        QCOMPARE(m_db.value(QStringLiteral("SELECT hospnum FROM Patient_Data__tbOutPatient WHERE IDNum = 'P000010'"))
                          .toString(),
                 QStringLiteral("1002"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT PatientType FROM Billing__tbZevaMaster WHERE IDNum = 'P000010'"))
                          .toString(),
                 QStringLiteral("O"));
        // Then lines can be posted on it.
        run("BILLING..sp_ZEVA_SaveCharges 'O', 'P000010', '1002', '', 'BF', '', '1', '10', 'EMP01', 'OPD', 'D', ''");
        // The posting form used here has no account value, so PERSONAL can only come from the
        // visit just created.
        QCOMPARE(m_db.value(QStringLiteral("SELECT AccountNum FROM Billing__tbbillopdailyout WHERE IDNum = 'P000010'"))
                          .toString(),
                 QStringLiteral("PERSONAL"));
    }

    // Registration: numbers drawn first, then master file, receivable record
    // and opening lines in one transaction; a failure rolls all of it back.
    void registration_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("saved") << false;
        QTest::newRow("failing line rolls back") << true;
    }
    void registration()
    {
        QFETCH(bool, fail);
        // Both numbers are drawn before beginTransaction(). If they were drawn inside it, a
        // rollback would give them back and the last check of this test would fail.
        const QString hosp = m_db->callProcedure(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), {})
                                 .output.toString();
        const QString adm = m_db->callProcedure(QStringLiteral("Patient_Data..sp_adm_GetTempIDNum"), {})
                                .output.toString();
        QVERIFY(!hosp.isEmpty() && !adm.isEmpty());
        m_db->beginTransaction();
        bool failed = false;
        try {
            // The date mask left blank is replaced by an empty text before the command is sent, so
            // the procedure receives no birth date instead of two slashes.
            run(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '%1', 'SANTOS', 'ROSA', 'CRUZ', '1 MAIN ST', "
                               "'SAN JOSE', '1200', 'F', '/  /', '30', '1', ''")
                    .arg(hosp)
                    .replace(QLatin1String("'/  /'"), QLatin1String("''")));
            run(QStringLiteral("Billing..sp_Zeva_ManualPosting  '%1' , '%2', '3/20/2024', '3/20/2024', 'C001',  "
                               "'04/20/2024', '', '', '', '', '', 'EMP01', '03/15/2024', '30'")
                    .arg(hosp, adm));
            run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'BF', '', '1', '12,500.00', "
                               "'EMP01', 'OPD', 'D', ''")
                    .arg(adm, hosp));
            // The failing variant breaks the last of the four commands: 1.500,00 has point and
            // comma the wrong way round. By then the patient, the visit, the receivable record and
            // the first line are already written, so the rollback has something from each step to
            // undo.
            run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'MD', '123', '1', '%3', "
                               "'EMP01', 'OPD', 'P', ''")
                    .arg(adm, hosp, fail ? QStringLiteral("1.500,00") : QStringLiteral("1500.00")));
            m_db->commit();
        } catch (const srv::SqlError &) {
            // The rollback has to be sent explicitly, because a refused command leaves the
            // transaction open. The flag is compared outside the handler, so an unexpected failure
            // of the valid variant is reported too.
            failed = true;
            m_db->rollback();
        }
        QCOMPARE(failed, fail);
        // One expected count serves three tables: the patient, the visit and the receivable record
        // either all exist or none does.
        const qlonglong expectRows = fail ? 0 : 1;
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster WHERE HospNum = '%1'").arg(hosp))
                          .toLongLong(),
                 expectRows);
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient WHERE IDNum = '%1'").arg(adm))
                          .toLongLong(),
                 expectRows);
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = '%1'").arg(adm))
                          .toLongLong(),
                 expectRows);
        // A saved registration leaves two lines, the opening balance and the doctor's fee.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(adm))
                          .toLongLong(),
                 fail ? 0LL : 2LL);
        if (!fail) {
            run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL ,'EMP01'").arg(adm));
            // 12,500.00 brought forward plus the fee of 1500.00.
            QCOMPARE(amount(m_db.value(QStringLiteral("SELECT Balance FROM Billing__tbZevaMaster WHERE IDNum = '%1'")
                                           .arg(adm))),
                     QStringLiteral("14000"));
        }
        // Numbers drawn before the transaction stay used.
        QVERIFY(m_db->callProcedure(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), {}).output.toString()
                != hosp);
    }

    void manualPostingErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("problem");
        // Fifteen values fit neither form. The additional amounts are sent as a group of four or
        // not at all.
        QTest::newRow("15 values") << "Billing..sp_Zeva_ManualPosting  '1002' , '100011', '', '', 'C001',  '', '', "
                                      "'', '', '', '', 'EMP01', '', '44', 5"
                                   << "14 or 18";
        // 100001 exists and belongs to 1001. Accepting it for 1002 would move another patient's
        // admission, so manualPostingErrors() also checks that its hospital number is unchanged.
        QTest::newRow("another patient's admission")
            << "Billing..sp_Zeva_ManualPosting  '1002' , '100001', '', '', 'C001',  '', '', '', '', '', '', "
               "'EMP01', '', '44'"
            << "belongs to";
        // A new admission without a hospital number would belong to nobody.
        QTest::newRow("empty hospital number, new admission")
            << "Billing..sp_Zeva_ManualPosting  '' , '100011', '', '', 'C001',  '', '', '', '', '', '', "
               "'EMP01', '', '44'"
            << "hospital number";
        // Since values are trimmed, a text of blanks has to be treated like an empty one. Checking
        // for emptiness before trimming would let it through.
        QTest::newRow("blank hospital number, new admission")
            << "Billing..sp_Zeva_ManualPosting  '   ' , '100011', '', '', 'C001',  '', '', '', '', '', '', "
               "'EMP01', '', '44'"
            << "hospital number";
        // The thirtieth of February has a valid form but is no day of the calendar. It must be
        // refused and not moved on into March.
        QTest::newRow("bad date") << "Billing..sp_Zeva_ManualPosting  '1002' , '100011', '02/30/2024', '', 'C001',  "
                                     "'', '', '', '', '', '', 'EMP01', '', '44'"
                                  << "discharge date";
        // The credit limit 5 is readable and the next value is not. The message names the card
        // amount, which shows that the amounts are checked one by one and not just as a group.
        QTest::newRow("bad amount") << "Billing..sp_Zeva_ManualPosting  '1002' , '100011', '', '', 'C001',  '', '', "
                                       "'', '', '', '', 'EMP01', '', '44', 5, 'x', 0, 0"
                                    << "card";
    }
    void manualPostingErrors()
    {
        QFETCH(QString, command);
        QFETCH(QString, problem);
        const QString error = m_db.errorOf(command);
        QVERIFY2(error.contains(QLatin1String("sp_Zeva_ManualPosting"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY2(error.contains(problem, Qt::CaseInsensitive), qPrintable(error));
        // Several tables are written by one call, so a refusal must leave neither a visit nor a
        // receivable record for 100011 behind.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient WHERE IDNum = '100011'"))
                          .toLongLong(),
                 0LL);
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster WHERE IDNum = '100011'")).toLongLong(),
                 0LL);
        QCOMPARE(m_db.value(QStringLiteral("SELECT HospNum FROM Billing__tbZevaMaster WHERE IDNum = '100001'")).toString(),
                 QStringLiteral("1001"));
    }

    // ------------------------------------------------------------------ login log
    void loginLog()
    {
        // Empty table: the program sends '' as the sequence.
        run(QStringLiteral("Billing..SP_Billing_UserLogin '','EMP01', 'LogIn (ZEVA):', '03/15/2024 8:05:09 AM', ''"));
        auto r = m_db.rows(QStringLiteral("SELECT logsequence, EmployeeID, Remarks, LoginDate, LogOutDate "
                                          "FROM Billing__tbBilling_UserLogin"));
        QCOMPARE(int(r.size()), 1);
        // With an empty sequence on an empty table the procedure has to assign the number itself,
        // starting at 1.
        QCOMPARE(r[0][0].toLongLong(), 1LL);
        QCOMPARE(r[0][2].toString(), QStringLiteral("LogIn (ZEVA):"));
        QCOMPARE(r[0][3].toString(), QStringLiteral("2024-03-15 08:05:09.000"));
        // A NULL log-out date is what marks a row as open, and the following calls find the user's
        // row by it.
        QVERIFY(r[0][4].isNull());

        // Remarks are replaced by the whole new text; other users untouched.
        run(QStringLiteral("Billing..SP_Billing_UserLogin '2','EMP02', 'LogIn (ZEVA):', '03/15/2024 9:00:00 AM', ''"));
        // The command names the user but no sequence number, so the procedure itself has to find
        // the row that is still open.
        run(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks 'EMP01', 'LogIn (ZEVA):Open Patient Info 100001;'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE EmployeeID = 'EMP01'"))
                          .toString(),
                 QStringLiteral("LogIn (ZEVA):Open Patient Info 100001;"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE EmployeeID = 'EMP02'"))
                          .toString(),
                 QStringLiteral("LogIn (ZEVA):"));

        // Log-out closes the open row only.
        run(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'EMP01'"));
        // The log-out time is kept so that the later session can be shown not to have changed it.
        const QVariant closedAt =
            m_db.value(QStringLiteral("SELECT LogOutDate FROM Billing__tbBilling_UserLogin WHERE logsequence = 1"));
        QVERIFY(!closedAt.isNull());
        QVERIFY(m_db.value(QStringLiteral("SELECT LogOutDate FROM Billing__tbBilling_UserLogin WHERE EmployeeID = 'EMP02'"))
                         .isNull());

        // A later run: a new open row; remarks and log-out touch it, not the closed one.
        run(QStringLiteral("Billing..SP_Billing_UserLogin '3','EMP01', 'LogIn (ZEVA):', '03/16/2024 8:00:00 AM', ''"));
        // EMP01 now has two rows, 1 closed and 3 open. An update by user code alone would
        // overwrite the remarks and the log-out time of the earlier session.
        run(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks 'EMP01', 'LogIn (ZEVA):Exit program;'"));
        run(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'EMP01'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE logsequence = 1"))
                          .toString(),
                 QStringLiteral("LogIn (ZEVA):Open Patient Info 100001;"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT LogOutDate FROM Billing__tbBilling_UserLogin WHERE logsequence = 1")),
                 closedAt);
        QCOMPARE(m_db.value(QStringLiteral("SELECT Remarks FROM Billing__tbBilling_UserLogin WHERE logsequence = 3"))
                          .toString(),
                 QStringLiteral("LogIn (ZEVA):Exit program;"));
        QVERIFY(!m_db.value(QStringLiteral("SELECT LogOutDate FROM Billing__tbBilling_UserLogin WHERE logsequence = 3"))
                          .isNull());

        // No open row: remarks and log-out change nothing.
        run(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks 'EMP01', 'lost'"));
        // With no session open, the log-out has to pass without an error. run() would throw if the
        // procedure refused it.
        run(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'EMP01'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Billing__tbBilling_UserLogin WHERE Remarks = 'lost'"))
                          .toLongLong(),
                 0LL);
    }

    // Two workstations read the same Max + 1: the second login still gets a row
    // of its own under the next free number.
    void loginSequenceTaken()
    {
        run(QStringLiteral("Billing..SP_Billing_UserLogin '7','EMP01', 'LogIn (ZEVA):', '03/15/2024', ''"));
        // Sends the sequence already taken by EMP01 together with a date that cannot be read.
        // Neither may prevent the login from being logged: the row gets 8, the next free number,
        // and the server's time.
        run(QStringLiteral("Billing..SP_Billing_UserLogin '7','EMP02', 'LogIn (ZEVA):', 'not a date', ''"));
        const auto r = m_db.rows(QStringLiteral("SELECT EmployeeID, logsequence, LoginDate FROM Billing__tbBilling_UserLogin "
                                                "ORDER BY logsequence"));
        QCOMPARE(int(r.size()), 2);
        QCOMPARE(r[0][1].toLongLong(), 7LL);
        QCOMPARE(r[1][0].toString(), QStringLiteral("EMP02"));
        QCOMPARE(r[1][1].toLongLong(), 8LL);
        QVERIFY(!r[1][2].isNull()); // an unreadable workstation date takes the server's time
        // A log row without a user could not be found again by the remarks or log-out calls, so an
        // empty user code is refused, unlike a taken number or a bad date.
        QVERIFY(m_db.errorOf(QStringLiteral("Billing..SP_Billing_UserLogin '1','', 'LogIn (ZEVA):', '', ''"))
                         .contains(QLatin1String("SP_Billing_UserLogin"), Qt::CaseInsensitive));
    }

    // ------------------------------------------------------------------ rights
    void userSettings()
    {
        // The order of the flags is fixed and they carry no names, so a shift by one place would
        // give a user other rights without any error. The form type stands as text between the
        // long run of flags and the last four.
        const QString save1 = "BILLING..spBilling_SaveUserSettings 'EMP02',1,1,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,"
                              "1,1,1,1,0,1,1,'3', 0,0,0,1";
        run(save1);
        auto r = m_db.rows(QStringLiteral("SELECT Verify, Reports, BuildFile, PartitionAccount, MasterFile, ManualAR, "
                                          "CIFile, RecomputeBill, Flag29, OpenLateCharge FROM Billing__tbFinancialUserSettings "
                                          "WHERE UserID = 'EMP02' AND FormType = '3'"));
        QCOMPARE(int(r.size()), 1);
        // The columns read back are picked from the beginning, the middle and the end of the list.
        // The closing 1 is OpenLateCharge, the very last value sent, so a shift anywhere before it
        // is likely to show.
        QCOMPARE(r[0], (Row{1LL, 1LL, 0LL, 1LL, 1LL, 0LL, 1LL, 1LL, 0LL, 1LL}));

        // Saving again replaces the row; another form type is a row of its own.
        run("BILLING..spBilling_SaveUserSettings 'EMP02',0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
            "0,0,0,0,1,0,0,'3', 0,0,0,0");
        run("BILLING..spBilling_SaveUserSettings 'EMP02',1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0,0,0,"
            "0,0,0,0,0,0,0,'2', 0,0,0,0");
        r = m_db.rows(QStringLiteral("SELECT FormType, Verify, ManualAR, OpenLateCharge FROM Billing__tbFinancialUserSettings "
                                     "WHERE UserID = 'EMP02' ORDER BY FormType"));
        // User and form type together identify a row. Three saves leave two rows: the second save
        // replaced form type 3, and the third added form type 2.
        QCOMPARE(int(r.size()), 2);
        QCOMPARE(r[0], (Row{QStringLiteral("2"), 1LL, 0LL, 0LL}));
        QCOMPARE(r[1], (Row{QStringLiteral("3"), 0LL, 1LL, 0LL}));

        // A flag is 0 or 1. A 2 is refused rather than read as yes.
        const QString badFlag = m_db.errorOf("BILLING..spBilling_SaveUserSettings 'EMP02',2,1,0,0,0,1,1,1,1,1,0,0,0,0,0,"
                                             "0,0,0,0,0,0,1,1,1,1,0,1,1,'3', 0,0,0,1");
        QVERIFY2(badFlag.contains(QLatin1String("spBilling_SaveUserSettings"), Qt::CaseInsensitive),
                 qPrintable(badFlag));
        QVERIFY(m_db.errorOf("BILLING..spBilling_SaveUserSettings 'EMP02',1,1,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,"
                             "1,1,1,1,0,1,1,'ZEVA', 0,0,0,1")
                         .contains(QLatin1String("form type")));
        // One value short at the end. The flags would otherwise be stored with the last right
        // undefined.
        QVERIFY(!m_db.errorOf("BILLING..spBilling_SaveUserSettings 'EMP02',1,1,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,"
                              "1,1,1,1,0,1,1,'3', 0,0,0")
                          .isEmpty());
    }

    void searchFinancialUsers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("firstName");
        // Of the four names starting with DEL, EMP01 matches department 7 and EMP03 is found
        // through its department '00', which the search for department 2 accepts as well. EMP02
        // belongs to department 2, and EMP04 is inactive.
        QTest::newRow("last-name prefix, this program")
            << "BILLING..spBilling_SearchFinancialUsers '7','DEL'" << QStringList{"EMP01", "EMP03"}
            << "DELA PAZ, ANA R.";
        // The prefix matches without regard to case. DELA ROSA also begins with it and is left out
        // because that user is inactive.
        QTest::newRow("lower-case prefix") << "BILLING..spBilling_SearchFinancialUsers '7','dela'"
                                           << QStringList{"EMP01"} << "DELA PAZ, ANA R.";
        // The second value may also be a user code. No last name starts with EMP03, so the row can
        // be found through the code alone.
        QTest::newRow("code") << "BILLING..spBilling_SearchFinancialUsers '7','EMP03'" << QStringList{"EMP03"}
                              << "DELOS REYES, CARL";
        QTest::newRow("billing department") << "BILLING..spBilling_SearchFinancialUsers '2','DEL'"
                                            << QStringList{"EMP02", "EMP03"} << "DELGADO, BEN";
        // Department 47 contains the digit 7 but is not department 7. The comparison must be on
        // the whole code, or EMP01 would be found here.
        QTest::newRow("other department's code") << "BILLING..spBilling_SearchFinancialUsers '47','EMP01'"
                                                 << QStringList{} << "";
        QTest::newRow("inactive user") << "BILLING..spBilling_SearchFinancialUsers '7','DELA ROSA'"
                                       << QStringList{} << "";
    }
    void searchFinancialUsers()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, ids);
        QFETCH(QString, firstName);
        const auto result = run(command);
        QCOMPARE(int(result.sets.size()), 1);
        const auto &set = result.sets.front();
        QStringList got;
        for (const auto &row : set.rows)
            got << row.at(0).toString();
        // The lists are compared in order, so the sequence of the rows is part of the result, not
        // just their presence.
        QCOMPARE(got, ids);
        // Column names and the written name are checked only when rows are expected; for the empty
        // searches the empty list is the whole result.
        if (!ids.isEmpty()) {
            QCOMPARE(set.columns.at(0).toLower(), QStringLiteral("employeeid"));
            QCOMPARE(set.columns.at(1).toLower(), QStringLiteral("employeename"));
            QCOMPARE(set.rows.front().at(1).toString(), firstName);
        }
    }

    // ------------------------------------------------------------------ number series
    void counters_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("readBack");
        const QString bs = "Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum";
        // The statement series has three counters in one row. Without a value the general one
        // advances, with 'IPD' or 'OPD' the counter of that kind, and each readBack query names
        // the single column that should move.
        QTest::newRow("statement") << "Billing..sp_ZEVA_GetNewBSNum"
                                   << "SELECT BSNum FROM Billing__tbZevaBSNum";
        QTest::newRow("statement IPD") << "Billing..sp_ZEVA_GetNewBSNum 'IPD'"
                                       << "SELECT BSIPDNum FROM Billing__tbZevaBSNum";
        QTest::newRow("statement OPD") << "Billing..sp_ZEVA_GetNewBSNum 'OPD'"
                                       << "SELECT BSOPDNum FROM Billing__tbZevaBSNum";
        QTest::newRow("OB share") << "Billing..sp_ZEVA_GetNewOBShareNum"
                                  << "SELECT OBShareNum FROM Billing__tbZevaLastNumber";
        QTest::newRow("ER share") << "Billing..sp_ZEVA_GetNewERShareNum"
                                  << "SELECT ERShareNum FROM Billing__tbZevaLastNumber";
        QTest::newRow("discount control") << "Billing..sp_BILLING_GetNewControlNum"
                                          << "SELECT ControlNum FROM Billing__tbZevaLastNumber";
        QTest::newRow("posting reference") << "BILLING..sp_ZEVA_GetNewRefNum"
                                           << "SELECT Refnum FROM Billing__tbZEVALastRefNum";
        Q_UNUSED(bs);
    }
    void counters()
    {
        QFETCH(QString, command);
        QFETCH(QString, readBack);
        // The start is read from the database instead of being assumed, so the steps of the loop
        // are relative to it.
        const qlonglong start = m_db.value(readBack).toLongLong();
        for (int i = 1; i <= 3; ++i) {
            const auto r = run(command);
            QCOMPARE(m_db.value(readBack).toLongLong(), start + i);
            QCOMPARE(int(r.sets.size()), 1);
            // The number handed out must be the one just stored. Returning the value from before
            // the update would give the same number to the next caller.
            QCOMPARE(r.sets.front().rows.front().front().toString(), QString::number(start + i));
        }
        // The other series of the row did not move.
        QCOMPARE(m_db.value(QStringLiteral("SELECT BSNum + BSIPDNum + BSOPDNum FROM Billing__tbZevaBSNum")).toLongLong()
                          + m_db.value(QStringLiteral("SELECT OBShareNum + ERShareNum + ControlNum FROM Billing__tbZevaLastNumber"))
                                          .toLongLong()
                                    + m_db.value(QStringLiteral("SELECT Refnum FROM Billing__tbZEVALastRefNum")).toLongLong(),
                 start + 3);
        // An unknown series name is an error. Falling back to the general counter would use up a
        // number of the wrong series.
        QVERIFY(m_db.errorOf(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum 'XYZ'")).contains(QLatin1String("sp_ZEVA_GetNewBSNum")));
        QVERIFY(m_db.errorOf(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum 'IPD', 'OPD'"))
                         .contains(QLatin1String("sp_ZEVA_GetNewBSNum"), Qt::CaseInsensitive));
    }

    // Two sessions on the same file never draw the same number: while one holds
    // its transaction open the other cannot advance the counter.
    void countersTwoSessions()
    {
        // A second connection to the same database file stands for another workstation. It has its
        // own transactions and sees just what the first one has committed.
        auto other = srv::Session::open(m_db.setting());
        QVERIFY(other);
        // A short wait keeps the test quick, because the blocked draw further down can only end by
        // running into this limit.
        other->setBusyTimeout(100);
        QSet<QString> seen;
        auto draw = [](srv::Session &s) {
            return s.execute("Billing..sp_ZEVA_GetNewBSNum").sets.front().rows.front().front().toString();
        };
        // The sessions take turns without a transaction of their own, so each draw has to be
        // committed before the other session reads the counter.
        for (int i = 0; i < 5; ++i) {
            seen.insert(draw(m_db.session()));
            seen.insert(draw(*other));
        }
        // A set drops duplicates, so ten members from ten draws mean that no number came up twice.
        QCOMPARE(seen.size(), 10);

        m_db->beginTransaction();
        // The counter is now advanced but not committed, so the other session must neither read
        // the old value nor write a new one.
        const QString mine = draw(m_db.session());
        bool refused = false;
        try {
            // The expected outcome is an exception. A number returned here would repeat the one
            // just drawn, since the other session cannot see it.
            draw(*other);
        } catch (const srv::SqlError &) {
            refused = true;
        }
        QVERIFY(refused);
        m_db->commit();
        const QString theirs = draw(*other);
        // A difference of exactly 1 shows that the refused attempt used up no number.
        QCOMPARE(theirs.toLongLong(), mine.toLongLong() + 1);
        QCOMPARE(m_db.rowsOf(*other, QStringLiteral("SELECT BSNum FROM Billing__tbZevaBSNum")).front().front().toLongLong(),
                 theirs.toLongLong());
    }

    void outputParameterProcedures()
    {
        // Numbers in use are passed over.
        m_db.exec(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName) VALUES ('0000002', 'X')"));
        auto call = [this](const QString &name) { return m_db->callProcedure(name, {}).output.toString(); };
        // The counter starts at 1. On the next call 0000002 is already a patient inserted above,
        // so the series has to go on to 0000003.
        QCOMPARE(call(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum")), QStringLiteral("0000001"));
        QCOMPARE(call(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum")), QStringLiteral("0000003"));
        QCOMPARE(call(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID")), QStringLiteral("00000002")); // P00000001 exists
        QCOMPARE(call(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID")), QStringLiteral("00000003"));
        // The temporary number will be used as an admission number. A letter in it, above all a
        // leading P, would make the other procedures take the visit for an out-patient one.
        const QString temp = call(QStringLiteral("Patient_Data..sp_adm_GetTempIDNum"));
        QVERIFY(!temp.isEmpty() && temp.size() <= 10);
        for (const QChar c : temp)
            QVERIFY(c.isDigit()); // reads as an in-patient number
        QVERIFY(call(QStringLiteral("Patient_Data..sp_adm_GetTempIDNum")) != temp);
        // The counter must hold the number last handed out, 3, and not the count of calls, 2.
        // Otherwise the next draw would meet the used numbers again.
        QCOMPARE(m_db.value(QStringLiteral("SELECT HospNum FROM Patient_Data__tbAdmLastNumber")).toLongLong(), 3LL);
    }

    // ------------------------------------------------------------------ account checks and look-ups
    void invoiceFunction_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("invoice");
        // Visit 100001 has two invoices under C001, and 00000012 is the later one but has status
        // 'C'. Taking the highest number without looking at the status would return that one.
        QTest::newRow("open invoice; the cancelled newer one is ignored")
            << "Select Billing.dbo.fnGetInvoiceNum( '100001','C001') as InvoiceNum" << "00000011";
        // The visit is invoiced, but under C001. Visit and account both have to match.
        QTest::newRow("other account") << "Select Billing.dbo.fnGetInvoiceNum( '100001','C002') as InvoiceNum" << "";
        QTest::newRow("not invoiced") << "Select Billing.dbo.fnGetInvoiceNum( '100002','PERSONAL') as InvoiceNum" << "";
    }
    void invoiceFunction()
    {
        QFETCH(QString, command);
        QFETCH(QString, invoice);
        const auto r = run(command);
        QCOMPARE(int(r.sets.size()), 1);
        // The function is called in a SELECT, so there is one row even when no invoice exists, and
        // absence shows in the value instead of in the row count.
        QCOMPARE(int(r.sets.front().rows.size()), 1);
        const QVariant v = r.sets.front().rows.front().front();
        QVERIFY(!v.isNull()); // '' rather than NULL for no invoice
        QCOMPARE(v.toString(), invoice);
    }

    void accountName_data()
    {
        // One code field serves three kinds of account, and each kind fills the same five columns:
        // a company, a business class with just its name, or a patient with the name and the
        // joined address. The status is left empty for the last two.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("address");
        QTest::newRow("active company") << "C001" << 1 << "A" << "ACME CORP" << "1 AYALA AVE";
        // The status comes back as stored, in lower case, so a caller comparing it has to allow
        // for both cases.
        QTest::newRow("lower-case status, NULLs read as ''") << "C002" << 1 << "a" << "BETA HMO" << "";
        QTest::newRow("business class") << "HMOCL" << 1 << "" << "HEALTH MAINTENANCE" << "";
        QTest::newRow("hospital number") << "1001" << 1 << "" << "DELA CRUZ, JUAN SANTOS"
                                         << "12 RIZAL ST SAN ISIDRO MAKATI METRO MANILA";
        QTest::newRow("unknown") << "ZZZ" << 0 << "" << "" << "";
    }
    void accountName()
    {
        QFETCH(QString, code);
        QFETCH(int, rowCount);
        QFETCH(QString, status);
        QFETCH(QString, company);
        QFETCH(QString, address);
        const auto r = run(QStringLiteral("Billing..sp_Zeva_GetAccountName '%1'").arg(code));
        QCOMPARE(int(r.sets.size()), 1);
        const auto &set = r.sets.front();
        QCOMPARE(int(set.rows.size()), rowCount);
        // The columns are checked before the row count is looked at, because they must be present
        // for an unknown code too, where the set has no rows.
        for (const QString col : {"Status", "Company", "Address", "Officer", "Position"})
            QVERIFY2(set.columns.contains(col, Qt::CaseInsensitive), qPrintable(col));
        if (rowCount) {
            const auto &row = set.rows.front();
            // Finds a value by column name without regard to case, so the order of the columns
            // does not matter. An unknown name gives an invalid QVariant, which counts as null and
            // would fail the Officer check below.
            auto col = [&](const QString &name) {
                for (int i = 0; i < set.columns.size(); ++i)
                    if (set.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                        return row.at(i).toVariant();
                return QVariant();
            };
            QCOMPARE(col("Status").toString(), status);
            QCOMPARE(col("Company").toString(), company);
            QCOMPARE(col("Address").toString(), address);
            // Officer is NULL in the file for C002 and has no source for a patient, yet it must
            // come back as an empty text.
            QVERIFY(!col("Officer").isNull());
        }
    }

    void pendingRequests()
    {
        auto r = run(QStringLiteral("Billing..sp_BILLING_RepListOfPendingRequest '100001'"));
        // 100001 has two requests, and R2 with status 'D' must not be listed. The one request of
        // 100002 also has status 'D', so its list is empty.
        QCOMPARE(int(r.sets.front().rows.size()), 1);
        QCOMPARE(r.sets.front().rows.front().front().toString(), QStringLiteral("R1"));
        r = run(QStringLiteral("Billing..sp_BILLING_RepListOfPendingRequest '100002'"));
        QCOMPARE(int(r.sets.front().rows.size()), 0);
    }

    void signatories()
    {
        auto head = run(QStringLiteral("Billing..sp_ZEVA_GetHeadInfo")).sets.front();
        QCOMPARE(int(head.rows.size()), 1);
        QCOMPARE(head.columns, (QStringList{"CollectionHead", "Title", "HeadName"}));
        // Before anything is entered the head is one row of blanks, so a caller can read the first
        // row without testing for it.
        QCOMPARE(head.rows.front().front().toString(), QString());

        // ThirdCollector is left out on purpose. It has to come back as an empty text in its own
        // place, so that the fourth and fifth names do not move up.
        m_db.exec(QStringLiteral("UPDATE Billing__tbZevaInfo SET CollectionHead = 'ROSA LIM', Title = 'CREDIT HEAD', "
                                "Firstcollector = 'A', SecondCollector = 'B', FourthCollector = 'D', FifthCollector = 'E'"));
        head = run(QStringLiteral("Billing..sp_ZEVA_GetHeadInfo")).sets.front();
        QCOMPARE(head.rows.front().at(0).toString(), QStringLiteral("ROSA LIM"));
        QCOMPARE(head.rows.front().at(1).toString(), QStringLiteral("CREDIT HEAD"));
        const auto collectors = run(QStringLiteral("Billing..sp_Zeva_GetCollectors")).sets.front();
        QCOMPARE(collectors.columns,
                 (QStringList{"Firstcollector", "SecondCollector", "ThirdCollector", "FourthCollector",
                              "FifthCollector"}));
        QCOMPARE(collectors.rows.front(), (Row{"A", "B", "", "D", "E"}));

        // No signatory row at all: collectors come back empty, the head as blanks.
        m_db.exec(QStringLiteral("DELETE FROM Billing__tbZevaInfo"));
        // The two procedures differ here: the list of collectors may have no row, while the head
        // still returns its single one. Callers of the first have to test for that.
        QCOMPARE(int(run(QStringLiteral("Billing..sp_Zeva_GetCollectors")).sets.front().rows.size()), 0);
        QCOMPARE(int(run(QStringLiteral("Billing..sp_ZEVA_GetHeadInfo")).sets.front().rows.size()), 1);
    }

    void clerkAndNames()
    {
        auto r = run(QStringLiteral("Patient_Data..sp_Adm_GetClerkName 'EMP02'")).sets.front();
        QCOMPARE(int(r.rows.size()), 1);
        // The column is looked up by name, so the test does not depend on where it stands. EMP02
        // has no middle name, and none of the spacing or the point for an initial may remain.
        QCOMPARE(r.rows.front().at(r.columns.indexOf(QStringLiteral("employeename"))).toString(),
                 QStringLiteral("DELGADO, BEN"));
        QCOMPARE(int(run(QStringLiteral("Patient_Data..sp_Adm_GetClerkName 'NOBODY'")).sets.front().rows.size()), 0);

        // The file holds REYES in capitals and the query sends it in lower case, so the comparison
        // has to ignore case.
        QCOMPARE(int(run(QStringLiteral("Patient_Data..sp_Adm_ValidateLastName 'reyes'")).sets.front().rows.size()), 1);
        QCOMPARE(int(run(QStringLiteral("Patient_Data..sp_Adm_ValidateLastName 'SANTOS'")).sets.front().rows.size()),
                 1); // known as a middle name
        QCOMPARE(int(run(QStringLiteral("Patient_Data..sp_Adm_ValidateLastName 'XYZZY'")).sets.front().rows.size()), 0);
    }

    void masterFile()
    {
        run(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '1003', 'GARCIA', 'LUIS', 'TAN', '5 MABINI ST', "
                           "'POBLACION', '1200', 'M', '01/31/1980', '44', '2', '33-1234567-8'"));
        auto r = m_db.rows(QStringLiteral("SELECT LastName, FirstName, MiddleName, Housestreet, Barangay, ZipCode, Sex, "
                                          "BirthDate, Age, CivilStatus, SSS, Town, Province "
                                          "FROM Patient_Data__tbMaster WHERE HospNum = '1003'"));
        QCOMPARE(int(r.size()), 1);
        // Town and Province are not among the values sent. They come from the address file through
        // zip code 1200, and the birth date is stored in the long form with a time of midnight.
        QCOMPARE(r[0], (Row{"GARCIA", "LUIS", "TAN", "5 MABINI ST", "POBLACION", "1200", "M",
                            "1980-01-31 00:00:00.000", 44LL, "2", "33-1234567-8", "MAKATI", "METRO MANILA"}));

        // Update: an empty birth date and sex clear them; the block-list flag stays.
        run(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '1002', 'REYES', 'MARIA', 'LIM', '', '', '', '', '', "
                           "'', '', ''"));
        r = m_db.rows(QStringLiteral("SELECT Sex, BirthDate, PatientStatus FROM Patient_Data__tbMaster WHERE HospNum = '1002'"));
        // The two cleared values differ: the sex becomes an empty text, the birth date NULL. The
        // status 'B' is not part of the command, so the update must leave that column out instead
        // of blanking it.
        QCOMPARE(r[0], (Row{"", QVariant(), "B"}));
        // Two patients from the fixture and one inserted here. The second call had to update 1002
        // and not add a row.
        QCOMPARE(m_db.value(QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster")).toLongLong(), 3LL);

        // The sex may be empty, as the update above shows, but a letter other than a known one is
        // refused.
        const QString bad = m_db.errorOf(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '1003', 'GARCIA', 'LUIS', "
                                                        "'TAN', '', '', '', 'X', '', '', '', ''"));
        QVERIFY2(bad.contains(QLatin1String("sp_ZEVA_UpdateMasterFile"), Qt::CaseInsensitive), qPrintable(bad));
        QVERIFY(!m_db.errorOf(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile '1003', 'GARCIA'")).isEmpty());
    }

    void blockList()
    {
        run(QStringLiteral("Billing..sp_Zeva_BlockListOrRevokeBlocklisting '1001'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT PatientStatus FROM Patient_Data__tbMaster WHERE HospNum = '1001'"))
                          .toString(),
                 QStringLiteral("B"));
        // The same command sent twice returns to the start. It toggles the flag, so repeating a
        // call whose outcome is unknown could undo it.
        run(QStringLiteral("Billing..sp_Zeva_BlockListOrRevokeBlocklisting '1001'"));
        // toString() gives an empty string for NULL and for an empty text alike, so this check
        // accepts either as not listed.
        QCOMPARE(m_db.value(QStringLiteral("SELECT PatientStatus FROM Patient_Data__tbMaster WHERE HospNum = '1001'"))
                          .toString(),
                 QString());
        // Patient 1002 is on the block list from the start, so the first call here lifts it.
        run(QStringLiteral("Billing..sp_Zeva_BlockListOrRevokeBlocklisting '1002'"));
        QCOMPARE(m_db.value(QStringLiteral("SELECT PatientStatus FROM Patient_Data__tbMaster WHERE HospNum = '1002'"))
                          .toString(),
                 QString());
        // An unknown patient is an error that names the number, so that a mistyped one is not
        // taken for a change that was made.
        QVERIFY(m_db.errorOf(QStringLiteral("Billing..sp_Zeva_BlockListOrRevokeBlocklisting '7777'"))
                         .contains(QLatin1String("7777")));
    }

    void consolidatedAR()
    {
        run("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', '', 'LB', 'CBC', '1', '1200', 'EMP01', '', 'D', ''");
        run("BILLING..sp_ZEVA_SaveCharges 'I', '100001', '1001', 'OR1', 'CP', '', '1', '200', 'EMP01', '', 'C', ''");
        run("BILLING..sp_ZEVA_SaveCharges 'O', 'P000001', '1001', '', 'MD', '123', '1', '300', 'EMP01', '', 'P', ''");
        // A row left over from an earlier run, for another patient. The report table must be
        // cleared before it is filled, or the count of two below would be three.
        m_db.exec(QStringLiteral("INSERT INTO Billing__tbZevaRepConsolidatedAR (HospNum, IDNum) VALUES ('9', 'old')"));
        run(QStringLiteral("Billing..sp_Zeva_RepConsolidatedPatientsAR '1001'"));
        const auto r = m_db.rows(QStringLiteral("SELECT RowNo, IDNum, PatientName, Company, Bucket, Amount1, Amount2, "
                                                "Amount4, Amount5 FROM Billing__tbZevaRepConsolidatedAR ORDER BY RowNo"));
        // One row for each receivable record of the patient. Visit 100002 also belongs to 1001 but
        // has no such record, so it is not in the report.
        QCOMPARE(int(r.size()), 2);
        QCOMPARE(r[0][1].toString(), QStringLiteral("100001"));
        QCOMPARE(r[0][2].toString(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        QCOMPARE(r[0][3].toString(), QStringLiteral("ACME CORP"));
        QCOMPARE(r[0][4].toLongLong(), 5LL); // discharged in March 2024
        // Amount1 is the hospital bill, Amount4 the payments and Amount5 what is left: 1200 - 200
        // = 1000.
        QCOMPARE(amount(r[0][5]), QStringLiteral("1200"));
        QCOMPARE(amount(r[0][7]), QStringLiteral("200"));
        QCOMPARE(amount(r[0][8]), QStringLiteral("1000"));
        QCOMPARE(r[1][1].toString(), QStringLiteral("P000001"));
        QCOMPARE(r[1][4].toLongLong(), 1LL); // not discharged: current
        // The doctor's fee stands in Amount2, apart from the hospital bill, and with no payment it
        // is also the whole remaining 300.
        QCOMPARE(amount(r[1][6]), QStringLiteral("300"));
        QCOMPARE(amount(r[1][8]), QStringLiteral("300"));
    }
};

// This variant of the main function creates no GUI application, so the tests run without a
// display. The class is declared in a source file and not in a header, so the generated moc code
// has to be included after it.
QTEST_GUILESS_MAIN(TestProcsShell)
#include "test_procs_shell.moc"
