#pragma once
// What a test reads after a window printed: the newest report any run
// showed or printed, with the document the viewer or printer got. Every
// test program that includes this records from its start; a case that
// checks nothing was printed forgets first (startWindowCase does).

#include "app/ReportRunner.h"

#include <memory>

namespace testsupport {

struct ShownReport {
    std::shared_ptr<report::Report> report;
    std::shared_ptr<const report::Document> document;
};

inline ShownReport &lastShown()
{
    static ShownReport shown;
    return shown;
}

// Installs the recorder as the runs' observer and forgets the last report.
inline void WatchReports()
{
    lastShown() = {};
    SetReportRunObserver([](const std::shared_ptr<report::Report> &r,
                            const std::shared_ptr<const report::Document> &doc) { lastShown() = {r, doc}; });
}

// The newest report shown or printed since WatchReports(); null when none.
inline std::shared_ptr<report::Report> LastReport() { return lastShown().report; }
// Its document as the viewer or printer got it; null when none.
inline std::shared_ptr<const report::Document> LastReportDocument() { return lastShown().document; }
// Forgets it, so the next read sees only what comes after.
inline void ForgetLastReport() { lastShown() = {}; }

// Recording from the program's start.
inline const bool watchingReports = (WatchReports(), true);

} // namespace testsupport
