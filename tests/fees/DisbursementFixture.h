/*
 * Builds a small hospital database from a list of insert statements and gives tests the means to
 * read back what the code under test wrote on the fee payments. A test calls openHospital() first,
 * which fills the file, opens it and wires the components, and closeHospital() last, which undoes
 * the forms, the pick handler and the components. In between, addOutPatientTenders() can add more
 * out-patient payments. stamps() reads the payment rows of both billing tables, stampedUnder()
 * filters that result by document number, and scalar() fetches a single value for other checks. No
 * state is kept here: the readers and addOutPatientTenders() work on the connection they are
 * given.
 */
#pragma once
// The small hospital of the disbursement tests: doctors' fee payments of
// November 2026 by every form of payment.
//
// Admission 5001 (DELA CRUZ, a receivable account), admission 5002 (REYES,
// paid at discharge, no receivable record), consultation P7001 (DELA CRUZ).
// Dr. SANTOS (D01, bank BA-001) and Dr. CRUZ (D02, bank BA-002).
//
// Fee payments (FP lines: amount paid, tax withheld, rate):
//   card  OR1 (VISA, charged 11/05, 3 days, 2.5 %):
//         5001 D01 1,000.00 + 100.00 tax (10 %)  gross 1,100.00  net 975.00
//         5001 D02   333.33                      gross   333.33  net 325.00 (8.33325 kept by the bank)
//   check OR2 (check number CHK100, no tender row):
//         5001 D01 2,000.00 + 200.00 tax        gross 2,200.00  net 2,000.00
//   check OR7 (tender row, dated 11/20, 2 days, 0 %):
//         5001 D02   450.00                      on 11/20
//   cash  OR3: 5002 D02 500.00 (cash patient); OR4: 5001 D01 700.00 tagged
//         "AR", 5001 D02 250.00 (in-patient); OR6: P7001 D01 800.00
//   card  OR5: 5001 D01 999.00 on 12/01 (after the period)

#include "tests/support/ProgramFixture.h"

#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>

namespace disbfixture {

// A comma ends a statement, and neighbouring literals without one are joined into a single string,
// so a comma dropped between two inserts would merge them. Fees and fee payments both carry DrCr
// 'P'; LGRP tells them apart, 'F' for a fee and 'S' for a payment, and stamps() relies on that.
// Each receipt's Amount is the sum of its payment lines without the tax: OR1 is 1000 + 333.33 =
// 1333.33 and OR4 is 700 + 250 = 950. Keep both sides in step when changing a figure. The two
// check cases differ on purpose of coverage: OR2 has a CheckNum and no tender row, OR7 a 'CH'
// tender row and no CheckNum.
inline const char *const Fixture[] = {
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000101', 'DELA CRUZ', 'JUAN', 'P')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) values ('000202', 'REYES', 'MARIA', 'L')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithHoldTax) values ('D01', 'SANTOS', 'ANA', 'BA-001', 10)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount) values ('D02', 'CRUZ', 'PEDRO', 'BA-002')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('MD', 'DOCTOR''S FEE', 'P', 'F')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('FP', 'DOCTOR PAYMENT', 'P', 'S')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('66', 'WITHHOLDING TAX', 'P', 'W')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5001', '000101', 'PERSONAL')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) values ('5002', '000202', 'PERSONAL')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) values "
    "('OR1', '2026-11-05', 1333.33, 'PERSONAL', '', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) values "
    "('OR2', '2026-11-06', 2000, 'PERSONAL', 'CHK100', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
    "('OR3', '2026-11-07', 500, 'PERSONAL', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
    "('OR4', '2026-11-08', 950, 'PERSONAL', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
    "('OR5', '2026-12-01', 999, 'PERSONAL', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
    "('OR6', '2026-11-09', 800, 'PERSONAL', 'OR', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PaymentType, Status) values "
    "('OR7', '2026-11-20', 450, 'PERSONAL', 'OR', '')",
    "insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values "
    "('OR1', 'CD', '2026-11-05', 3, 2.5, 'VISA')",
    "insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values "
    "('OR5', 'CD', '2026-12-01', 3, 2.5, 'VISA')",
    "insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) values "
    "('OR7', 'CH', '2026-11-20', 2, 0, 'BPI 7788')",
    // The fees.
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'C1AR', 'MD', 'D01', 6000, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'C1AR', 'MD', 'D02', 2000, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5002', '000202', 'C2AR', 'MD', 'D02', 500, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('P7001', '000101', 'C3AR', 'MD', 'D01', 800, 'P', 'F', 'PERSONAL', '2026-11-01 09:00:00.000')",
    // The fee payments.
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, "
    "WithholdingTax, WithholdingRate) values ('5001', '000101', 'OR1', 'FP', 'D01', 1000, 'P', 'S', 'PERSONAL', "
    "'2026-11-05 10:00:00.000', 100, 10)",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'OR1', 'FP', 'D02', 333.33, 'P', 'S', 'PERSONAL', '2026-11-05 10:01:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, "
    "WithholdingTax, WithholdingRate) values ('5001', '000101', 'OR2', 'FP', 'D01', 2000, 'P', 'S', 'PERSONAL', "
    "'2026-11-06 10:00:00.000', 200, 10)",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'OR7', 'FP', 'D02', 450, 'P', 'S', 'PERSONAL', '2026-11-20 10:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5002', '000202', 'OR3', 'FP', 'D02', 500, 'P', 'S', 'PERSONAL', '2026-11-07 10:00:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate, "
    "DisbursementType) values ('5001', '000101', 'OR4', 'FP', 'D01', 700, 'P', 'S', 'PERSONAL', '2026-11-08 10:00:00.000', 'AR')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'OR4', 'FP', 'D02', 250, 'P', 'S', 'PERSONAL', '2026-11-08 10:01:00.000')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('5001', '000101', 'OR5', 'FP', 'D01', 999, 'P', 'S', 'PERSONAL', '2026-12-01 10:00:00.000')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, AccountNum, TransDate) "
    "values ('P7001', '000101', 'OR6', 'FP', 'D01', 800, 'P', 'S', 'PERSONAL', '2026-11-09 10:00:00.000')",
    "insert into password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) values ('1001', 'BAUTISTA', 'ROSA', '-')",
};

// Out-patient P7001's card and check payments of the period, beside its cash
// payment OR6 (D01 800.00): card OR8 (MASTERCARD, 2.5 %) D02 600.00, kept
// by the bank 15.00, net 585.00; check OR9 (CHK200) D01 400.00, net 400.00.
inline void addOutPatientTenders(db::Connection &c)
{
    // The rows use the admission and the doctors inserted by Fixture, so the hospital must be open
    // before this runs. Like OR2, OR9 is marked as a check by its CheckNum alone, while OR8 has an
    // empty CheckNum and a 'CD' tender row. Both payment lines go to tbbillopdailyout, so stamps()
    // then returns eleven lines instead of nine.
    for (const char *sql :
         {"insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) "
          "values ('OR8', '2026-11-10', 600, 'PERSONAL', '', 'OR', '')",
          "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, CheckNum, PaymentType, Status) "
          "values ('OR9', '2026-11-11', 400, 'PERSONAL', 'CHK200', 'OR', '')",
          "insert into Billing..tbCashORTender (RefNum, TenderType, TenderDate, ClearingDays, ChargePercent, Remarks) "
          "values ('OR8', 'CD', '2026-11-10', 3, 2.5, 'MASTERCARD')",
          "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
          "AccountNum, TransDate) values ('P7001', '000101', 'OR8', 'FP', 'D02', 600, 'P', 'S', 'PERSONAL', "
          "'2026-11-10 10:00:00.000')",
          "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
          "AccountNum, TransDate) values ('P7001', '000101', 'OR9', 'FP', 'D01', 400, 'P', 'S', 'PERSONAL', "
          "'2026-11-11 10:00:00.000')"})
        c.execute(db::HandWritten(QString::fromLatin1(sql)));
}

// A new test database named after PATH with the hospital (its setting in
// FILE), opened as the program's connection with user 1001 signed in and the
// components wired.
inline bool openHospital(const QString &path, QString &file)
{
    // The caller's FILE is set before anything else, because the next step opens the database by
    // that name. It therefore holds the name even when the function ends by returning false.
    file = testsupport::fixtureDatabase(path, Fixture);
    testsupport::openAsProgram(file);
    // Every pick list gets the fixed answer -1 at once, so a test never waits for a user to choose
    // a row. A test that needs a real choice has to set its own handler after this call.
    components::setPickHandler([](const components::PickList &) { return -1; });
    // The result is that of the wiring alone; it does not report on the two database steps above.
    return testsupport::wireComponents();
}

inline void closeHospital()
{
    // The forms go first, while the pick handler and the components they may use are still in
    // place.
    forms::resetForms();
    // Takes away the fixed -1 answer so that it does not carry over into a later test in the same
    // process.
    components::setPickHandler({});
    components::releaseAll();
}

// "Table LineID DocNumber DocPostingDate" of every fee payment, in line order.
inline QStringList stamps(db::Connection &c)
{
    QStringList out;
    // The in-patient table is read first, so its rows come before the out-patient ones whatever
    // their dates: with the plain fixture, eight lines and then OR6.
    for (const char *table : {"tbbilldailybill", "tbbillopdailyout"}) {
        // There is no date condition, so OR5 of December is listed too, and a test can see whether
        // a run for November left it alone. The table name is pasted into the text, which is why "
        // where" starts with a blank.
        db::Recordset rs = testsupport::query(c, QStringLiteral("select IDNum, ItemID, RefNum, DocNumber, DocPostingDate from Billing..")
                                     + QLatin1String(table)
                                     + QStringLiteral(" where DrCr = 'P' and LGRP = 'S' order by LineID"));
        // Each line reads IDNum, ItemID, RefNum, DocNumber and the posting date cut to its first
        // ten characters, dropping the time. With number and date both empty, the join leaves two
        // blanks at the end and trimmed() removes them, so an unstamped payment reads "5001 D01
        // OR1", three parts only.
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(QStringLiteral("IDNum")), rs.text(QStringLiteral("ItemID")),
                               rs.text(QStringLiteral("RefNum")), rs.text(QStringLiteral("DocNumber")),
                               rs.text(QStringLiteral("DocPostingDate")).left(10)}
                       .join(QLatin1Char(' '))
                       .trimmed();
    }
    return out;
}

// The fee payments stamped under DOC: "IDNum ItemID RefNum".
inline QStringList stampedUnder(db::Connection &c, const QString &doc)
{
    QStringList out;
    // The rows are read from the database again on each call, so the result shows the stamps as
    // they stand now, in the order stamps() gives.
    for (const QString &s : stamps(c)) {
        // Splitting on a blank is the reverse of the join in stamps(), and holds as long as no
        // field contains a blank itself. Empty parts are kept, so a row with a date but no number
        // still has its number at index 3.
        const QStringList p = s.split(QLatin1Char(' '));
        // An unstamped row has three parts, so the size test must come before at(3). The number is
        // compared as exact text: "12" does not find "0012".
        if (p.size() > 3 && p.at(3) == doc)
            out << p.mid(0, 3).join(QLatin1Char(' '));
    }
    return out;
}

// Returns the first column of the first row as text; further rows and columns are ignored, so a
// query that can match several rows needs its own ordering.
inline QString scalar(db::Connection &c, const QString &sql)
{
    db::Recordset rs = testsupport::query(c, sql);
    // The end is tested before a value is read. No row gives a null string, which compares equal
    // to an empty one, so a test that must tell a missing row from an empty field should select a
    // count instead.
    return rs.eof() ? QString() : rs.value(0).toString();
}

} // namespace disbfixture
