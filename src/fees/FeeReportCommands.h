#pragma once
// The additional-reports window's commands that open the doctors' fee report
// window: the additional-reports table of the program's top carries them
// and runs them as the main window runs its own rows.

#include "app/CommandRows.h"

namespace fees {

// "Medical Fee Collection Report" (mnuMedicalFeeCollectionReport), "Generate
// PF Aging Report" > "Summary" (mnuPFARSummary) and "Detailed" (mnuPFARDetailed).
QList<commands::Command> additionalReportsFeeCommands();

} // namespace fees
