#pragma once
// The non-modal report viewer: a child window of the main window showing the
// report that was open when it loaded. ShowReport makes a new one per report.

#include "platform/forms/Form.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/ReportView.h"

#include <memory>

class frmReportViewer : public forms::Form {
    Q_OBJECT
public:
    frmReportViewer();

    // Stored only; read when the window loads.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    forms::Ctl<report::ReportView> CRViewer1{this, "CRViewer1"};

    // The report this viewer shows (kept after CurrentReport moves on).
    std::shared_ptr<report::Report> report() const { return m_report; }
    std::shared_ptr<const report::Document> document() const { return m_doc; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;

private:
    std::shared_ptr<report::Report> m_report;
    std::shared_ptr<const report::Document> m_doc;
};
