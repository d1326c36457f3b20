#pragma once
// Values that windows hand over to each other through the program-wide
// module variables.

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>
#include <utility>

// True while a "..." button's code check runs: the check opens its search
// list unfiltered. Set only through RunBrowseLookup.
inline bool BrowseLookup = false;
// What a "..." button runs: CHECK with BrowseLookup set, the flag cleared on
// every way out (an early return, a refusal, an exception). A check that
// returned before clearing it would leave it to the next window's check,
// which would then list everything instead of looking up what is typed.
template <class Check> void RunBrowseLookup(Check &&check)
{
    struct Reset {
        ~Reset() { BrowseLookup = false; }
    } reset;
    BrowseLookup = true;
    std::forward<Check>(check)();
}
// The folder the program's file is in (report folders live beside it).
// Tests may set it; empty means the running program's own folder.
inline QString ProgramFolder;

// Which list the list window frmUtilities shows.
inline std::int16_t ListType = 0;
// The code chosen in a look-up list; emptied when the list loads.
inline QString LookupValue;
// "1" in-patient detailed, "2" in-patient summary, "3" out-patient: the
// income report that frmRepPeriod prints.
inline QString PeriodReportCode;
// Receivable status stored by the patient ledger: "0" O.K., "1" D.A.,
// "2" B.D.; empty until a ledger has stored one.
inline QString AccountStatus;

// Settings variables: the first row of Patient_Data..tbHospitalInfo, read
// once at start-up, each named after its column.
inline QString Company;
inline QString Address1;
inline QString TinNo;
inline QString ContactNo;
inline QString FinanceOfficer;
inline QString CurDate; // the server's date-time at start-up, as text
inline QString MTSServerName;
inline QString ReceivablePassword; // held as the stored Argon2id hash, never clear text
// Argon2id hash of the supervisor code of package editing: the settings
// row's ModifyPackagePassword; empty when none is set (the dialog says so).
inline QString ModifyPackagePassword;
// Granted by the supervisor password dialog: the package window's amounts
// and quantities may be edited. One flag, also known as ModifyPackageAllowed.
inline bool ModifyPackageGranted = false;
inline bool &ModifyPackageAllowed = ModifyPackageGranted;
// Argon2id hash of the code of the maintenance runs (transfer of old
// transactions, purging, recomputations): the settings row's
// MaintenancePassword; empty when none is set.
inline QString MaintenancePassword;
inline Currency QMSHCLimit;
inline QString ClientName;
inline bool isChargeUnusedPackageItems = false;
inline bool isHMOItemized = false;
inline bool isHMOTabular = false;
inline bool isLoyaltyCard = false;
inline bool isSOAColumnar = false;
inline bool ActivatePHICPNF = false;

// Login values.
inline QString EmployeeCode;
inline QString LoginDate;
inline QString LoginRemarks;
inline QString ConnectionString;
inline QString ReportFolder;

// The selected patient, set only by GetSelectedPatient.
inline QString SelectedHospNum;
inline QString SelectedIDNum;
inline QString SelectedAccountNum;
inline QString SelectedDischargeDate;
inline bool SelectedIsDischarged = false;
