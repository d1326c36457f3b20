/*
 * Declares the window that lists one admission's special-procedure lines and edits the picked
 * line, with no data member of its own beyond the admission number. The picked line lives in the
 * controls themselves, which mshList_Click fills, cmdSave_Click reads and ClearItem empties.
 */
#pragma once
// The special-procedure lines posted to one admission, and a specification
// (procedure done, materials used) written for one line at a time.

#include "platform/forms/Form.h"

#include <QString>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSpecialProcedures : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)

public:
    frmSpecialProcedures() = default;

    // Set this before the form is shown, since loading queries with it. The transaction window
    // sets it by its property name, and Qt's setProperty does not fail loudly on a name that no
    // longer matches.
    QString AdmissionNumber;

    forms::Ctl<FlexGrid> mshList{this, "mshList"};
    forms::Ctl<QGroupBox> frameItem{this, "frameItem"};
    forms::Ctl<QLabel> lblRevenueID{this, "lblRevenueID"};
    forms::Ctl<QLabel> lblRevenueName{this, "lblRevenueName"};
    forms::Ctl<QLabel> lblRefNum{this, "lblRefNum"};
    forms::Ctl<QLabel> lblTransdate{this, "lblTransdate"};
    forms::Ctl<QLabel> lblQuantity{this, "lblQuantity"};
    forms::Ctl<QLabel> lblAmount{this, "lblAmount"};
    forms::Ctl<QLabel> lblUserID{this, "lblUserID"};
    forms::Ctl<QLineEdit> txtSpecification{this, "txtSpecification"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void SetupList();
    void LoadList();
    void mshList_Click();
    void cmdSave_Click();
    void ClearItem();
};
