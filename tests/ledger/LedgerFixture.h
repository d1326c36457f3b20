/*
 * Gives the ledger tests and picture programs their two props: a database filled by one SQL
 * script, and a form that takes another window's place and notes what it is handed. The rows hang
 * together by IDNum and HospNum, and the tests assert sums over them, so a changed amount here
 * changes expected figures in test_ledger.cpp. Recorder listens through Qt's dynamic properties
 * and invokable methods. It has to be installed before the code under test opens the window by
 * name; afterwards the test reads what it gathered through the returned pointer.
 */
#pragma once
// A fresh embedded database per test: an in-patient admission with the
// figures of a plain bill, out-patient consultations (one ending in "B"), a
// visit shared by two payers, a blocklisted patient, an admission not yet
// discharged and not registered as a receivable, a consolidated
// consultation, two users (one with every ledger right, one without a rights
// row) and an open login row.

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "tests/support/FixtureDatabase.h"

#include <QDynamicPropertyChangeEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace ledgerfixture {

// Tables are named in the embedded database's form, Billing__x, where the application's commands
// write Billing..x. Admission 300001 comes to 7,000 + 3,000 hospital bill + 2,500 fee - 3,000 PHIC
// - 1,500 payment = 8,000; its two lines from P400009, 200 and -200, cancel, so moving them back
// leaves that total alone. Admission 300002 owes 20,000 + 5,000 - 2,000 = 23,000. Admission 300003
// has no row in tbZevaMaster, which is what makes it a non-receivable.
inline const char *kFixture = R"SQL(
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash) VALUES
 ('E100', 'BAUTISTA', 'ROSA', 'LIM', '7', 'x'),
 ('E200', 'GOMEZ', 'LEO', NULL, '7', 'x');
INSERT INTO Billing__tbFinancialUserSettings (UserID, FormType, RecomputeBill, SOA, UpdateBill, Reports, AdjustBill, PartitionAccount, OpenLateCharge, PatientLedger) VALUES
 ('E100', '3', 1, 1, 1, 1, 1, 1, 1, 1),
 ('E300', '3', 0, 1, 0, 1, 0, 0, 0, 1);
INSERT INTO Billing__tbBilling_UserLogin (logsequence, EmployeeID, Remarks, LoginDate, LogOutDate) VALUES
 (1, 'E100', 'Login;', '2024-05-01 08:00:00.000', NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES
 ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A'),
 ('C001', 'ACME CORPORATION', 'CORP', 'C', 'A'),
 ('H001', 'MEDICARD HMO', 'HMO', 'H', 'A');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Housestreet, Barangay, Town, Province, ZipCode, TelNo, PatientStatus) VALUES
 ('2001', 'SANTOS', 'MARIA', 'CRUZ', 'F', '5 Mabini St.', 'San Roque', 'Quezon City', 'Metro Manila', '1100', '555-0101', NULL),
 ('2002', 'REYES', 'JOSE', NULL, 'M', '8 Luna St.', 'Poblacion', 'Pasig', 'Metro Manila', '1600', NULL, 'b'),
 ('2003', 'LIM', 'ANA', 'GO', 'F', NULL, NULL, 'Makati', NULL, NULL, NULL, '');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, RoomID, RoomRate, AdmittingClerk, isPHIC, BadDebt, isAdjust, OPDIdnum) VALUES
 ('300001', '2001', 'C001', '2024-01-05 08:00:00.000', '2024-01-10 14:30:00.000', '2024-01-10 15:00:00.000', 'R101', 1500, 'E100', 0, 0, 0, 'P400009'),
 ('300002', '2003', 'H001', '2024-02-01 09:00:00.000', '2024-02-05 10:00:00.000', NULL, 'R202', 2000, NULL, 1, 1, 0, NULL),
 ('300003', '2002', 'PERSONAL', '2024-03-01 09:00:00.000', NULL, NULL, 'R303', 1000, NULL, 0, 0, 0, NULL);
INSERT INTO Patient_Data__tbPatient2 (IDNum, Remarks) VALUES ('300001', 'FOLLOW UP'), ('300002', NULL), ('300003', NULL);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, isPHIC, BadDebt, isAdjust) VALUES
 ('P400001', '2001', 'PERSONAL', '2024-04-04 08:00:00.000', '2024-04-04 11:00:00.000', 0, 0, 0),
 ('12345B', '2002', 'PERSONAL', '2024-04-05 08:00:00.000', '2024-04-05 09:00:00.000', 0, 0, 0),
 ('P400009', '2001', 'PERSONAL', '2024-01-02 08:00:00.000', '2024-01-02 10:00:00.000', 0, 0, 0);
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AccountStatus, UserName, ARClerk, LastUpdateAR, lateCharges) VALUES
 ('300001', '2001', 'I', 'C001', '1', 'BAUTISTA, ROSA L.', 'E100', '2024-01-11 09:00:00.000', 0),
 ('300002', '2003', 'I', 'H001', '0', NULL, NULL, NULL, 1),
 ('P400001', '2001', 'O', 'PERSONAL', '0', NULL, NULL, NULL, 0),
 ('12345B', '2002', 'O', 'PERSONAL', '0', NULL, NULL, NULL, 0);
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1) VALUES
 ('300002', 'H001', 'C001', 6000, 1000);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, ConsolidatedFrom) VALUES
 ('300001', '2001', 'C1AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 7000, 'D', 'H', '', '2024-01-06 09:00:00.000', 'E100', NULL),
 ('300001', '2001', 'C2AR', 'RM', 'R101', 'ROOM 101', 3000, 'D', 'H', '', '2024-01-10 08:00:00.000', 'E100', NULL),
 ('300001', '2001', 'C2AR', 'MD', 'D001', 'REYES, JOSE M.', 2500, 'P', 'F', '', '2024-01-10 08:00:00.000', 'E100', NULL),
 ('300001', '2001', 'PX1', 'PX', '', 'PHIC', 3000, 'C', 'M', '', '2024-01-10 12:00:00.000', 'E100', NULL),
 ('300001', '2001', 'OR100', 'CP', '', 'PAYMENT', 1500, 'C', 'S', '', '2024-01-10 13:00:00.000', 'E100', NULL),
 ('300001', '2001', 'C9AR', 'LB', 'UA', 'URINALYSIS', 200, 'D', 'H', '', '2024-01-02 09:00:00.000', 'E100', 'P400009'),
 ('300001', '2001', 'C9AR', 'LB', 'UA', 'URINALYSIS', -200, 'D', 'H', '', '2024-01-02 09:30:00.000', 'E100', 'P400009'),
 ('300002', '2003', 'C3AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 20000, 'D', 'H', '', '2024-02-02 09:00:00.000', 'E100', NULL),
 ('300002', '2003', 'C3AR', 'MD', 'D001', 'REYES, JOSE M.', 5000, 'P', 'F', '', '2024-02-02 09:00:00.000', 'E100', NULL),
 ('300002', '2003', 'OR200', 'CP', '', 'PAYMENT', 2000, 'C', 'S', 'C001', '2024-02-06 09:00:00.000', 'E100', NULL),
 ('300003', '2002', 'C4AR', 'RM', 'R303', 'ROOM 303', 1000, 'D', 'H', '', '2024-03-02 09:00:00.000', 'E100', NULL);
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('P400001', '2001', 'C5AR', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1200.5, 'D', 'H', '', '2024-04-04 09:00:00.000', 'E100'),
 ('P400001', '2001', 'OR300', 'CP', '', 'PAYMENT', 200.25, 'C', 'S', '', '2024-04-04 10:00:00.000', 'E100'),
 ('12345B', '2002', 'C6AR', 'XR', 'CXR', 'CHEST X-RAY', 850, 'D', 'H', '', '2024-04-05 08:30:00.000', 'E100');
)SQL";

// Ties the shared fixture database to this script. The picture programs use just its static exec,
// on a connection they open themselves.
class Database : public testsupport::FixtureDatabase {
public:
    // The base's name is spelled out because this fresh() hides the base function that takes a
    // name and a script.
    void fresh() { FixtureDatabase::fresh(QStringLiteral("ledger"), kFixture); }
};

// Stands in for a window of another area: records the hand-over values in
// the order they were set.
class Recorder : public forms::Form {
    Q_OBJECT
public:
    // Property names in the order they were set; a name given a second, different value appears
    // twice.
    QStringList setOrder;
    QHash<QString, QVariant> values;
    // Invoked methods as text, with their arguments, in call order.
    QStringList calls;
    // Q_INVOKABLE lets this be called by name through the meta-object, without the caller knowing
    // the class.
    Q_INVOKABLE void InitializeParms(const QString &a) { calls << QStringLiteral("InitializeParms(%1)").arg(a); }
    Q_INVOKABLE void InitializeParms(const QString &a, const QString &b, const QString &c, const Currency &d)
    {
        // All four values go into one arg() call, so a percent sign inside a value is not taken
        // for a placeholder. The amount is written with two decimals and no thousands separator:
        // 8000 becomes 8000.00.
        calls << QStringLiteral("InitializeParms(%1,%2,%3,%4)").arg(a, b, c, d.toText(2));
    }
    Q_INVOKABLE void LoadForm() { calls << QStringLiteral("LoadForm"); }

protected:
    void build() override { setClientSize(3000, 2000); }
    bool event(QEvent *e) override
    {
        // Setting a property that the class does not declare makes Qt send this event at once,
        // which is how the order is caught. Declaring one of the handed-over names with Q_PROPERTY
        // would silence the event for it.
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            setOrder << QString::fromLatin1(name);
            // The event carries just the name, so the value is read back from the object.
            values.insert(QString::fromLatin1(name), property(name.constData()));
        }
        return forms::Form::event(e);
    }
};

// The test keeps the returned pointer and reads it after the window has been used.
inline Recorder *installRecorder(const QString &name)
{
    auto *r = new Recorder;
    forms::setStandIn(name, r);
    return r;
}

} // namespace ledgerfixture
