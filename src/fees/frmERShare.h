#pragma once
// Issues a numbered ER share statement for a period and a scope of accounts
// (all, one business class, personal): the number is drawn, the period's
// lines of the scope numbered and the statement recorded in one
// transaction, then the statement shows in the report viewer. frmOBShare is
// the same window with the OB ultrasound share's literals.

#include "platform/forms/Form.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace db {
class Connection;
}

class frmERShare : public forms::Form {
    Q_OBJECT
public:
    // What tells the ER and OB windows apart.
    struct Literals {
        QString title;       // title labels and viewer caption
        QString numberProc;  // "sp_ZEVA_UpdateERShareNumber"
        QString saveProc;    // "sp_ZEVA_SaveERShare"
        QString templateFile; // "ERShare.rpt"
        QString (*drawNumber)(db::Connection &);
    };

    frmERShare();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndingDate{this, "dtpEndingDate"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // OK: issues and shows the statement.
    void IssueStatement();
    // The statement number of the last issue ("" before one).
    QString LastNumber() const { return m_lastNumber; }

protected:
    explicit frmERShare(Literals literals);
    void build() override;
    void Form_Load() override;

private:
    void optOption_Click(int Index);
    void txtAccount_Validate(bool &Cancel);
    void txtCollector_Validate(bool &Cancel);
    bool BusinessClassScope() const;

    Literals m_literals;
    QString m_lastNumber;
};
