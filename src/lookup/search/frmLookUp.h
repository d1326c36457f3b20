#pragma once
// The patient picker: a modal list of one patient's admissions and
// consultations (by hospital number or last name). Selecting a row closes
// the picker and opens the window its FormType names for that row.

#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmLookUp : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
    Q_PROPERTY(QString SearchCriteria MEMBER SearchCriteria)
public:
    frmLookUp();

    QString FormType;       // the mode, compared upper-cased; kept between openings
    QString SearchCriteria; // the starting search text; emptied at each close

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::Ctl<QLabel> Label3{this, "Label3"};
    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<FlexGrid> grdLookup{this, "grdLookup"};
    forms::Ctl<QLabel> Label4{this, "Label4"};
    forms::Ctl<QLabel> lblTotal{this, "lblTotal"};
    forms::Ctl<QLabel> Label5{this, "Label5"};
    forms::Ctl<QPushButton> cmdNew{this, "cmdNew"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

private:
    void LoadConsultationList(const QString &S);
    void SetColumnWidths();
    void ChangeRule();
    void Select();
    // The receivable check of the two charge-entry modes.
    bool IsReceivable(const QString &IDNum);
    // Sets the target's hand-over properties in order, loads it, closes the
    // picker and shows the target modally. Nothing when it is not known.
    void OpenTarget(const QString &name, const QList<QPair<const char *, QString>> &props);
    void cmdNew_Click();
    void txtSearch_KeyPress(int &KeyAscii);
    void txtSearch_KeyDown(int &KeyCode);
};
