/*
 * Supplies the SQL insert statements that fill a test database with patients, visits, revenue
 * codes, discount types and ledger lines. The rows refer to each other by plain keys: a charge
 * names its visit by IDNum, its patient by HospNum and its kind by RevenueID, so a changed key has
 * to change in every row that uses it. Admission charges go to tbbilldailybill and consultation
 * charges to tbbillopdailyout. The discount window programs and the statement test pass this list
 * to createDatabase, and the statement test adds its own rows after it. Their visit numbers and
 * expected totals depend on these values.
 */
#pragma once
// The small hospital of the discount tests: an admission with laboratory,
// x-ray, a doctor's fee and PhilHealth on the hospital bill; a consultation
// of the same patient with a payment; an empty consultation; a senior's
// consultation with central-supply charges; discount types with and without
// a rate table.

namespace discountfixture {

// The array has no closing null entry, so its length has to come from its type. Admission 5001
// starts with a hospital bill of 1,000 + 500 = 1,500, a doctor's fee of 2,000 and a PhilHealth
// credit of 300, which leaves 3,200. The statement test builds its expected figures on these
// amounts. P7002 has no ledger line. EM is the type with rates: its x-ray rate carries LessPHIC
// 'Y' while laboratory and doctor's fee carry 'N', so both bases can be exercised on one visit.
// CF, XX and ZZ have no rate rows, and ZZ differs from the others by its FormType.
inline const char *const Fixture[] = {
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, SeniorCitizenID) "
    "values ('000101', 'DELA CRUZ', 'JUAN', 'P', 'M', '')",
    "insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, SeniorCitizenID) "
    "values ('000102', 'REYES', 'ANA', 'B', 'F', 'SC-0042')",
    // A senior's consultation with central-supply charges (VAT inside).
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum, SeniorCitizen) values ('P7003', '000102', 'PERSONAL', 1)",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('CS', 'CENTRAL SUPPLY', 'D', 'H')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('P7003', '000102', 'C4AR', 'CS', 'GLV', 'GLOVES', 1, 1120, 'D', 'H', 'PERSONAL', "
    "'2024-02-03 08:00:00.000', '1001')",
    "insert into Build_File..tbCoCompany (AccountNum, Company, AccountType) values ('PERSONAL', 'PERSONAL', 'C')",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5001', '000101', 'PERSONAL', '301')",
    "insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen) values ('5001', 0)",
    "insert into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID) values ('5003', '000102', 'PERSONAL', '302')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7001', '000101', 'PERSONAL')",
    "insert into Patient_Data..tbOutPatient (IDNum, hospnum, accountnum) values ('P7002', '000101', 'PERSONAL')",
    "insert into Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) values ('5001', '000101', 'I', 'PERSONAL')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('LB', 'LABORATORY', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('XR', 'X-RAY', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('MD', 'PROFESSIONAL FEE', 'P', 'F')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('PX', 'PHILHEALTH - HOSPITAL', 'C', 'M')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('CP', 'PAYMENT', 'C', 'S')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('FD', 'DOCTOR DISCOUNT', 'P', 'D')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP) values ('VT', 'VAT', 'P', 'V')",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('D01', 'SANTOS', 'ANA')",
    "insert into Billing..tbBillDiscountType (DiscountCode, Description, FormType) values ('EM', 'EMPLOYEE', '3')",
    "insert into Billing..tbBillDiscountType (DiscountCode, Description, FormType) values ('CF', 'SENIOR CITIZEN', '3')",
    "insert into Billing..tbBillDiscountType (DiscountCode, Description, FormType) values ('XX', 'SPECIAL', '3')",
    "insert into Billing..tbBillDiscountType (DiscountCode, Description, FormType) values ('ZZ', 'CASHIER ONLY', '1')",
    "insert into Billing..tbBillDiscountRates (DiscountCode, AccountNum, RevenueID, Rate, LessPHIC) values ('EM', '', 'LB', 10, 'N')",
    "insert into Billing..tbBillDiscountRates (DiscountCode, AccountNum, RevenueID, Rate, LessPHIC) values ('EM', '', 'XR', 10, 'Y')",
    "insert into Billing..tbBillDiscountRates (DiscountCode, AccountNum, RevenueID, Rate, LessPHIC) values ('EM', '', 'MD', 5, 'N')",
    // Admission 5001: laboratory 1,000, x-ray 500, a doctor's fee of 2,000, PhilHealth 300 on the hospital bill.
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('5001', '000101', 'C1AR', 'LB', 'CBC', 'CBC', 1, 1000, 'D', 'H', 'PERSONAL', "
    "'2024-03-01 08:00:00.000', '1001')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('5001', '000101', 'C1AR', 'XR', 'CXR', 'CHEST PA', 1, 500, 'D', 'H', 'PERSONAL', "
    "'2024-03-01 09:00:00.000', '1001')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('5001', '000101', 'C2AR', 'MD', 'D01', 'DR. SANTOS, ANA', 1, 2000, 'P', 'F', "
    "'PERSONAL', '2024-03-01 10:00:00.000', '1001')",
    "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('5001', '000101', 'PHIC-5001', 'PX', '', 'PHILHEALTH', 1, 300, 'C', 'M', "
    "'PERSONAL', '2024-03-02 10:00:00.000', '1001')",
    // Consultation P7001: laboratory 300, a doctor's fee of 500, a payment of 100.
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('P7001', '000101', 'C3AR', 'LB', 'FBS', 'FBS', 1, 300, 'D', 'H', 'PERSONAL', "
    "'2024-02-01 08:00:00.000', '1001')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('P7001', '000101', 'C3AR', 'MD', 'D01', 'DR. SANTOS, ANA', 1, 500, 'P', 'F', "
    "'PERSONAL', '2024-02-01 09:00:00.000', '1001')",
    "insert into Billing..tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, "
    "AccountNum, TransDate, UserID) values ('P7001', '000101', 'OR1', 'CP', '', 'PAYMENT', 1, 100, 'C', 'S', 'PERSONAL', "
    "'2024-02-01 10:00:00.000', '1001')",
};

} // namespace discountfixture
