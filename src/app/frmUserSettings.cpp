/*
 * Edits the rights flags of one employee for one of three programs, chosen by FormType. A static
 * table ties each program to its tab, its check boxes, its buttons and the flag positions they
 * stand for, and nearly every method starts by looking up its row there. The path is search, which
 * finds the employee and loads the stored flags into the boxes, then OK, which gathers the boxes
 * into 32 flags and saves them. m_foundCode carries the employee from the search to the save;
 * while it is empty nothing can be saved.
 */
#include "app/frmUserSettings.h"

#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/Numeric.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace forms;

namespace {

// Flag columns in the order of the row format (position 1 to 32).
const char *const FlagColumns[32] = {
    "Verify",        "Reports",       "BuildFile",      "Discharge",        "Consolidate",   "PartitionAccount",
    "UpdateAccount", "SOA",           "UpdateBill",     "AdjustBill",       "ClearanceSlip", "ClearanceOverride",
    "HPBS",          "RevokeHBPS",    "PaymentRequest", "ComputeDiscount",  "ORCancellation", "Refund",
    "ComputerizedOR", "ManualOR",     "TemporaryOR",    "MasterFile",       "PatientLedger", "Allocation",
    "Blocklist",     "ManualAR",      "CIFile",         "RecomputeBill",    "Flag29",        "Flag30",
    "Flag31",        "OpenLateCharge"};

// The index is the box's place in the chkCashier control array, which all three tabs share, so no
// number may occur twice. The lists leave out 8, 9 and 26, which the program table gives to the
// "Check All" boxes.
struct Box {
    int index;
    const char *caption;
};

// Check boxes per tab, in their order on the tab.
const QList<Box> CashierBoxes = {{0, "Edit Official Receipt"}, {1, "Clearance Slip"},
                                 {2, "Refund Entry"},          {3, "Build File"},
                                 {4, "Computerized Official Receipt"}, {5, "Manual Official Receipt"},
                                 {6, "Temporary Official Receipt"},    {7, "Reports"}};
const QList<Box> BillingBoxes = {
    {10, "Verification"},          {11, "Build File"},           {12, "Reports"},
    {13, "Close / Open Bill"},     {14, "Consolidate / Unconsolidate Bill"},
    {15, "Partition Account"},     {16, "Update Account"},       {17, "Statement of Accounts"},
    {18, "Clearance Slip"},        {19, "Update Discharge Notice"}, {20, "Discharge Notice"},
    {21, "Revoke Discharge Notice"}, {22, "Request of Payment"}, {23, "Discount Computation"},
    {24, "Update Bill"},           {25, "Adjust Bill"}};
const QList<Box> ZevaBoxes = {
    {27, "Reports"},          {28, "Master File"},     {29, "Patient Ledger"},
    {30, "Payment Allocation"}, {31, "Block / Unblock Patient"}, {32, "Update Bill"},
    {33, "Adjust Bill"},      {34, "Credit Investigation File"}, {35, "Manual Posting of Receivable"},
    {36, "Update Account"},   {37, "Partition Account"}, {38, "Recompute Bill"},
    {39, "Statement of Accounts"}, {40, "Build File"}, {41, "Verification"},
    {42, "Open for Late Charges"}};

} // namespace

// One program's row: the ranges are inclusive box indexes, and the ok and cancel numbers index the
// optOptions array that the tabs share. Adding a box means keeping its list, these ranges and the
// columns pairs in step.
struct frmUserSettings::Program {
    QString formType;     // "CASHIER", "BILLING", "ZEVA"
    int tab;
    QString rowType;      // '1', '2', '3'
    QString department;   // of the user search
    int firstBox, lastBox; // the tab's boxes, "Check All" included
    int checkAll;
    // Kept apart from firstBox and lastBox because "Check All" must not cover itself. For ZEVA the
    // range is 27 to 41, so box 42 is ticked only by hand.
    int allFirst, allLast; // what "Check All" ticks
    int ok, cancel;
    QString success;
    // A pair such as {17, 0} for CASHIER links flag position 17, ORCancellation, to box 0, "Edit
    // Official Receipt".
    QList<QPair<int, int>> columns; // flag position (1-based) -> box
};

namespace {
// The list is static and constant, so the pointers program() hands out stay valid for as long as
// the program runs.
const QList<frmUserSettings::Program> &programs()
{
    static const QList<frmUserSettings::Program> list = {
        {QStringLiteral("CASHIER"), 0, QStringLiteral("1"), QStringLiteral("47"), 0, 8, 8, 0, 7, 2, 3,
         QStringLiteral("Cashier Settings has been successfully saved."),
         {{2, 7}, {3, 3}, {11, 1}, {17, 0}, {18, 2}, {19, 4}, {20, 5}, {21, 6}}},
        {QStringLiteral("BILLING"), 1, QStringLiteral("2"), QStringLiteral("2"), 9, 25, 9, 10, 25, 0, 1,
         QStringLiteral("Billing Settings has been successfully saved."),
         {{1, 10}, {2, 12}, {3, 11}, {4, 13}, {5, 14}, {6, 15}, {7, 16}, {8, 17}, {9, 24}, {10, 25},
          {11, 18}, {12, 19}, {13, 20}, {14, 21}, {15, 22}, {16, 23}}},
        {QStringLiteral("ZEVA"), 2, QStringLiteral("3"), QStringLiteral("7"), 26, 42, 26, 27, 41, 4, 5,
         QStringLiteral("ZEVA Settings has been successfully saved."),
         {{1, 41}, {2, 27}, {3, 40}, {6, 37}, {7, 36}, {8, 39}, {9, 32}, {10, 33}, {22, 28}, {23, 29},
          {24, 30}, {25, 31}, {26, 35}, {27, 34}, {28, 38}, {32, 42}}},
    };
    return list;
}
} // namespace

frmUserSettings::frmUserSettings() = default;

// Compares without regard to case, since the table's names are upper case: "zeva" finds the ZEVA
// row. An unknown FormType gives nullptr, which callers must check.
const frmUserSettings::Program *frmUserSettings::program() const
{
    const QString t = FormType.toUpper();
    for (const Program &p : programs())
        if (p.formType == t)
            return &p;
    return nullptr;
}

// Builds the tabs of all three programs whatever FormType is; Form_Load later enables just the one
// that applies.
void frmUserSettings::build()
{
    setCaption(QStringLiteral("Financial User Settings"));
    setClientSize(7680, 6720);

    auto *info = add<QGroupBox>(QStringLiteral("fraUserInfo"), QStringLiteral(" USER INFO "), 120, 60, 7440, 900);
    add<QLabel>(QStringLiteral("lblUserID"), QStringLiteral(" User ID"), 120, 360, 900, 285, info);
    addAt<QLineEdit>(QStringLiteral("txtFileValue"), 0, 1080, 330, 1500, 315, info);
    auto *held = add<QPushButton>(QStringLiteral("cmdHeld"), QStringLiteral("..."), 2600, 330, 375, 315, info);
    setCausesValidation(held, false);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtFileValue"), 1, 3060, 330, 4260, 315, info);
    name->setReadOnly(true);

    auto *tabs = add<QTabWidget>(QStringLiteral("tabSettings"), 120, 1080, 7440, 4800);
    const QList<Box> *boxes[3] = {&CashierBoxes, &BillingBoxes, &ZevaBoxes};
    const char *const titles[3] = {"CASHIER", "BILLING", "ZEVA"};
    for (const Program &p : programs()) {
        auto *page = new QWidget;
        tabs->addTab(page, QString::fromLatin1(titles[p.tab]));
        const QList<Box> &list = *boxes[p.tab];
        // Rounded up, so two columns hold an odd count too. The boxes run down the first column
        // and then the second: with 8 boxes there are 4 rows, and i = 5 lands in column 1, row 1.
        const int rows = int((list.size() + 1) / 2);
        for (int i = 0; i < list.size(); ++i) {
            const int col = i / rows;
            const int row = i % rows;
            addAt<QCheckBox>(QStringLiteral("chkCashier"), list.at(i).index, QString::fromLatin1(list.at(i).caption),
                             240 + col * 3600, 180 + row * 390, 3400, 315, page);
        }
        addAt<QCheckBox>(QStringLiteral("chkCashier"), p.checkAll, QStringLiteral("Check All"), 240, 3780, 1800,
                         315, page);
        auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), p.ok, QStringLiteral("&OK    "), 4320, 3720,
                                      1320, 420, page);
        auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), p.cancel, QStringLiteral("&Cancel"), 5760,
                                          3720, 1320, 420, page);
        ok->setFlat(true);
        cancel->setFlat(true);
        setCausesValidation(cancel, false);
    }
    auto *hint = add<QLabel>(QStringLiteral("lblInstruction"),
                             QStringLiteral("Select the desired options by clicking on the Check Box then Click OK or "
                                            "Press Alt + O to save changes otherwise Click Cancel or Press Alt + C to "
                                            "Close Form."),
                             120, 6000, 7440, 600);
    hint->setWordWrap(true);

    // Index 0 is the code box and index 1 the read-only name, so Enter searches only from the code
    // box.
    onKeyPress(txtFileValue, [this](int Index, int &KeyAscii) {
        if (Index == 0 && KeyAscii == 13) {
            KeyAscii = 0;
            search();
        }
    });
    onChange(txtFileValue, [this](int) { textChanged(); });
    onClick(cmdHeld, [this] { search(); });
    // One handler serves the buttons of all tabs. Only the current program's pair is acted on, for
    // example 4 and 5 for ZEVA.
    onClick(optOptions, [this](int Index) {
        const Program *p = program();
        if (!p)
            return;
        if (Index == p->ok)
            okClick();
        else if (Index == p->cancel)
            unload();
    });
    for (const Program &p : programs()) {
        // Copied to a local so that the handler captures the number by value and keeps no
        // reference to the loop variable.
        const int box = p.checkAll;
        onClick(chkCashier(box), [this, box] { checkAllClick(box); });
    }
}

// Disables every tab before enabling the program's own, so a tab left enabled by an earlier
// FormType doesn't stay open. FormType has to be set by the time this runs.
void frmUserSettings::Form_Load()
{
    for (int i = 0; i < tabSettings->count(); ++i)
        tabSettings->setTabEnabled(i, false);
    m_foundCode.clear();
    const Program *p = program();
    if (!p) {
        // An unknown program: nothing on the window works.
        for (int i = 0; i < tabSettings->count(); ++i)
            tabSettings->widget(i)->setEnabled(false);
        return;
    }
    tabSettings->setTabEnabled(p->tab, true);
    tabSettings->setCurrentIndex(p->tab);
    ClearUserSettings(false);
}

void frmUserSettings::Form_Activate() { SetFocus(txtFileValue(0)); }

// Unticks the program's boxes and enables or disables them together with OK. The "Check All" box
// keeps its tick here. Disabling also forgets the found employee, so a save needs a new search.
void frmUserSettings::ClearUserSettings(bool Enable)
{
    const Program *p = program();
    if (!p)
        return;
    for (int i = p->firstBox; i <= p->lastBox; ++i) {
        setEnabled(chkCashier(i), Enable);
        if (i != p->checkAll)
            setValue(chkCashier(i), 0);
    }
    setEnabled(optOptions(p->ok), Enable);
    if (!Enable)
        m_foundCode.clear();
}

// Only an emptied code box resets the window. Other edits leave the ticks in place, and okClick
// compares the code with m_foundCode before saving.
void frmUserSettings::textChanged()
{
    if (Text(txtFileValue(0)).trimmed().isEmpty()) {
        setText(txtFileValue(1), QString());
        ClearUserSettings(false);
    }
}

// Looks the typed text up within the program's department and takes the first row returned, even
// when more follow. A database error leaves the window as it was; no hit empties the code box.
void frmUserSettings::search()
{
    const Program *p = program();
    if (!p)
        return;
    QLineEdit *code = txtFileValue(0);
    if (Text(code).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."),
               Icon::Information, QStringLiteral("Information"));
        SetFocus(code);
        return;
    }
    QString id, name;
    bool found = false;
    try {
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("BILLING..spBilling_SearchFinancialUsers"), {p->department, Text(code)},
                     QStringLiteral(",")));
        if (!rs.eof()) {
            found = true;
            id = rs.text(QStringLiteral("EmployeeID"));
            name = rs.text(QStringLiteral("employeename"));
        }
    } catch (const db::Error &e) {
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Message"));
        return;
    }
    if (!found) {
        MsgBox(QStringLiteral("Employee(s) not found."), Icon::Critical, QStringLiteral("Message"));
        setText(code, QString());
        SetFocus(code);
        return;
    }
    setText(code, id);
    setText(txtFileValue(1), name);
    // Clears the previous employee's ticks before the new flags are loaded, since LoadUserSettings
    // changes nothing when no row is stored.
    ClearUserSettings(true);
    m_foundCode = id;
    try {
        LoadUserSettings(Text(code));
    } catch (const db::Error &e) {
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Message"));
    }
}

// Reads the row for this employee and the program's rowType. Without one the boxes stay as they
// are, which after a search means unticked. Database errors pass to the caller.
void frmUserSettings::LoadUserSettings(const QString &code)
{
    const Program *p = program();
    if (!p)
        return;
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        Statement("Select * From Billing..tbFinancialUserSettings Where UserID = ? and FormType = ?", {code, p->rowType}));
    if (rs.eof())
        return;
    for (const auto &[pos, box] : p->columns) {
        // Positions count from 1 and the array from 0: the ZEVA pair {32, 42} reads
        // FlagColumns[31], OpenLateCharge, into box 42.
        const QVariant v = rs.value(QString::fromLatin1(FlagColumns[pos - 1]));
        const bool on = IsNonZeroNumber(v);
        setValue(chkCashier(box), on ? 1 : 0);
    }
}

// The argument order is fixed: the code, flags 1 to 28, the row's form type, then flags 29 to 32.
// The form type sits between the flags, so they can't be sent in one loop.
ProcCall frmUserSettings::SaveCommand(const QString &code, const QList<int> &flags, const QString &rowFormType)
{
    // QList::value gives 0 beyond the end, so a list shorter than 32 sends its absent flags as 0.
    auto bit = [&flags](int i) { return flags.value(i) ? 1 : 0; };
    ProcCall call(QStringLiteral("BILLING..spBilling_SaveUserSettings"), {code}, QStringLiteral(","));
    for (int i = 0; i < 28; ++i)
        call.arg(bit(i));
    call.arg(rowFormType).gap(QStringLiteral(", ")).arg(bit(28));
    for (int i = 29; i < 32; ++i)
        call.arg(bit(i));
    return call;
}

// Shows a database error itself and returns false, so the caller only has to stop.
bool frmUserSettings::SaveUserSettings(const QString &code, const QList<int> &flags, const QString &rowFormType)
{
    try {
        shellUser().SQLCONNECTION().execute(SaveCommand(code, flags, rowFormType));
    } catch (const db::Error &e) {
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Warning!"));
        return false;
    }
    return true;
}

void frmUserSettings::okClick()
{
    const Program *p = program();
    if (!p)
        return;
    QLineEdit *code = txtFileValue(0);
    // Rights are saved only for the employee the search found: a code typed
    // afterwards would get rights under a code nobody looked up.
    if (m_foundCode.isEmpty() || Text(code).trimmed() != m_foundCode) {
        MsgBox(QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."),
               Icon::Information, QStringLiteral("Information"));
        SetFocus(code);
        return;
    }
    // Positions the program has no box for are saved as 0. CASHIER maps 8 positions, so the other
    // 24 go out as 0.
    QList<int> flags(32, 0);
    for (const auto &[pos, box] : p->columns)
        flags[pos - 1] = Ticked(chkCashier(box)) ? 1 : 0;
    if (!SaveUserSettings(m_foundCode, flags, p->rowType))
        return;
    MsgBox(p->success, Icon::Information, QStringLiteral("Message"));
    // A user who has just changed their own row gets the rights applied again at once. If that
    // fails, all rights are disabled, so the session doesn't carry on with the old ones.
    if (m_foundCode == shellUser().employeecode()) {
        try {
            ApplyUserRights(shellUser().employeecode(), RightsFormType);
        } catch (const db::Error &e) {
            DisableAllRights();
            MsgBox(e.message(), Icon::Critical);
        }
    }
    setText(code, QString());
    setText(txtFileValue(1), QString());
    // Reset separately because ClearUserSettings skips this box; otherwise its tick would carry
    // over to the next employee.
    setValue(chkCashier(p->checkAll), 0);
    ClearUserSettings(false);
    SetFocus(code);
}

// Copies the state of "Check All" to every box in its range, so unticking it clears them too. A
// click from another program's tab is ignored.
void frmUserSettings::checkAllClick(int box)
{
    const Program *p = program();
    if (!p || box != p->checkAll)
        return;
    const int v = Ticked(chkCashier(box)) ? 1 : 0;
    for (int i = p->allFirst; i <= p->allLast; ++i)
        setValue(chkCashier(i), v);
}
