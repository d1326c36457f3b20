#pragma once
// The non-modal report viewer: a child window of the main window showing the
// report that was open when it loaded (a window of its own, owned by the
// window it was asked from, when that is not the main window). ShowReport
// makes a new one per report.

#include "app/ReportViewerBase.h"

class frmReportViewer : public ReportViewerBase {
    Q_OBJECT
public:
    frmReportViewer();
};
