#pragma once
// What both report viewers share: the report they are handed by a report
// run's show(), theirs from then on and let go when the viewer closes.

#include "platform/forms/Form.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/ReportView.h"

#include <memory>

class ReportViewerBase : public forms::Form {
    Q_OBJECT
public:
    ReportViewerBase();

    // Stored only; read when the window loads.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    forms::Ctl<report::ReportView> CRViewer1{this, "CRViewer1"};

    // The report to show and its laid-out document; set before the window
    // loads.
    void setReport(std::shared_ptr<report::Report> report, std::shared_ptr<const report::Document> doc);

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
};
