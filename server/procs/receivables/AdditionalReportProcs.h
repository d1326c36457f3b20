#pragma once
// Procedures behind the additional report windows of single clients: the
// receivable movement of one account, the posted aging summaries and the
// credit-and-collection upload list.

namespace srv {
void registerAdditionalReportProcs();
} // namespace srv
