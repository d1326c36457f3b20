/*
 * Declares the window that works out an admission's discounts, with its controls, its computed
 * values and the handlers that join them. The patient's details come in through the properties,
 * and the charge lines live in one grid whose cells are addressed by Column through cell and
 * setCell. The public values hold the outcome of a computation, while the private ones remember
 * which type was last asked for, what has to be taken back and whether a computation has been
 * made.
 */
#pragma once
// The discounts of one admission: the clerk picks a discount type, computes
// the discount of every charge line, corrects the PhilHealth share and the
// discount line by line, then saves (details and postings, replacing the
// type's earlier discount) and prints the discount form.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <QVariantList>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The properties use MEMBER without NOTIFY: a caller can set them by name through setProperty, but
// no signal tells the form that a value has changed.
class frmDiscountComputation : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER IDNum)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString RoomNo MEMBER RoomNo)
    Q_PROPERTY(QString Account MEMBER Account)
    Q_PROPERTY(QString LastName MEMBER LastName)
    Q_PROPERTY(QString FirstName MEMBER FirstName)
    Q_PROPERTY(QString MiddleName MEMBER MiddleName)

public:
    // Esc closes the window by this rule, yet Form_KeyDown is overridden because an open cell
    // editor has the first claim on the key.
    frmDiscountComputation() { setKeyRules(forms::EscCloses); }

    QString IDNum;
    QString HospNum;
    QString RoomNo;
    QString Account;
    QString LastName;
    QString FirstName;
    QString MiddleName;

    // Grid columns.
    enum Column {
        // The values count from zero in grid order, so ColumnCount, kept last, is 11, the number
        // of columns. A column inserted in the middle shifts every value after it.
        colRevenue, colDepartment, colGross, colPhic, colReportItem, colReportOrder,
        colDiscount, colNetOfPhic, colRate, colItemID, colLocationID, ColumnCount
    };

    // Each wrapper below is tied to its widget by the quoted name, so renaming a widget means
    // changing the string as well as the member.
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtAccount{this, "txtAccount"};
    // An array wrapper: several edit boxes share this one name, where the other wrappers stand for
    // a single widget.
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QComboBox> cmbDiscount{this, "cmbDiscount"};
    forms::Ctl<QGroupBox> fmeRate{this, "fmeRate"};
    forms::Ctl<QLineEdit> txtRate{this, "txtRate"};
    forms::Ctl<QWidget> cmdRate{this, "cmdRate"};
    forms::Ctl<QToolButton> cmdRateUp{this, "cmdRateUp"};
    forms::Ctl<QToolButton> cmdRateDown{this, "cmdRateDown"};
    forms::Ctl<QPushButton> cmdGo{this, "cmdGo"};
    forms::Ctl<QPushButton> cmdCompute{this, "cmdCompute"};
    forms::Ctl<FlexGrid> grdSeniorDiscount{this, "grdSeniorDiscount"};
    forms::Ctl<QLineEdit> txtEntry{this, "txtEntry"};
    forms::Ctl<QCheckBox> chkSeniorCitizen{this, "chkSeniorCitizen"};
    forms::Ctl<QLineEdit> txtSeniorCitizenID{this, "txtSeniorCitizenID"};
    forms::Ctl<QLineEdit> txtTotalSenior{this, "txtTotalSenior"};
    forms::Ctl<QCheckBox> chkVAT{this, "chkVAT"};
    forms::Ctl<QLineEdit> txtVat{this, "txtVat"};
    forms::Ctl<QCheckBox> chkPerItem{this, "chkPerItem"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QLineEdit> txtProfDiscount{this, "txtProfDiscount"};
    forms::Ctl<QLineEdit> txtCharges{this, "txtCharges"};
    forms::Ctl<QLineEdit> txtPHIC{this, "txtPHIC"};
    forms::Ctl<QLineEdit> txtDiscount{this, "txtDiscount"};
    forms::Ctl<QGroupBox> fraVatGroups{this, "fraVatGroups"};
    forms::Ctl<QLineEdit> txtPNFVT{this, "txtPNFVT"};
    forms::Ctl<QLineEdit> txtNONPNFVT{this, "txtNONPNFVT"};
    forms::Ctl<QLineEdit> txtARSPVT{this, "txtARSPVT"};
    forms::Ctl<QLineEdit> txtPHSupplies{this, "txtPHSupplies"};
    forms::Ctl<QLabel> lblDiscount{this, "lblDiscount"};
    forms::Ctl<QPushButton> cmdSaveDiscount{this, "cmdSaveDiscount"};
    forms::Ctl<QPushButton> cmdPrintDiscount{this, "cmdPrintDiscount"};
    forms::Ctl<QPushButton> cmdReprintDiscount{this, "cmdReprintDiscount"};
    forms::Ctl<QPushButton> cmdCancelDiscount{this, "cmdCancelDiscount"};

    // The form-level values of the computation (read by tests and the save).
    QString DiscountCode;
    QString DiscountDescription;
    // In percent, as typed (12.345 is 12.345 %): a fraction would cut the
    // typed decimals.
    Currency DiscountRate;
    QString DiscountRefNum;
    QString DiscountQualifier;
    Currency TotalDiscount, TotalCharges, ProfessionalDiscount, TotalPHIC;

    void ResetDiscountComputation();
    void ComputeTotalDiscount();
    void SetUpDiscountGrid();
    // Takes the rate in the same unit as DiscountRate: 20 means 20 %, not 0.20.
    void ApplyRateToGrid(Currency ratePercent);

protected:
    void build() override;
    void Form_Load() override;

private:
    void LoadComputedDiscount(const QString &code);
    void ResetDiscountTypeChoice();
    void chkSeniorCitizen_Click();
    void txtSeniorCitizenID_Validate(bool &Cancel);
    void cmdCancelDiscount_Click();
    void cmdGo_Click();
    void cmdCompute_Click();
    void LoadDiscountGrid(const QString &Code, Currency RatePercent);
    void cmdRate_Step(int step);
    // The key comes by reference, so the handler can replace it or swallow it before the edit box
    // acts on it.
    void txtRate_KeyPress(int &KeyAscii);
    void txtRate_Validate(bool &Cancel);
    void grdSeniorDiscount_Click();
    void grdSeniorDiscount_RowColChange();
    void OpenEditor(bool focus);
    void HideEditor();
    // Esc in a cell gives the edit up; elsewhere it closes the window.
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void txtEntry_KeyDown(int &KeyCode);
    void AcceptDiscount();
    void AcceptPhilHealth();
    void MoveOn();
    void ShowLineTotals();
    bool IsSeniorCitizen(const QString &AdmissionNumber);
    QString GetSeniorCitizenID(const QString &HospitalNumber);
    // Static, so it works on the text alone and cannot depend on the controls or fields of an open
    // form.
    static Currency NumericValue(const QString &Text);
    bool SaveDiscount(bool print);
    void cmdReprintDiscount_Click();
    void PrintDiscountForm(const QString &code, const QString &description);

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);

    // Held apart from the combo box, whose choice can change after the grid was loaded.
    QString m_goCode;         // the type of the last "Go"
    // The earlier discounts of the type taken back by the save.
    struct Reversal {
        QString ref;
        Currency amount;
    };
    QList<Reversal> m_reversals;
    // Starts false, so a newly created form does not count as computed.
    bool m_computed = false;
};
