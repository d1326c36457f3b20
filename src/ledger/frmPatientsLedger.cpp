/*
 * Shows one admission with its bill, payers and receivable status, and starts the commands around
 * it. Callers set HospNum and AdmissionNumber first; each activation then runs LoadLedger, whose
 * later steps read the text boxes that earlier steps filled. Buttons go through cmdOptions_Click
 * to runCommand or to a pop-up menu, and menu entries go to menuCommand. Windows of other areas
 * are found by name and get their values as properties or through methods called by name.
 */
#include "ledger/frmPatientsLedger.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "app/PatientSearchComponent.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "app/clsPatientList.h"
#include "ledger/frmCertification.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerProblem.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/report/Report.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <optional>

using namespace forms;

namespace {

// Indexed by command number, the same number that runCommand switches on, and not by place on the
// strip. kStripOrder and kIcons must keep in step with it: a new command needs an entry in each
// table and a higher count in build's loop.
const char *kTooltips[19] = {"Statement of Account",
                             "Certification",
                             "Receivable Ledger",
                             "Transaction Entry",
                             "Letters / Reports",
                             "Refund &Voucher",
                             "Listing of AR Entries",
                             "Next Patient",
                             "Trans. Correction",
                             "Close/Cancel",
                             "Recompute Bill",
                             "Multiple Company",
                             "Patient Information",
                             "Save",
                             "Discount Entry",
                             "Package Entry",
                             "Salary Deduction Cancellation",
                             "Salary Deduction",
                             "Consolidation"};

// Left to right along the strip.
const int kStripOrder[19] = {10, 0, 1, 2, 3, 14, 4, 5, 6, 7, 8, 11, 12, 13, 15, 9, 17, 16, 18};

// Shares the index of kTooltips: entry 9, Close/Cancel, gets the close icon and entry 10,
// Recompute Bill, the reload icon.
const QStyle::StandardPixmap kIcons[19] = {
    QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView,
    QStyle::SP_FileIcon,               QStyle::SP_DirIcon,            QStyle::SP_DialogResetButton,
    QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowForward,       QStyle::SP_FileDialogBack,
    QStyle::SP_DialogCloseButton,      QStyle::SP_BrowserReload,      QStyle::SP_DriveNetIcon,
    QStyle::SP_MessageBoxInformation,  QStyle::SP_DialogSaveButton,   QStyle::SP_DialogApplyButton,
    QStyle::SP_DirClosedIcon,          QStyle::SP_DialogDiscardButton, QStyle::SP_DialogYesButton,
    QStyle::SP_FileDialogNewFolder};

// Index of the payer boxes, top to bottom: the primary payer first.
const int kPayerRows[6] = {3, 0, 1, 2, 4, 5};
// In screen order, so these are read by row and not by payer index: row 0, marked ***, is payer
// box 3, and row 1 is payer box 0.
const char *kPayerLabels[6] = {"***", "1.", "2.", "3.", "4.", "5."};

const QString kNotAvailable = QStringLiteral("The window \"%1\" is not available in this installation.");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }



// An invalid date gives an empty text in this and the next two helpers, so an admission without a
// discharge date shows blank boxes. Callers also test the discharge box for emptiness, as
// LoadReceivableInfo does.
QString dateText(const QDateTime &d) { return d.isValid() ? GeneralDateText(d) : QString(); }
// In this pattern nn stands for the minutes.
QString timeText(const QDateTime &d) { return d.isValid() ? Format(d, QStringLiteral("hh:nn AM/PM")) : QString(); }
QString shortDate(const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

// A sex other than exactly "M", an empty one included, gives "Ms. ". Both titles are three
// characters and a blank, and the reminder letter relies on that when it cuts the title off with
// mid(3): "Ms. Ana Cruz" becomes " Ana Cruz" and is then trimmed.
QString salutation(const QString &sex, const QString &first, const QString &last)
{
    return (sex == QLatin1String("M") ? QStringLiteral("Mr. ") : QStringLiteral("Ms. ")) + first.trimmed()
           + QLatin1Char(' ') + last.trimmed();
}

// A window of another area, reached by name; null (and a message) when it is
// not part of this build.
Form *otherWindow(const QString &name)
{
    Form *f = forms::form(name);
    if (!f)
        MsgBox(kNotAvailable.arg(name), Icon::Information);
    return f;
}

// Hands the values over to a window of another area (in this order), loads
// it first when asked, and shows it modally; false when it is not available.
using HandOver = QList<QPair<const char *, QVariant>>;
bool showOther(const QString &name, const HandOver &values, bool loadFirst = false)
{
    Form *f = otherWindow(name);
    if (!f)
        return false;
    // Set before the window loads, so its loading step can already use them. The names must match
    // the properties the other window declares: Qt takes an unknown name as a new dynamic property
    // and raises no error, so a misspelt one would go unnoticed here.
    for (const auto &[member, value] : values)
        f->setProperty(member, value);
    if (loadFirst)
        f->load();
    // The wait pointer must not stay over a modal window the user has to work in. The call returns
    // when that window has closed, so what follows a showOther call runs after the user's work
    // there.
    Hourglass::clear();
    f->showModal();
    return true;
}

// Calls a window's InitializeParms / LoadForm style method by name.
bool invoke(Form *f, const char *method, QGenericArgument a0 = QGenericArgument(),
            QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
            QGenericArgument a3 = QGenericArgument())
{
    // A direct call, so the method has finished when this returns. False means that no invokable
    // method of that name and those argument types was found; it says nothing about how the
    // method's own work went.
    return QMetaObject::invokeMethod(f, method, Qt::DirectConnection, a0, a1, a2, a3);
}

} // namespace

frmPatientsLedger::frmPatientsLedger() { setKeyRules(EscCloses); }

// Reads an amount back from its text as shown. The text boxes hold the bill's figures between the
// loading steps, so the totals and the values handed to other windows pass through here.
Currency frmPatientsLedger::AmountOf(const QString &text) { return Currency::fromShown(text); }

// The slot numbers follow the order in which build creates the three menus.
QMenu *frmPatientsLedger::mnuReceivableLedger() const { return m_menus[0]; }
QMenu *frmPatientsLedger::mnuReports() const { return m_menus[1]; }
QMenu *frmPatientsLedger::mnuCon() const { return m_menus[2]; }

// --- design -------------------------------------------------------------------

void frmPatientsLedger::build()
{
    setCaption(QStringLiteral("Patient's Ledger"));
    setClientSize(12600, 8300);

    // The button strip.
    for (int pos = 0; pos < 19; ++pos) {
        // pos gives the place and i the identity. At pos 1 the button gets index 0, the Statement
        // of Account, at x = 60 + 1 * 660 = 720. The click handler and ApplyDischargeState work by
        // index, so the strip can be rearranged in kStripOrder alone.
        const int i = kStripOrder[pos];
        auto *b = addAt<QToolButton>(QStringLiteral("cmdOptions"), i, 60 + pos * 660, 60, 630, 600);
        // A tooltip has no access key, so the marker is dropped: "Refund &Voucher" shows as
        // "Refund Voucher".
        b->setToolTip(QString::fromLatin1(kTooltips[i]).remove(QLatin1Char('&')));
        b->setAutoRaise(true);
        b->setIcon(QApplication::style()->standardIcon(kIcons[i]));
        b->setIconSize(QSize(28, 28));
        // The keyboard can reach the buttons, while a mouse click leaves the focus in the box
        // where it was.
        b->setFocusPolicy(Qt::TabFocus);
    }
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });

    // Captions sit 40 units below the y they are given, which puts a 255 high label about level
    // with a 300 high box given the same y.
    auto label = [this](QWidget *parent, const QString &caption, int x, int y, int w) {
        auto *l = new QLabel(caption, parent);
        place(l, x, y + 40, w, 255);
        return l;
    };
    // Boxes made here and by boxAt are read-only, since they show loaded values. That also keeps
    // the figures that later steps read back from them equal to what the load wrote.
    auto box = [this](const QString &name, QWidget *parent, int x, int y, int w, bool right = false) {
        auto *t = add<QLineEdit>(name, x, y, w, 300, parent);
        t->setReadOnly(true);
        if (right)
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return t;
    };
    auto boxAt = [this](const QString &array, int index, QWidget *parent, int x, int y, int w, bool right = false) {
        auto *t = addAt<QLineEdit>(array, index, x, y, w, 300, parent);
        t->setReadOnly(true);
        if (right)
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return t;
    };

    // Personal information.
    auto *fraPersonal = add<QGroupBox>(QStringLiteral("fraPersonal"), 60, 750, 6200, 1380);
    fraPersonal->setTitle(QStringLiteral("Personal Information"));
    label(fraPersonal, QStringLiteral("Hosp. #"), 120, 300, 1000);
    box(QStringLiteral("txtHospNum"), fraPersonal, 1150, 300, 1400);
    auto *blk = add<QLabel>(QStringLiteral("lblBlockListed"), QStringLiteral(" ( BLOCKLISTED )"), 2700, 330, 2400,
                            255, fraPersonal);
    blk->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    // Hidden until ShowBlockListedStatus has asked the server about this patient.
    blk->setVisible(false);
    label(fraPersonal, QStringLiteral("Last Name"), 120, 660, 1000);
    boxAt(QStringLiteral("txtPatientName"), 0, fraPersonal, 1150, 660, 4900);
    label(fraPersonal, QStringLiteral("First Name"), 120, 1000, 1000);
    boxAt(QStringLiteral("txtPatientName"), 1, fraPersonal, 1150, 1000, 2300);
    label(fraPersonal, QStringLiteral("Middle Name"), 3550, 1000, 1280);
    boxAt(QStringLiteral("txtPatientName"), 2, fraPersonal, 4850, 1000, 1200);

    // Admission information.
    auto *fraAdmission = add<QGroupBox>(QStringLiteral("fraAdmission"), 6360, 750, 6180, 1380);
    fraAdmission->setTitle(QStringLiteral("Admission Information"));
    label(fraAdmission, QStringLiteral("Adm. #"), 120, 300, 1000);
    box(QStringLiteral("txtIDNum"), fraAdmission, 1150, 300, 1600);
    label(fraAdmission, QStringLiteral("Endorsement"), 2850, 300, 1300);
    box(QStringLiteral("txtInvoiceNumber"), fraAdmission, 4200, 300, 1850);
    label(fraAdmission, QStringLiteral("Room #"), 120, 660, 1000);
    box(QStringLiteral("txtRoom"), fraAdmission, 1150, 660, 1600);
    label(fraAdmission, QStringLiteral("Account #"), 2850, 660, 1300);
    boxAt(QStringLiteral("txtAccount"), 0, fraAdmission, 4200, 660, 1850);
    add<QCheckBox>(QStringLiteral("chkLateCharges"), QStringLiteral("OPEN For Late Charges"), 1150, 1020, 3500, 280,
                   fraAdmission);

    // Confinement bill.
    auto *fraBill = add<QGroupBox>(QStringLiteral("fraBill"), 60, 2200, 4000, 2520);
    fraBill->setTitle(QStringLiteral("Confinement Bill Information"));
    label(fraBill, QStringLiteral("Total Hosp. Bill"), 120, 300, 1700);
    box(QStringLiteral("txtTotalHospBill"), fraBill, 2050, 300, 1800, true);
    label(fraBill, QStringLiteral("Total Medicare"), 120, 660, 1700);
    box(QStringLiteral("txtTotalMedicare"), fraBill, 2050, 660, 1800, true);
    label(fraBill, QStringLiteral("Total Prof. Fee"), 120, 1020, 1700);
    box(QStringLiteral("txtProfFee"), fraBill, 2050, 1020, 1800, true);
    label(fraBill, QStringLiteral("Total Less / Payment"), 120, 1380, 1900);
    box(QStringLiteral("txtTotalPayment"), fraBill, 2050, 1380, 1800, true);
    auto *rule = new QFrame(fraBill);
    rule->setFrameShape(QFrame::HLine);
    place(rule, 2050, 1740, 1800, 60);
    label(fraBill, QStringLiteral("Total Bill"), 120, 1860, 1700)->setStyleSheet(QStringLiteral("font-weight: bold"));
    box(QStringLiteral("txtTotalBill"), fraBill, 2050, 1860, 1800, true)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));

    // Account information: six payer rows.
    auto *fraAccounts = add<QGroupBox>(QStringLiteral("fraAccounts"), 4160, 2200, 8380, 2520);
    fraAccounts->setTitle(QStringLiteral("Account Information"));
    label(fraAccounts, QStringLiteral("Account Name(s)"), 500, 240, 2500);
    label(fraAccounts, QStringLiteral("Amount"), 5200, 240, 1400);
    label(fraAccounts, QStringLiteral("Endorsement"), 6700, 240, 1500);
    for (int row = 0; row < 6; ++row) {
        // The row gives the height and i the array index. Row 0 holds index 3, the primary payer,
        // at y 560; row 1 holds index 0 at y = 560 + 320 = 880. Other methods address payers by
        // index, so they don't depend on this layout.
        const int i = kPayerRows[row];
        const int y = 560 + row * 320;
        label(fraAccounts, QString::fromLatin1(kPayerLabels[row]), 100, y, 380);
        boxAt(QStringLiteral("txtAccountTransfer"), i, fraAccounts, 500, y, 1100);
        label(fraAccounts, QStringLiteral(" - "), 1620, y, 200);
        boxAt(QStringLiteral("txtCompany"), i, fraAccounts, 1830, y, 3250);
        boxAt(QStringLiteral("txtTransferAmount"), i, fraAccounts, 5120, y, 1500, true);
        boxAt(QStringLiteral("txtInvoice"), i, fraAccounts, 6680, y, 1580);
    }

    // Receivable movement.
    auto *fraReceivable = add<QGroupBox>(QStringLiteral("fraReceivable"), 60, 4800, 4000, 2700);
    fraReceivable->setTitle(QStringLiteral("Receivable Movement Information"));
    label(fraReceivable, QStringLiteral("StartDate"), 120, 300, 1400);
    box(QStringLiteral("txtStartDate"), fraReceivable, 1600, 300, 2250);
    label(fraReceivable, QStringLiteral("Age"), 120, 660, 1400);
    box(QStringLiteral("txtAge"), fraReceivable, 1600, 660, 2250);
    label(fraReceivable, QStringLiteral("Total"), 120, 1020, 1400);
    box(QStringLiteral("txtTotalReceivable"), fraReceivable, 1600, 1020, 2250, true);
    label(fraReceivable, QStringLiteral("Last Updated"), 120, 1380, 1400);
    box(QStringLiteral("txtLastUpdatedAR"), fraReceivable, 1600, 1380, 2250);
    label(fraReceivable, QStringLiteral("User"), 120, 1740, 1400);
    box(QStringLiteral("txtUser"), fraReceivable, 1600, 1740, 2250);
    label(fraReceivable, QStringLiteral("Status"), 120, 2100, 1400);
    auto *status = add<QComboBox>(QStringLiteral("cmbStatus"), 1600, 2100, 2250, 315, fraReceivable);
    // The order of the three entries is part of the data: LoadReceivableInfo uses the stored code
    // 0, 1 or 2 as the list position. SaveReceivableStatus goes the other way by comparing the
    // texts, so a changed caption must be changed there too.
    AddItem(status, QStringLiteral("O.K."));
    AddItem(status, QStringLiteral("D.A."));
    AddItem(status, QStringLiteral("B.D."));

    // Confinement information.
    auto *fraConfinement = add<QGroupBox>(QStringLiteral("fraConfinement"), 4160, 4800, 8380, 2700);
    fraConfinement->setTitle(QStringLiteral("Confinement Information"));
    // Each row holds a caption and then the names of its date, time and clerk boxes. fillVisit
    // writes to the boxes under these names.
    const char *rows[3][4] = {{"Adm. Date", "txtAdmDate", "txtAdmTime", "txtAdmClerk"},
                              {"Dcr. Date", "txtDcrDate", "txtDcrTime", "txtDischargeClerk"},
                              {"Bill. Date", "txtBillingDate", "txtBillingTime", "txtBillingClerk"}};
    label(fraConfinement, QStringLiteral("Time"), 2900, 240, 800);
    label(fraConfinement, QStringLiteral("Clerk"), 4300, 240, 800);
    for (int r = 0; r < 3; ++r) {
        const int y = 560 + r * 360;
        label(fraConfinement, QString::fromLatin1(rows[r][0]), 120, y, 1100);
        box(QString::fromLatin1(rows[r][1]), fraConfinement, 1250, y, 1550);
        box(QString::fromLatin1(rows[r][2]), fraConfinement, 2900, y, 1300);
        box(QString::fromLatin1(rows[r][3]), fraConfinement, 4300, y, 3950);
    }
    label(fraConfinement, QStringLiteral("Remarks"), 120, 1700, 1100);
    // Made without the box helper, because the user may edit it; the Save command stores it
    // together with the status.
    add<QLineEdit>(QStringLiteral("txtRemarks"), 1250, 1700, 7000, 300, fraConfinement);

    add<QCheckBox>(QStringLiteral("chkPHICOptional"), QStringLiteral("Exclude PHIC "), 4220, 7600, 2000, 280);
    add<QCheckBox>(QStringLiteral("chkBadDebt"), QStringLiteral("Bad Debt"), 6300, 7600, 1600, 280);
    add<QCheckBox>(QStringLiteral("chkMedAdjustment"), QStringLiteral("OPEN For Medicare Computation Adjustment"),
                   4220, 7950, 5500, 280);

    // These four boxes save at once when clicked. The loading steps therefore set them with
    // Events::Suppress, as showing a stored flag would otherwise write it again.
    onClick(chkBadDebt, [this] { chkBadDebt_Click(); });
    onClick(chkPHICOptional, [this] { chkPHICOptional_Click(); });
    onClick(chkMedAdjustment, [this] { chkMedAdjustment_Click(); });
    onClick(chkLateCharges, [this] { chkLateCharges_Click(); });

    // The three pop-up menus.
    struct Item {
        const char *name, *caption;
    };
    // The three lists must stand in the order of menuNames below and of the slots in m_menus. Each
    // name is also the text menuCommand compares with, so an entry renamed here alone would match
    // no branch there.
    const QList<QList<Item>> menus = {
        {{"mnuExcludingMedicines", "Excluding Employees Medicines"},
         {"mnuComplete", "Complete"},
         {"mnuEmployeesMedicines", "Employees Medicines"},
         {"mnuCompleteWithProfFee", "Complete With Professional Fee"},
         {"mnuConfinementBalances", "Confinement Balances"}},
        {{"mnuReminder", "Reminder Letter"},
         {"mnuPromisory", "Promissory Note"},
         {"mnuHistoryOfRoomAccomodation", "History of Room Accomodation"},
         {"mnuPatientInformation", "Patient Admission Information"},
         {"mnuUpdateAccountHistory", "Update Account History"},
         {"mnuHBPS", "HBPS"},
         {"mnuClearance", "Clearance"}},
        {{"mnuConsolidate", "Consolidate"}, {"mnuUnconsolidate", "Unconsolidate"}}};
    const char *menuNames[3][2] = {{"mnuReceivableLedger", "Receivable Ledger"},
                                   {"mnuReports", "Reports"},
                                   {"mnuCon", "Consolidation"}};
    for (int m = 0; m < 3; ++m) {
        auto *menu = new QMenu(QString::fromLatin1(menuNames[m][1]), window());
        menu->setObjectName(QString::fromLatin1(menuNames[m][0]));
        registerControl(menu->menuAction(), QString::fromLatin1(menuNames[m][0]));
        for (const Item &it : menus[m]) {
            QAction *a = menu->addAction(QString::fromLatin1(it.caption));
            const QString name = QString::fromLatin1(it.name);
            registerControl(a, name);
            // The name is captured by value, since the loop's own copy is gone by the time the
            // entry is clicked.
            onClick(a, [this, name] { menuCommand(name); });
        }
        m_menus[m] = menu;
    }
}

// --- activation: the whole load ------------------------------------------------

void frmPatientsLedger::Form_Activate()
{
    // The load hangs on activation, so the figures are read again when the user comes back to this
    // window. An error ends it at the failing step: boxes filled before that keep their new values
    // and the later steps don't run.
    try {
        LoadLedger();
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QStringLiteral("The patient's ledger could not be loaded:\r\n") + errorText(e), Icon::Critical);
    }
}

void frmPatientsLedger::Form_Unload(bool &Cancel)
{
    // This window doesn't refuse to close, so Cancel is left as it came. Forgetting the logged
    // admission below makes the next opening write its log entry again, even for the same
    // admission.
    Q_UNUSED(Cancel)
    m_loggedAdmission.clear();
    // The status belongs to this admission: windows opened later for another
    // patient must not pass it on.
    ::AccountStatus.clear();
}

void frmPatientsLedger::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    if (KeyCode == Qt::Key_F1) {
        // Setting the code to 0 marks the key as used. F1 then runs the Patient Information
        // command, and other keys go on to the base form.
        KeyCode = 0;
        runCommand(12);
        return;
    }
    Form::Form_KeyDown(KeyCode, Shift);
}

void frmPatientsLedger::LoadLedger()
{
    Hourglass busy;
    // The caller's numbers are shown before a record is opened, so they stand even when no visit
    // is found. LoadPHIC and the flag handlers later read the admission number back from txtIDNum.
    setText(txtHospNum, HospNum, Events::Suppress);
    setText(txtIDNum, AdmissionNumber, Events::Suppress);
    // Taken as not discharged until fillVisit finds a valid discharge date. A visit that can't be
    // opened thus keeps the commands that ApplyDischargeState shuts off.
    Discharged = false;
    if (db::isInPatientNumber(AdmissionNumber)) {
        if (OpenInPatientAdmission())
            LoadInPatientAdmission();
    } else if (OpenOutPatientVisit()) {
        LoadOutPatientVisit();
    }
    // The opening is noted once per opening of the window, not at every
    // return from a child window.
    if (m_loggedAdmission != Text(txtIDNum)) {
        PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Open Patient Info ") + Text(txtIDNum)
                                                      + QStringLiteral(";"));
        m_loggedAdmission = Text(txtIDNum);
    }
    // The order from here on matters. LoadMultipleCompanies works out the primary payer's share
    // from the total that LoadConfinementBill shows, and LoadReceivableInfo copies that total as
    // well as the discharge date of the visit loaded above.
    LoadPatientMaster();
    LoadConfinementBill();
    LoadMultipleCompanies();
    LoadReceivableInfo();
    LoadPHIC();
    // The discharge check comes after the rights because it just disables controls: run last, it
    // holds whatever the rights have set.
    ApplyLedgerRights(shellUser().employeecode(), RightsFormType);
    ApplyDischargeState();
    // The two salary deduction buttons, 16 and 17, are shown for this client code and hidden for
    // others.
    const bool nrq = ClientName == QLatin1String("NRQ");
    setVisible(cmdOptions(16), nrq);
    setVisible(cmdOptions(17), nrq);
}

void frmPatientsLedger::ApplyDischargeState()
{
    // The admission shown decides, not the search list's selection.
    if (Discharged)
        return;
    // Without a discharge date these commands are shut. The statement (0), closing (9) and 14 to
    // 18 keep the state they had. The remarks and the status go with 13, Save, as nothing could
    // store a change to them.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        setEnabled(cmdOptions(i), false);
    setEnabled(txtRemarks, false);
    setEnabled(cmbStatus, false);
}

bool frmPatientsLedger::OpenInPatientAdmission()
{
    // The opened record stays in the shared Admission object, and LoadInPatientAdmission reads it
    // from there. An exception is not caught here and ends the whole load in Form_Activate.
    return PatientSearchComponent().Admission->OpenAdmission(AdmissionNumber, HospNum);
}

bool frmPatientsLedger::OpenOutPatientVisit()
{
    // Here an exception counts as a visit not found: LoadLedger skips LoadOutPatientVisit and goes
    // on with the patient and the bill, without a message.
    try {
        return PatientSearchComponent().PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
    } catch (...) {
        return false;
    }
}

namespace {
// Serves the in-patient admission and the out-patient visit alike, as both carry members of the
// same names. It keeps the dates in two forms: the text fields of the form go to other windows,
// such as the certification, and the short MM/dd/yyyy texts go to the boxes.
template <typename Visit>
void fillVisit(frmPatientsLedger &f, const Visit &v)
{
    setText(f.txtAccount(0), v.Account.AccountNumber, Events::Suppress);
    f.AccountCompany = v.Account.Company;
    // The visit's own account stands in payer box 3, the primary one, until LoadMultipleCompanies
    // brings a row marked as primary.
    setText(f.txtAccountTransfer(3), Text(f.txtAccount(0)), Events::Suppress);
    setText(f.txtCompany(3), f.AccountCompany, Events::Suppress);
    setText(f.txtIDNum, f.AdmissionNumber, Events::Suppress);
    f.AdmDateText = dateText(v.AdmissionDate);
    f.DcrDateText = dateText(v.DischargeDate);
    f.AdmTimeText = timeText(v.AdmissionDate);
    f.DcrTimeText = timeText(v.DischargeDate);
    f.BillTimeText = timeText(v.BillingDate);
    // This alone decides what ApplyDischargeState does: a valid discharge date means discharged.
    f.Discharged = v.DischargeDate.isValid();
    setText(f.txtDcrDate, shortDate(v.DischargeDate), Events::Suppress);
    setText(f.txtBillingDate, shortDate(v.BillingDate), Events::Suppress);
    setText(f.txtAdmDate, shortDate(v.AdmissionDate), Events::Suppress);
    setText(f.txtAdmClerk, GetClerkName(v.AdmittingClerk), Events::Suppress);
    setText(f.txtBillingClerk, GetClerkName(v.BillingClerk), Events::Suppress);
    setText(f.txtDischargeClerk, GetClerkName(v.DischargeClerk), Events::Suppress);
    setText(f.txtAdmTime, f.AdmTimeText, Events::Suppress);
    setText(f.txtDcrTime, f.DcrTimeText, Events::Suppress);
    setText(f.txtBillingTime, f.BillTimeText, Events::Suppress);
}
} // namespace

void frmPatientsLedger::LoadInPatientAdmission()
{
    const clsAdmission &a = *PatientSearchComponent().Admission;
    fillVisit(*this, a);
    setText(txtRoom, a.Room.RoomId, Events::Suppress);
    RoomRateText = Format(a.Room.RoomRate, QString());
    // LoadPatientMaster runs later under the same condition and writes these boxes and SalutedName
    // again, so the master file's values are the ones that remain.
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, a.Patient.HospitalNumber, Events::Suppress);
        setText(txtPatientName(0), a.Patient.LastName.trimmed(), Events::Suppress);
        setText(txtPatientName(1), a.Patient.FirstName.trimmed(), Events::Suppress);
        setText(txtPatientName(2), a.Patient.MiddleName.trimmed(), Events::Suppress);
        SalutedName = salutation(a.Patient.Sex, a.Patient.FirstName, a.Patient.LastName);
    }
}

void frmPatientsLedger::LoadOutPatientVisit()
{
    fillVisit(*this, *PatientSearchComponent().PatientClass->clsoutpatient);
    // The out-patient visit brings no room, so a fixed text stands in the box and the rate of an
    // earlier admission is wiped. The patient's names are left to LoadPatientMaster.
    setText(txtRoom, QStringLiteral("OPD"), Events::Suppress);
    RoomRateText.clear();
}

void frmPatientsLedger::LoadPatientMaster()
{
    clsPatient &p = *PatientSearchComponent().Patientmaster;
    p.LoadPatient(HospNum);
    // With an empty HospNum the name boxes, the sex and the telephone number keep what they had,
    // while the address below is still taken from p.
    if (!HospNum.isEmpty()) {
        PatientSex = p.Sex;
        setText(txtHospNum, p.HospitalNumber, Events::Suppress);
        setText(txtPatientName(0), p.LastName.trimmed(), Events::Suppress);
        setText(txtPatientName(1), p.FirstName.trimmed(), Events::Suppress);
        setText(txtPatientName(2), p.MiddleName.trimmed(), Events::Suppress);
        SalutedName = salutation(p.Sex, p.FirstName, p.LastName);
        PatientTelNumber = p.TelNumber;
    }
    const clsAddressInfo &ad = p.Address;
    // A part the record lacks leaves no blank or lone comma behind.
    QStringList parts{ad.Housestreet.trimmed(), ad.Barangay.trimmed(), TownProvince(ad.Town, ad.Province),
                      ad.ZipCode.trimmed()};
    // A null QString equals an empty one, so this drops each empty part. "12 Main St.", "", "Cebu"
    // and "6000" then join as "12 Main St. Cebu 6000", with single blanks between them.
    parts.removeAll(QString());
    FullAddress = parts.join(QLatin1Char(' '));
    // The reminder letter takes the address in these two lines; the certification and the
    // promissory note take FullAddress.
    AddressLine1 = ad.Housestreet.trimmed() + QLatin1Char(' ') + ad.Barangay.trimmed();
    AddressLine2 = ad.Town.trimmed();
    ShowBlockListedStatus();
}

bool frmPatientsLedger::IsBlockListed(const QString &hospNum)
{
    // Asked of the server at each call, so a change made in the master file window shows at once.
    // A number without a record counts as not listed, and the letter case of the stored status
    // doesn't matter.
    db::Recordset rs = conn().execute(Statement("Select PatientStatus from Patient_Data..tbMaster Where HospNum = ?", {hospNum}));
    return !rs.eof() && rs.text(QStringLiteral("PatientStatus")).toUpper() == QLatin1String("B");
}

void frmPatientsLedger::ShowBlockListedStatus() { setVisible(lblBlockListed, IsBlockListed(HospNum)); }

void frmPatientsLedger::LoadConfinementBill()
{
    // The "B" suffix picks only the name the call is sent under, as it always
    // was; both names run one body, which tells the visit by the in-patient
    // test itself.
    const ProcCall load = AdmissionNumber.endsWith(QLatin1Char('B'))
                              ? ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill_OutPatient"))
                                    .gap(QString())
                                    .arg(AdmissionNumber)
                              : ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {AdmissionNumber});
    db::Recordset rs = conn().execute(load);
    // Without a row the four boxes keep their texts, and the total below is worked out from those.
    if (!rs.eof()) {
        setText(txtTotalHospBill, AmountText(Currency::fromVariant(rs.value(QStringLiteral("HospitalBill")))), Events::Suppress);
        setText(txtTotalMedicare, AmountText(Currency::fromVariant(rs.value(QStringLiteral("Medicare")))), Events::Suppress);
        setText(txtProfFee, AmountText(Currency::fromVariant(rs.value(QStringLiteral("ProfFee")))), Events::Suppress);
        setText(txtTotalPayment, AmountText(Currency::fromVariant(rs.value(QStringLiteral("TotalPayment")))), Events::Suppress);
    }
    // Hospital bill and professional fee, less Medicare and payments. For 10,000.00, 3,000.00,
    // 2,000.00 and 5,000.00 the total is 10,000 + 3,000 - 2,000 - 5,000 = 6,000.00. It may go
    // below zero when payments exceed the charges.
    const Currency total = AmountOf(Text(txtTotalHospBill)) + AmountOf(Text(txtProfFee))
                           - AmountOf(Text(txtTotalMedicare)) - AmountOf(Text(txtTotalPayment));
    setText(txtTotalBill, AmountText(total), Events::Suppress);
}

void frmPatientsLedger::LoadMultipleCompanies()
{
    db::Recordset rs =
        conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {AdmissionNumber}));
    // Without payer rows the primary payer carries what the other five boxes leave of the total:
    // with a total of 6,000.00 and 1,000.00 in box 0, box 3 shows 5,000.00.
    if (rs.eof()) {
        Currency rest = AmountOf(Text(txtTotalBill));
        for (int i : {0, 1, 2, 4, 5})
            rest -= AmountOf(Text(txtTransferAmount(i)));
        setText(txtTransferAmount(3), AmountText(rest), Events::Suppress);
        return;
    }
    // Index 3 is kept for the primary payer, so the others take these boxes in the order their
    // rows arrive. If the second of three rows is primary, the rows go to boxes 0, 3 and 1.
    const int sequence[5] = {0, 1, 2, 4, 5};
    int next = 0;
    for (; !rs.eof(); rs.moveNext()) {
        int i;
        if (FlagValue(rs.value(QStringLiteral("IsPrimary")))) {
            i = 3;
        } else {
            // There is no box for a sixth secondary payer. Its row is skipped, but the loop goes
            // on because the primary row may still come.
            if (next >= 5)
                continue;
            i = sequence[next++];
        }
        setText(txtAccountTransfer(i), rs.text(QStringLiteral("AccountNum")), Events::Suppress);
        const QVariant amount = rs.value(QStringLiteral("Amount"));
        // A null amount is not shown as zero: the box keeps the text it had.
        if (!amount.isNull())
            setText(txtTransferAmount(i), AmountText(Currency::fromVariant(amount)), Events::Suppress);
        // The professional fee share has no box of its own, so it is kept as a property on the
        // payer's amount box.
        const QVariant fee = rs.value(QStringLiteral("ProfFee"));
        if (!fee.isNull())
            txtTransferAmount(i)->setProperty("ProfFee", AmountText(Currency::fromVariant(fee)));
        setText(txtCompany(i), rs.text(QStringLiteral("Company")), Events::Suppress);
        setText(txtInvoice(i), rs.text(QStringLiteral("Invoice")), Events::Suppress);
    }
}

void frmPatientsLedger::LoadReceivableInfo()
{
    {
        // In a block of its own, so this recordset is gone before the next query of this method
        // opens another.
        db::Recordset rs = conn().execute(Statement("Select Billing.dbo.fn_GetInvoiceNumber(?) as InvoiceNumber", {AdmissionNumber}));
        if (!rs.eof())
            setText(txtInvoiceNumber, rs.text(QStringLiteral("InvoiceNumber")), Events::Suppress);
    }
    const QString dcr = Text(txtDcrDate);
    setText(txtStartDate, dcr, Events::Suppress);
    // Aging counts from the discharge date. Without one, today's date is passed in the same
    // MM/dd/yyyy form, so AgingBucket gets a date either way.
    const int bucket = AgingBucket(dcr.isEmpty() ? QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) : dcr);
    static const char *ages[6] = {"", "Current", "30 Days", "60 Days", "90 Days", "120 Days & Over"};
    // The bucket is the index into ages: 2 shows "30 Days". A bucket outside 0 to 5 falls back to
    // entry 0, a blank age, and so can't read past the table.
    setText(txtAge, QString::fromLatin1(ages[bucket >= 0 && bucket <= 5 ? bucket : 0]), Events::Suppress);
    setText(txtTotalReceivable, Text(txtTotalBill), Events::Suppress);

    // Set before the query, so an account without a receivable row, or with a code other than 0, 1
    // or 2, shows as O.K. with code 0.
    StatusCode = QStringLiteral("0");
    setListIndex(cmbStatus, 0, Events::Suppress);
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("BILLING..spZeva_SearchReceivableInfo"), {AdmissionNumber}));
    if (rs.eof()) {
        setValue(chkLateCharges, 0, Events::Suppress);
        setValue(chkMedAdjustment, 0, Events::Suppress);
    } else {
        const QVariant last = rs.value(QStringLiteral("LastUpdateAR"));
        setText(txtLastUpdatedAR, last.isNull() ? QString() : DateTimeText(ToDateTime(last)), Events::Suppress);
        setText(txtUser, rs.text(QStringLiteral("UserName")), Events::Suppress);
        // The box shows the user's name; the ARClerk value that belongs to it travels in the tag.
        setTag(txtUser, rs.text(QStringLiteral("ARClerk")));
        const QString code = rs.text(QStringLiteral("AccountStatus")).trimmed();
        // The code doubles as the list position, so just the three known ones are let through: "1"
        // selects D.A., while an empty text would convert to 0.
        if (code == QLatin1String("0") || code == QLatin1String("1") || code == QLatin1String("2")) {
            StatusCode = code;
            setListIndex(cmbStatus, code.toInt(), Events::Suppress);
        }
        setText(txtRemarks, rs.text(QStringLiteral("Remarks")), Events::Suppress);
        setValue(chkLateCharges, FlagValue(rs.value(QStringLiteral("lateCharges"))) ? 1 : 0, Events::Suppress);
        setValue(chkMedAdjustment, FlagValue(rs.value(QStringLiteral("isAdjust"))) ? 1 : 0, Events::Suppress);
    }
    ::AccountStatus = StatusCode;
}

void frmPatientsLedger::LoadPHIC()
{
    const QString id = Text(txtIDNum).trimmed();
    db::Recordset rs = conn().execute(
        db::isInPatientNumber(id) ? Statement("Select * from Patient_Data..tbPatient where IDNum = ?", {id})
                                  : Statement("Select * from Patient_Data..tbOutPatient where IDNum = ?", {id}));
    // Both flags start as false, so a missing record clears the two boxes and doesn't leave the
    // last patient's ticks standing.
    bool phic = false, badDebt = false;
    if (!rs.eof()) {
        phic = FlagValue(rs.value(QStringLiteral("isPHIC")));
        badDebt = FlagValue(rs.value(QStringLiteral("BadDebt")));
    }
    setValue(chkPHICOptional, phic ? 1 : 0, Events::Suppress);
    setValue(chkBadDebt, badDebt ? 1 : 0, Events::Suppress);
}

// --- status and flags ------------------------------------------------------------

bool frmPatientsLedger::SaveReceivableStatus()
{
    // The text shown decides the code. A text that matches none of the three leaves StatusCode as
    // the load set it.
    const QString t = Text(cmbStatus).trimmed();
    if (t == QLatin1String("O.K."))
        StatusCode = QStringLiteral("0");
    else if (t == QLatin1String("D.A."))
        StatusCode = QStringLiteral("1");
    else if (t == QLatin1String("B.D."))
        StatusCode = QStringLiteral("2");
    const QString id = Text(txtIDNum);
    const QString remarks = Text(txtRemarks);
    db::Connection &c = conn();
    // Status and remarks are one save; the server's message alone tells a
    // failure, as the window tells any other.
    if (!forms::SaveInTransaction(c, {QString(), QString()}, [&] {
            // The status goes to the receivable data under AdmissionNumber, and the remarks to the
            // visit's own table. For an in-patient that is tbPatient2, not tbPatient where the
            // flags are kept; an out-patient has both in tbOutPatient.
            c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"),
                               {AdmissionNumber, StatusCode, shellUser().employeecode()}, QStringLiteral(",")));
            c.execute(db::isInPatientNumber(id)
                          ? Statement("Update Patient_Data..tbPatient2 Set Remarks =? WHERE Idnum = ?", {remarks, id})
                          : Statement("Update Patient_Data..tbOutPatient Set Remarks =? WHERE Idnum = ?", {remarks, id}));
        }))
        return false;
    ::AccountStatus = StatusCode;
    return true;
}

namespace {
enum class Flag { BadDebt, PHIC, Adjust };
void writeFlag(Flag flag, bool inPatient, const QString &id, int value)
{
    const QString v = QString::number(value);
    // Table and column names can't be bound as parameters, so each pair of flag and visit kind
    // picks a complete statement, and just the value and the admission number are bound.
    const auto statement = [&]() -> Statement {
        switch (flag) {
        case Flag::BadDebt:
            return inPatient ? Statement("Update Patient_Data..tbPatient set BadDebt = ? where IDNum = ?", {v, id})
                             : Statement("Update Patient_Data..tbOutPatient set BadDebt = ? where IDNum = ?", {v, id});
        case Flag::PHIC:
            return inPatient ? Statement("Update Patient_Data..tbPatient set isPHIC = ? where IDNum = ?", {v, id})
                             : Statement("Update Patient_Data..tbOutPatient set isPHIC = ? where IDNum = ?", {v, id});
        // Leaves the switch for the return below it, which gives the lambda a result on every
        // path.
        case Flag::Adjust:
            break;
        }
        return inPatient ? Statement("Update Patient_Data..tbPatient set isAdjust = ? where IDNum = ?", {v, id})
                         : Statement("Update Patient_Data..tbOutPatient set isAdjust = ? where IDNum = ?", {v, id});
    };
    conn().execute(statement());
}

// A flag write that fails puts the box back and says why.
template <typename Fn>
void flagClick(QCheckBox *box, Fn write)
{
    try {
        write();
    } catch (const std::exception &e) {
        // The click has already changed the box when the write runs, so putting it back means
        // flipping it: a box now showing 1 goes to 0. Suppressed, because the flip would otherwise
        // start another write.
        setValue(box, Value(box) ? 0 : 1, Events::Suppress);
        MsgBox(errorText(e), Icon::Critical);
    }
}
} // namespace

void frmPatientsLedger::chkBadDebt_Click()
{
    const QString id = Text(txtIDNum).trimmed();
    // The box already shows its new state when this handler runs, so Value gives the flag to store
    // and not the old one.
    flagClick(chkBadDebt.get(), [&] { writeFlag(Flag::BadDebt, db::isInPatientNumber(id), id, Value(chkBadDebt)); });
}

void frmPatientsLedger::chkPHICOptional_Click()
{
    const QString id = Text(txtIDNum).trimmed();
    flagClick(chkPHICOptional.get(),
              [&] { writeFlag(Flag::PHIC, db::isInPatientNumber(id), id, Value(chkPHICOptional)); });
}

void frmPatientsLedger::chkMedAdjustment_Click()
{
    flagClick(chkMedAdjustment.get(), [&] {
        writeFlag(Flag::Adjust, db::isInPatientNumber(AdmissionNumber), AdmissionNumber, Value(chkMedAdjustment));
    });
}

void frmPatientsLedger::chkLateCharges_Click()
{
    // Read once, so the log entry and the flag can't disagree: 1 logs OPEN and stores 1, 0 logs
    // CLOSE and stores 0.
    const int v = Value(chkLateCharges);
    flagClick(chkLateCharges.get(), [&] {
        db::Connection &c = conn();
        // The log row and the flag are one change; a failure goes on to
        // flagClick, which puts the box back and tells it.
        QString why;
        if (!forms::SaveInTransaction(c, &why, [&] {
                c.execute(ProcCall(QStringLiteral("Billing..Zeva_Save_LateChargesLog"),
                                   {AdmissionNumber, EmployeeCode, v ? QStringLiteral("OPEN") : QStringLiteral("CLOSE")}));
                c.execute(ProcCall(QStringLiteral("Billing..sp_Zeva_UpdateReceivableOtherInfo"),
                                   {AdmissionNumber, QString::number(v)}, QStringLiteral(",")));
            }))
            throw db::Error(why);
    });
}

// --- buttons ---------------------------------------------------------------------

void frmPatientsLedger::cmdOptions_Click(int Index)
{
    switch (Index) {
    case 2:
    case 4:
    case 18: {
        // Button 2 opens slot 0, button 4 slot 1 and button 18 slot 2. runCommand has no case for
        // these three numbers and would ignore them.
        QMenu *menu = m_menus[Index == 2 ? 0 : Index == 4 ? 1 : 2];
        QToolButton *b = cmdOptions(Index);
        // Opens the menu at the button's lower left corner. popup returns at once, and the user's
        // choice arrives later through menuCommand.
        menu->popup(b->mapToGlobal(QPoint(0, b->height())));
        return;
    }
    default:
        runCommand(Index);
    }
}

// Yes/No offer of manual posting for an admission that is not a receivable
// account; true when the admission is one. Manual posting opens for the
// ledger's own admission.
bool frmPatientsLedger::ReceivableCheck()
{
    // A row in tbZevaMaster is what makes the admission a receivable account; its columns are not
    // looked at.
    db::Recordset rs = conn().execute(Statement("Select * from Billing..tbZevaMaster where IDNum = ?", {AdmissionNumber}));
    if (!rs.eof())
        return true;
    Hourglass::clear();
    if (MsgBox(QStringLiteral("Sorry you are not allowed to use this option to non-AR patients!\r\n"
                              "To post charges to this patient you have to manually post it.\r\n"
                              "Do you want to proceed with manual posting?"),
               Buttons::YesNo | Icon::Question, QStringLiteral("Notification"))
        != Answer::Yes)
        return false;
    // Copied first, so nothing is read from this window after it has been unloaded.
    const QString hosp = HospNum, adm = AdmissionNumber;
    unload();
    if (Form *f = otherWindow(QStringLiteral("frmManualPosting"))) {
        f->setProperty("HospNum", hosp);
        f->setProperty("AdmissionNumber", adm);
        f->showModal();
    }
    // False even after manual posting was opened: the caller must drop its own command, as the
    // ledger it would work on has been unloaded by then.
    return false;
}

void frmPatientsLedger::PrintReport(const QString &file, const QVariantList &params, const QString &caption)
{
    ReportRunner runner;
    runner.open(ReportFolder + QStringLiteral("\\") + file, params);
    showRead(runner, caption);
}

// The run's data read aside (a Stop leaves the ledger as it was), then the viewer.
void frmPatientsLedger::showRead(ReportRunner &runner, const QString &caption)
{
    Hourglass::clear();
    if (ReadOrTellStopped(runner, conn()))
        runner.show(false, caption, false, true);
}

// The statement options window, with the visit's payers and their shares.
void frmPatientsLedger::openStatementOptions()
{
    static const char *const companies[] = {"Company1", "Company2", "Company3", "Company4", "Company5"};
    static const char *const amounts[] = {"Amount1", "Amount2", "Amount3", "Amount4", "Amount5"};
    // These are the boxes of the secondary payers, with 3 left out as the primary. Box 0 goes over
    // as Company1 and Amount1, box 4 as Company4 and Amount4. HandOver keeps the bare name
    // pointers, which is fine for string literals because they live as long as the program.
    const int others[5] = {0, 1, 2, 4, 5};
    HandOver values{{"AdmissionNumber", AdmissionNumber},
                    {"HospNum", HospNum},
                    {"AccountNum", AccountNum.isEmpty() ? HospNum : AccountNum},
                    {"PrimaryCompany", Text(txtCompany(3))}};
    for (int k = 0; k < 5; ++k)
        values.append({companies[k], Text(txtCompany(others[k]))});
    values.append({"PrimaryAmount", AmountOf(Text(txtTransferAmount(3))).toVariant()});
    for (int k = 0; k < 5; ++k)
        values.append({amounts[k], AmountOf(Text(txtTransferAmount(others[k]))).toString()});
    showOther(QStringLiteral("frmStatementOfAccountOptions"), values);
}

void frmPatientsLedger::openCertification(Hourglass &busy)
{
    // The certification loads nothing about the patient itself, so its fields must be filled
    // before it is shown. They come from what the last LoadLedger kept.
    auto &f = forms::get<frmCertification>();
    f.AdmissionNumber = AdmissionNumber;
    f.Address = FullAddress;
    f.PatientName = SalutedName;
    f.AdmDate = AdmDateText;
    f.dcrDate = DcrDateText;
    f.Sex = PatientSex;
    // busy belongs to runCommand and would last until the modal window closes, so it is released
    // here by hand.
    busy.release();
    f.showModal();
}

// Charges posted or corrected there show here at once.
void frmPatientsLedger::openTransactionEntry(bool correction)
{
    // False may also mean that this window has been unloaded in favour of manual posting, so
    // nothing may follow.
    if (!ReceivableCheck())
        return;
    if (!showOther(QStringLiteral("frmTransactionEntry"),
                   {{"HospNum", HospNum},
                    {"AdmissionNumber", AdmissionNumber},
                    {"FormType", correction ? QStringLiteral("Transaction Correction Entry")
                                            : QStringLiteral("Transaction Entry")}},
                   true))
        return;
    // The entry window has closed by now, so its postings can be read. Just the figures are loaded
    // again, in the order LoadLedger uses, since the payers' shares and the receivable total
    // depend on the bill's total.
    LoadConfinementBill();
    LoadMultipleCompanies();
    LoadReceivableInfo();
}

void frmPatientsLedger::openRefundVoucher(Hourglass &busy)
{
    Form *f = otherWindow(QStringLiteral("frmRefundVoucher"));
    if (!f)
        return;
    const Currency bill = AmountOf(Text(txtTotalBill));
    busy.release();
    // The second call runs just when the first was accepted, so the window isn't loaded without
    // its parameters. The argument types are matched by name: three QString and then a Currency,
    // in this order.
    if (!invoke(f, "InitializeParms", Q_ARG(QString, AdmissionNumber), Q_ARG(QString, HospNum),
                Q_ARG(QString, Text(txtAccount(0)).trimmed()), Q_ARG(Currency, bill))
        || !invoke(f, "LoadForm"))
        MsgBox(kNotAvailable.arg(QStringLiteral("frmRefundVoucher")), Icon::Information);
}

// Back to the look-up, on this patient.
void frmPatientsLedger::backToLookUp()
{
    // Kept before the window goes, because the look-up opens after the unload and searches for
    // this number.
    const QString hosp = HospNum;
    unload();
    showOther(QStringLiteral("frmLookUp"), {{"FormType", QStringLiteral("Patient's Ledger")}, {"SearchCriteria", hosp}});
}

void frmPatientsLedger::recomputeBill(Hourglass &busy)
{
    // In-patient and out-patient bills have a procedure each, chosen by the same number test that
    // LoadLedger uses to pick the visit record.
    conn().execute(ProcCall(db::isInPatientNumber(AdmissionNumber) ? QStringLiteral("Billing..sp_ZEVA_RecomputeInPatient")
                                                       : QStringLiteral("Billing..sp_ZEVA_RecomputeOutPatient"),
                            {AdmissionNumber}));
    // Everything is read again before the message, so the new figures already stand behind it. If
    // either step throws, runCommand shows the error and the success message is not reached.
    LoadLedger();
    busy.release();
    MsgBox(QStringLiteral("Patient's confinement bill has been recomputed"));
}

void frmPatientsLedger::openTransferAccount()
{
    // False means that the window was not available, so no account can have changed and the reload
    // is spared.
    if (showOther(QStringLiteral("frmTransferAccount"), {{"HospNum", HospNum}, {"AdmissionNumber", AdmissionNumber}}))
        LoadLedger();
}

// The master file may have changed the block-listing shown here.
void frmPatientsLedger::openMasterFileInfo(Hourglass &busy)
{
    Form *f = otherWindow(QStringLiteral("frmPatientMasterFileInfo"));
    if (!f)
        return;
    busy.release();
    if (!invoke(f, "InitializeParms", Q_ARG(QString, HospNum)) || !invoke(f, "LoadForm")) {
        MsgBox(kNotAvailable.arg(QStringLiteral("frmPatientMasterFileInfo")), Icon::Information);
        return;
    }
    // The ledger may have been unloaded while the other window was up, so its label is touched
    // just while it is still loaded.
    if (isLoaded())
        ShowBlockListedStatus();
}

void frmPatientsLedger::saveStatus(Hourglass &busy)
{
    // A failed save has already been told inside SaveReceivableStatus; leaving here keeps the
    // success message from following it.
    if (!SaveReceivableStatus())
        return;
    busy.release();
    MsgBox(QStringLiteral("Receivable Status and Remarks info were updated."), {}, QStringLiteral("Notification"));
}

void frmPatientsLedger::openDiscountComputation()
{
    // The discount window is open to receivable accounts alone. Its values are taken from the
    // boxes, that is, from the visit and the master file as they were last loaded.
    if (!ReceivableCheck())
        return;
    showOther(QStringLiteral("frmDiscountComputation"),
              {{"IDNum", Text(txtIDNum)},
               {"HospNum", Text(txtHospNum)},
               {"RoomNo", Text(txtRoom)},
               {"Account", Text(txtAccount(0))},
               {"LastName", Text(txtPatientName(0))},
               {"FirstName", Text(txtPatientName(1))},
               {"MiddleName", Text(txtPatientName(2))}});
}

void frmPatientsLedger::openPackageEntry()
{
    // The sex is read anew from the master file and goes over as an empty text when there is no
    // record. Unlike the discount and the salary deduction, the package entry has no
    // ReceivableCheck in front.
    db::Recordset rs = conn().execute(Statement("Select Sex from Patient_Data..tbmaster Where HospNum = ?", {HospNum}));
    const QString gender = rs.eof() ? QString() : rs.text(QStringLiteral("Sex"));
    showOther(QStringLiteral("frmPackageEntry"), {{"IDNum", Text(txtIDNum)},
                                                  {"Gender", gender},
                                                  {"Room", Text(txtRoom)},
                                                  {"HospNum", Text(txtHospNum)},
                                                  {"AccountNum", Text(txtAccountTransfer(3))}});
}

void frmPatientsLedger::openSalaryDeduction(bool cancellation)
{
    if (!ReceivableCheck())
        return;
    // One window serves both the entry and its cancellation and is told which by FormType. It is
    // loaded after the properties are set and before it is shown, so the loading step can already
    // see FormType.
    showOther(QStringLiteral("frmSalaryDeductionEntry"),
              {{"HospNum", HospNum},
               {"AdmissionNumber", AdmissionNumber},
               {"FormType", cancellation ? QStringLiteral("Salary Deduction Cancellation")
                                         : QStringLiteral("Salary Deduction Entry")}},
              true);
}

void frmPatientsLedger::runCommand(int Index)
{
    // Turns the wait pointer on for the whole command. Steps that open a window or show a message
    // themselves get busy by reference, so they can release it first; those that go through
    // showOther have it cleared there.
    Hourglass busy;
    try {
        switch (Index) {
        case 0: openStatementOptions(); return;
        case 1: openCertification(busy); return;
        case 3: openTransactionEntry(false); return;
        case 8: openTransactionEntry(true); return;
        case 5: openRefundVoucher(busy); return;
        case 6:
            PrintReport(QStringLiteral("ListOfAREntries.rpt"), {AdmissionNumber, Address1},
                        QStringLiteral("List of AR Entries"));
            return;
        case 7: backToLookUp(); return;
        case 9: unload(); return;
        case 10: recomputeBill(busy); return;
        case 11: openTransferAccount(); return;
        case 12: openMasterFileInfo(busy); return;
        case 13: saveStatus(busy); return;
        case 14: openDiscountComputation(); return;
        case 15: openPackageEntry(); return;
        case 16: openSalaryDeduction(true); return;
        case 17: openSalaryDeduction(false); return;
        default: return;
        }
    } catch (const std::exception &e) {
        // A failing step ends the command; no success message follows.
        busy.release();
        MsgBox(errorText(e), Icon::Critical);
    }
}

// --- menus ---------------------------------------------------------------------

void frmPatientsLedger::PrintReceivableLedger(const QString &type)
{
    // The account is looked up under the hospital number, and its name and address go to the
    // report in capitals. type is the one-letter choice made in menuCommand: E, C, M or P for the
    // four ledger entries of the menu.
    const AccountRecord holder =
        LookUpAccount(conn(), Text(txtHospNum).trimmed(), QStringLiteral("Billing..sp_ZEVA_GetAccountName"));
    PrintReport(QStringLiteral("ReceivableLedger.rpt"),
                {HospNum, type, Address1, holder.company.toUpper(), holder.address.toUpper()},
                QStringLiteral("Receivable Ledger"));
}

void frmPatientsLedger::menuCommand(const QString &item)
{
    ReportRunner runner;
    // These two entries start without the wait pointer. The optional makes it possible to create
    // the Hourglass just for the others and still have it last to the end of the method.
    const bool quietPointer = item == QLatin1String("mnuUpdateAccountHistory") || item == QLatin1String("mnuClearance");
    std::optional<Hourglass> busy;
    if (!quietPointer)
        busy.emplace();
    try {
        if (item == QLatin1String("mnuExcludingMedicines"))
            PrintReceivableLedger(QStringLiteral("E"));
        else if (item == QLatin1String("mnuComplete"))
            PrintReceivableLedger(QStringLiteral("C"));
        else if (item == QLatin1String("mnuEmployeesMedicines"))
            PrintReceivableLedger(QStringLiteral("M"));
        else if (item == QLatin1String("mnuCompleteWithProfFee"))
            PrintReceivableLedger(QStringLiteral("P"));
        else if (item == QLatin1String("mnuConfinementBalances")) {
            showOther(QStringLiteral("frmOpenItemsReport"), {{"ReportType", QStringLiteral("Confinement Balances")},
                                                             {"HospNum", HospNum},
                                                             {"PatientName", SalutedName},
                                                             {"PatientAddress", FullAddress}});
        } else if (item == QLatin1String("mnuReminder")) {
            db::Recordset rs = conn().execute(
                ProcCall(QStringLiteral("Billing..sp_ZEVA_ComputeCompleteHospitalBill"), {AdmissionNumber}));
            // The procedure may return no row; the letter then gets a default Currency as its
            // bill.
            const Currency bill = rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("HospitalBillSummarized")));
            // The boxes hold the two dates as "MM/dd/yyyy" ("" when there is none).
            showOther(QStringLiteral("frmReminderLetter"),
                      {{"AdmissionNumber", AdmissionNumber},
                       {"Address1", ProperCase(AddressLine1)},
                       {"Address2", ProperCase(AddressLine2)},
                       {"HospitalBill", bill.toVariant()},
                       {"PatientName", ProperCase(SalutedName.mid(3).trimmed())},
                       {"LastName", ProperCase(Text(txtPatientName(0)))},
                       {"ConfinementDate", Text(txtAdmDate) + QStringLiteral(" - ") + Text(txtDcrDate)}});
        } else if (item == QLatin1String("mnuPromisory")) {
            // The promissory note is the one menu entry held to receivable accounts. After a
            // refusal the ledger may already be unloaded, so the method ends here.
            if (!ReceivableCheck())
                return;
            showOther(QStringLiteral("frmPromisory"), {{"AdmissionNumber", AdmissionNumber},
                                                       {"HospNum", HospNum},
                                                       {"PatientName", SalutedName},
                                                       {"Address", FullAddress},
                                                       {"TelNum", PatientTelNumber}});
        } else if (item == QLatin1String("mnuHistoryOfRoomAccomodation")) {
            PrintReport(QStringLiteral("HistoryOfRoomAccomodation.rpt"), {AdmissionNumber, SalutedName},
                        QStringLiteral("History Of Room Accomodation"));
        } else if (item == QLatin1String("mnuPatientInformation")) {
            const QString name = Text(txtPatientName(0)) + QStringLiteral(", ") + Text(txtPatientName(1))
                                 + QLatin1Char(' ') + Text(txtPatientName(2));
            // The main report and both subreports are opened on the same runner before showRead,
            // which reads the run's data in one go and then shows the viewer.
            runner.open(ReportFolder + QStringLiteral("\\PatientInformation.rpt"), {AdmissionNumber, Address1});
            runner.openSubreport(QStringLiteral("Diagnosis"), {AdmissionNumber});
            runner.openSubreport(QStringLiteral("Exams"), {AdmissionNumber, name, AdmissionNumber, HospNum});
            showRead(runner, QStringLiteral("Patient Information"));
        } else if (item == QLatin1String("mnuUpdateAccountHistory")) {
            PrintReport(QStringLiteral("AccountNumHistory.rpt"), {AdmissionNumber, SalutedName},
                        QStringLiteral("Update Account History"));
        } else if (item == QLatin1String("mnuHBPS")) {
            PrintReport(QStringLiteral("HBPSCommunication.rpt"), {AdmissionNumber, Address1},
                        QStringLiteral("Patient's Hospital Bill Processing Sheet"));
        } else if (item == QLatin1String("mnuConsolidate") || item == QLatin1String("mnuUnconsolidate")) {
            // Both entries share the two checks below: the admission must be an in-patient one,
            // and the server is asked whether it is consolidated now. They part after that,
            // because each needs the opposite answer.
            const bool undo = item == QLatin1String("mnuUnconsolidate");
            if (!db::isInPatientNumber(AdmissionNumber)) {
                Hourglass::clear();
                MsgBox(QStringLiteral("Sorry, you are not allowed to use this option to OPD"), Icon::Critical);
                return;
            }
            db::Recordset rs =
                conn().execute(ProcCall(QStringLiteral("Billing..sp_Billing_CheckIfConsolidated"), {AdmissionNumber}));
            // A row means consolidated. Its OPDIdnum names the out-patient bill and is kept for
            // the message shown when the undoing fails.
            const bool consolidated = !rs.eof();
            const QString consultation = consolidated ? rs.text(QStringLiteral("OPDIdnum")).trimmed() : QString();
            Hourglass::clear();
            if (!undo) {
                // Consolidating twice is refused here, before the window that does the work is
                // opened.
                if (consolidated) {
                    MsgBox(QStringLiteral("The patient has already been consolidated"), Icon::Information);
                    return;
                }
                if (Form *f = otherWindow(QStringLiteral("frmConsolidation"))) {
                    f->setProperty("AdmissionNumber", AdmissionNumber);
                    f->setProperty("HospNum", HospNum);
                    f->showModal();
                }
                return;
            }
            if (!consolidated) {
                MsgBox(QStringLiteral("The patient was not consolidated with OPD bill!"), Icon::Information);
                return;
            }
            if (MsgBox(QStringLiteral("Are you sure you want to unconsolidate OPD with In patient bill?"),
                       Buttons::YesNo | Icon::Question)
                != Answer::Yes)
                return;
            bool ok;
            QString reason;
            {
                // In a block of its own, so the wait pointer is gone before one of the two result
                // messages comes up.
                Hourglass work;
                ok = Unconsolidate(AdmissionNumber, HospNum, &reason);
            }
            if (ok) {
                MsgBox(QStringLiteral("In patient charges has been successfully unconsolidated with OPD charges"),
                       Icon::Information);
                // The figures moved: show them as they are now.
                LoadLedger();
            } else {
                // The server names what holds the lines (a discount or interest
                // computed over them, a split fee, ...) and what to do about it.
                MsgBox(QStringLiteral("Admission %1 was not unconsolidated from the OPD bill %2; nothing was changed."
                                      "\n\n%3")
                           .arg(AdmissionNumber, consultation, db::ServerProblem(reason)),
                       Icon::Exclamation);
            }
        }
        // mnuClearance: no action.
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(errorText(e), Icon::Critical);
    }
}

bool frmPatientsLedger::Unconsolidate(const QString &admissionNumber, const QString &hospNum, QString *reason)
{
    try {
        // The undoing is left to one procedure call under the current user's code. An error
        // becomes false with the server's raw text in reason, which menuCommand rewords through
        // ServerProblem; reason may be null when the caller doesn't want it. The ledger is not
        // reloaded here, so a caller that shows the figures must do it after a true result.
        conn().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_UnConsolidate"),
                                {admissionNumber, hospNum, shellUser().employeecode()}));
        return true;
    } catch (const std::exception &e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
        return false;
    }
}
