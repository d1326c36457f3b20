#pragma once
// Procedures behind the receivable report windows: the aging rows every
// aging template reads, the summary of accounts' remarks and working table,
// and the recompute of one account's figures before its aging prints.

namespace srv {
void registerReceivableReportProcs();
} // namespace srv
