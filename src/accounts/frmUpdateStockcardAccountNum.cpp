/*
 * Moves a charge slip to another account in two steps: load the slip by its reference number, then
 * enter and check the new account. m_loadedRef remembers which slip's account is on show, and
 * m_verified whether the new account passed its check; cmdOK_Click needs both before it asks for
 * confirmation and updates. After a successful change the form is cleared and stays open for the
 * next slip.
 */
#include "accounts/frmUpdateStockcardAccountNum.h"

#include "accounts/AccountsCommon.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;
using namespace accounts;

void frmUpdateStockcardAccountNum::build()
{
    setCaption(QStringLiteral("Update Account Charged in Pharmacy/CSR"));
    setClientSize(7800, 2700);
    add<QLabel>("lblRef", "Reference #: ", 120, 230, 1400, 285);
    add<QLineEdit>("txtRefNum", 1550, 200, 1800, 315)->setMaxLength(10);
    add<QLabel>("lblCurrent", "Account Name: ", 120, 630, 1400, 285);
    add<QLineEdit>("txtCurrentAccount", 1550, 600, 1300, 315)->setMaxLength(15);
    add<QLineEdit>("txtCurrentAccountName", 2880, 600, 4800, 315);
    add<QLabel>("lblNew", "New Acct. #", 120, 1030, 1400, 285);
    addAt<QLineEdit>("txtAccount", 0, 1550, 1000, 1300, 315);
    // This button sits at index 2 of its array, and the click handler below has to use the same
    // index.
    setCausesValidation(addAt<QPushButton>("cmdBuild", 2, "...", 2870, 1000, 360, 315), false);
    addAt<QLineEdit>("txtAccount", 1, 3260, 1000, 4420, 315);
    add<QPushButton>("cmdOK", "&Save", 4700, 1900, 1400, 420);
    setCausesValidation(add<QPushButton>("cmdCancel", "&Cancel", 6250, 1900, 1400, 420), false);

    // The new account's name is locked as well, because it is filled by the check; only the
    // reference number and the new code can be typed.
    for (QLineEdit *e : {txtCurrentAccount.get(), txtCurrentAccountName.get(), txtAccount(1)}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    onKeyPress(txtRefNum, [this](int &KeyAscii) {
        // 13 is the Enter key. Setting it to 0 consumes the key press, so that Enter only loads
        // the slip.
        if (KeyAscii == 13) {
            KeyAscii = 0;
            LoadChargeslipAccount();
        }
    });
    onGotFocus(txtRefNum, [this] { txtRefNum->selectAll(); });
    // The cancel flag is ignored, so a rejected code empties the boxes without a message and
    // without holding the focus. The user is told when Save finds no verified account.
    onValidate(txtAccount(0), [this](bool &) { txtAccount_Validate(); });
    onChange(txtAccount(0), [this] {
        // Text set by the check itself is not typing and must not clear the flag.
        if (!m_checking)
            m_verified = false;
    });
    onClick(cmdBuild(2), [this] {
        SetFocus(txtAccount(0));
        txtAccount_Validate();
    });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmUpdateStockcardAccountNum::Form_Load()
{
    m_loadedRef.clear();
    m_verified = false;
}

// Looks up the account now charged for the typed slip. m_loadedRef ends up naming the slip whose
// account is displayed, or empty when none was found.
void frmUpdateStockcardAccountNum::LoadChargeslipAccount()
{
    const QString ref = Text(txtRefNum).trimmed();
    db::Recordset rs =
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..ZEVA_Load_ChargeslipAccount"), {ref}));
    if (rs.eof()) {
        // Nothing of another slip stays on show.
        m_loadedRef.clear();
        setText(txtCurrentAccount, QString());
        setText(txtCurrentAccountName, QString());
        MsgBox(QStringLiteral("Chargeslip doesn't exists."), Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    setText(txtCurrentAccount, rs.text(QStringLiteral("AccountNum")));
    setText(txtCurrentAccountName, rs.text(QStringLiteral("AccountName")));
    // Set last, so the reference counts as loaded only when its account is on show.
    m_loadedRef = ref;
}

// Forgets the slip and the check along with the text, so a second Save cannot repeat the update
// without loading and checking again.
void frmUpdateStockcardAccountNum::ClearAll()
{
    for (QLineEdit *e : {txtRefNum.get(), txtCurrentAccount.get(), txtCurrentAccountName.get(), txtAccount(0),
                         txtAccount(1)})
        setText(e, QString());
    m_loadedRef.clear();
    m_verified = false;
}

// A code that IsAccountTakenAsTyped accepts stays exactly as typed. Otherwise the company search
// has to find it, and the code and name it returns replace the entry.
void frmUpdateStockcardAccountNum::txtAccount_Validate()
{
    m_checking = true;
    const QString code = Text(txtAccount(0));
    if (IsAccountTakenAsTyped(code)) {
        m_verified = true;
    } else if (BillingServer && BillingServer->clsSearch.SearchCompany(code.trimmed())) {
        setText(txtAccount(0), BillingServer->clsSearch.CompanyCode);
        setText(txtAccount(1), BillingServer->clsSearch.CompanyName);
        m_verified = true;
    } else {
        setText(txtAccount(0), QString());
        setText(txtAccount(1), QString());
        m_verified = false;
    }
    m_checking = false;
}

void frmUpdateStockcardAccountNum::cmdOK_Click()
{
    const QString ref = Text(txtRefNum).trimmed();
    const QString title = QStringLiteral("MESSAGE");
    // Only a slip whose account is on show moves, and only to a checked account.
    if (m_loadedRef.isEmpty() || ref.compare(m_loadedRef, Qt::CaseInsensitive) != 0) {
        MsgBox(QStringLiteral("Please load the charge slip first: type its reference number and press Enter."),
               Icon::Exclamation, title);
        SetFocus(txtRefNum);
        return;
    }
    const QString account = Text(txtAccount(0)).trimmed();
    // The check empties a rejected code, so both a refused and a never entered account stop here.
    if (account.isEmpty() || !m_verified) {
        MsgBox(QStringLiteral("Please enter a valid new account number!"), Icon::Exclamation, title);
        SetFocus(txtAccount(0));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to update Chargeslip Account?"), Buttons::YesNo) != Answer::Yes)
        return;
    qlonglong lines = 0;
    QString error;
    {
        Hourglass busy;
        try {
            db::Recordset rs = SharedConnection().execute(
                ProcCall(QStringLiteral("Billing..ZEVA_UpdateChargeslipAccount"), {ref, account}));
            // A missing result row is treated as no lines changed.
            lines = rs.eof() ? 0 : rs.value(QStringLiteral("LinesUpdated")).toLongLong();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    }
    // The error is kept and shown here, after the Hourglass block has ended, not inside the catch.
    if (!error.isEmpty()) {
        MsgBox(error, Icon::Critical, title);
        return;
    }
    // The entries stay in place, so the user can see which slip and account were tried.
    if (lines == 0) {
        MsgBox(QStringLiteral("No line of charge slip %1 was changed.").arg(ref), Icon::Exclamation, title);
        return;
    }
    MsgBox(QStringLiteral("Account has been successfully changed."), Icon::Information, title);
    ClearAll();
}
