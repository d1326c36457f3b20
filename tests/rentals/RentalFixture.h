#pragma once
// Three clinic occupants with October and November assessments.

namespace rentalfixture {

// Doctors 12, 121 and 7 rent clinics. October: 12's rental is paid (its
// light and misc. are open: a partial assessment), 121's is unpaid. November
// is batch-assessed (rental and withholding) for all three.
const char *const Fixture[] = {
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TelBill, WaterBill, Cable, "
    "ElectricRate, RentalVAT, MonthlyDues, CCTV, GoodWill) values "
    "('12', 'SANTOS', 'ANA', 'M', 500, 200, 300, 10.5, 12, 1000, 150, 400)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, ElectricRate) values "
    "('121', 'REYES', 'JOSE', NULL, 10.5)",
    "insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, ElectricRate) values "
    "('7', 'CRUZ', 'LINA', 'P', 11)",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('28', 'CLINIC RENTAL', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('WT', 'WITHHOLDING TAX', 'C', 'W')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('13', 'ELECTRICITY', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('MC', 'MISCELLANEOUS', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('BB', 'BALANCE FORWARD', 'D', 'H')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) values ('MH', 'GOODWILL', 'D', 'H')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, PaymentType, Status) values "
    "('OR090', '10/31/2026', 14250, 'RN', '')",
    "insert into Billing..tbCashORMaster (RefNum, Transdate, Amount, PaymentType, Status) values "
    "('OR100', '11/30/2026', 9500, 'RN', '')",
    "insert into Billing..tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, Amount, Quantity, "
    "ORNumber, RecordStatus, isPartial) values "
    "('A12-10', '012R', '012B', 'SANTOS, ANA M', '28', '10/31/2026', 15000, 1, 'OR090', '1', 1), "
    "('A12-10', '012R', '012B', 'SANTOS, ANA M', 'WT', '10/31/2026', -750, 1, 'OR090', '1', 1), "
    "('A12-10', '012R', '012B', 'SANTOS, ANA M', '13', '10/31/2026', 2625, 250, NULL, '', 0), "
    "('A12-10', '012R', '012B', 'SANTOS, ANA M', 'MC', '10/31/2026', 500, 0, '', '', 0), "
    "('A121-10', '0121R', '0121B', 'REYES, JOSE', '28', '10/31/2026', 10000, 1, NULL, '', 0), "
    "('A121-10', '0121R', '0121B', 'REYES, JOSE', 'WT', '10/31/2026', -500, 1, NULL, '', 0), "
    "('A12-11', '012R', '012B', 'SANTOS, ANA M', '28', '11/30/2026', 15000, 1, NULL, '', 0), "
    "('A12-11', '012R', '012B', 'SANTOS, ANA M', 'WT', '11/30/2026', -750, 1, NULL, '', 0), "
    "('A121-11', '0121R', '0121B', 'REYES, JOSE', '28', '11/30/2026', 10000, 1, NULL, '', 0), "
    "('A121-11', '0121R', '0121B', 'REYES, JOSE', 'WT', '11/30/2026', -500, 1, NULL, '', 0), "
    "('A7-11', '07R', '07B', 'CRUZ, LINA P', '28', '11/30/2026', 8000, 1, NULL, '', 0), "
    "('A7-11', '07R', '07B', 'CRUZ, LINA P', 'WT', '11/30/2026', -400, 1, NULL, '', 0)",
};

} // namespace rentalfixture
