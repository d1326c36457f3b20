#pragma once
// The small hospital of the refund and interest tests.
//
// Refunds: admission 5001 paid 11,250.50 on a bill of 10,000.00 (an excess
// of 1,250.50); admission 5002 paid 3,000.00 on a hospital bill of 2,000.00
// while Dr. Santos's fee of 1,000.00 is unpaid (balance 0); consultation
// P7001 paid 700.00 on 500.00. Dr. Santos withholds 10 % (kept as a
// percent), Dr. Cruz has no rate. The voucher counter stands at 122.
//
// Interest: company C001's receivable visits, dated from today so the days
// past due never change: 6001 due 30 days ago with 10,000.00 open; 6002
// discharged 55 days ago without a due date, 1,000.00 open; 6003 charged
// 25.00 interest 10 days ago on 4,975.00 (balance 5,000.00); 6004 paid
// over; 6005 discharged long before the period; 6007 due in 10 days.

#include "tests/support/ProgramFixture.h"

#include "platform/components/picker/PickList.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace refundfixture {

inline const char *const Fixture[] = {
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'DELA CRUZ', 'JUAN', 'P')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000202', 'REYES', 'MARIA', 'L')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('C001', 'ACME CORPORATION', 'C')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, WithHoldTax) values ('D01', 'SANTOS', 'ANA', 'M', 10)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) values ('D02', 'CRUZ', 'PEDRO', 'A')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('RM', 'ROOM AND BOARD', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('MD', 'DOCTOR''S FEE', 'P', 'F')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('CP', 'PAYMENT', 'C', 'S')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('FP', 'DOCTOR PAYMENT', 'P', 'S')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('WD', 'WITHHOLDING TAX - REFUND', 'P', 'W')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('RV', 'REFUND', 'D', 'R')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('99', 'REFUND - OTHERS', 'D', 'R')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('CA', 'LITHOTRIPTER', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('MT', 'DOCTOR''S MATERIALS', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('DX', 'DOCTOR''S MEDICINES', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('SP', 'SPECIAL PROCEDURES', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('IN', 'INTEREST ON UNPAID ACCOUNT', 'D', 'I')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5001', '000101', 'PERSONAL')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5002', '000202', 'PERSONAL')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5002', '000202', 'I', 'PERSONAL')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'C1AR', 'RM', 10000, 'D', 'H', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'OR1', 'CP', 11250.50, 'C', 'S', 'PERSONAL', '2026-11-05 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5002', '000202', 'C2AR', 'RM', 2000, 'D', 'H', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5002', '000202', 'C2AR', 'MD', 'D01', 1000, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5002', '000202', 'OR2', 'CP', 3000, 'C', 'S', 'PERSONAL', '2026-11-05 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('P7001', '000101', 'C3AR', 'RM', 500, 'D', 'H', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('P7001', '000101', 'OR3', 'CP', 700, 'C', 'S', 'PERSONAL', '2026-11-05 09:00:00.000')",
    "update Billing..tbBillRefundVoucherNumber set LastRVNum = 122",
};

// The interest visits, with dates counted back from TODAY.
inline QStringList interestFixture(const QDate &today)
{
    auto d = [&today](int daysBack) {
        return QLatin1Char('\'') + today.addDays(-daysBack).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    };
    struct Visit {
        const char *id;
        int discharged; // days back
        int due;        // days back; 9999: none
        const char *amount;
    };
    const Visit visits[] = {{"6001", 40, 30, "10000"}, {"6002", 55, 9999, "1000"}, {"6003", 45, 35, "4975"},
                            {"6004", 20, 9999, "800"}, {"6005", 900, 9999, "3000"}, {"6007", 5, -10, "700"}};
    QStringList sql;
    for (const Visit &v : visits) {
        const QString id = QString::fromLatin1(v.id);
        const QString due = v.due == 9999 ? QStringLiteral("NULL") : d(v.due);
        sql << QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, dcrdate) "
                              "values ('%1', '000202', 'C001', %2)")
                   .arg(id, d(v.discharged))
            << QStringLiteral("insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, "
                              "DueDate) values ('%1', '000202', 'I', 'C001', %2, %3)")
                   .arg(id, d(v.discharged), due)
            << QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, "
                              "LGRP, AccountNum, TransDate) values ('%1', '000202', 'C%1', 'RM', %2, 'D', 'H', 'C001', %3)")
                   .arg(id, QString::fromLatin1(v.amount), d(v.discharged + 2));
    }
    sql << QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                          "AccountNum, TransDate) values ('6003', '000202', 'INTOLD', 'IN', 25, 'D', 'I', 'C001', %1)")
               .arg(d(10))
        << QStringLiteral("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, "
                          "AccountNum, TransDate) values ('6004', '000202', 'OR6', 'CP', 900, 'C', 'S', 'C001', %1)")
               .arg(d(15))
        // Another user's staged bill is never touched.
        << QStringLiteral("insert into Billing..tbZevaWorkUnpaidBills (EmployeeID, AccountNum, HospNum, IDNum, PxName, "
                          "Amount, Include) values ('2002', 'C001', '000202', '6001', 'REYES, MARIA L', 10000, '')");
    return sql;
}

// A new database FILE (on PostgreSQL runs, a fresh database named after it)
// with the hospital (interest dates counted back from today), opened as the
// program's connection with user 1001 signed in and the components wired; a
// picker list that would open is left unanswered.
inline bool openHospital(const QString &file)
{
    std::vector<QByteArray> keep;
    std::vector<const char *> interest;
    for (const QString &s : interestFixture(QDate::currentDate()))
        keep.push_back(s.toUtf8());
    for (const QByteArray &b : keep)
        interest.push_back(b.constData());
    const QString db = testsupport::fixtureDatabase(file, Fixture, interest);
    testsupport::openAsProgram(db);
    components::setPickHandler([](const components::PickList &) { return -1; });
    return testsupport::wireComponents();
}

// The commands the program's connection sent that begin with PREFIX.
inline QStringList sent(const QString &prefix)
{
    QStringList out;
    for (const auto &e : SharedConnection().commandLog())
        if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
            out << e.sql;
    return out;
}

inline void closeHospital()
{
    forms::resetForms();
    components::setPickHandler({});
    components::releaseAll();
}

} // namespace refundfixture
