#pragma once
// The doctors' fee report window: a period and, as the report needs it, a
// doctor, an account, a user, a certifier and a doctor category. OK prints
// the report its selector names; the fee collection is recorded as a run
// under a control number first (new run) or looked up by its number
// (reprint).

#include "app/ReportRunner.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMedicalFeeCollection : public forms::Form {
    Q_OBJECT
    // Set by the commands before the show, in any order: the layout follows
    // whichever is set last.
    Q_PROPERTY(QString ReportType READ reportType WRITE setReportType)
    Q_PROPERTY(QString ReportForm READ reportForm WRITE setReportForm)
public:
    frmMedicalFeeCollection();

    QString reportType() const { return m_reportType; }
    void setReportType(const QString &value);
    QString reportForm() const { return m_reportForm; }
    void setReportForm(const QString &value);

    // The certifier's title, as the section-head search gave it.
    QString CertifiedByTitle;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QLineEdit> txtDoctor{this, "txtDoctor"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QLabel> lblControlNo{this, "lblControlNo"};
    forms::Ctl<QLineEdit> txtControlNo{this, "txtControlNo"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QLabel> lblUser{this, "lblUser"};
    forms::CtlArray<QLineEdit> txtUser{this, "txtUser"};
    forms::Ctl<QPushButton> cmdUser{this, "cmdUser"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QGroupBox> fraCategory{this, "fraCategory"};
    forms::Ctl<QLineEdit> txtDocCategoryID{this, "txtDocCategoryID"};
    forms::Ctl<QPushButton> cmdCategory{this, "cmdCategory"};
    forms::Ctl<QLineEdit> txtDocCategory{this, "txtDocCategory"};
    forms::Ctl<QCheckBox> chkWBalances{this, "chkWBalances"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdOK_Click();
    void txtDoctor_Validate(int Index, bool &Cancel);
    void txtAccount_Validate(int Index, bool &Cancel);
    void txtUser_Validate(int Index, bool &Cancel);
    void txtCollector_Validate(int Index, bool &Cancel);
    void txtControlNo_Validate(bool &Cancel);
    void cmdCategory_Click();

protected:
    void build() override;
    void Form_Load() override;

private:
    // The run of what this window prints: its helpers open, export and
    // show through it.
    ReportRunner m_run;

    bool feeCollectionMode() const;
    void applyLayout();
    bool periodIsValid() const;
    bool checkFields();
    bool checkField(QLineEdit *field, const std::function<void(bool &)> &check);
    bool CheckReportRange();
    bool prepareFeeCollection();
    bool prepareFeeReport(QString &templateName, QString &caption, bool &tree);
    void rememberChecked(QLineEdit *field);
    bool searchCategory();

    QString m_reportType;
    QString m_reportForm;
    // The text each field held when its check last passed.
    QHash<QString, QString> m_checked;
};
