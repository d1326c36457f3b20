/*
 * Lets the user choose a statement of account for one admission or outpatient visit, edit its
 * footer lines, and preview or print it; a second, smaller window lists statement lines in a grid
 * and prints them. build lays out the controls, and Form_Load fills them and adapts them to the
 * client and to the number of payers. Print, View, the options and the function keys lead to
 * cmdOptions_Click, which refreshes the visit's values, saves changed footer lines, lets
 * prepareFormat open a template on the shared m_run and hands it to showStatement. The department
 * menu builds its own value lists but ends in showStatement too. Values reach the templates by
 * position, so the order in each list is part of the contract with its template.
 */
#include "ledger/frmStatementOfAccountOptions.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "app/PatientSearchComponent.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/frmDepartmentPicker.h"
#include "platform/components/patientsearch/clsPatientSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/Numeric.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace forms;

namespace {

const QString kCaption = QStringLiteral("Statement of Accounts");
const QString kReportCaption = QStringLiteral("Statement Of Account Patients Ledger");
const QString kSummaryCaption = QStringLiteral("Summarized Statement Of Accounts");
const QString kByDeptCaption = QStringLiteral("Statement of Account By Department ");
// %1 takes the name of the window that forms::form could not supply.
const QString kNotAvailable = QStringLiteral("The window \"%1\" is not available in this installation.");

// A print that fails (database, template, printer): the pointer back and
// the error shown; the window stays open.
template <class Print>
void ReportingFailure(Print print)
{
    // Catches what derives from std::exception; any other exception passes on to the caller. An
    // early return inside the given lambda ends just that lambda, which the commands below use to
    // stop quietly.
    try {
        print();
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
// Height of the menu bar above the window's controls.
const int kMenuTwips = 330;

// The position in kOptions is the option's number: the index of its radio button, the result of
// SelectedFormat and the case taken in prepareFormat. Moving an entry therefore changes which
// statement its button prints.
struct Option {
    const char *caption;
    bool complete;
};
// Captions carry blanks so the key name stands at the right edge.
const Option kOptions[19] = {
    {"Sorted by Date                           F&1", false}, {"&Executive Plan                          F11", true},
    {"Sorted by Department               F&2", false},      {"Sorted by Encoder                     F&3", false},
    {"Summary                                   F&4", false}, {"Summary                                   F&9", true},
    {"With Running Balance                F&6", true},      {"Executive Plan                          F&5", false},
    {"Sorted by Encoder                     F&8", true},    {"Sorted by Department               F&7", true},
    {"&Multiple Company Summary      F12", true},           {"Sorted by &Date                         F10", true},
    {"Sorted by &Chargeslip", true},                        {"Sorted by &Chargeslip                ", false},
    {"Multiple Company (by Departmental)", true},           {"Multiple Company Summary (Tabular)", true},
    {"PHIC Summary ", true},                                {"HMO - Detailed", true},
    {"PHIC Package", true}};
// Top to bottom within each group.
const int kUpper[7] = {0, 2, 3, 13, 4, 7, -1};
// Option numbers, not rows: the place in the list gives the row. This list has no end mark, so the
// loop in build counts its 12 entries, while kUpper stops at its -1. Option 18 stands in neither
// list and is placed by hand.
const int kLower[12] = {6, 9, 8, 11, 12, 5, 1, 10, 14, 15, 16, 17};

// Fetched from the shell user at each call rather than kept, so the statements here run on
// whatever connection that user holds at the time.
db::Connection &conn() { return shellUser().SQLCONNECTION(); }


// An invalid date gives empty text, so a visit not yet discharged or billed prints a blank instead
// of a false date.
QString dateText(const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }
// Works on the same date-time as dateText and takes the time part on a twelve-hour clock: half
// past two in the afternoon becomes "02:30 PM".
QString timeText(const QDateTime &d) { return d.isValid() ? Format(d, QStringLiteral("hh:nn AM/PM")) : QString(); }

// The "Y" or "N" that the loading procedures and the column templates take for a complete
// statement, as against one for the confinement or consultation period.
QString flagOf(bool complete) { return complete ? QStringLiteral("Y") : QStringLiteral("N"); }

// The hidden "SOA Options" items: name, caption, option printed.
struct PrintItem {
    // The option is a position in kOptions, so a menu item ticks the same radio button that a
    // function key would.
    const char *name, *caption;
    int option;
    bool complete;
};
// Runs parallel to kPrintKeys: entry 6, "Sorted by Department" with option 9, belongs to Ctrl+F7.
// Insert or move entries in both arrays together.
const PrintItem kPrintItems[12] = {
    {"mnuConfinementSortedbyDate", "Sorted by Date", 0, false},  {"mnuConfinementByDepartment", "Sorted by Department", 2, false},
    {"mnuConfinementByEncoder", "Sorted by Encoder", 3, false},  {"mnuConfinementSummary", "Summary", 4, false},
    {"mnuConfinementExecutive", "Executive Plan", 7, false},     {"mnuCompleteRunningBalance", "With Running Balance", 6, true},
    {"mnuCompleteByDepartment", "Sorted by Department", 9, true}, {"mnuCompleteByEncoder", "Sorted by Encoder", 8, true},
    {"mnuCompleteSummary", "Summary", 5, true},                   {"mnuCompleteExecutive", "Executive Plan", 1, true},
    {"mnuCompleteMultiple", "Multiple Company Summary", 10, true}, {"mnuCompletebyDate", "Complete By Date", 11, true}};
// Just the key of option 11, the last one, is installed as a shortcut by buildMenus; the function
// keys are served by Form_KeyDown.
const char *kPrintKeys[12] = {"Ctrl+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+F4", "Ctrl+F5", "Ctrl+F6",
                              "Ctrl+F7", "Ctrl+F8", "Ctrl+F9", "Ctrl+F11", "Ctrl+F12", "Ctrl+D"};

// The payers' shares arrive as the ledger showed them; kept exact.
Currency amountOf(const QString &text) { return Currency::fromShown(text, 4); }

} // namespace

// Raised by format 18 and read by PrintSummarizedColumns to choose the package template. Being
// static, it is shared by all instances of the window and outlives each of them.
bool frmStatementOfAccountOptions::PHICPackageSOA = false;

frmStatementOfAccountOptions::frmStatementOfAccountOptions()
{
    setKeyRules(EntryKeys | EscCloses);
}

// This test of the number decides which tables are read, which visit object is opened and whether
// a template name gets the "OPD_" prefix.
bool frmStatementOfAccountOptions::isInPatient() const { return db::isInPatientNumber(AdmissionNumber); }

// Creates the controls at fixed places, sets the starting choices without raising events, connects
// the handlers and adds the menus last. Nothing here depends on the visit; Form_Load does that
// part.
void frmStatementOfAccountOptions::build()
{
    setCaption(kCaption);
    // The height includes the strip for the menu bar, although the controls below are placed as if
    // there were none; buildMenus moves them down afterwards.
    setClientSize(10200, 9780 + kMenuTwips);
    addShadowedTitle(kCaption, 120, 60, 9000);

    auto *fra = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 540, 9960, 4200);
    add<QLabel>(QStringLiteral("Label12"), QStringLiteral("Confinement/Consultation Period Only"), 120, 240, 4200, 255, fra)
        ->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080"));
    add<QLabel>(QStringLiteral("Label4"), QStringLiteral("Complete (From Confinement/Consultation to AR)"), 4560, 240,
                5300, 255, fra)
        ->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080"));
    // The control index is the option number and r the row. Option 13 is the fourth entry, so it
    // stands at 540 + 3 * 300 = 1440. The loop ends at the -1 in kUpper.
    for (int r = 0; kUpper[r] >= 0; ++r)
        addAt<QRadioButton>(QStringLiteral("optOptions"), kUpper[r], QString::fromLatin1(kOptions[kUpper[r]].caption),
                            240, 540 + r * 300, 4200, 285, fra);
    // Option 9 is the second entry and so stands at 540 + 300 = 840, the top also given to
    // cmdSpecificDept below. If kLower is reordered, that button must move with it.
    for (int r = 0; r < 12; ++r)
        addAt<QRadioButton>(QStringLiteral("optOptions"), kLower[r], QString::fromLatin1(kOptions[kLower[r]].caption),
                            4680, 540 + r * 300, 5100, 285, fra);
    // Row 7 of the left column, 540 + 7 * 300 = 2640, directly under the last row filled from
    // kUpper.
    addAt<QRadioButton>(QStringLiteral("optOptions"), 18, QString::fromLatin1(kOptions[18].caption), 240, 2640, 4200, 285,
                        fra);
    // Chooses between the templates with and without personal payments. It starts ticked and
    // hidden, so the versions with payments are the ones used unless Form_Load shows the box and
    // the user clears it.
    auto *chk = add<QCheckBox>(QStringLiteral("chkWIthPersonalPayment"), QStringLiteral("With Personal Payment"), 240,
                               3000, 3000, 285, fra);
    // Lies over option 9's caption (the option's circle stays free to choose
    // it) and pops up the department statements.
    auto *dept = add<QPushButton>(QStringLiteral("cmdSpecificDept"), QStringLiteral("Sorted by Department               F7"),
                                  4980, 840, 3900, 285, fra);
    // Tabbing passes over the button and a click on it leaves the focus where it was, so it does
    // not get between the radio buttons for keyboard users.
    dept->setFocusPolicy(Qt::NoFocus);
    dept->setFlat(true);
    // Most styles paint no background for a flat button; filling it keeps option 9's caption from
    // showing through.
    dept->setAutoFillBackground(true);
    dept->setToolTip(QStringLiteral("Statements by department"));
    dept->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px; border: none; }"
                                       "QPushButton:hover { text-decoration: underline; }"));
    Q_UNUSED(chk)

    // Two columns of five lines, so the window fits a 768-line screen.
    auto *foot = add<QGroupBox>(QStringLiteral("fraFooter"), 120, 4800, 9960, 1860);
    foot->setTitle(QStringLiteral("Footer"));
    for (int i = 0; i < 10; ++i) {
        const QString number = QStringLiteral("%1.").arg(i + 1);
        const int x = i < 5 ? 0 : 4920;
        const int y = 270 + (i % 5) * 300;
        QLabel *l = i == 0 ? add<QLabel>(QStringLiteral("Label2"), number, x + 90, y, 390, 285, foot)
                  : i == 1 ? add<QLabel>(QStringLiteral("Label5"), number, x + 90, y, 390, 285, foot)
                           : addAt<QLabel>(QStringLiteral("Label6"), i - 2, number, x + 90, y, 390, 285, foot);
        Q_UNUSED(l)
        addAt<QLineEdit>(QStringLiteral("txtFooter"), i, x + 480, y, 2940, 285, foot);
        // Shows who entered the line; blank until LoadFooterLines finds a stored footer.
        addAt<QLabel>(QStringLiteral("lblUser"), i, QString(), x + 3480, y, 1440, 285, foot);
    }

    // Needed just for visits with several payers. Form_Load hides it otherwise and moves the two
    // groups below it up into the gap.
    auto *acc = add<QGroupBox>(QStringLiteral("fraAccount"), 120, 6720, 9960, 600);
    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Account Name(Company)"), 120, 240, 2400, 285, acc);
    add<QComboBox>(QStringLiteral("cboAccount"), 2580, 210, 6360, 315, acc);

    auto *ruv = add<QGroupBox>(QStringLiteral("fraRUV"), 120, 7380, 9960, 1560);
    add<QLabel>(QStringLiteral("Label7"), QStringLiteral("RUV Computation"), 120, 210, 1800, 285, ruv);
    // Read-only because it merely repeats the computation of the grid row clicked last, see
    // mshRUV_Click.
    add<QLineEdit>(QStringLiteral("txtRUV"), 1980, 180, 7860, 285, ruv)->setReadOnly(true);
    add<FlexGrid>(QStringLiteral("mshRUV"), 120, 510, 9720, 960, ruv);

    auto *btn = add<QGroupBox>(QStringLiteral("fraButtons"), 120, 9000, 9960, 720);
    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Click one from the options above  or <ESC>/Cancel to exit. Press Function Key assigned for "
                               "Direct Printing."),
                120, 60, 4500, 630, btn)
        ->setWordWrap(true);
    // The index tells cmdOptions_Click what to do: 0 prints at once, 2 previews and 1 closes. The
    // buttons stand in another order than their indexes.
    addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&Print"), 4740, 180, 1200, 420, btn);
    addAt<QPushButton>(QStringLiteral("cmdOptions"), 2, QStringLiteral("&View"), 6000, 180, 1200, 420, btn);
    add<QPushButton>(QStringLiteral("cmdSelect"), QStringLiteral("&Next Patient"), 7260, 180, 1380, 420, btn);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 8700, 180, 1140, 420, btn);
    // Lets the user cancel without the field being left having to pass validation first.
    setCausesValidation(cancel, false);

    // Events are suppressed because a click on an option previews its statement at once; without
    // that, building the window would start a report.
    setValue(optOptions(6), 1, Events::Suppress);
    setValue(chkWIthPersonalPayment, 1, Events::Suppress);
    setVisible(chkWIthPersonalPayment, false);
    // Options 10, 14 and 15 divide the bill among several payers, so they stay disabled until
    // Form_Load finds that the visit has more than one.
    setEnabled(optOptions(10), false);
    setEnabled(optOptions(14), false);
    setEnabled(optOptions(15), false);
    setVisible(optOptions(17), false);

    // Connected after the starting values are set, and one handler serves the whole array,
    // receiving the option number as its index.
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    // Closes this window first and then the patient's ledger. The ledger is looked up by name and
    // unloaded just when it exists and is loaded.
    onClick(cmdSelect, [this] {
        unload();
        Form *ledger = forms::form(QStringLiteral("frmPatientsLedger"));
        if (ledger && ledger->isLoaded())
            ledger->unload();
    });
    onClick(mshRUV, [this] { mshRUV_Click(); });
    onClick(cmdSpecificDept, [this] { cmdSpecificDept_Click(); });
    // Must stay the last step: buildMenus moves the controls that exist at that moment, and one
    // added later would end up too high by the height of the menu bar.
    buildMenus();
}

// Makes room for the bar, then builds two visible menus and three hidden ones. Two of the hidden
// menus still do work: one lends its items to a shortcut, the other is popped up by a button.
void frmStatementOfAccountOptions::buildMenus()
{
    QWidget *w = window();
    // The controls move down under the menu bar.
    const int shift = twipsToPixelsY(kMenuTwips);
    // Direct children are enough, since the contents of a group box move with it; shifting those
    // as well would move them twice. The bar is created after this loop and so keeps its place at
    // the top.
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        c->move(c->x(), c->y() + shift);
    auto *bar = new QMenuBar(w);
    bar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the bar inside the window on platforms that would otherwise put it at the top of the
    // screen, where the strip reserved here would stay empty.
    bar->setNativeMenuBar(false);
    bar->setGeometry(0, 0, twipsToPixelsX(10200), shift);

    // A menu is registered through its menuAction because Qt shows or hides a menu's entry on a
    // bar through that action.
    auto menu = [&](const char *name, const QString &caption, QMenu *parent = nullptr) {
        auto *m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        registerControl(m->menuAction(), QString::fromLatin1(name));
        return m;
    };
    // Names the action and registers it under the same name, as is done for menus, so both kinds
    // are reached alike.
    auto item = [&](QMenu *m, const char *name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        registerControl(a, QString::fromLatin1(name));
        return a;
    };

    QMenu *format = menu("mnuFormat", QStringLiteral("SOA Summary Format"));
    // The items count from 1 to match mnuFormat_Click, the arrays from 0. They form no exclusive
    // action group, so it is mnuFormat_Click that keeps a single one ticked.
    for (int i = 1; i <= 3; ++i) {
        static const char *names[3] = {"mnuFormat1", "mnuFormat2", "mnuFormat3"};
        static const char *captions[3] = {"Tabular Format", "Block Format", "Original Format"};
        QAction *a = item(format, names[i - 1], QString::fromLatin1(captions[i - 1]));
        a->setCheckable(true);
        onClick(a, [this, i] { mnuFormat_Click(i); });
    }
    QMenu *hmo = menu("mnuHMO", QStringLiteral("HMO Allocation"));
    onClick(item(hmo, "mnuItemized", QStringLiteral("Itemized")), [this] { mnuItemized_Click(); });
    onClick(item(hmo, "mnuDepartmental", QStringLiteral("Departmental")), [this] { mnuDepartmental_Click(); });

    // Never shown: their items print a format at once. The function keys
    // print the same formats whatever Ctrl says; Ctrl+D is the one key of
    // its own, so it stays live on the window.
    QMenu *options = menu("mnuSOAOptionS", QStringLiteral("SOA Options"));
    // The option number is captured by value, so each action keeps its own after the loop has
    // moved on.
    for (int i = 0; i < 12; ++i) {
        QAction *a = item(options, kPrintItems[i].name, QString::fromLatin1(kPrintItems[i].caption));
        const int option = kPrintItems[i].option;
        if (option == 11) {
            a->setShortcut(QKeySequence(QString::fromLatin1(kPrintKeys[i])));
            a->setShortcutContext(Qt::WindowShortcut);
            // Qt does not fire the shortcut of an action that sits in a hidden menu alone. Adding
            // the action to the window as well keeps Ctrl+D working once the menu is hidden below.
            w->addAction(a);
        }
        onClick(a, [this, option] { mnuPrintOption_Click(option); });
    }
    options->menuAction()->setVisible(false);
    QMenu *screen = menu("mnuSOAOptionScreen", QStringLiteral("SOA Options Screen"));
    item(screen, "mnuSOASortedbyDateScreen", QStringLiteral("Sorted By Date"));
    screen->menuAction()->setVisible(false);

    // Hiding the menu's action removes its entry from the bar, but the menu itself can still be
    // popped up, which cmdSpecificDept_Click does.
    m_deptMenu = menu("mnuSOAByDept", QStringLiteral("SOA By Dept"));
    m_deptMenu->menuAction()->setVisible(false);
    onClick(item(m_deptMenu, "mnuMaxicare", QStringLiteral("Maxicare Format")), [this] { mnuMaxicare_Click(); });
    onClick(item(m_deptMenu, "mnuSOAByDeptSpecific", QStringLiteral("Specific Dept")),
            [this] { mnuSOAByDeptSpecific_Click(); });
    onClick(item(m_deptMenu, "mnuORDate", QStringLiteral("By OR Date")), [this] { mnuORDate_Click(); });
    onClick(item(m_deptMenu, "mnuSOAByDeptPackage", QStringLiteral("Executive Plan")),
            [this] { mnuSOAByDeptPackage_Click(); });
    QAction *all = item(m_deptMenu, "mnuSOAByDeptAll", QStringLiteral("All Dept"));
    all->setVisible(false);
    onClick(all, [this] { mnuSOAByDeptAll_Click(); });
}

// Loads the visit's header, footer and RUV lines, then fits the window to the payers and the
// client. loadHeader comes first, so the names and amounts a print needs are there before the user
// can choose a format.
void frmStatementOfAccountOptions::Form_Load()
{
    Hourglass busy;
    if (ClientName == QLatin1String("GQLN"))
        setVisible(optOptions(17), true);
    // The starting layout follows isSOAColumnar: tabular when set, block otherwise. The third
    // format is never the starting one and is offered to client NRQ alone.
    mnuFormat1->setChecked(isSOAColumnar);
    mnuFormat2->setChecked(!isSOAColumnar);
    mnuFormat3->setChecked(false);
    setVisible(mnuFormat3, ClientName == QLatin1String("NRQ"));
    setVisible(mnuHMO, isHMOTabular);
    setVisible(mnuItemized, isHMOItemized);
    loadHeader();
    LoadFooterLines();
    LoadRUVLines();

    // With several payers the company options replace the plain summary, and the check box is
    // disabled with whatever tick it has, which is the one from build. The combo then decides to
    // whom a statement is addressed.
    if (IsMultipleAccount(AdmissionNumber)) {
        setEnabled(optOptions(14), true);
        setEnabled(optOptions(15), true);
        setEnabled(optOptions(10), true);
        setEnabled(optOptions(5), false);
        setEnabled(chkWIthPersonalPayment, false);
        setVisible(fraAccount, true);
        Clear(cboAccount);
        AddItem(cboAccount, PrimaryCompany);
        // Blank companies are skipped, so a place in the list is not a company number: with just
        // Company1 and Company3 named, entry 2 is Company3. That is why the print methods compare
        // names and not list positions.
        for (const QString *c : {&Company1, &Company2, &Company3, &Company4, &Company5})
            if (!c->trimmed().isEmpty())
                AddItem(cboAccount, c->trimmed());
        // Starts at the primary company, without raising the combo's change event.
        setListIndex(cboAccount, 0, Events::Suppress);
    } else {
        // The combo gets no entry on this path. An empty combo text is what the print methods take
        // as "use the visit's own account number and company".
        setVisible(fraAccount, false);
        // The RUV group takes the top of the hidden account group. It moves from 7380 to 6720, 660
        // twips up; the buttons (9000 to 8340) and the window height (9780 to 9120) shrink by the
        // same 660. kMenuTwips is added because the menu bar is already in place.
        place(ctl<QGroupBox>(QStringLiteral("fraRUV")), 120, 6720 + kMenuTwips, 9960, 1560);
        place(ctl<QGroupBox>(QStringLiteral("fraButtons")), 120, 8340 + kMenuTwips, 9960, 720);
        setClientSize(10200, 9120 + kMenuTwips);
        setEnabled(optOptions(5), true);
        setEnabled(chkWIthPersonalPayment, true);
    }

    // Looks for a visit of the other kind consolidated with this one; the second value is 1 for an
    // admission and 2 for an outpatient visit. An admission therefore names an "OPD #" in the
    // window's caption, and an outpatient visit an "ADM #".
    db::Recordset link = conn().execute(
        ProcCall(QStringLiteral("Billing..sp_Billing_Search_OPDIdNum"), {AdmissionNumber, isInPatient() ? 1 : 2}));
    const QString opd = link.eof() ? QString() : link.text(QStringLiteral("OPDIdnum"));
    if (!opd.trimmed().isEmpty())
        setCaption(kCaption + QStringLiteral(" ( Consolidated With ")
                   + (isInPatient() ? QStringLiteral("OPD # ") : QStringLiteral("ADM # ")) + opd);

    if (ClientName == QLatin1String("TNX"))
        setVisible(chkWIthPersonalPayment, true);
    if (ClientName == QLatin1String("BTQ"))
        for (int i = 4; i <= 7; ++i)
            ctl<QLabel>(QStringLiteral("Label6(%1)").arg(i))->setStyleSheet(QStringLiteral("color: red"));
    if (ClientName.isEmpty()) {
        setVisible(optOptions(11), false);
        setCaption(optOptions(6), QStringLiteral("Detailed Statement of Account"));
        setCaption(optOptions(1), QStringLiteral("Package"));
    }
}

// Fills the fields that the value lists print. Admission and outpatient visit are opened through
// different objects but share clsVisitInfo, so the common fields are copied once through v. When
// the visit is not found v stays null and those fields keep what they held; the patient's name and
// address are loaded either way.
void frmStatementOfAccountOptions::loadHeader()
{
    clsPatientSearch &ps = PatientSearchComponent();
    const clsVisitInfo *v = nullptr;
    if (isInPatient()) {
        if (ps.Admission->OpenAdmission(AdmissionNumber, HospNum)) {
            v = ps.Admission.get();
            Room = ps.Admission->Room.RoomId;
            RoomRate = AmountText(ps.Admission->Room.RoomRate);
            // Rounded to whole cents, half away from zero: 1500.125 becomes 1500.13.
            CreditLine = ps.Admission->Creditline.roundedHalfAwayFromZero(2);
            AttendingDoctor = ps.Admission->AttendingDoctor1.CompleteName;
        }
    } else {
        bool found = false;
        try {
            // An exception here counts as "not found", so the window still opens with the
            // patient's name and address.
            found = ps.PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
        } catch (...) {
            found = false;
        }
        if (found) {
            v = ps.PatientClass->clsoutpatient.get();
            // An outpatient visit has no room: the fixed text takes the room's place, the rate
            // prints blank and the credit line is zero.
            Room = QStringLiteral("OPD");
            RoomRate.clear();
            CreditLine = Currency();
            AttendingDoctor = v->Doctor1.CompleteName;
        }
    }
    // Each date and its time are two texts made from one stored date-time, so they cannot
    // disagree.
    if (v) {
        AdmissionAccountNum = v->Account.AccountNumber;
        AccountName = v->Account.Company;
        AdmissionDate = dateText(v->AdmissionDate);
        DischargeDate = dateText(v->DischargeDate);
        BillingDate = dateText(v->BillingDate);
        AdmissionTime = timeText(v->AdmissionDate);
        DischargeTime = timeText(v->DischargeDate);
        BillingTime = timeText(v->BillingDate);
    }
    clsPatient &m = *ps.Patientmaster;
    m.LoadPatient(HospNum);
    // Without a hospital number the name already in the field is kept. Otherwise it reads "Last,
    // First Middle", with outer blanks cut from the last name alone.
    if (!HospNum.isEmpty())
        PatientName = m.LastName.trimmed() + QStringLiteral(", ") + m.FirstName + QLatin1Char(' ') + m.MiddleName;
    PatientAddress = m.Address.Housestreet + QLatin1Char(' ') + m.Address.Barangay + QLatin1Char(' ') + m.Address.Town
                   + QStringLiteral(", ") + m.Address.Province + QLatin1Char(' ') + m.Address.ZipCode;
}

// --- footer, RUV and package ----------------------------------------------------

void frmStatementOfAccountOptions::LoadFooterLines()
{
    // A visit without a stored footer returns no row; the boxes and their tags then stay as they
    // are.
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadSOAFooter"), {AdmissionNumber}));
    if (rs.eof())
        return;
    for (int i = 0; i < 10; ++i) {
        const QString t = rs.text(QStringLiteral("Footer%1").arg(i + 1));
        setText(txtFooter(i), t, Events::Suppress);
        // The tag keeps the text as loaded. SaveChangedFooterLines compares the box with it to
        // find the lines the user has edited.
        setTag(txtFooter(i), t);
    }
    for (int i = 0; i < 10; ++i) {
        // The column is narrow: the whole name shows on hovering.
        setCaption(lblUser(i), rs.text(QStringLiteral("UserName%1").arg(i + 1)));
        lblUser(i)->setToolTip(rs.text(QStringLiteral("UserName%1").arg(i + 1)));
    }
    for (int i = 0; i < 10; ++i)
        setTag(lblUser(i), rs.text(QStringLiteral("UserID%1").arg(i + 1)));
}

// Runs before each print or preview. It compares the boxes with the tags set by LoadFooterLines
// and stores the lines that differ, with the user's code.
void frmStatementOfAccountOptions::SaveChangedFooterLines()
{
    // Every changed line or none: a refused line leaves the footer as it
    // was, and the print stops with the server's message.
    db::Connection &c = conn();
    QString why;
    // A failed save comes back as false with its message in why. Throwing it again takes it to
    // ReportingFailure in cmdOptions_Click, which shows it before a report has been opened.
    if (!forms::SaveInTransaction(c, &why, [&] {
            for (int i = 0; i < 10; ++i) {
                const QString now = Text(txtFooter(i)).trimmed();
                if (now == Tag(txtFooter(i)).toString().trimmed())
                    continue;
                // The text may have come in pasted: quoted, never spliced raw.
                c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateFooterNew"),
                                   {AdmissionNumber, now, shellUser().employeecode(), QString::number(i + 1)},
                                   QStringLiteral(",")));
            }
        }))
        throw db::Error(why);
}

// Empties the grid and sets its headings; it must run before the rows are written. The widths add
// up to 400 + 5300 + 3600 = 9300 of the grid's 9720 twips, which leaves 420 for the scroll bar.
void frmStatementOfAccountOptions::Init_MSH()
{
    FlexGrid *g = mshRUV;
    g->Clear();
    g->setFixedCols(0);
    g->setFixedRows(1);
    g->setCols(3);
    g->setRows(20);
    // The columns share the grid's width beside its scroll bar.
    g->setColWidth(0, 400);
    g->setColWidth(1, 5300);
    g->setColWidth(2, 3600);
    g->setTextMatrix(0, 0, QStringLiteral("#"));
    g->setTextMatrix(0, 1, QStringLiteral("COMPUTATION"));
    g->setTextMatrix(0, 2, QStringLiteral("PROCEDURE DONE"));
}

// Fills the grid from row 1 down, numbering the lines in the order the server returns them. No
// rows leave just the headings.
void frmStatementOfAccountOptions::LoadRUVLines()
{
    Init_MSH();
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..spBilling_ComputeRUV_Footer"), {AdmissionNumber}));
    FlexGrid *g = mshRUV;
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (n >= g->Rows()) // the grid grows rather than write past its end
            g->setRows(n + 1);
        g->setTextMatrix(n, 0, QString::number(n));
        g->setTextMatrix(n, 1, rs.text(QStringLiteral("Footer")));
        g->setTextMatrix(n, 2, rs.text(QStringLiteral("RUVDescription")));
    }
}

void frmStatementOfAccountOptions::mshRUV_Click()
{
    FlexGrid *g = mshRUV;
    // Column 1 is the computation; the wide box shows in full what the grid's column may cut off.
    setText(txtRUV, g->TextMatrix(g->Row(), 1));
}

// printBlock uses this for the remarks of one client. The left join keeps the visit's row even
// when no package matches its PackageID; a visit not found gives an empty string.
QString frmStatementOfAccountOptions::GetPackageName(const QString &IDNum)
{
    db::Recordset rs = conn().execute(
        db::isInPatientNumber(IDNum)
            ? Statement("select Px.PackageID, P.Package from PATIENT_DATA..tbPatient2 Px left join "
                        "BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = ?",
                        {IDNum})
            : Statement("select Px.PackageID, P.Package from PATIENT_DATA..tbOutPatient Px left join "
                        "BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = ?",
                        {IDNum}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Package"));
}

// --- choosing and printing -------------------------------------------------------

int frmStatementOfAccountOptions::SelectedFormat()
{
    // The options share one group box, so Qt keeps at most one of them ticked and the first hit is
    // the answer. With none ticked the result is 0, the confinement statement by date.
    for (int i = 0; i < 19; ++i)
        if (Ticked(optOptions(i)))
            return i;
    return 0;
}

// Choosing an option is also the command to preview it, hence the index 2 of the View button. A
// call for a button that is not ticked does nothing.
void frmStatementOfAccountOptions::optOptions_Click(int Index)
{
    if (!Ticked(optOptions(Index)))
        return;
    cmdOptions_Click(2);
}

// F1 to F12 choose an option through kKeyOption and print it directly. The table follows the keys
// named in the captions: F7 is entry 6 and gives option 9. It works because Qt's codes for these
// keys are consecutive.
void frmStatementOfAccountOptions::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    static const int kKeyOption[12] = {0, 2, 3, 4, 7, 6, 9, 8, 5, 11, 1, 10};
    if (KeyCode >= Qt::Key_F1 && KeyCode <= Qt::Key_F12) {
        const int option = kKeyOption[KeyCode - Qt::Key_F1];
        // Clears the key so that it is not handled a second time after the print.
        KeyCode = 0;
        // Choosing an option not chosen yet previews it first (its click).
        if (!Ticked(optOptions(option)))
            setValue(optOptions(option), 1);
        // The preview started by the click above can end with the window closed; printing then has
        // to be skipped.
        if (isLoaded())
            cmdOptions_Click(0);
        return;
    }
    // Other keys keep the general behaviour of the form, such as closing on Escape.
    Form::Form_KeyDown(KeyCode, Shift);
}

QVariantList frmStatementOfAccountOptions::StandardStatementList() const
{
    auto *self = const_cast<frmStatementOfAccountOptions *>(this);
    // A chosen payer prints by name with the account number left empty; with no choice the visit's
    // own account number and company are sent.
    const QString chosen = Text(self->cboAccount);
    auto footer = [self](int i) { return Text(self->txtFooter(i)); };
    QVariantList p;
    p << AdmissionNumber << (chosen.isEmpty() ? AdmissionAccountNum : QString()) << Address1 << PatientName
      << PatientAddress << (chosen.isEmpty() ? AccountName : chosen) << HospNum << AdmissionDate << DischargeDate << Room
      << RoomRate << AdmissionTime << DischargeTime << shellUser().employeename() << BillingDate << BillingTime;
    // Read from the boxes and not from the server, so the statement carries the text as the user
    // sees it.
    for (int i = 0; i < 8; ++i)
        p << footer(i);
    p << TinNo << ContactNo << CreditLine.toString() << footer(8) << footer(9) << PatientAge;
    return p;
}

// Six amounts, the primary first, in the same order as the six names that format 14 sends before
// them. The payer the statement is addressed to gets zero, so the other payers' shares are what
// remains.
QVariantList frmStatementOfAccountOptions::MultiplePayerAmounts() const
{
    auto *self = const_cast<frmStatementOfAccountOptions *>(this);
    const QString c = Text(self->cboAccount).trimmed();
    QVariantList out;
    out << (c == PrimaryCompany ? Currency() : PrimaryAmount).toVariant();
    const QString *names[5] = {&Company1, &Company2, &Company3, &Company4, &Company5};
    const QString *amounts[5] = {&Amount1, &Amount2, &Amount3, &Amount4, &Amount5};
    for (int n = 0; n < 5; ++n)
        out << (c == *names[n] ? Currency() : amountOf(*amounts[n])).toVariant();
    return out;
}

// Prints format 10. It works out which amount belongs to the payer addressed and which to the
// others, then opens the template and passes the shares to its subreports. For client HQTNB the
// shares come from a stored division into hospital bill and professional fee; for other clients
// they are the amounts handed over by the opener.
void frmStatementOfAccountOptions::PrintMultipleCompanySummary(const QString &letterHead)
{
    const QString chosen = Text(cboAccount);
    const QString picked = chosen.trimmed();
    const bool hqtnb = ClientName == QLatin1String("HQTNB");
    // A payer not found must never print the amount of the payer printed before.
    ChosenCompanyAmount = Currency();

    // The query returns a row just when the sum is above zero, so a zero here means the visit has
    // no HMO charges to take into account.
    Currency hmoCharges;
    db::Recordset rs = conn().execute(
        Statement("Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = ? "
                  "Group by IDNum having sum(Amount) > 0 ", {AdmissionNumber}));
    if (!rs.eof())
        hmoCharges = Currency::fromVariant(rs.value(QStringLiteral("Amount")));

    // Index 0 is the primary payer and 1 to 5 the companies, in both arrays and in those below;
    // the loops rely on that match.
    const QString names[6] = {PrimaryCompany, Company1, Company2, Company3, Company4, Company5};
    const Currency amounts[6] = {PrimaryAmount,      amountOf(Amount1), amountOf(Amount2),
                               amountOf(Amount3), amountOf(Amount4), amountOf(Amount5)};
    // Names compare without their outer blanks on both sides.
    auto isPicked = [&](int i) { return names[i].trimmed() == picked; };

    // split says whether the server returned a division; hasProfFee whether the chosen payer bears
    // a professional fee. Both stay false for clients other than HQTNB.
    bool split = false, hasProfFee = false;
    Currency hospBill[6] = {};
    if (hqtnb) {
        rs = conn().execute(ProcCall(QStringLiteral("exec Billing..sp_ZEVA_LoadMultipleCompanies"), {AdmissionNumber}));
        if (!rs.eof()) {
            split = true;
            Currency profFee[6] = {};
            for (int i = 0; i < 6; ++i) {
                // Builds the column names: HospBillPrimary and ProfFeePrimary for index 0,
                // HospBill1 to HospBill5 and ProfFee1 to ProfFee5 for the rest.
                const QString n = i == 0 ? QStringLiteral("Primary") : QString::number(i);
                hospBill[i] = Currency::fromVariant(rs.value(QStringLiteral("HospBill") + n));
                profFee[i] = Currency::fromVariant(rs.value(QStringLiteral("ProfFee") + n));
            }
            // The first payer with the chosen name decides, and the search stops there. With a
            // professional fee its whole amount is used, otherwise its hospital bill alone. If no
            // name matches, the zero set at the start remains.
            for (int i = 0; i < 6; ++i) {
                if (!isPicked(i))
                    continue;
                hasProfFee = !profFee[i].isZero();
                ChosenCompanyAmount = hasProfFee ? amounts[i] : hospBill[i];
                break;
            }
        }
    }
    Currency other[6] = {};
    // Shares of the other payers. With primary 10,000, Company1 4,000 and Company2 1,000, and
    // Company1 chosen, the first three are 10,000, 0 and 1,000; HMO charges would also bring the
    // primary to 0. For HQTNB without a stored division they all stay zero.
    for (int i = 0; i < 6; ++i) {
        if ((i == 0 && !hmoCharges.isZero()) || isPicked(i))
            other[i] = Currency();
        else if (!hqtnb)
            other[i] = amounts[i];
        else if (split)
            other[i] = hasProfFee ? amounts[i] : hospBill[i];
    }

    // Takes positions 0 to 28 and so drops the age at 29, where this template expects the letter
    // head. Then the account number is blanked and the payer's name set at position 5.
    QVariantList params = StandardStatementList().mid(0, 29);
    params[1] = QString();
    params[5] = chosen;
    params << letterHead << AdmissionNumber;
    m_run.open(ReportFolder + QStringLiteral("\\SOACompleteSummarized_Multiple.rpt"), params);
    m_run.openSubreport(QStringLiteral("HospitalBill"), {AdmissionNumber, QString()});
    // Fourteen values: the admission number, the payer chosen, six names and six amounts in
    // matching order. HQTNB's extra subreport takes the same list with the chosen payer's amount
    // as a fifteenth.
    QVariantList fee{AdmissionNumber, chosen};
    for (const QString &n : names)
        fee << n;
    for (Currency v : other)
        fee << v.toVariant();
    m_run.openSubreport(QStringLiteral("MedicalFee"), fee);
    if (hqtnb)
        m_run.openSubreport(QStringLiteral("MedicalFee - 01"), fee + QVariantList{ChosenCompanyAmount.toVariant()});
}

// Reads again, before each command, the values that come straight from the visit's rows. They are
// reset first, because one window can print many times and a row not found must not leave an
// earlier value standing.
void frmStatementOfAccountOptions::prologue()
{
    PatientAge = QStringLiteral("0");
    AdmissionControlNum.clear();
    AdmissionRemarks.clear();
    CreditLineText.clear();
    if (isInPatient()) {
        db::Recordset rs = conn().execute(Statement("select CreditLine, Remarks from PATIENT_DATA..tbPatient2 where IDNum = ?", {AdmissionNumber}));
        if (!rs.eof()) {
            AdmissionRemarks = rs.text(QStringLiteral("Remarks"));
            const QVariant credit = rs.value(QStringLiteral("CreditLine"));
            // A credit line that is null or zero leaves the text empty, so the statement shows a
            // blank instead of a zero amount.
            if (!credit.isNull() && Currency::fromVariant(credit) != Currency())
                CreditLineText = AmountText(Currency::fromVariant(credit));
        }
        rs = conn().execute(Statement("select * from PATIENT_DATA..tbPatient where IDNum = ?", {AdmissionNumber}));
        if (!rs.eof()) {
            const QVariant age = rs.value(QStringLiteral("Age"));
            // An admission keeps the age in its own row, an outpatient's is read from the master
            // record by hospital number. A null leaves the "0" set above.
            if (!age.isNull())
                PatientAge = age.toString();
            if (ClientName == QLatin1String("RKQB"))
                AdmissionControlNum = rs.text(QStringLiteral("ControlNum"));
        }
    } else {
        if (ClientName == QLatin1String("RKQB")) {
            db::Recordset rs = conn().execute(Statement("Select * from Patient_Data..tbOutPatient where IDNum = ?", {AdmissionNumber}));
            if (!rs.eof())
                AdmissionControlNum = rs.text(QStringLiteral("ControlNum"));
        }
        db::Recordset rs = conn().execute(Statement("select * from PATIENT_DATA..tbMaster where HospNum = ?", {HospNum}));
        if (!rs.eof()) {
            const QVariant age = rs.value(QStringLiteral("Age"));
            // A zero or non-numeric age is passed over, which keeps the "0" from the top of the
            // method.
            if (!age.isNull() && IsNonZeroNumber(age))
                PatientAge = age.toString();
        }
    }
}

// Opens the report for one format on m_run without showing it; false means that the number has no
// case here. Simple formats choose a file and their extra values and go on to the common open at
// the end. The others open the report themselves and return true from within the switch.
bool frmStatementOfAccountOptions::prepareFormat(int format, bool &showGroupTree, const QString &letterHead)
{
    const bool in = isInPatient();
    // Builds the template's path. For an outpatient visit "SOADetailed.rpt" becomes
    // "OPD_SOADetailed.rpt"; formats 8 and 14 pass true because they use one template for both
    // kinds of visit.
    auto pick = [&](const char *name, bool sameForBoth = false) {
        return ReportFolder + QStringLiteral("\\") + ((in || sameForBoth) ? QString() : QStringLiteral("OPD_"))
             + QString::fromLatin1(name);
    };
    QString file;
    QVariantList params = StandardStatementList();
    bool subreports = false;
    switch (format) {
    // Here and in format 6 the hospital bill and the medical fee are subreports, opened after the
    // main report at the end of the method.
    case 0: file = pick("SOADetailed.rpt"); subreports = true; break;
    case 2: file = pick("SOA_ConfinementDepartmental.rpt"); break;
    case 3: file = pick("SOA_ConfinementByUser.rpt"); break;
    case 6: file = pick("SOACompleteDetailed.rpt"); subreports = true; params << letterHead; break;
    case 8: file = pick("SOA_CompleteByUser.rpt", true); showGroupTree = true; params << letterHead; break;
    case 9:
        file = pick(Ticked(chkWIthPersonalPayment) ? "SOA_CompleteDepartmental.rpt"
                                                        : "SOA_CompleteDepartmental_NOPY.rpt");
        showGroupTree = true;
        params << letterHead;
        break;
    case 11: file = pick("SOACompleteByDate.rpt"); showGroupTree = true; params << letterHead; break;
    case 12: file = pick("SOA_CompleteChargeslip.rpt"); params << letterHead; break;
    case 13: file = pick("SOA_ConfinementChargeslip.rpt"); break;
    case 10:
        PrintMultipleCompanySummary(letterHead);
        return true;
    // Behind the 30 standard values come six names (30 to 35), six amounts (36 to 41) and the
    // letter head (42).
    case 14:
        file = pick("SOA_CompleteDepartmental_MultipleNew.rpt", true);
        params << PrimaryCompany << Company1 << Company2 << Company3 << Company4 << Company5;
        params << MultiplePayerAmounts();
        params << letterHead;
        break;
    // Both executive plans share the code: 1 is the complete statement, 7 the one for the
    // confinement period.
    case 1:
    case 7:
        // Tabular is the one format tested; without its tick the block layout is printed.
        if (mnuFormat1->isChecked())
            PrintExecutivePlanColumns(format == 1);
        else
            PrintExecutivePlanBlock(format == 1);
        return true;
    // The two summaries, divided in the same way: 5 is complete, 4 covers the confinement period.
    case 4:
    case 5:
        if (mnuFormat1->isChecked())
            PrintSummarizedColumns(format == 5);
        else
            PrintSummarizedBlock(format == 5);
        return true;
    case 15: {
        // Each payer's share in columns; the payer addressed and, with HMO
        // charges, the primary carry none here.
        Currency hmoCharges;
        db::Recordset rs = conn().execute(
            Statement("Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = ? "
                      "Group by IDNum having sum(Amount) > 0 ", {AdmissionNumber}));
        if (!rs.eof())
            hmoCharges = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        const QString chosen = Text(cboAccount);
        const QString picked = chosen.trimmed();
        const Currency primary = !hmoCharges.isZero() || picked == PrimaryCompany.trimmed() ? Currency() : PrimaryAmount;
        const QString *names[5] = {&Company1, &Company2, &Company3, &Company4, &Company5};
        const QString *amounts[5] = {&Amount1, &Amount2, &Amount3, &Amount4, &Amount5};
        // Called for its effect on the server, as its result is not read. It has to run before the
        // report is opened.
        conn().execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"),
                                {AdmissionNumber, QString(), QStringLiteral("Y"), shellUser().employeecode()}, QStringLiteral(",")));
        params = summaryList(chosen.isEmpty() ? AdmissionAccountNum : QString(), chosen.isEmpty() ? AccountName : chosen,
                             true);
        // summaryList leaves position 19 blank; this format and format 16 put the credit line text
        // there.
        params[19] = CreditLineText;
        // Positions 25 to 30 are the names, 31 the primary amount, 32 to 36 the companies' amounts
        // and 37 the letter head.
        params << PrimaryCompany << Company1 << Company2 << Company3 << Company4 << Company5 << primary.toVariant();
        for (int n = 0; n < 5; ++n)
            params << (picked == names[n]->trimmed() ? Currency() : amountOf(*amounts[n])).toVariant();
        params << letterHead;
        m_run.open(ReportFolder + QStringLiteral("\\SOA_Summarized_Columns_Multiple.rpt"), params);
        m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
        return true;
    }
    case 16: {
        QString address = PatientAddress;
        if (ClientName == QLatin1String("KQF")) {
            db::Recordset rs =
                conn().execute(ProcCall(QStringLiteral("Billing..sp_Billing_GetPHICMemAddress"), {AdmissionNumber}));
            if (!rs.eof())
                address = rs.text(QStringLiteral("MemAddress"));
        }
        if (ClientName == QLatin1String("NBXR"))
            conn().execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadSOA_PHIC"),
                                    {AdmissionNumber, QString(), QStringLiteral("Y"), shellUser().employeecode()}, QStringLiteral(",")));
        QString footer = QStringLiteral("N");
        if (ClientName == QLatin1String("NRQ")) {
            // Gives back the normal pointer while the question is open; the pause ends with this
            // block.
            HourglassPause asking;
            footer = MsgBox(QStringLiteral("Do you want to include the FOOTER (Remarks) in the Print-out?"),
                            MsgStyle(Buttons::YesNo, Icon::Question, 2))
                             == Answer::Yes
                       ? QStringLiteral("Y")
                       : QStringLiteral("N");
        }
        const QString chosen = Text(cboAccount);
        params = summaryList(chosen.isEmpty() ? AdmissionAccountNum : QString(), AccountName, false);
        // Position 3 is the patient's address, replaced by the member's address for client KQF
        // when the server returns one.
        params[3] = address;
        params[19] = CreditLineText;
        params << footer;
        m_run.open(ReportFolder + QStringLiteral("\\SOA_Summarized_Columns_PHIC.rpt"), params);
        m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
        return true;
    }
    case 17:
        printDetailedHMO();
        return true;
    // Uses the complete tabular summary whatever layout is ticked in the menu; the flag makes it
    // take the package template.
    case 18:
        PHICPackageSOA = true;
        PrintSummarizedColumns(true);
        return true;
    default:
        return false;
    }
    // Reached by the formats that just chose a file and values; the subreports are opened after
    // the report they belong to.
    m_run.open(file, params);
    if (subreports) {
        m_run.openSubreport(QStringLiteral("HospitalBill"), {AdmissionNumber, AdmissionAccountNum});
        m_run.openSubreport(QStringLiteral("MedicalFee"), {AdmissionNumber, AdmissionAccountNum});
    }
    return true;
}

// The way to paper and screen for the options: refresh the values, save the footer, open the
// report, then show it. Cancel leaves before the footer is saved, so its edits are dropped. An
// exception at any step ends the command in ReportingFailure with the window still open.
void frmStatementOfAccountOptions::cmdOptions_Click(int Index)
{
    bool showGroupTree = false;
    bool direct = false;
    ReportingFailure([&] {
        {
            prologue();
            Hourglass busy;
            LoadCollectionHead();
            if (Index == 1) {
                busy.release();
                unload();
                return;
            }
            if (Index != 0 && Index != 2)
                return;
            const int format = SelectedFormat();
            // Comes before the report is opened, so a refused footer line stops the command with
            // nothing printed.
            SaveChangedFooterLines();
            direct = Index == 0;
            QString letterHead = QStringLiteral("N");
            // The formats listed are left out because the tabular summaries and executive plans
            // ask the same question through ownLetterHead, and would ask it twice. Format 16 sends
            // no letter head value and asks about the footer instead.
            if (ClientName == QLatin1String("NRQ") && !QList<int>{1, 4, 5, 7, 16, 18}.contains(format)) {
                busy.release();
                letterHead = MsgBox(QStringLiteral("Are you using paper with letter head?"),
                                    MsgStyle(Buttons::YesNo, Icon::Question, 2))
                                     == Answer::Yes
                               ? QStringLiteral("Y")
                               : QStringLiteral("N");
                busy.resume();
            }
            if (!prepareFormat(format, showGroupTree, letterHead)) {
                busy.release();
                MsgBox(QStringLiteral("This statement format is not available in this installation."), Icon::Information);
                return;
            }
        }
        // Stands outside the inner block so that the busy pointer is gone before the statement
        // appears. The returns inside the lambda skip it, which is how Cancel and an unknown
        // format show nothing.
        showStatement(showGroupTree, kReportCaption, direct);
    });
}

// --- summarized statements ---------------------------------------------------------

// Client NRQ is asked about paper with a letter head; everyone else prints "N".
QString frmStatementOfAccountOptions::ownLetterHead()
{
    if (ClientName != QLatin1String("NRQ"))
        return QStringLiteral("N");
    HourglassPause asking;
    const bool yes = MsgBox(QStringLiteral("Are you using paper with letter head?"),
                            MsgStyle(Buttons::YesNo, Icon::Question, 2))
                     == Answer::Yes;
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

// Read for client RKQB alone; other clients, and a visit without a row, send an empty value in its
// place.
QString frmStatementOfAccountOptions::medicareType()
{
    if (ClientName != QLatin1String("RKQB"))
        return QString();
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..Billing_GetMedicareType"), {AdmissionNumber}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("MedicareType"));
}

// Positions 0 to 24 of the column layouts.
QVariantList frmStatementOfAccountOptions::summaryList(const QString &account, const QString &accountName, bool complete)
{
    // Twenty-five values whose order differs from StandardStatementList. The account appears
    // twice, at 4 and 15; 19 and 24 are blank. prepareFormat overwrites 3 and 19 by number, so
    // positions must not shift.
    QVariantList p;
    p << AdmissionNumber << Address1 << PatientName << PatientAddress << account << accountName << HospNum
      << AdmissionDate << DischargeDate << Room << RoomRate << AdmissionTime << DischargeTime << 0
      << shellUser().employeename() << account << PatientAge << flagOf(complete) << AttendingDoctor << QString()
      << AdmissionRemarks << shellUser().employeecode() << TinNo << ContactNo << QString();
    return p;
}

// Runs the loading procedure, then opens the matching template with the summary values and its
// subreports. It opens the report but does not show it: cmdOptions_Click or mnuDepartmental_Click
// does that afterwards.
void frmStatementOfAccountOptions::PrintSummarizedColumns(bool Complete)
{
    const QString letterHead = ownLetterHead();
    const QString medicare = medicareType();
    const auto load = [&](const QString &procedure) {
        return ProcCall(procedure, {AdmissionNumber, QString(), flagOf(Complete), shellUser().employeecode()}, QStringLiteral(","));
    };
    QString file;
    // Procedure and template go in pairs: the HMO columns need the data of the one, the plain
    // layout that of the other. Change them together.
    if (isHMOTabular) {
        conn().execute(load(QStringLiteral("BILLING..sp_ZEVA_LoadSOA")));
        file = PHICPackageSOA ? QStringLiteral("\\SOA_Summarized_Columns_PHICPackage.rpt")
                              : QStringLiteral("\\SOA_Summarized_Columns.rpt");
        // The flag serves one statement; cleared here, it lets the next ordinary summary take the
        // normal template again.
        PHICPackageSOA = false;
    } else {
        conn().execute(load(QStringLiteral("BILLING..sp_ZEVA_LoadSOA_NoHMO")));
        file = QStringLiteral("\\SOA_Summarized_Columns_NoHMO.rpt");
    }
    const QString chosen = Text(cboAccount);
    QVariantList p = summaryList(chosen.isEmpty() ? AdmissionAccountNum : QString(), AccountName, Complete);
    // Positions 25 to 32: the letter head is at 27, the medicare type at 30 and the control number
    // at 32, with blanks and a zero holding the places between.
    p << QString() << 0 << letterHead << QString() << QString() << medicare << QString() << AdmissionControlNum;
    m_run.open(ReportFolder + file, p);
    if (ClientName == QLatin1String("PZV"))
        m_run.openSubreport(QStringLiteral("PartitionCharges"), {AdmissionNumber});
    m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
    Hourglass::clear();
}

// Differs from the summary in the procedure's fifth value, "Y", and in having the letter head
// directly at position 25. The visit's own account is sent whatever the combo shows.
void frmStatementOfAccountOptions::PrintExecutivePlanColumns(bool Complete)
{
    const QString letterHead = ownLetterHead();
    conn().execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"),
                            {AdmissionNumber, QString(), flagOf(Complete), shellUser().employeecode(), QStringLiteral("Y")},
                            QStringLiteral(",")));
    QVariantList p = summaryList(AdmissionAccountNum, AccountName, Complete);
    p << letterHead;
    // Its own template: its values differ from the summary's after position 24.
    m_run.open(ReportFolder + QStringLiteral("\\SOA_Summarized_Columns_ExecutivePlan.rpt"), p);
    m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
    Hourglass::clear();
}

// Prints the summary once more, addressed to the visit's second HMO. It returns false without
// showing a report when there is no such HMO or the HMO columns are off. Unlike
// PrintSummarizedColumns it shows the report itself.
bool frmStatementOfAccountOptions::PrintSecondHMOSummary(bool Complete)
{
    const QString letterHead = ownLetterHead();
    const QString medicare = medicareType();
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..Billing_GetHMO2"), {AdmissionNumber}));
    if (rs.eof())
        return false;
    const QString company = rs.text(QStringLiteral("Company"));
    const QString account = rs.text(QStringLiteral("AccountNum"));
    // Without the HMO columns there is no second-HMO layout to print.
    if (!isHMOTabular)
        return false;
    conn().execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadSOA"),
                            {AdmissionNumber, QString(), flagOf(Complete), shellUser().employeecode()}, QStringLiteral(",")));
    QVariantList p = summaryList(Text(cboAccount).isEmpty() ? account : QString(), company, Complete);
    p << QString() << 0 << letterHead << QString() << QString() << medicare << QString();
    m_run.open(ReportFolder + QStringLiteral("\\SOA_Summarized_Columns_HMO2.rpt"), p);
    m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
    Hourglass::clear();
    showStatement(false, kSummaryCaption, false);
    return true;
}

// The block layout makes no difference between summary and executive plan, so both names lead to
// printBlock.
void frmStatementOfAccountOptions::PrintSummarizedBlock(bool Complete) { printBlock(Complete); }
void frmStatementOfAccountOptions::PrintExecutivePlanBlock(bool Complete) { printBlock(Complete); }

void frmStatementOfAccountOptions::printBlock(bool complete)
{
    const QString emp = shellUser().employeecode();
    conn().execute(ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadSOA_Ver2"),
                            {AdmissionNumber, QString(), flagOf(complete), emp}, QStringLiteral(",")));
    // The check box chooses between the layouts with and without payments.
    const QString file = Ticked(chkWIthPersonalPayment) ? QStringLiteral("\\SOA_Summarized_Block.rpt")
                                                             : QStringLiteral("\\SOA_Summarized_BlockWOPayement.rpt");
    const QString package = GetPackageName(AdmissionNumber);
    // Replaces the remarks read by prologue: client TQZWNK gets the package name there, others a
    // blank. The next command reads the visit's remarks again.
    AdmissionRemarks = ClientName == QLatin1String("TQZWNK") ? package : QString();
    const QString account = Text(cboAccount).isEmpty() ? AdmissionAccountNum : QString();
    // CurrentUser may be null; the position is then printed blank.
    const QString position = CurrentUser ? CurrentUser->Position : QString();
    // Not interchangeable with summaryList: the two agree up to position 14, after which the age
    // comes directly at 15 and the rest follows another order. The last value, 24, joins billing
    // date and time.
    QVariantList p;
    p << AdmissionNumber << Address1 << PatientName << PatientAddress << account << AccountName << HospNum
      << AdmissionDate << DischargeDate << Room << RoomRate << AdmissionTime << DischargeTime << 0
      << shellUser().employeename() << PatientAge << AttendingDoctor << QString() << AdmissionRemarks << TinNo
      << ContactNo << QString() << QString() << position << (BillingDate + QLatin1Char(' ') + BillingTime);
    m_run.open(ReportFolder + file, p);
    m_run.openSubreport(QStringLiteral("HospitalBill"), {AdmissionNumber, account, QStringLiteral("N"), emp});
    m_run.openSubreport(QStringLiteral("MedicalFee"), {AdmissionNumber, account, QStringLiteral("N"), emp});
    m_run.openSubreport(QStringLiteral("ReportFooter"), {AdmissionNumber});
    Hourglass::clear();
}

// Hands the visit to a breakdown window of the partition and shows it
// modally; false when that window is not part of the program.
bool frmStatementOfAccountOptions::openBreakdown(const QString &name, bool trimmedAccount)
{
    Form *f = forms::form(name);
    if (!f) {
        Hourglass::clear();
        MsgBox(kNotAvailable.arg(name), Icon::Information);
        return false;
    }
    // Cuts the blanks in front and keeps those behind, which trimmed() would also remove: "  ABC "
    // becomes "ABC ".
    QString name2 = AccountName;
    if (trimmedAccount) {
        int i = 0;
        while (i < name2.size() && name2.at(i).isSpace())
            ++i;
        name2 = name2.mid(i);
    }
    // Set by property name before the window is shown, so the breakdown window's type need not be
    // known here.
    f->setProperty("AdmissionNumber", AdmissionNumber);
    f->setProperty("HospNumber", HospNum);
    f->setProperty("AccountNum", trimmedAccount ? AdmissionAccountNum.trimmed() : AdmissionAccountNum);
    f->setProperty("AccountName", name2);
    {
        // The user works in the breakdown window with a normal pointer; the pause ends when that
        // window closes.
        HourglassPause waiting;
        f->showModal();
    }
    return true;
}

// Format 17: the per-item split first, then the statement of what it stored.
void frmStatementOfAccountOptions::printDetailedHMO()
{
    openBreakdown(QStringLiteral("frmSOABreakdownPerItem"), false);
    // Sixteen values in this template's own order; unlike the other lists it carries no room rate.
    QVariantList p;
    p << AdmissionNumber << Address1 << PatientName << PatientAddress
      << (Text(cboAccount).isEmpty() ? AdmissionAccountNum : QString()) << AccountName << HospNum << AdmissionDate
      << DischargeDate << Room << AdmissionTime << DischargeTime << shellUser().employeename() << PatientAge << TinNo
      << ContactNo;
    m_run.open(ReportFolder + QStringLiteral("\\SOA_Detailed_HMO.rpt"), p);
    Hourglass::clear();
}

// --- menus ---------------------------------------------------------------------------

void frmStatementOfAccountOptions::mnuFormat_Click(int Which)
{
    // Sets all three ticks, because a click on an item that is already ticked would otherwise
    // untick it and leave no format chosen.
    mnuFormat1->setChecked(Which == 1);
    mnuFormat2->setChecked(Which == 2);
    mnuFormat3->setChecked(Which == 3);
}

void frmStatementOfAccountOptions::mnuItemized_Click()
{
    ReportingFailure([&] {
        openBreakdown(QStringLiteral("frmSOABreakdownPerItem"), true);
    });
}

// Opens the partition window and, for client RKQB, goes on to print: first the complete summary,
// then the one for the second HMO. The second is tried just when the first could be shown, as
// showStatement reports.
void frmStatementOfAccountOptions::mnuDepartmental_Click()
{
    ReportingFailure([&] {
        if (ClientName != QLatin1String("RKQB")) {
            openBreakdown(QStringLiteral("frmSOABreakDownPartition"), true);
            return;
        }
        if (!openBreakdown(QStringLiteral("frmSOABreakDownPartitionVer2"), true))
            return;
        {
            Hourglass busy;
            PrintSummarizedColumns(true);
        }
        if (showStatement(false, kSummaryCaption, false))
            PrintSecondHMOSummary(true);
    });
}

// Ticking the option raises its click and so a preview, as with the function keys. The direct
// print follows if the window is still loaded after that.
void frmStatementOfAccountOptions::mnuPrintOption_Click(int Option)
{
    setValue(optOptions(Option), 1);
    if (isLoaded())
        cmdOptions_Click(0);
}

void frmStatementOfAccountOptions::cmdSpecificDept_Click()
{
    // At the mouse, or under the button when it was pressed another way.
    QWidget *b = cmdSpecificDept;
    // The pointer's place is tested in the button's own coordinates; when it lies outside, the
    // menu opens at the button's lower left corner.
    const QPoint at = QCursor::pos();
    m_deptMenu->popup(b->rect().contains(b->mapFromGlobal(at)) ? at : b->mapToGlobal(QPoint(0, b->height())));
}

// --- department statements ----------------------------------------------------------

void frmStatementOfAccountOptions::ReadStatementAge()
{
    // Cleared first, so a missing, null or zero age prints blank here, whereas prologue falls back
    // to "0" for PatientAge.
    StatementAge.clear();
    db::Recordset rs = conn().execute(
        isInPatient() ? Statement("select * from PATIENT_DATA..tbPatient where IDNum = ?", {AdmissionNumber})
                      : Statement("select * from PATIENT_DATA..tbMaster where HospNum = ?", {HospNum}));
    if (rs.eof())
        return;
    const QVariant age = rs.value(QStringLiteral("Age"));
    if (!age.isNull() && IsNonZeroNumber(age))
        StatementAge = age.toString();
}

// AdmissionNumber, the payer account (when WITHACCOUNT), the hospital's
// address, the patient, the payer's name and the visit's dates and room.
QVariantList frmStatementOfAccountOptions::departmentalHead(bool withAccount)
{
    // Gives two values with the account and one without. mnuSOAByDeptSpecific_Click takes the
    // short form because its templates have the department and the period in that place.
    const QString chosen = Text(cboAccount);
    QVariantList p;
    p << AdmissionNumber;
    if (withAccount)
        p << (chosen.isEmpty() ? AdmissionAccountNum : QString());
    return p;
}

void frmStatementOfAccountOptions::printDepartmental(const QString &file, const QVariantList &params,
                                                     const QString &caption, bool tree)
{
    {
        // The busy pointer covers the opening of the report and is gone before the preview, which
        // is never a direct print.
        Hourglass busy;
        m_run.open(ReportFolder + file, params);
    }
    Hourglass::clear();
    showStatement(tree, caption, false);
}

// The common last step of the statements in this window. If the reading does not complete, the run
// is released and false returned, so a caller can leave out what should follow.
bool frmStatementOfAccountOptions::showStatement(bool tree, const QString &caption, bool direct)
{
    if (!ReadOrTellStopped(m_run, conn())) {
        m_run.release();
        return false;
    }
    m_run.show(tree, caption, direct, true);
    return true;
}

namespace {
// The values after the payer account that the department statements share.
QVariantList departmentalBody(frmStatementOfAccountOptions &f, bool withFooter)
{
    // Fourteen values, or 27 with the footer. Behind the two of departmentalHead(true) the long
    // form gives exactly positions 0 to 28 of StandardStatementList, and the callers add the age
    // and other extras after it. Keep the two orders in step.
    const QString chosen = Text(f.cboAccount);
    QVariantList p;
    p << Address1 << f.PatientName << f.PatientAddress << (chosen.isEmpty() ? f.AccountName : chosen) << f.HospNum
      << f.AdmissionDate << f.DischargeDate << f.Room << f.RoomRate << f.AdmissionTime << f.DischargeTime
      << shellUser().employeename() << f.BillingDate << f.BillingTime;
    if (withFooter) {
        for (int i = 0; i < 8; ++i)
            p << Text(f.txtFooter(i));
        p << TinNo << ContactNo << f.CreditLine.toString() << Text(f.txtFooter(8)) << Text(f.txtFooter(9));
    }
    return p;
}
} // namespace

void frmStatementOfAccountOptions::mnuMaxicare_Click()
{
    ReportingFailure([&] {
        QVariantList p = departmentalHead(true) + departmentalBody(*this, true);
        p << PatientAge << QStringLiteral("N");
        printDepartmental(QStringLiteral("\\SOA_CompleteDepartmental_maxicareFormat.rpt"), p, kByDeptCaption, false);
    });
}

void frmStatementOfAccountOptions::mnuORDate_Click()
{
    ReportingFailure([&] {
        ReadStatementAge();
        QVariantList p = departmentalHead(true) + departmentalBody(*this, true);
        p << StatementAge;
        printDepartmental(isInPatient() ? QStringLiteral("\\SOA_CompleteDepartmental_ByORDate.rpt")
                                        : QStringLiteral("\\OPD_SOA_CompleteDepartmental_ByORDate.rpt"),
                          p, QStringLiteral("Statement of Account By Date of Company Payment "), false);
    });
}

void frmStatementOfAccountOptions::mnuSOAByDeptAll_Click()
{
    ReportingFailure([&] {
        ReadStatementAge();
        QVariantList p = departmentalHead(true) + departmentalBody(*this, true);
        p << StatementAge;
        const bool withPersonal = Ticked(chkWIthPersonalPayment);
        const QString name = withPersonal ? QStringLiteral("SOA_CompleteDepartmental.rpt")
                                          : QStringLiteral("SOA_CompleteDepartmental_NOPY.rpt");
        printDepartmental((isInPatient() ? QStringLiteral("\\") : QStringLiteral("\\OPD_")) + name, p, kByDeptCaption,
                          false);
    });
}

// Sends the short body without footer lines and five values of its own, 2 + 14 + 5 = 21 in all,
// and shows the group tree.
void frmStatementOfAccountOptions::mnuSOAByDeptPackage_Click()
{
    ReportingFailure([&] {
        QVariantList p = departmentalHead(true) + departmentalBody(*this, false);
        p << CreditLine.toString() << TinNo << ContactNo << QString() << QString();
        printDepartmental(QStringLiteral("\\StatementOfAccountPatientsLedgerByDepartmentPackage.rpt"), p,
                          QStringLiteral("Statement of Account By Department"), true);
    });
}

// Asks for a department, then for a period, and prints just that part. Leaving either window
// without a choice ends the command before a report is opened.
void frmStatementOfAccountOptions::mnuSOAByDeptSpecific_Click()
{
    ReportingFailure([&] {
        ReadStatementAge();
        // Emptied before the question, so a department chosen earlier does not linger when the
        // user backs out.
        ChosenDepartmentCode.clear();
        ChosenDepartmentName.clear();
        DepartmentPicker picker;
        if (!picker.Search(QString())) {
            MsgBox(QStringLiteral("Please select a Department to View / Print."), Icon::Information,
                   QStringLiteral("Information"));
            return;
        }
        ChosenDepartmentCode = picker.Code();
        ChosenDepartmentName = picker.Name();
        Form *dates = forms::form(QStringLiteral("frmReportDateEntry"));
        if (!dates) {
            MsgBox(kNotAvailable.arg(QStringLiteral("frmReportDateEntry")), Icon::Information);
            return;
        }
        // The shared date window prints a report of its own when it has a
        // report type: it must only hand the dates back here.
        dates->setProperty("ReportType", QString());
        dates->setProperty("FormType", QVariant::fromValue<short>(1));
        dates->setProperty("Opener", QVariant::fromValue<QObject *>(this));
        // Modal, so StartDate and EndDate are read below after the user has finished with the date
        // window.
        dates->showModal();
        if (dates->property("Cancelled").toBool())
            return;
        // The admission number is at 0, the department at 1 and the period at 2 and 3; the 27
        // shared values follow at 4 to 30 and the age at 31.
        QVariantList p = departmentalHead(false);
        p << ChosenDepartmentCode << StartDate << EndDate;
        p += departmentalBody(*this, true);
        p << StatementAge;
        const bool withPersonal = Ticked(chkWIthPersonalPayment);
        // Its own templates: the department and period come before the
        // values that format 9 and "All Dept" send to the department statement.
        const QString name = withPersonal ? QStringLiteral("SOA_CompleteDepartmental_SpecificDept.rpt")
                                          : QStringLiteral("SOA_CompleteDepartmental_SpecificDept_NOPY.rpt");
        printDepartmental((isInPatient() ? QStringLiteral("\\") : QStringLiteral("\\OPD_")) + name, p,
                          kByDeptCaption + ChosenDepartmentName, false);
    });
}

// --- the listed statement lines ------------------------------------------------------

void frmStatementOfAccountViewing::build()
{
    setCaption(QStringLiteral("Statement of Accounts"));
    setClientSize(11400, 6600);
    addShadowedTitle(QStringLiteral("Statement of Accounts"), 120, 60, 9000);
    add<FlexGrid>(QStringLiteral("grdLookup"), 120, 600, 11160, 4920);
    add<QLabel>(QStringLiteral("lblTotalCaption"), QStringLiteral("Total Records:"), 120, 5640, 1320, 285);
    add<QLabel>(QStringLiteral("lblTotal"), QString(), 1440, 5640, 1200, 285);
    add<QLabel>(QStringLiteral("lblNote"), QStringLiteral("Press <ESC>/Cancel to exit"), 120, 6000, 3000, 285);
    add<QPushButton>(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), 8520, 5700, 1320, 420);
    add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 9960, 5700, 1320, 420);
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

// Lists the lines for the admission in the order given by SortType. With no rows the grid and the
// total stay as build left them; an error is shown and the window remains open.
void frmStatementOfAccountViewing::Form_Load()
{
    static const int kWidths[10] = {100, 1020, 1020, 1020, 1020, 1020, 3520, 600, 1020, 1020};
    try {
        db::Recordset rs = conn().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_RepStatementOfAccountViewing"), {AdmissionNumber, SortType}));
        FlexGrid *g = grdLookup;
        if (!rs.eof()) {
            // The count is taken before the recordset is handed to the grid as its source.
            const int n = rs.recordCount();
            g->setDataSource(rs);
            setCaption(lblTotal, QLatin1Char(' ') + QString::number(n));
        }
        // Bounded on both sides: the grid may have fewer columns than there are widths, and
        // columns beyond the tenth keep their width.
        for (int c = 0; c < 10 && c < g->Cols(); ++c)
            g->setColWidth(c, kWidths[c]);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
    // Stands after the try block, so the pointer is restored on success and on failure.
    Hourglass::clear();
}

// Prints directly, without a preview. The report gets the same two values as the grid's query, the
// admission and the sort type, so the paper follows the list on the screen.
void frmStatementOfAccountViewing::cmdPrint_Click()
{
    ReportRunner runner;
    ReportingFailure([&] {
        {
            Hourglass busy;
            runner.open(ReportFolder + QStringLiteral("\\AccountViewing.rpt"), {AdmissionNumber, SortType});
        }
        // Printing goes ahead just when the report's data could be read; otherwise the command
        // ends here.
        if (ReadOrTellStopped(runner, conn()))
            runner.show(false, QStringLiteral("Patient's Statement of Account"), true, true);
    });
}
