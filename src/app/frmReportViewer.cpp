/*
 * Marks the viewer as an MDI child; ReportViewerBase does the rest.
 */
#include "app/frmReportViewer.h"

frmReportViewer::frmReportViewer()
{
    setMdiChild(true, true);
}
