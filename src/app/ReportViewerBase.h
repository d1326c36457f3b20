#pragma once
// What both report viewers share: the report they are handed (by the report
// runner's ShowReport), kept after the runner moves on to another, and what
// is to happen when the viewer closes (the runner releases its open report).

#include "platform/forms/Form.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/ReportView.h"

#include <functional>
#include <memory>

class ReportViewerBase : public forms::Form {
    Q_OBJECT
public:
    ReportViewerBase();

    // Stored only; read when the window loads.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    forms::Ctl<report::ReportView> CRViewer1{this, "CRViewer1"};

    // The report to show, its laid-out document and what closing the
    // viewer tells its opener; set before the window loads.
    void setReport(std::shared_ptr<report::Report> report, std::shared_ptr<const report::Document> doc,
                   std::function<void()> onClose = {});

    std::shared_ptr<report::Report> report() const { return m_report; }
    std::shared_ptr<const report::Document> document() const { return m_doc; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;
    // Where the viewer starts below the window's own buttons (pixels).
    virtual int viewerTop() const { return 0; }

    std::shared_ptr<report::Report> m_report;
    std::shared_ptr<const report::Document> m_doc;
    std::function<void()> m_onClose;
};
