/*
 * Builds the main window around an MDI area and turns menu and toolbar clicks into named commands.
 * Controls are registered by name while the window is built, and the later steps find them by
 * those names, so building has to come before loading. Loading fills the status bar and shows or
 * hides items for the client; activation sets the focus and applies the user's rights. Menu items
 * and toolbar keys meet in one dispatcher, which first brings the search list back and then runs
 * the command. Once unloading starts, a flag keeps the search list from being reopened, and the
 * log-out is written at the end.
 */
#include "program/frmMain.h"

#include "platform/forms/MenuTree.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/clsPatientList.h"
#include "app/frmUserSettings.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/AppInfo.h"
#include "platform/runtime/ProcCall.h"
#include "program/AppIcon.h"
#include "program/commands/MainCommands.h"
#include "program/commands/MainMenu.h"

#include <QAction>
#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace forms;

namespace {

using forms::MenuLine;

QList<MenuLine> menuLines() { return commands::MainMenuLines(); }

// Toolbar1 as designed, in order. Image = index into ImageList1.
struct ButtonDef {
    const char *key;       // nullptr: separator
    const char *toolTip;   // nullptr: none
    // Separators carry -1, which is not looked up because they get no icon.
    int image;
    // Both flags give the starting state only. The client rules run at load and may show a hidden
    // button again, as they do with position 17.
    bool hidden;
    bool disabled;
    // Either both entries are set or neither: the toolbar code tests the first and then reads two
    // keys and two captions.
    const char *menuKeys[2];
    const char *menuCaptions[2];
};

// Order matters beyond looks, because the client rules address buttons by 1-based position with
// separators counted. RevTrans is 17 and DocDiscRef is 18; a row inserted above them would shift
// those rules to other buttons.
const ButtonDef ToolbarButtons[] = {
    {"ORDataCorrection", "OR Data Correction", 0, false, false, {}, {}},
    {"Verification", "Verification", 1, false, false, {}, {}},
    {"ChargeSlip", "Charge Slip Reprinting", 2, false, false, {}, {}},
    {nullptr, nullptr, -1, false, false, {}, {}},
    {"ConsolidatedAR", "Consolidated AR Patients", 3, false, false, {}, {}},
    {"PatientProfile", "Patient's Profile", 4, true, false,
     {"PatientProfileSelect", "PatientProfileNew"}, {"Select", "New"}},
    {"Blocklist", "Blocklist/Revoke Blocklisting", 5, false, false, {}, {}},
    {"ManualPosting", "Manual Posting", 6, true, false,
     {"ManualPostingSelect", "ManualPostingNew"}, {"Select", "New"}},
    {nullptr, nullptr, -1, false, false, {}, {}},
    {"UpdateAccount", "Update Account Number", 7, false, false, {}, {}},
    {"Zoning", "Zoning Entry", 8, true, true, {}, {}},
    {"PxLedger", "Patient's Ledger", 9, false, false, {}, {}},
    {"CIFile", "CI File", 10, false, false, {}, {}},
    {"ER", "ER Findings", 11, false, false, {}, {}},
    {"Registration", "Manual Posting of Receivables", 12, false, false, {}, {}},
    {"Transfer", "Transfer to Other Account", 13, false, false, {}, {}},
    {"RevTrans", nullptr, 14, true, false, {}, {}},
    {"DocDiscRef", "Doctors Referral Discount", 15, true, false, {}, {}},
};

// Name of the dynamic property that holds a button's key. Writing and reading both go through this
// constant, so Key() finds what buildToolbar() stored.
const char *const KeyProperty = "Key";

// Paints a 32 by 32 badge with a short text instead of loading an image. It needs a running GUI
// application, as QPixmap does.
QIcon drawIcon(const QColor &color, const QString &glyph)
{
    QPixmap pm(32, 32);
    pm.fill(QColor(192, 192, 192)); // the image list's mask colour
    {
        // The painter lives in its own block so that painting has ended before the mask is made
        // from the pixmap.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
        p.fillPath(path, color);
        p.setPen(color.darker(150));
        p.drawPath(path);
        QFont f(QStringLiteral("Sans Serif"));
        // Three letters such as VER get 10 pixels so they fit the badge; one or two, such as OR,
        // get 13.
        f.setPixelSize(glyph.size() > 2 ? 10 : 13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, glyph);
    }
    // Makes the pixels that still have the exact fill grey transparent, which leaves the corners
    // outside the badge see-through. A badge in that same grey would vanish with them.
    pm.setMask(pm.createMaskFromColor(QColor(192, 192, 192)));
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------------------

frmMain::frmMain()
{
    setQuitOnUnload(true);
    setResizable(true);
    setStartState(Qt::WindowMaximized);
}

// The build steps cast the window to QMainWindow without a check, so the type created here must
// stay a QMainWindow or a class derived from it.
QWidget *frmMain::createWindow()
{
    return new QMainWindow(nullptr);
}

// Draws the icons afresh on each call. List position is the image number used in the button table,
// where 0 is OR and 15 is DR, so new icons belong at the end.
QList<QIcon> frmMain::ImageList1()
{
    struct Img {
        QColor color;
        const char *glyph;
    };
    static const Img imgs[23] = {
        {QColor(0, 102, 153), "OR"},   {QColor(0, 128, 64), "VER"},  {QColor(128, 64, 0), "CS"},
        {QColor(0, 64, 128), "AR"},    {QColor(64, 64, 160), "PP"},  {QColor(160, 0, 0), "BL"},
        {QColor(96, 96, 0), "MP"},     {QColor(0, 112, 112), "ACC"}, {QColor(90, 90, 90), "ZN"},
        {QColor(32, 80, 160), "LED"},  {QColor(120, 40, 120), "CI"}, {QColor(180, 60, 0), "ER"},
        {QColor(0, 100, 40), "REG"},   {QColor(140, 90, 0), "TR"},   {QColor(60, 60, 120), "REV"},
        {QColor(100, 50, 50), "DR"},   {QColor(0, 90, 150), "NEW"},  {QColor(0, 90, 150), "SEL"},
        {QColor(70, 70, 70), "PRN"},   {QColor(70, 70, 70), "SET"},  {QColor(70, 70, 70), "RPT"},
        {QColor(70, 70, 70), "HLP"},   {QColor(70, 70, 70), "EX"},
    };
    QList<QIcon> list;
    for (const Img &i : imgs)
        list << drawIcon(i.color, QString::fromLatin1(i.glyph));
    return list;
}

// The MDI area comes first and is made known to Form, since the Window menu asks Form for it
// later. Menus, toolbar and status bar register the controls that Form_Load() and the client rules
// then look up by name.
void frmMain::build()
{
    auto *w = static_cast<QMainWindow *>(window());
    setCaption(AppTitle);
    // Every window of the program carries its icon (the log-in sets it too).
    InstallAppIcon();
    w->setWindowIcon(AppIcon());

    auto *area = new QMdiArea(w);
    area->setObjectName(QStringLiteral("MDIClient"));
    area->setBackground(QColor(128, 128, 128));
    w->setCentralWidget(area);
    Form::setMdiArea(area);

    buildMenus(w);
    buildToolbar(w);
    buildStatusBar(w);
    setClientSize(12000, 8400);
}

void frmMain::buildMenus(QMainWindow *w)
{
    QMenuBar *bar = w->menuBar();
    // The callback gets submenus as well as plain items. Both are registered and may be hidden,
    // but a submenu or a separator gets no click handler, as it stands for no command.
    forms::BuildMenuTree(bar, menuLines(), [this](QAction *a, const MenuLine &l, bool isSubmenu) {
        if (l.index >= 0)
            registerControl(a, l.name, l.index);
        else
            registerControl(a, l.name);
        if (l.hidden)
            a->setVisible(false);
        if (!isSubmenu && !a->isSeparator()) {
            // Read after registration, because the object name carries the element number, as in
            // mnuAgingDetailed_3. The handler keeps its own copy of the name and passes it on as
            // the command.
            const QString name = a->objectName();
            onClick(a, [this, name] { MenuClick(name); });
        }
    });
    // The Window menu lists the open child windows.
    auto *win = new QMenu(QStringLiteral("&Window"), bar);
    bar->addMenu(win);
    registerControl(win->menuAction(), QStringLiteral("mnuWindow"));
    // Filled anew each time it opens, so windows opened, closed or renamed since the last time
    // need no tracking.
    connect(win, &QMenu::aboutToShow, win, [this, win] { fillWindowMenu(win); });
}

void frmMain::fillWindowMenu(QMenu *menu)
{
    // Removes the entries of the previous opening; without it they would pile up.
    menu->clear();
    // Called before the windows are collected, so that a search list the user had closed appears
    // among them.
    ShowSearchList();
    QMdiArea *area = Form::mdiArea();
    if (!area)
        return;
    // One counter runs through both loops: with two child windows listed, the first separate
    // window gets number 3. Skipped windows use up no number.
    int n = 0;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (!sub->isVisible())
            continue; // a closed window's frame, not yet deleted
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == area->activeSubWindow());
        connect(a, &QAction::triggered, area, [area, sub] { area->setActiveSubWindow(sub); });
    }
    // The windows of their own that are open without holding the program
    // (a work window, a report viewer opened from one): one of them may lie
    // behind the main window.
    for (Form *f : forms::loadedForms()) {
        QWidget *w = f->windowIfLoaded();
        // Leaves out the main window, forms not shown, modal ones, forms without a window and
        // those whose widget is embedded in another. The isWindow() test keeps MDI children,
        // listed by the loop above, from appearing twice.
        if (f == this || !f->isShown() || f->isShownModal() || !w || !w->isWindow())
            continue;
        // A window without a caption of its own (the disbursement window) is
        // listed by what its title bar shows, the program's name.
        const QString title = w->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : w->windowTitle();
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        // The form may be deleted while its menu entry still exists; the guarded pointer then
        // turns null and the click does nothing.
        QPointer<Form> target(f);
        connect(a, &QAction::triggered, menu, [target] {
            if (target && target->isShown())
                target->show(); // an open window is brought forward
        });
    }
}

void frmMain::buildToolbar(QMainWindow *w)
{
    auto *tb = new QToolBar(w);
    tb->setObjectName(QStringLiteral("Toolbar1"));
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setIconSize(QSize(32, 32));
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    w->addToolBar(Qt::TopToolBarArea, tb);
    registerControl(tb, QStringLiteral("Toolbar1"));

    const QList<QIcon> images = ImageList1();
    // Counts separators too, which keeps the Index property equal to the position that Button()
    // expects.
    int position = 0;
    for (const ButtonDef &b : ToolbarButtons) {
        ++position;
        QAction *a = nullptr;
        if (!b.key) {
            a = tb->addSeparator();
        } else {
            const QString key = QString::fromLatin1(b.key);
            a = new QAction(images.value(b.image), QString(), tb);
            a->setObjectName(key);
            a->setProperty(KeyProperty, key);
            a->setToolTip(b.toolTip ? QString::fromLatin1(b.toolTip) : QString());
            if (b.menuKeys[0]) {
                auto *m = new QMenu(tb);
                for (int i = 0; i < 2; ++i) {
                    const QString itemKey = QString::fromLatin1(b.menuKeys[i]);
                    QAction *item = m->addAction(QString::fromLatin1(b.menuCaptions[i]));
                    item->setObjectName(itemKey);
                    item->setProperty(KeyProperty, itemKey);
                    // The key is captured by value because the loop variable is gone by the time
                    // of the click. The eventsEnabled() test is made at the click, not when
                    // connecting.
                    connect(item, &QAction::triggered, this, [this, itemKey] {
                        if (eventsEnabled())
                            Toolbar1_ButtonMenuClick(itemKey);
                    });
                }
                a->setMenu(m);
            }
            // The tool button widget exists only after the action has been added, so the popup
            // mode has to be set below this line.
            tb->addAction(a);
            // MenuButtonPopup splits the button: the arrow opens the drop-down, while the face
            // still triggers the action and its own key.
            if (b.menuKeys[0])
                if (auto *tbtn = qobject_cast<QToolButton *>(tb->widgetForAction(a)))
                    tbtn->setPopupMode(QToolButton::MenuButtonPopup);
            connect(a, &QAction::triggered, this, [this, key] {
                if (eventsEnabled())
                    Toolbar1_ButtonClick(key);
            });
        }
        // Set for separators as well, as are the hidden and disabled states that follow.
        a->setProperty("Index", position);
        if (b.hidden)
            a->setVisible(false);
        if (b.disabled)
            a->setEnabled(false);
    }
}

void frmMain::buildStatusBar(QMainWindow *w)
{
    auto *sb = new QStatusBar(w);
    sb->setObjectName(QStringLiteral("sbStatusBar"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    sb->setFont(font);
    w->setStatusBar(sb);
    registerControl(sb, QStringLiteral("sbStatusBar"));

    // Widths are in twips, 1440 to the inch. At 96 dots per inch 9000 twips make 600 pixels and
    // 1440 make 96; they serve as minimum widths, so a longer text can widen a panel.
    const int widths[3] = {9000, 1440, 1440}; // 6 1/4 inch, 1 inch, 1 inch
    // Runs from 1 because the panels are registered as elements 1 to 3; the width array starts at
    // 0, hence i - 1.
    for (int i = 1; i <= 3; ++i) {
        auto *l = new QLabel(sb);
        l->setFont(font);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(twipsToPixelsX(widths[i - 1]));
        if (i > 1)
            l->setAlignment(Qt::AlignCenter);
        // The first panel sits at the left, where a temporary status message may cover it. The
        // other two are permanent widgets at the right, which such messages do not hide.
        if (i == 1)
            sb->addWidget(l, 0);
        else
            sb->addPermanentWidget(l, 0);
        registerControl(l, QStringLiteral("Panels"), i);
    }
    // The date and time panels keep themselves current.
    auto *clock = new QTimer(sb);
    // Finds the labels by the object names their registration gave them, Panels_2 and Panels_3, so
    // it must first run after the loop above. A label that is not found is skipped.
    auto tick = [sb] {
        const QDateTime now = QDateTime::currentDateTime();
        if (auto *d = sb->findChild<QLabel *>(QStringLiteral("Panels_2")))
            d->setText(now.date().toString(QStringLiteral("M/d/yyyy")));
        if (auto *t = sb->findChild<QLabel *>(QStringLiteral("Panels_3")))
            t->setText(now.time().toString(QStringLiteral("h:mm AP")));
    };
    // Fills both panels at once; otherwise they would stay blank until the first timeout a second
    // later.
    tick();
    // The timer is a child of the status bar and the bar is the connection's context, so the
    // ticking ends when the bar is destroyed.
    connect(clock, &QTimer::timeout, sb, tick);
    clock->start(1000);
}

// ---------------------------------------------------------------------------

QAction *frmMain::Button(int index)
{
    // Positions start at 1 and count separators and hidden buttons. With the 18 rows of the table,
    // 0 and 19 both give a null pointer.
    const QList<QAction *> all = Toolbar1->actions();
    if (index < 1 || index > all.size())
        return nullptr;
    return all.at(index - 1);
}

QAction *frmMain::ButtonByKey(const QString &key)
{
    // Searches the toolbar's own actions, not the entries of the drop-downs. Separators have no
    // key property and read as an empty key.
    for (QAction *a : Toolbar1->actions())
        if (Key(a) == key)
            return a;
    return nullptr;
}

int frmMain::ButtonCount() { return int(Toolbar1->actions().size()); }

QString frmMain::Key(const QAction *button)
{
    // Safe to call with a null button, which reads as an empty key like a separator does.
    return button ? button->property(KeyProperty).toString() : QString();
}

void frmMain::Form_Load()
{
    // Cleared before ShowSearchList() below, which refuses to show anything while the flag is set
    // from an earlier unload.
    m_closing = false;
    ShellUser &u = shellUser();
    setCaption(Panels(1), QStringLiteral("User: ") + u.employeename() + QStringLiteral("           SERVER NAME: ")
                              + u.ServerName());
    ShowSearchList();
    applyClientRules();
}

// Adjusts the designed visibility to the client, comparing its name exactly. The rules run in
// order and several can apply: a client other than KQF and NRQ goes through both long lists before
// its own rule. Since a later rule wins over an earlier one, their order is part of the result.
void frmMain::applyClientRules()
{
    // Takes registered control names, so an array element is written with its number, as in
    // mnuAgingDetailed_3.
    auto show = [this](const char *name, bool visible) { setVisible(ctl<QAction>(QString::fromLatin1(name)), visible); };
    const QString &c = ClientName;

    // a
    show("mnuAgingEmployees", false);
    // b
    if (c != QLatin1String("KQF"))
        for (const char *n : {"mnuDisbursement", "mnuAcct", "mnuWTAX", "mnuQO", "mnuRental", "mnuKQFAging",
                              "mnuSummaryofAccts", "mnuKRN", "mnuARCollection", "mnuLocalPosting", "mnuUnpost"})
            show(n, false);
    // c
    if (c != QLatin1String("NRQ"))
        for (const char *n : {"mnuEmployeesReport", "mnuTransaction", "mnuMonthlyCensus", "mnuSalaryDeduction",
                              "mnuARVer1", "mnuARVer02", "mnuAgingDetailed_3"})
            show(n, false);
    // d
    if (c == QLatin1String("BTQ")) {
        // Rule b has already hidden mnuRental for this client, so after this line neither rental
        // menu is left in the bar.
        show("mnuRental2", false);
        show("mnuBTQ", true);
        // Position 18 is DocDiscRef, with the two separators counted.
        setVisible(Button(18), false);
    }
    // e
    if (c == QLatin1String("PZV")) {
        // Both items are hidden in the menu's design, so they need showing here; rule g hides the
        // same two for another client.
        show("mnuTransSOA", true);
        show("mnuHMOLedger", true);
    }
    // f
    if (c == QLatin1String("HQTNB")) {
        show("mnuAgingOld", true);
        show("mnuSubsidiary", true);
        // Position 17 is RevTrans, hidden in the button table and shown by this rule alone.
        setVisible(Button(17), true);
    }
    // g
    if (c == QLatin1String("QWZLE"))
        for (const char *n : {"mnuBatchPayment", "HMOAR", "mnuUnTransmittedAccount", "mnuTransSOA",
                              "mnuTransAging", "mnuHMOLedger"})
            show(n, false);
}

// Brings the search list back if needed and tells whether it is shown. It does nothing when the
// form is unknown, when the main window is not loaded, or during closing, where reopening a child
// would work against the unload.
bool frmMain::ShowSearchList()
{
    Form *searcher = forms::form(QStringLiteral("frmSearcher"));
    if (!searcher || !isLoaded() || m_closing)
        return false;
    // The user may have closed it: any later reference brings it back.
    if (!searcher->isShown()) {
        // Set before show(), so that the form is already marked as an MDI child when it opens.
        searcher->setMdiChild(true);
        searcher->show();
    }
    // Asks again instead of returning true, so a form that did not open is reported as not shown.
    return searcher->isShown();
}

void frmMain::Form_Activate()
{
    // A true result also means the searcher exists, so the pointer fetched next needs no check of
    // its own. The two controls are checked, since a lookup or cast may give null.
    if (ShowSearchList()) {
        Form *searcher = forms::form(QStringLiteral("frmSearcher"));
        auto *list = qobject_cast<QWidget *>(searcher->control(QStringLiteral("lvwLookUp")));
        auto *box = qobject_cast<QWidget *>(searcher->control(QStringLiteral("txtSearch")));
        // The current patient's row when there is a list, else the search box.
        if (list && Visible(list) && Enabled(list))
            SetFocus(list);
        else if (box && box->isVisibleTo(searcher->window()) && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
    }
    // Rights are applied on each activation, not just at load. On a failure they are withdrawn
    // before the message box opens, so nothing stays enabled from an earlier activation while the
    // user reads it.
    try {
        // The rights and the commands' windows decide together (one rule).
        ApplyUserRights(shellUser().employeecode(), RightsFormType);
    } catch (const std::exception &e) {
        // Rights that cannot be read grant nothing.
        DisableAllRights();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmMain::Form_QueryUnload(bool &Cancel, forms::UnloadMode mode)
{
    Q_UNUSED(Cancel)
    Q_UNUSED(mode)
    // Child windows close from here on; none is brought back.
    m_closing = true;
}

// Closes the patient's ledger before the log-out is written, so work it does while unloading still
// comes ahead of that entry. Cancel is left untouched, so this handler does not hold up the
// unload.
void frmMain::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    if (Form *ledger = forms::form(QStringLiteral("frmPatientsLedger")); ledger && ledger->isLoaded())
        ledger->unload();
    logOut();
}

// Catches the failure here so that it does not break off the unload that called it.
void frmMain::logOut()
{
    try {
        WriteLogOut(EmployeeCode);
    } catch (const std::exception &e) {
        // The program ends all the same; the user learns the log-out failed.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

// Makes two writes in order: the log line, then the login record through the stored procedure. If
// the first throws, the second is not run; the exception goes to the caller, which decides what
// the user sees.
void WriteLogOut(const QString &employeeCode)
{
    db::Connection &c = shellUser().SQLCONNECTION();
    PatientList->Update_LogFile(employeeCode, QStringLiteral("Exit program;"));
    c.execute(ProcCall(QStringLiteral("Billing..SP_Billing_UserLogin_Update"), {employeeCode}));
}

// ---------------------------------------------------------------------------

void frmMain::MenuClick(const QString &name)
{
    // Every command may read the search list's current patient.
    if (name != QLatin1String("mnuExit"))
        ShowSearchList();
    // Three commands belong to the window itself and are handled here; the other names go on to
    // RunCommand(). Exit is left out of the search list step above, as it would only open a window
    // about to close.
    if (name == QLatin1String("mnuUserSettings"))
        mnuUserSettings_Click();
    else if (name == QLatin1String("mnuPrinterSetup"))
        mnuPrinterSetup_Click();
    else if (name == QLatin1String("mnuExit"))
        mnuExit_Click();
    else
        RunCommand(name);
}

void frmMain::RunCommand(const QString &name) { commands::RunMainCommand(name); }

// Translates the key and then takes the same path as a menu click. PxLedger, for instance, becomes
// mnuPatientsLedger, the search list is brought back and the command runs. A key without a command
// ends here silently.
void frmMain::Toolbar1_ButtonClick(const QString &key)
{
    const QString command = commands::CommandOfKey(key);
    if (!command.isEmpty())
        MenuClick(command);
}

// Same path for a drop-down entry, but with the separate key table; ManualPostingSelect becomes
// mnuManualPostingSelect.
void frmMain::Toolbar1_ButtonMenuClick(const QString &key)
{
    const QString command = commands::CommandOfMenuKey(key);
    if (!command.isEmpty())
        MenuClick(command);
}

void frmMain::mnuUserSettings_Click()
{
    // The right is checked at the click, so a user without it gets a message and the settings form
    // is not even fetched.
    if (shellUser().CheckUserSettings()) {
        auto &settings = forms::get<frmUserSettings>();
        // Set before show(), so that the form has its type by the time it opens.
        settings.FormType = QStringLiteral("ZEVA");
        settings.show();
    } else {
        MsgBox(QStringLiteral("You are not authorized to edit USER SETTINGS."), Icon::Information,
               QStringLiteral("Message"));
    }
}

void frmMain::mnuPrinterSetup_Click()
{
    try {
        printerSetup(QStringLiteral("Page Setup"));
    } catch (...) {
        // A cancel or any failure of the dialog just ends the command.
    }
}

void frmMain::mnuExit_Click() { unload(); }

void frmMain::InitializefrmAging() { commands::InitializefrmAging(); }
