#pragma once
// The modal report viewer: the report that was open when it loaded, with
// print, print-and-stay and the exports to a chosen Excel or rich-text file;
// Close (and Esc) closes it.

#include "app/ReportViewerBase.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <memory>

class frmReportViewervbModal : public ReportViewerBase {
    Q_OBJECT
public:
    frmReportViewervbModal();

    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};
    forms::Ctl<QPushButton> cmdMore{this, "cmdMore"};
    forms::Ctl<QPushButton> cmdClose{this, "cmdClose"};
    forms::Ctl<QFrame> pctMore{this, "pctMore"};
    forms::Ctl<QToolButton> imgPrint{this, "imgPrint"};
    forms::Ctl<QToolButton> imgExcel{this, "imgExcel"};
    forms::Ctl<QToolButton> imgRTF{this, "imgRTF"};

protected:
    void build() override;
    int viewerTop() const override;

private:
    void cmdPrint_Click();
    void cmdMore_Click();
    void imgPrint_Click();
    void imgExcel_Click();
    void imgRTF_Click();
    void exportTo(const QString &filter, const QString &suffix, int formatCode);
};
