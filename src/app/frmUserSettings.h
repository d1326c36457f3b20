#pragma once
// The rights editor: one row of permission flags per employee and program
// in Billing..tbFinancialUserSettings, one tab per program.

#include "platform/forms/Form.h"

#include <QList>
#include <QString>
#include "platform/runtime/ProcCall.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmUserSettings : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
public:
    frmUserSettings();
    // What differs between the three programs' tabs.
    struct Program;

    // "CASHIER", "BILLING" or "ZEVA" (compared upper-cased); set before showing.
    QString FormType;

    forms::CtlArray<QLineEdit> txtFileValue{this, "txtFileValue"}; // 0 code, 1 name
    forms::Ctl<QPushButton> cmdHeld{this, "cmdHeld"};
    forms::Ctl<QTabWidget> tabSettings{this, "tabSettings"};
    forms::CtlArray<QCheckBox> chkCashier{this, "chkCashier"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // Ticks the active tab's boxes from the employee's row.
    void LoadUserSettings(const QString &code);
    // Writes the row of `code`; flags in the order of the row format (32).
    // True on success; an error is shown under "Warning!".
    bool SaveUserSettings(const QString &code, const QList<int> &flags, const QString &rowFormType);
    // Enables (or disables) and unticks the active tab's boxes.
    void ClearUserSettings(bool Enable);

    // The save command for a user, 32 flags and the row's form type.
    static ProcCall SaveCommand(const QString &code, const QList<int> &flags, const QString &rowFormType);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    const Program *program() const;
    void search();
    void okClick();
    void checkAllClick(int box);
    void textChanged();

    QString m_foundCode; // the employee the last search found
};
