#pragma once
// The additional-reports window's commands that open the doctors' fee report
// window: that window runs them with commands::RunVariant as the main
// window runs its own rows.

#include "app/commands/MainCommands.h"

namespace fees {

// "Medical Fee Collection Report" (mnuMedicalFeeCollectionReport), "Generate
// PF Aging Report" > "Summary" (mnuPFARSummary) and "Detailed" (mnuPFARDetailed).
QList<commands::Command> additionalReportsFeeCommands();

} // namespace fees
