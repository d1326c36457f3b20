#pragma once
// Revokes a posted referral document by its number: after a question the
// server marks the document revoked and removes its entries in one step;
// the result shows on the status line.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmReportDocNumRevoke : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmReportDocNumRevoke();

    // "REVOKE DOCTOR NUM" (compared upper-cased) selects the revocation.
    QString ReportType;

    forms::CtlArray<QLabel> label2{this, "label2"};
    forms::Ctl<QGroupBox> frmDocNum{this, "frmDocNum"};
    forms::Ctl<QLineEdit> txtDocNum{this, "txtDocNum"};
    forms::Ctl<QLabel> lblStatus{this, "lblStatus"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdOK_Click();

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtDocNum_Change();
    void ShowStatus(const QString &text);
};
