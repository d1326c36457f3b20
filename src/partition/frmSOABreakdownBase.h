#pragma once
// What the three HMO / company breakdown windows share: the four hand-over
// properties, the frames and amount boxes, the two editable grids with
// their line arithmetic, department group rows, the secondary account and
// its check, the stored split of the admission, and a save that clears and
// rewrites the stored lines in one transaction.
//
// Every amount cell and box is read by one reader (Amount): "1,500.00",
// "1500" and "1500.00" are all 1500; a text that is no number reads 0.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/Format.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

class ctlGrid;

namespace db {
class Recordset;
}

class frmSOABreakdownBase : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString HospNumber MEMBER HospNumber)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
    Q_PROPERTY(QString AccountName MEMBER AccountName)
public:
    frmSOABreakdownBase();

    QString AdmissionNumber;
    QString HospNumber;
    QString AccountNum;
    QString AccountName;

    // The admission's stored split (tbZevaMultipleCompanyMaster), read at
    // opening by the windows that post one.
    bool NoStoredSplit = true;
    bool DirectPartition = false;

    // Fills the primary account boxes, sets up and loads both grids and
    // computes every total.
    virtual void Refresh_Data();
    // Recomputes the amount boxes from the grids. By default the primary
    // payer takes the "HMO/Comp" shares and the secondary account the rest
    // of the open balances.
    virtual void ComputeTotal();

    static Currency Amount(const QString &text);
    static QString CellText(Currency c);   // "0.00" ("####0.00"): cells written by loads and edits
    static QString PlainNumber(Currency c); // "1500", "1234.5": numbers in commands
    // A save of the HMO shares: NAME (with the blanks it is sent with), the
    // admission, then TEXTS (values 2 to 11), the first ten values apart by
    // " ,  " and the rest by ",  ", as the procedures were always called.
    ProcCall hmoSaveCall(const QString &name, const QStringList &texts) const;

    forms::Ctl<ctlGrid> grdHospCharges{this, "grdHospCharges"};
    forms::Ctl<ctlGrid> grdProfFee{this, "grdProfFee"};
    forms::Ctl<QLineEdit> txtHospitalBill{this, "txtHospitalBill"};
    forms::Ctl<QLineEdit> txtProfFee{this, "txtProfFee"};
    forms::Ctl<QLineEdit> txtPrimaryAccountNum{this, "txtPrimaryAccountNum"};
    forms::Ctl<QLineEdit> txtPrimaryAccountName{this, "txtPrimaryAccountName"};
    forms::Ctl<QLineEdit> txtHMOAmount{this, "txtHMOAmount"};
    forms::Ctl<QLineEdit> txtPrimaryHB{this, "txtPrimaryHB"};
    forms::Ctl<QLineEdit> txtPrimaryPF{this, "txtPrimaryPF"};
    forms::Ctl<QCheckBox> chkMultipleCompany{this, "chkMultipleCompany"};
    forms::Ctl<QGroupBox> fraSecondary{this, "fraSecondary"};
    forms::Ctl<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::Ctl<QLineEdit> txtExcess{this, "txtExcess"};
    forms::Ctl<QLineEdit> txtSecondaryHB{this, "txtSecondaryHB"};
    forms::Ctl<QLineEdit> txtSecondaryPF{this, "txtSecondaryPF"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    // Where a grid keeps each part of a line; -1 where it has none.
    struct Columns {
        int amount = -1, payment = -1, discount = -1, phic = -1, hmo = -1, hmo2 = -1, excess = -1;
        int item = -1, drcr = -1, lgrp = -1, type = -1;
        int name = 1; // what names the line in a message
    };
    struct Design {
        QString caption;
        int hospWidth = 0, feeWidth = 0; // twips of the visible columns
        bool balance = true;             // the "BALANCE" frame
        bool excessFrame = false;        // the "EXCESS" frame and the incremental costs
        bool printButton = true;         // "Save/&Print"
    };
    virtual Design design() const = 0;
    virtual Columns hospColumns() const = 0;
    virtual Columns feeColumns() const = 0;

    virtual void SetupGrids() = 0;
    virtual void LoadProfessionalFees() = 0;
    virtual void LoadHospitalCharges() = 0;
    virtual void ComputeGroupTotals() {}
    virtual void Save() = 0;
    // The tick of "Multiple Company" proposes the patient's own account.
    virtual bool proposesPersonal() const { return true; }
    // A secondary company was found and is active.
    virtual void secondaryAccepted() {}
    // "Multiple Company" was unticked: the secondary account is dropped.
    virtual void secondaryDropped() {}

    void build() override;

    // Grid set-up: columns, headers, widths, the editable columns (with
    // the number key filter) and every other column locked.
    void setupGrid(ctlGrid *g, const QStringList &headers, const QList<int> &widths, const QList<int> &editable);
    // Department group rows: a header row per department (its PHIC record
    // on it), ">>" charge lines below, one empty row at the end.
    void loadDepartments(db::Recordset &rs);
    // Doctors' fee lines, one per row, no empty row after them.
    void loadFeeLines(db::Recordset &rs);
    // Header rows of the departments get their totals and the cyan colour.
    void colourAndTotalGroups();
    void ComputeGroupTotal(const QString &type);

    static bool isLine(ctlGrid *g, int row);
    static bool isHeaderRow(ctlGrid *g, int row);
    Currency lineExcess(ctlGrid *g, int row, const Columns &c) const;
    void recomputeLine(ctlGrid *g, int row, const Columns &c);
    // Σ of a column over the charge / fee lines (rows with a revenue code).
    static Currency sumLines(ctlGrid *g, int col);

    // Saves: the opening's stored split, its questions and commands.
    void readStoredSplit(bool withPrimary);
    bool secondaryChanged();
    // The split and the fee moves are posted: a secondary payer, a stored
    // split or a direct partition, and a change since the opening.
    bool postsSplit();
    ProcCall splitCommand();
    ProcCall feeMoveCommand(const QString &item, Currency excess);
    // Refuses shares that are negative or exceed what is left of a line,
    // naming the line; true when every line can be stored.
    bool checkShares();
    // A ticked box needs a secondary account other than the primary.
    bool checkSecondary();
    // Runs the commands in one transaction; a failure rolls back, keeps
    // the stored breakdown, shows the error and returns false.
    bool runSave(const ProcCalls &commands);
    // runSave, then the message and the window closes; a failure keeps it open.
    void saveAndClose(const ProcCalls &commands);
    // The questions before a save of a primary share: offers "Multiple
    // Company" when no split is stored (only while the box is enabled when
    // asked so), checks the secondary account and the shares, and asks for
    // a direct partition. False when the save must stop.
    bool confirmSplitSave(bool onlyWhenEnabled);
    // The stored secondary account's amounts in their boxes, the account
    // checked as if typed.
    void showStoredSecondary();

    bool opening() const { return m_opening; }

    // Stored split values.
    Currency m_primaryAmount, m_account1Amount, m_hospBillPrimary, m_hospBill1, m_profFeePrimary, m_profFee1;
    QString m_account1;
    bool m_opening = false;

    void chkMultipleCompany_Click();
    void cmdBuild_Click();
    void txtAccount_Validate(bool &Cancel);
    void optOptions_Click(int Index);

private:
    void grid_BeforeEdit(ctlGrid *g, bool &Cancel);
    void grid_ValidateEntry(ctlGrid *g, bool &Cancel);
    void grid_AfterEdit(ctlGrid *g);
};

// Company search of the secondary account: the billing component's picker.
bool BreakdownSearchCompany(const QString &text, QString &code, QString &name);
// The open hospital bill and doctors' fees of the billing component.
Currency BreakdownHospitalBill(const QString &idNum);
Currency BreakdownMedicalFee(const QString &idNum);
