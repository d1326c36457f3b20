/*
 * Takes an account and a department by code and sends the pair to a stored procedure that updates
 * the department. In both text box arrays, index 0 holds the code and index 1 is a disabled box
 * for the name found. Leaving a code box runs its validate handler, which either accepts the entry
 * or clears both boxes and sets Cancel. Save makes no checks of its own: it relies on those
 * handlers and sends the index 0 texts as they stand.
 */
#include "employees/frmUpdateDepartment.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QLabel>

using namespace forms;

frmUpdateDepartment::frmUpdateDepartment() { setKeyRules(EntryKeys); }

void frmUpdateDepartment::build()
{
    setCaption(QStringLiteral("Update Employees' Department"));
    setClientSize(7200, 2900);
    // The grey copy is created first and set 15 units right and down, so the blue one over it
    // makes it look like a shadow.
    addAt<QLabel>("Label2", 1, QStringLiteral("Update Employees' Department"), 135, 105, 6900, 420)
        ->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #8a8a8a"));
    addAt<QLabel>("Label2", 0, QStringLiteral("Update Employees' Department"), 120, 90, 6900, 420)
        ->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f3f7f"));

    addAt<QLabel>("Lable1", 9, QStringLiteral("Account #"), 120, 780, 1200, 300);
    auto *account = addAt<QLineEdit>("txtAccount", 0, 1380, 740, 1300, 315);
    addAt<QLineEdit>("txtAccount", 1, 2720, 740, 3780, 315)->setEnabled(false);
    auto *accountButton = add<QPushButton>("cmdAccount", QStringLiteral("..."), 6540, 740, 400, 315);

    addAt<QLabel>("Lable1", 0, QStringLiteral("Department"), 120, 1240, 1200, 300);
    auto *department = addAt<QLineEdit>("txtDepartment", 0, 1380, 1200, 1300, 315);
    addAt<QLineEdit>("txtDepartment", 1, 2720, 1200, 3780, 315)->setEnabled(false);
    auto *departmentButton = add<QPushButton>("cmdDepartment", QStringLiteral("..."), 6540, 1200, 400, 315);

    addAt<QPushButton>("optOptions", 0, QStringLiteral("&Save   "), 4140, 2200, 1300, 450);
    auto *cancel = addAt<QPushButton>("optOptions", 1, QStringLiteral("&Cancel  "), 5640, 2200, 1300, 450);
    // Without this, a wrong code in the box being left would be checked and refused on the way to
    // this button, and the user could not cancel.
    setCausesValidation(cancel, false);

    onValidate(account, [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onValidate(department, [this](bool &Cancel) { txtDepartment_Validate(Cancel); });
    // The buttons only take the focus, which runs the check of the box left.
    onClick(accountButton, [] {});
    onClick(departmentButton, [] {});
    // One handler serves the whole array: index 0 saves, the other button closes without saving.
    onClick(optOptions, [this](int Index) {
        if (Index == 0)
            Save();
        else
            unload();
    });
}

void frmUpdateDepartment::Form_Activate()
{
    txtAccount(0)->setFocus();
}

void frmUpdateDepartment::txtAccount_Validate(bool &Cancel)
{
    QLineEdit *code = txtAccount(0);
    // A numeric entry is accepted without a lookup, so SearchCompany gets only codes that are not
    // numbers.
    if (IsNumeric(code->text()))
        return;
    try {
        // With no BillingServer the test is false and the entry is refused like an unknown code.
        if (BillingServer && BillingServer->clsSearch.SearchCompany(code->text().trimmed())) {
            setText(code, BillingServer->clsSearch.CompanyCode);
            setText(txtAccount(1), BillingServer->clsSearch.CompanyName);
            return;
        }
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    // Reached by an unknown code and also after a caught exception, so a failed lookup refuses the
    // entry too, with its own message shown first.
    setText(code, QString());
    setText(txtAccount(1), QString());
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmUpdateDepartment::txtDepartment_Validate(bool &Cancel)
{
    // Created at the first check and kept for later ones.
    if (!m_search)
        m_search = std::make_unique<clsSearchDepartment>();
    QLineEdit *code = txtDepartment(0);
    try {
        if (m_search->SearchDepartment(code->text().trimmed())) {
            setText(code, m_search->code());
            setText(txtDepartment(1), m_search->Description());
            return;
        }
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    setText(code, QString());
    setText(txtDepartment(1), QString());
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmUpdateDepartment::Save()
{
    try {
        Hourglass busy;
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateEmployeesDepartment"),
                                            {txtAccount(0)->text(), txtDepartment(0)->text()}));
    } catch (const std::exception &e) {
        // Refused by the server: nothing changed, the window stays for mending.
        Hourglass::clear();
        MsgBox(QStringLiteral("The department was not updated.\n\n") + QString::fromUtf8(e.what()), Icon::Critical,
               QStringLiteral("Error"));
        return;
    }
    // Reached only when execute did not throw.
    MsgBox(QStringLiteral("Department was successfully updated."), Icon::Information);
    unload();
}
