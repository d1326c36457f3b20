#include "app/ReportViewerBase.h"

#include "app/ReportRunner.h"

ReportViewerBase::ReportViewerBase() : forms::Form(forms::FormKind::MultiInstance)
{
    setStartState(Qt::WindowMaximized);
    // Esc closes a viewer, as it closes the windows the report came from.
    setKeyRules(forms::EscCloses);
}

void ReportViewerBase::build()
{
    setClientSize(12000, 9000);
    add<report::ReportView>(QStringLiteral("CRViewer1"), 0, 0, 12000, 9000);
}

void ReportViewerBase::Form_Load()
{
    m_report = CurrentReport;
    m_doc = m_report ? CurrentReportDocument() : nullptr;
    CRViewer1->setDocument(m_doc);
    CRViewer1->setZoom(1.0);
    CRViewer1->setShowGroupTree(ShowGroupTree);
    if (DirectPrint && m_doc)
        PrintReportDocument(*m_doc);
}

void ReportViewerBase::Form_Resize()
{
    CRViewer1->setGeometry(0, 0, window()->width(), window()->height());
}

void ReportViewerBase::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    ReleaseCurrentReport();
}
