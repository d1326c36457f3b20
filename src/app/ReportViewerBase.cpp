#include "app/ReportViewerBase.h"

#include "app/ReportPrinting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

ReportViewerBase::ReportViewerBase() : forms::Form(forms::FormKind::MultiInstance)
{
    setResizable(true);
    setStartState(Qt::WindowMaximized);
    // Esc closes a viewer, as it closes the windows the report came from.
    setKeyRules(forms::EscCloses);
}

void ReportViewerBase::build()
{
    setClientSize(12000, 9000);
    add<report::ReportView>(QStringLiteral("CRViewer1"), 0, 0, 12000, 9000);
}

void ReportViewerBase::setReport(std::shared_ptr<report::Report> report, std::shared_ptr<const report::Document> doc)
{
    m_report = std::move(report);
    m_doc = std::move(doc);
}

void ReportViewerBase::Form_Load()
{
    CRViewer1->setDocument(m_doc);
    CRViewer1->setZoom(1.0);
    CRViewer1->setShowGroupTree(ShowGroupTree);
    // Wide enough for a page's width (the right-hand amount columns), as
    // tall as the page, within the screen; maximized where the desktop
    // maximizes windows.
    const QSize hint = CRViewer1->pageWidthHint() + QSize(0, viewerTop());
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QWidget *main = forms::mainWindowWidget(); main && main->screen())
        screen = main->screen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        const int titleBar = window()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        window()->resize(std::min(hint.width(), avail.width()), std::min(hint.height(), avail.height() - titleBar));
    }
    if (DirectPrint && m_doc)
        PrintReportDocument(*m_doc);
}

void ReportViewerBase::Form_Resize()
{
    CRViewer1->setGeometry(0, viewerTop(), window()->width(), window()->height() - viewerTop());
}

void ReportViewerBase::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    // The page on screen keeps its document; the report goes with the window.
    m_report.reset();
}
