/*
 * Gives each test its own database file and points the program's global connection and components
 * at it. fresh() must run first, since the other members of Database read the shared connection it
 * sets. Tests then drive windows through the focus helpers, answer pick lists through a handler,
 * and check the outcome by querying the tables or reading the log of commands sent. Those globals
 * are shared by the whole process, so one database is current at a time.
 */
#pragma once
// A fresh embedded database per test with two patients, an admission that
// is a receivable account, an admission and a consultation that are not
// yet, a charge slip, companies, doctors and users; the shared connection
// and the patient-search, billing and code-search components point at it.

#include "app/AppGlobals.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace accountsfixture {

// Today, as the program counts it (the server's date at start-up).
inline const QString Today = QStringLiteral("12/10/2026 9:00:00 AM");

// The script only inserts rows and adds triggers, so the tables must exist once the connection is
// open. Account 100001 is the one with a Billing__tbZevaMaster row; 100002 and P00000001 have
// none. Its charges are 350 + 150 = 500 on slip C100AR and 2000 on C101AR, 2500 in all. Tests may
// rely on such figures, so a changed amount can alter their expected results. Both triggers abort
// an insert whose ItemID is 'BADDOC', one on each daily billing table.
inline const char *kFixture = R"SQL(
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES
 ('C001', 'ACME CORPORATION', 'C'), ('C002', 'BETA HEALTH PLAN', 'H'), ('PERSONAL', 'PERSONAL', 'C');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('BF', 'BALANCE FORWARD', 'D', 'H'), ('MD', 'PROFESSIONAL FEE', 'P', 'F'), ('PH', 'PHARMACY', 'D', 'H');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES
 ('D001', 'SANTOS', 'JOSE'), ('D002', 'LIM', 'ROSA'), ('BADDOC', 'REFUSED', 'POSTING');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('1001', 'CLERK', 'ANNA', 'x', 1), ('1002', 'HEAD', 'BEN', 'x', 1), ('1003', 'CHIEF', 'CORA', 'x', 1);
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, Housestreet,
  Barangay, Town, Province, ZipCode, CivilStatus) VALUES
 ('1001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1975-03-09 00:00:00.000', 51, '12 RIZAL ST', 'SAN ANTONIO', 'MAKATI',
  'METRO MANILA', '1200', '2'),
 ('1002', 'REYES', 'MARIA', 'LOPEZ', 'F', '1980-07-15 00:00:00.000', 46, '3 MABINI ST', 'POBLACION', 'PASIG',
  'METRO MANILA', '1600', '1');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, RoomID, Age,
  isMultiple) VALUES
 ('100001', '1001', 'C001', '2026-11-01 08:00:00.000', '2026-11-05 12:00:00.000', '2026-11-05 12:00:00.000', '301',
  51, 0),
 ('100002', '1002', 'PERSONAL', '2026-11-20 09:30:00.000', NULL, NULL, '302', 46, 0);
INSERT INTO Patient_Data__tbPatient2 (IDNum, Remarks) VALUES ('100001', 'FOR FOLLOW-UP');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, billingdate, GuarantorName,
  GuarantorAddress, GuarantorTelNum, GuarantorEmployer, EmployerAddress, Findings) VALUES
 ('P00000001', '1002', 'C001', '2026-11-10 08:00:00.000', '2026-11-10 11:00:00.000', NULL, 'PEDRO REYES',
  '3 MABINI ST', '555-0101', 'ACME', 'MAKATI', 'Sprained left ankle; no fracture.');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, DueDate,
  CreditLimit, Card, "Check", LOA, CIApprovedBy, AccountStatus) VALUES
 ('100001', '1001', 'I', 'C001', '2026-11-01 08:00:00.000', '2026-11-05 12:00:00.000', '2026-12-05 00:00:00.000',
  9999, 1000, 2500, 1500, '1002', '0');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
  DrCr, LGRP, AccountNum, RoomID, TransDate, UserID) VALUES
 ('100001', '1001', 'C100AR', 'PH', 'AMOX', 'AMOXICILLIN', 1, 350, 'D', 'H', 'C001', '301',
  '2026-11-02 10:00:00.000', '1001'),
 ('100001', '1001', 'C100AR', 'PH', 'PARA', 'PARACETAMOL', 1, 150, 'D', 'H', 'C001', '301',
  '2026-11-02 10:00:00.000', '1001'),
 ('100001', '1001', 'C101AR', 'MD', 'D001', 'DR. SANTOS, JOSE', 1, 2000, 'P', 'F', 'C001', '301',
  '2026-11-03 10:00:00.000', '1001');
-- A posting the server refuses, so a registration can fail mid-way.
CREATE TRIGGER refuse_bad_doctor BEFORE INSERT ON Billing__tbbilldailybill WHEN NEW.ItemID = 'BADDOC'
BEGIN SELECT RAISE(ABORT, 'posting refused for this doctor'); END;
CREATE TRIGGER refuse_bad_doctor_opd BEFORE INSERT ON Billing__tbbillopdailyout WHEN NEW.ItemID = 'BADDOC'
BEGIN SELECT RAISE(ABORT, 'posting refused for this doctor'); END;
)SQL";

class Database {
public:
    // QVERIFY returns from this function only, so after a failed step the calling test carries on
    // unless it checks for the failure itself.
    void fresh()
    {
        QVERIFY(m_dir.isValid());
        // The counter moves on with each call, giving accounts1.db, then accounts2.db, so no test
        // meets rows left by an earlier one.
        const QString file = m_dir.filePath(QStringLiteral("accounts%1.db").arg(++m_count));
        // Components of the previous test are let go before the new database is opened and
        // installed.
        components::releaseAll();
        auto c = db::Connection::open(file);
        char *err = nullptr;
        const int rc = sqlite3_exec(c->session().handle(), kFixture, nullptr, nullptr, &err);
        // The message is copied before sqlite3_free releases the buffer it came from; err stays
        // null when the script succeeds.
        const QString message = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));
        // The connection is shared only after the whole script has run, so a broken fixture does
        // not replace the previous one.
        SharedConnectionPtr() = c;
        m_file = file;

        PatientSearch = std::make_shared<clsPatientSearch>();
        QVERIFY(PatientSearch->InitConnection(c->connectionString(), QString()));
        // Taken from the search component, not created apart, so the globals refer to the same
        // objects that it uses.
        PatientClass = PatientSearch->PatientClass;
        Admission = PatientSearch->Admission;
        BillingServer = std::make_shared<clsBilling>();
        BillingServer->InitConnection(c->connectionString());
        CodeSearch = std::make_shared<clsCodeSearch>();
        CodeSearch->Connection = c;
        // Set to the fixed day of the fixture, so results that depend on CurDate do not vary with
        // the day the tests run.
        CurDate = Today;
        EmployeeCode = QStringLiteral("1001");
        BrowseLookup = false;
        // Cleared last, so that the log a test reads holds none of the commands sent during the
        // setup.
        c->clearCommandLog();
    }

    db::Connection &connection() { return *SharedConnectionPtr(); }

    QStringList commands() const
    {
        QStringList out;
        for (const auto &e : SharedConnectionPtr()->commandLog())
            out << e.sql;
        return out;
    }
    // Commands sent that start with `prefix` (any letter case).
    QStringList commandsStarting(const QString &prefix) const
    {
        QStringList out;
        // The match is at the very start of the text: "insert" finds "INSERT INTO ...", but a
        // command with leading blanks is passed over.
        for (const QString &s : commands())
            if (s.startsWith(prefix, Qt::CaseInsensitive))
                out << s;
        return out;
    }
    void clearCommands() { SharedConnectionPtr()->clearCommandLog(); }

    QVariant scalar(const QString &tsql)
    {
        db::Recordset rs = testsupport::query(connection(), tsql);
        // Without a row the result is an invalid QVariant, which text() turns into an empty string
        // and count() into 0. A count of 0 can thus mean a stored zero or no row at all.
        return rs.eof() ? QVariant() : rs.value(0);
    }
    QString text(const QString &tsql) { return scalar(tsql).toString(); }
    int count(const QString &tsql) { return scalar(tsql).toInt(); }

private:
    // The directory and the files in it are removed when this object is destroyed.
    QTemporaryDir m_dir;
    QString m_file;
    int m_count = 0;
};

// Answers every list: the row whose first column is `code` (-1 when none).
inline void pickCode(const QString &code)
{
    // The code is captured by value because the handler outlives this call; it stays in force
    // until another one is set.
    components::setPickHandler([code](const components::PickList &list) {
        // The first match wins. Blanks around the list's value are ignored, but letter case
        // counts, and so do blanks in the code asked for.
        for (int i = 0; i < list.rows.size(); ++i)
            if (!list.rows[i].isEmpty() && list.rows[i].first().trimmed() == code)
                return i;
        return -1;
    });
}

inline void pickNothing()
{
    // Gives the same -1 that pickCode() returns for a code not in the list, so a test can play a
    // user who chooses nothing.
    components::setPickHandler([](const components::PickList &) { return -1; });
}

// Shows a window and waits until it is active, so focus moves run its checks.
inline void showActive(forms::Form &f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
}

// Moves the focus from one control to another, as a click or Tab would,
// so the first one's Validate runs. False when the check kept the focus.
inline bool leave(QWidget *from, QWidget *to)
{
    // The first control must really hold the focus before the move, otherwise it has none to lose
    // and its check would not run.
    forms::SetFocus(from);
    forms::SetFocus(to);
    // Tells only that the focus left the first control, not that it reached the second; a disabled
    // target, for one, would not receive it.
    return QApplication::focusWidget() != from;
}

} // namespace accountsfixture
