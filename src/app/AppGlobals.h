#pragma once
// Values that windows hand over to each other through the program-wide
// module variables.

#include <QString>
#include <cstdint>

// Set by a "..." button just before it tabs out of its code box: the next
// code check opens its search list unfiltered and clears it.
inline bool BrowseLookup = false;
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
