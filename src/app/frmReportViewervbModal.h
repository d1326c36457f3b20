#pragma once
// The modal report viewer: the report that was open when it loaded, with
// print, print-and-stay and the exports to a chosen Excel or rich-text file.

#include "platform/forms/Form.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/ReportView.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <memory>

class frmReportViewervbModal : public forms::Form {
    Q_OBJECT
public:
    frmReportViewervbModal();

    // Stored only; read when the window loads.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    forms::Ctl<report::ReportView> CRViewer1{this, "CRViewer1"};
    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};
    forms::Ctl<QPushButton> cmdMore{this, "cmdMore"};
    forms::Ctl<QFrame> pctMore{this, "pctMore"};
    forms::Ctl<QToolButton> imgPrint{this, "imgPrint"};
    forms::Ctl<QToolButton> imgExcel{this, "imgExcel"};
    forms::Ctl<QToolButton> imgRTF{this, "imgRTF"};

    std::shared_ptr<report::Report> report() const { return m_report; }
    std::shared_ptr<const report::Document> document() const { return m_doc; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;

private:
    void cmdPrint_Click();
    void cmdMore_Click();
    void imgPrint_Click();
    void imgExcel_Click();
    void imgRTF_Click();
    void exportTo(const QString &filter, const QString &suffix, int formatCode);

    std::shared_ptr<report::Report> m_report;
    std::shared_ptr<const report::Document> m_doc;
};
