#include "app/frmReportViewer.h"

#include "app/ReportRunner.h"

frmReportViewer::frmReportViewer() : forms::Form(forms::FormKind::MultiInstance)
{
    setMdiChild(true);
    setStartState(Qt::WindowMaximized);
}

void frmReportViewer::build()
{
    setClientSize(12000, 9000);
    add<report::ReportView>(QStringLiteral("CRViewer1"), 0, 0, 12000, 9000);
}

void frmReportViewer::Form_Load()
{
    m_report = CurrentReport;
    m_doc = m_report ? CurrentReportDocument() : nullptr;
    CRViewer1->setDocument(m_doc);
    CRViewer1->setZoom(1.0);
    CRViewer1->setShowGroupTree(ShowGroupTree);
    if (DirectPrint && m_doc)
        PrintReportDocument(*m_doc);
}

void frmReportViewer::Form_Resize()
{
    CRViewer1->setGeometry(0, 0, window()->width(), window()->height());
}

void frmReportViewer::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    ReleaseCurrentReport();
}
