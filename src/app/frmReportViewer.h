#pragma once
// The non-modal report viewer: a child window of the main window showing the
// report a run handed it (a window of its own, owned by the window it was
// asked from, when that is not the main window). A run's show() makes a new
// one per report.

#include "app/ReportViewerBase.h"

class frmReportViewer : public ReportViewerBase {
    Q_OBJECT
public:
    frmReportViewer();
};
