#pragma once
// A fresh embedded database per test with a few patients, their admissions
// and consultations and two users' rights rows; the shared connection points
// at it. Also a recording stand-in for the windows the search windows open.

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "tests/support/FixtureDatabase.h"

#include <QDynamicPropertyChangeEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace searchfixture {

inline const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Housestreet, Town, AccountNum) VALUES
 ('1001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1975-03-09 00:00:00.000', '12 RIZAL ST', 'MAKATI', NULL),
 ('1002', 'DELA CRUZ', 'MARIA', 'REYES', 'F', '1980-07-15 00:00:00.000', NULL, NULL, NULL),
 ('1003', 'DELGADO', 'PEDRO', NULL, 'M', '1990-01-01 00:00:00.000', NULL, NULL, 'C002'),
 ('1004', 'SANTOS', 'ANA', 'LIM', 'F', '1975-03-20 00:00:00.000', NULL, NULL, NULL),
 ('1005', 'REYES', 'JOSE', NULL, 'M', '2001-11-30 00:00:00.000', NULL, NULL, NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, isMultiple) VALUES
 ('100001', '1001', 'PERSONAL', '2024-01-05 08:00:00.000', '2024-01-10 12:00:00.000', '2024-01-10 12:00:00.000', 0),
 ('100002', '1001', 'C001', '2024-06-01 09:30:00.000', NULL, NULL, 1),
 ('100003', '1003', 'C002', '2024-02-01 10:00:00.000', '2024-02-03 10:00:00.000', NULL, 0);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, billingdate) VALUES
 ('P000001', '1001', 'PERSONAL', '2024-03-03 08:00:00.000', '2024-03-03 11:00:00.000', NULL),
 ('P000002', '1002', 'C001', '2024-04-04 08:00:00.000', NULL, NULL),
 ('12345B', '1004', 'PERSONAL', '2024-05-05 08:00:00.000', NULL, NULL);
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, AccountNum) VALUES ('100001', '1001', 'PERSONAL');
INSERT INTO Billing__tbFinancialUserSettings (UserID, FormType, UpdateAccount, PatientLedger, ManualAR, CIFile, MasterFile) VALUES
 ('ALL', '3', 1, 1, 1, 1, 1),
 ('LIMITED', '3', 0, 1, 0, 0, 1),
 ('LIMITED', '1', 1, 1, 1, 1, 1);
)SQL";

class Database : public testsupport::FixtureDatabase {
public:
    // A new database file with the fixture; the shared connection opens it.
    void fresh() { FixtureDatabase::fresh(QStringLiteral("search"), kFixture); }
};

// Stands in for a window the search windows open by name: records the
// hand-over properties in the order they were set and whether it was loaded
// before its modal show.
class Recorder : public forms::Form {
public:
    QStringList setOrder;
    QHash<QString, QString> values;
    bool loadedBeforeShow = false;
    int modalShows = 0;

protected:
    void build() override { setClientSize(3000, 2000); }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            setOrder << QString::fromLatin1(name);
            values.insert(QString::fromLatin1(name), property(name.constData()).toString());
        }
        return forms::Form::event(e);
    }
};

inline Recorder *installRecorder(const QString &name)
{
    auto *r = new Recorder;
    forms::setStandIn(name, r);
    return r;
}

} // namespace searchfixture
