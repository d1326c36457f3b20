#pragma once
// Prints an ER share statement again: the statements of a number or of a
// business class are listed, and OK (a double-click, a key on the list)
// prints the current row with the template and values of its issue.
// frmOBShareReprinting is the same window with the OB literals.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class frmERShareReprinting : public forms::Form {
    Q_OBJECT
public:
    struct Literals {
        QString title;        // "ER Share Reprinting"
        QString keyLabel;     // "Company/ER Share #"
        QString frame;        // "List Of ER Share #"
        QString grid;         // "grdERShare"
        QString loadProc;     // "sp_ZEVA_LoadERShare"
        QString dateHeading, numberHeading;
        QString notFound;     // "ER Share Number does not exist..."
        QString selectFirst;  // "Please select ER Share number from the grid!"
        QString templateFile; // "ERShare.rpt"
        QString caption;      // "ER Share"
    };

    frmERShareReprinting();

    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QPushButton> fltOptions{this, "fltOptions"};
    FlexGrid *grid();

    // Fills the list with the statements the key names; true when any came.
    bool LoadShare();
    // Prints the statement on the list's current row.
    void PrintSelected();

protected:
    explicit frmERShareReprinting(Literals literals);
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void InitShareGrid();
    void ApplyHeadings();
    bool ReadSelectedShare();
    void txtAccount_Validate(int Index, bool &Cancel);
    void SearchClass(bool &Cancel);

    Literals m_literals;
    QString m_number, m_account, m_start, m_end;
};
