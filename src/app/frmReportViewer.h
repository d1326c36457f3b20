#pragma once
// The non-modal report viewer: a child window of the main window showing the
// report that was open when it loaded. ShowReport makes a new one per report.

#include "app/ReportViewerBase.h"

class frmReportViewer : public ReportViewerBase {
    Q_OBJECT
public:
    frmReportViewer();
};
