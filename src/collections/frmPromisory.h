#pragma once
// The promissory note of one admission: PN number, amounts, dates, the
// hospital employees who sign it and up to five co-makers. One note per
// admission; "Save / Print" saves it (a new note gets its number then) and
// prints it, "Reprint" prints a stored note again.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ctlGrid;

class frmPromisory : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString TelNum MEMBER TelNum)
    Q_PROPERTY(QString dcrDate MEMBER dcrDate)

public:
    frmPromisory();

    QString AdmissionNumber;
    QString HospNum;
    QString PatientName;
    QString Address;
    QString TelNum;
    QString dcrDate; // sent with the save

    // Set by InfoCount: the admission has a stored note.
    bool NoteExists = false;

    // Saves the note in one transaction; true when saved. A new note's
    // number is drawn by the server and shown in txtPN.
    bool UpdatePromisory();
    // Reads a co-maker into the details below; an unknown code clears them.
    void LoadCoMakerDetails(const QString &Code);
    void InfoCount(const QString &IDNum);

    // The co-maker read last by LoadCoMakerDetails.
    struct CoMaker {
        QString code, name, telephone, address, relationship, employer, employerAddress, employerTel, remarks;
    };
    CoMaker LastCoMaker;

    // Columns of grdMaker.
    enum MakerCol { ColCode = 1, ColName, ColAddress, ColTel, ColRelationship, ColEmployer, ColEmployerAddress,
                    ColEmployerTel, ColRemarks, MakerCols };
    static constexpr int MakerRows = 6; // the header and five co-makers

    forms::Ctl<QLineEdit> txtApprovedBy{this, "txtApprovedBy"};
    forms::Ctl<QLineEdit> txtAdmitting{this, "txtAdmitting"};
    forms::Ctl<QLineEdit> txtBilling{this, "txtBilling"};
    forms::Ctl<QLineEdit> txtAR{this, "txtAR"};
    forms::Ctl<QLineEdit> txtPN{this, "txtPN"};
    forms::Ctl<QDateEdit> dtpDueDate{this, "dtpDueDate"};
    forms::Ctl<QDateEdit> dtpNoticeDate{this, "dtpNoticeDate"};
    forms::Ctl<QPlainTextEdit> txtRemarks{this, "txtRemarks"};
    forms::Ctl<QLineEdit> txtARBalance{this, "txtARBalance"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QLineEdit> txtTotal{this, "txtTotal"};
    forms::Ctl<QLineEdit> txtPF{this, "txtPF"};
    forms::Ctl<QLineEdit> txtInterestRate{this, "txtInterestRate"};
    forms::Ctl<QLineEdit> txtLOA{this, "txtLOA"};
    forms::Ctl<QLineEdit> txtCreditCard{this, "txtCreditCard"};
    forms::Ctl<QLineEdit> txtMBF{this, "txtMBF"};
    forms::Ctl<QLineEdit> txtDeduction{this, "txtDeduction"};
    forms::Ctl<QLineEdit> txtCollateral{this, "txtCollateral"};
    forms::Ctl<QLineEdit> txtTermofPayment{this, "txtTermofPayment"};
    forms::Ctl<ctlGrid> grdMaker{this, "grdMaker"};
    forms::Ctl<QGroupBox> Frame2{this, "Frame2"};
    forms::Ctl<QCheckBox> chkTCT{this, "chkTCT"};
    forms::Ctl<QCheckBox> chkRCM{this, "chkRCM"};
    forms::Ctl<QCheckBox> chkCHM{this, "chkCHM"};
    forms::Ctl<QCheckBox> chkPostDated{this, "chkPostDated"};
    forms::Ctl<QCheckBox> chkOthers{this, "chkOthers"};
    forms::Ctl<QGroupBox> FrameAdditionals{this, "FrameAdditionals"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // The description (1 to 6) and value (1 to 6) boxes of the additional lines.
    QLineEdit *AdditionalText(int Line);
    QLineEdit *AdditionalValue(int Line);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LoadPromisory();
    void SetupMakerGrid();
    void ShowCoMaker(int Row, const CoMaker &Maker, const QString &Name);
    void grdMaker_BrowseClick();
    void cmdOptions_Click(int Index);
    void PrintNote(bool Reprint);
    void DeductionsChanged();
    void TotalRuleChanged();
    void AmountRuleChanged();
    bool showsAdditionals() const;

    QString m_saveError; // why the last save failed
    // What the admission owed when the window loaded, hospital and doctors
    // together: the amount due proposed is never more.
    Currency m_owed;
};
