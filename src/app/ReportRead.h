#pragma once
// A report's data read while its window waits: on a thread of its own, on a
// connection of its own, with a window and a Stop when it takes long. Every
// window that shows a report it read from the database reads through here:
// the report windows' OK (reportkit::RunReport), the statement of account
// and the patient ledger's other prints.

class ReportRunner;

namespace db {
class Connection;
}

// The progress window's object name and texts, for tests that look for it.
inline constexpr char ReadProgressName[] = "ReportReadProgress";
inline constexpr char ReadingText[] = "Reading the report's data...";
inline constexpr char StoppingText[] = "Stopping...";
// Told when the user stopped the read.
inline constexpr char StoppedText[] = "Stopped";

// A read longer than this shows the progress window.
constexpr int kReadProgressAfterMs = 1000;

enum class ReadEnd { Read, Stopped };

// Reads the data of RUNNER's open report (subreports filled) into the run
// (ReportRunner::setDocument), on a thread of its own with a connection of
// its own to CONN's database, opened there; both are kept for the next read
// while CONN's session stays open (on PostgreSQL each read opens and closes
// its own), and the connection serves that thread alone. CONN stays with
// this thread, which goes on painting while the user's input is held
// back. The read sees what CONN has committed. After kReadProgressAfterMs
// a window says the data is being read and offers Stop: Stop stops the
// read's statement on the server, nothing read is kept, and the answer is
// Stopped. A failure throws report::Error (nothing kept either); what the
// read sent joins CONN's command log.
// Read on CONN here instead (under the busy pointer, no Stop): when CONN
// is inside a transaction, whose work another connection would not see,
// and when a test installed its own data source (SetReportDataSource).
ReadEnd ReadReport(ReportRunner &runner, db::Connection &conn);

// ReadReport, and "Stopped" told when the user stopped it: true when the
// run holds its document, to be shown (false after a Stop; the window
// stays as it was). A failure throws as ReadReport's.
bool ReadOrTellStopped(ReportRunner &runner, db::Connection &conn);
