/*
 * Declares the package window as one form object: its named controls, the visit's details, the
 * grid and entry handlers, and the state they share. An opener hands the visit over through the Qt
 * properties, and IDNum passes through a setter so that the in-patient flag follows the number.
 * The public operations load, colour, total and save, while the private handlers answer the
 * buttons, the grid clicks and the keys of the entry box.
 */
#pragma once
// A package deal applied to one admission or consultation: the package's
// items, the visit's charges counted in the package and its other charges,
// the cover marks, the income or discount of the deal, and its save.

#include "platform/db/Command.h"
#include "platform/forms/Form.h"

#include <QString>
#include <memory>

// Forward declarations are enough here because these types appear only as template arguments and
// pointers; code that works on a control must include its full type.
class FlexGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsHELP;

namespace package {
// CurrentDeal() returns a Deal by value, so a caller needs the header that defines the struct;
// this declaration only permits the prototype.
struct Deal;
}

class frmPackageEntry : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ getIDNum WRITE setIDNum)
    Q_PROPERTY(QString Gender MEMBER Gender)
    Q_PROPERTY(QString Room MEMBER Room)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)

public:
    frmPackageEntry();
    // Must be defined where clsHELP is a complete type: m_help is a unique_ptr to a
    // forward-declared class, and a destructor generated in this header could not delete it.
    ~frmPackageEntry() override;

    // Storing the admission number also sets the in-patient flag.
    QString getIDNum() const { return m_idNum; }
    void setIDNum(const QString &value);
    // These four are MEMBER properties: a write by name lands straight in the string without a
    // setter, so nothing in the form reacts to the change.
    QString Gender;
    QString Room;
    QString HospNum;
    QString AccountNum;
    bool isInPatient() const { return m_inPatient; }

    // The string is the name by which the member finds its control, so it has to match the name
    // used in build().
    forms::Ctl<QLineEdit> txtPackageCode{this, "txtPackageCode"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::Ctl<QLineEdit> txtPackageName{this, "txtPackageName"};
    forms::Ctl<FlexGrid> grdDetails{this, "grdDetails"};
    forms::Ctl<FlexGrid> grdPackage{this, "grdPackage"};
    forms::Ctl<FlexGrid> MSHFlexGrid1{this, "MSHFlexGrid1"};
    forms::Ctl<QLabel> lblPackageDeal{this, "lblPackageDeal"};
    forms::Ctl<QLabel> lblActualPackage{this, "lblActualPackage"};
    forms::Ctl<QLabel> LblPackage{this, "LblPackage"};
    forms::Ctl<QLabel> LblPackageDiff{this, "LblPackageDiff"};
    forms::Ctl<QLabel> lblNote{this, "lblNote"};
    forms::Ctl<QPushButton> cmdBreakdown{this, "cmdBreakdown"};
    forms::Ctl<QGroupBox> picBreakdown{this, "picBreakdown"};
    forms::Ctl<QLineEdit> txtActual{this, "txtActual"};
    forms::Ctl<QLineEdit> txtCharged{this, "txtCharged"};
    forms::Ctl<QLineEdit> txtNotCharged{this, "txtNotCharged"};
    forms::Ctl<QLineEdit> txtDiscount{this, "txtDiscount"};
    forms::Ctl<QPushButton> Command1{this, "Command1"};
    forms::Ctl<QPushButton> cmdClearPackage{this, "cmdClearPackage"};
    forms::Ctl<QPushButton> cmdModify{this, "cmdModify"};
    forms::Ctl<QPushButton> Command2{this, "Command2"};
    forms::Ctl<QLineEdit> txtEntry{this, "txtEntry"};
    forms::Ctl<QLabel> Label3{this, "Label3"};

    // Public operations of the window.
    void ColorMyGrid();
    void LoadGridActual();
    void LoadGridPack();
    void flexGridLoadPack();
    void grdDetailsLoad();
    void Load_PackageDetails(const QString &PackageCode);
    QString Sum_AmountsDetails();
    void Fill_Packages(const QString &PackageCode);
    void SavePackage_ToBillingandMaster(const QString &a1, const QString &a2, const QString &RequestNum,
                                        const QString &ItemID, double Amount, const QString &DoctorID,
                                        const QString &UserID, const QString &a8, const QString &a9,
                                        const QString &RevenueID, const QString &PackageCode, int Quantity);
    bool Valid_PreviewsRow();
    void Load_ActualPackage(const QString &AdmissionNumber);
    // Takes the number by non-const reference, unlike Load_ActualPackage, so a caller must pass a
    // variable and cannot count on it staying unchanged.
    void Load_SavedActualPackage(QString &AdmissionNumber);
    void ColorGeneic();
    void ColorGenII();

    // The deal as the window shows it now (what Save posts).
    package::Deal CurrentDeal();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    // Qt calls this for objects on which the form is installed as event filter; returning true
    // keeps the event from its target.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdSearch_Click();
    void Command1_Click();
    void cmdClearPackage_Click();
    void cmdBreakdown_Click();
    void Command2_Click();
    void cmdModify_Click();
    void grdPackage_DblClick();
    void MSHFlexGrid1_DblClick();
    void grdPackage_RightClick();
    void grdPackage_Click();
    // Both key handlers take the key by reference, which lets them change it or swallow it by
    // setting 0, as the password window does with Enter.
    void txtEntry_KeyDown(int &KeyCode);
    void txtEntry_KeyPress(int &KeyAscii);
    void ShowCellEntry();
    void ComputeNotCharged();
    void ComparePackageTotals();

    void bindGrid(FlexGrid *grid, const db::Command &sql);
    void setChargeHeadings(FlexGrid *grid);
    void setPackageListHeadings();
    void colourRow(FlexGrid *grid, int row, int windowsColour);

    QString m_idNum;
    // Worked out from the number by setIDNum; false until a number is stored.
    bool m_inPatient = false;
    // The package the package list shows: set by a search that found one.
    QString m_loadedPackage;
    std::unique_ptr<clsHELP> m_help;
};
