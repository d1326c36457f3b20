#pragma once
// Payroll salary deduction: the unpaid accounts of a business class's
// employees are listed for one payroll, the hospital-bill deduction typed
// per account and the doctors' fee deductions spread per doctor in
// frmSalaryDeductionMD. Save posts all of it in one transaction.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"
#include "employees/frmSalaryDeductionMD.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <vector>

class ctlGrid;

class frmSalaryDeduction : public forms::Form {
    Q_OBJECT
public:
    frmSalaryDeduction();

    // The doctors' total last saved in frmSalaryDeductionMD.
    Currency DeductionMD;

    enum { ColNo, ColIDNum, ColHospNum, ColPxName, ColEmployee, ColHB, ColHBDeduction, ColMD, ColMDDeduction, ColCount };

    forms::CtlArray<QLineEdit> txtClass{this, "txtClass"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QComboBox> cboPayrollDate{this, "cboPayrollDate"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};
    forms::Ctl<ctlGrid> grdList{this, "grdList"};
    forms::Ctl<QProgressBar> pbProgress{this, "pbProgress"};

    void LoadList();
    // Posts the hospital-bill deductions, records and posts the doctors'
    // deductions, all in one transaction, each line under the batch's
    // reference ("PR" and the period, "-15" or "-30"). False: nothing was
    // posted and the user was told why. True with nothing to post sends
    // nothing (Posted() false).
    bool SaveData();
    bool Posted() const { return m_posted; }
    // The doctors' window for the current row (the grid's "..." on MD Deduction).
    void DeductDoctors();

protected:
    void build() override;
    void Form_Load() override;

private:
    void SetupGrid();
    void txtClass_Validate(bool &Cancel);
    void cmdOptions_Click(int Index);
    QDate m_period; // the period the list was loaded for
    bool m_posted = false; // the last save posted something
    // Per listed row: the hospital bill it owes.
    std::vector<Currency> m_hb;
    // Doctors' deductions saved in the doctors' window, per admission.
    QMap<QString, std::vector<frmSalaryDeductionMD::DoctorDeduction>> m_doctors;
};
