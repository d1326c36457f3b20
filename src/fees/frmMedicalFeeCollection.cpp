/*
 * Gathers the criteria for the medical fee reports, checks them and shows the report in the
 * viewer. The report type picks one of two modes: fee collection, where each run is saved under a
 * control number, and the other reports, which are only planned and opened. Both modes share one
 * window whose rows overlap, and the layout step shows the set in use. Field checks replace typed
 * codes with the found ones and note the passed text, so OK repeats only the checks still due. OK
 * then opens the report, closes the window and shows the viewer, in that order.
 */
#include "fees/frmMedicalFeeCollection.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModControls.h"
#include "app/ReportRunner.h"
#include "doctors/clsDocCategory.h"
#include "fees/MedicalFeeReports.h"
#include "ledger/CompanySearch.h"
#include "platform/components/codesearch/clsCodeSearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EnterMovesOn.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

db::Connection &conn() { return SharedConnection(); }

// The range check and the save both send their dates through here, so the server compares and
// stores the same text for the same day.
QString commandDate(const QDateEdit *d) { return fees::feeDateText(d->date()); }

} // namespace

frmMedicalFeeCollection::frmMedicalFeeCollection() { setKeyRules(EntryKeys | EscCloses | TextAndButtonsOnly); }

// May be called before the window is loaded. The value is then only kept, since the controls to
// lay out don't exist yet, and Form_Load() applies it.
void frmMedicalFeeCollection::setReportType(const QString &value)
{
    m_reportType = value;
    if (isLoaded())
        applyLayout();
}

// In fee collection mode this value fills the control number field. An empty one means the user
// types the number of a recorded run, and it also turns off the range check in CheckReportRange().
void frmMedicalFeeCollection::setReportForm(const QString &value)
{
    m_reportForm = value;
    if (isLoaded())
        applyLayout();
}

bool frmMedicalFeeCollection::feeCollectionMode() const { return fees::isFeeCollection(m_reportType); }

// Builds the rows of both modes at once, some on the same spot: doctor and control number share
// row 1, account and user row 3. applyLayout() must run before the window is used, to show one
// set.
void frmMedicalFeeCollection::build()
{
    setCaption(QString());
    setClientSize(7560, 3660);
    addShadowedTitle(QString(), 120, 60, 7300);

    auto *fra = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 600, 7320, 2160);
    fra->setTitle(QStringLiteral("Report Options"));

    // Row 1: the doctor, or in its place the control number with the
    // category frame beside it.
    addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral("Doctors' Code "), 120, 390, 1440, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtDoctor"), 0, 1620, 360, 1200, 315, fra)->setMaxLength(30);
    addAt<QPushButton>(QStringLiteral("cmdBuild"), 1, QStringLiteral("..."), 2850, 360, 360, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtDoctor"), 1, 3240, 360, 3960, 315, fra)->setReadOnly(true);
    add<QLabel>(QStringLiteral("lblControlNo"), QStringLiteral("Control No. "), 120, 390, 1440, 285, fra);
    add<QLineEdit>(QStringLiteral("txtControlNo"), 1620, 360, 1200, 315, fra);

    auto *cat = add<QGroupBox>(QStringLiteral("fraCategory"), 3120, 60, 4080, 720, fra);
    cat->setTitle(QStringLiteral("Category"));
    add<QLabel>(QStringLiteral("Label2"), QStringLiteral("Category"), 120, 330, 900, 285, cat);
    add<QLineEdit>(QStringLiteral("txtDocCategoryID"), 1020, 300, 600, 315, cat);
    add<QPushButton>(QStringLiteral("cmdCategory"), QStringLiteral("..."), 1650, 300, 360, 315, cat);
    add<QLineEdit>(QStringLiteral("txtDocCategory"), 2040, 300, 1920, 315, cat)->setReadOnly(true);

    // Row 2: the period.
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Report Period "), 120, 900, 1440, 285, fra);
    addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1620, 870, 1590, 315, fra);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral(" To"), 3300, 900, 420, 285, fra);
    addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 3780, 870, 1590, 315, fra);
    for (int i : {0, 1}) {
        dtpPeriod(i)->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpPeriod(i)->setCalendarPopup(true);
    }

    // Row 3: the account, or in its place the user.
    addAt<QLabel>(QStringLiteral("Label1"), 3, QStringLiteral("Account No. "), 120, 1320, 1440, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1620, 1290, 1200, 315, fra);
    add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 2850, 1290, 360, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 3240, 1290, 3960, 315, fra)->setReadOnly(true);
    add<QLabel>(QStringLiteral("lblUser"), QStringLiteral("User Code "), 120, 1320, 1440, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtUser"), 0, 1620, 1290, 1200, 315, fra);
    add<QPushButton>(QStringLiteral("cmdUser"), QStringLiteral("..."), 2850, 1290, 360, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtUser"), 1, 3240, 1290, 3960, 315, fra)->setReadOnly(true);

    // Row 4: the certifier.
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Certified by "), 120, 1740, 1440, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1620, 1710, 1200, 315, fra)->setMaxLength(30);
    addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 2850, 1710, 360, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 3240, 1710, 3960, 315, fra)->setReadOnly(true);

    add<QCheckBox>(QStringLiteral("chkWBalances"), QStringLiteral("With Balances"), 240, 2940, 2400, 315);
    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK    "), 4680, 2880, 1320, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 6120, 2880, 1320, 450);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Lets the user leave through Cancel while a field still holds a code that would be refused.
    setCausesValidation(cancel, false);

    // The name boxes are filled by the look-ups, so the keyboard passes them by.
    for (QLineEdit *name : {txtDoctor(1), txtAccount(1), txtUser(1), txtCollector(1), txtDocCategory.get()})
        name->setFocusPolicy(Qt::NoFocus);
    // A click on one of these buttons runs the field's search itself; validation on leaving the
    // field would run it a second time. Click focus alone keeps them out of the tab order.
    for (QPushButton *b : {cmdBuild(0), cmdBuild(1), cmdFind.get(), cmdUser.get(), cmdCategory.get()}) {
        setCausesValidation(b, false);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    // Hides everything that depends on the mode or the command. applyLayout() later decides on all
    // of these but the category frame and the balances box, which stay hidden until something else
    // shows them.
    for (QWidget *w : {static_cast<QWidget *>(lblControlNo.get()), static_cast<QWidget *>(txtControlNo.get()),
                       static_cast<QWidget *>(lblUser.get()), static_cast<QWidget *>(txtUser(0)),
                       static_cast<QWidget *>(txtUser(1)), static_cast<QWidget *>(cmdUser.get()),
                       static_cast<QWidget *>(txtDoctor(0)), static_cast<QWidget *>(txtDoctor(1)),
                       static_cast<QWidget *>(ctl<QLabel>(QStringLiteral("Label1_2"))),
                       static_cast<QWidget *>(cmdBuild(1)), static_cast<QWidget *>(cat),
                       static_cast<QWidget *>(chkWBalances.get())})
        setVisible(w, false);

    // Start, end, doctor, user, account, certifier, OK, Cancel, balances,
    // category, control number.
    const QList<QWidget *> order = {dtpPeriod(0),     dtpPeriod(1), txtDoctor(0),     txtUser(0),
                                    txtAccount(0),    txtCollector(0), ok,           cancel,
                                    chkWBalances.get(), txtDocCategoryID.get(), txtControlNo.get()};
    // Each call places one control right after the one before it, so the pairs have to be set from
    // first to last.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    onValidate(txtDoctor, [this](int Index, bool &Cancel) { txtDoctor_Validate(Index, Cancel); });
    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onValidate(txtUser, [this](int Index, bool &Cancel) { txtUser_Validate(Index, Cancel); });
    onValidate(txtCollector, [this](int Index, bool &Cancel) { txtCollector_Validate(Index, Cancel); });
    onValidate(txtControlNo, [this](bool &Cancel) { txtControlNo_Validate(Cancel); });
    onGotFocus(txtCollector, [this](int Index) {
        if (Index == 0)
            SelectAllText(txtCollector(0));
    });
    // A "..." button runs its field's search, as leaving the field would.
    auto searchFrom = [this](QLineEdit *field, std::function<void(bool &)> check) {
        // The focus goes to the field before the check, so a refused search leaves the user where
        // the code is to be corrected.
        SetFocus(field);
        bool cancel = false;
        check(cancel);
        // Noted after the check, as the look-up may have replaced the typed text with the code it
        // found.
        if (!cancel)
            rememberChecked(field);
    };
    // Index 1 is the doctor's button and 0 the certifier's, the reverse of their order on the
    // window. searchFrom is captured by value because it is a local of build() and the click comes
    // later.
    onClick(cmdBuild, [this, searchFrom](int Index) {
        if (Index == 1)
            searchFrom(txtDoctor(0), [this](bool &c) { txtDoctor_Validate(0, c); });
        else
            searchFrom(txtCollector(0), [this](bool &c) { txtCollector_Validate(0, c); });
    });
    onClick(cmdFind, [this, searchFrom] {
        RunBrowseLookup([&] { searchFrom(txtAccount(0), [this](bool &c) { txtAccount_Validate(0, c); }); });
    });
    onClick(cmdUser, [this, searchFrom] { searchFrom(txtUser(0), [this](bool &c) { txtUser_Validate(0, c); }); });
    // Does without searchFrom: searchCategory() notes the accepted code by itself.
    onClick(cmdCategory, [this] { cmdCategory_Click(); });
    for (int i : {0, 1})
        forms::EnterMovesOn(*this, dtpPeriod(i));
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmMedicalFeeCollection::Form_Load()
{
    const QDate today = QDate::currentDate();
    // Both ends start on today, a one-day period that periodIsValid() accepts.
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
    // The title belongs to the certifier look-up and lives outside this form, and the noted checks
    // belong to earlier entries. Both are dropped so that a fresh load carries nothing over.
    CertifiedByTitle.clear();
    m_checked.clear();
    applyLayout();
    SetFocus(dtpPeriod(0));
}

// The rows of the mode in hand; the optional frame and check box stay as
// the command left them.
void frmMedicalFeeCollection::applyLayout()
{
    setCaption(lblTitle, m_reportType);
    setCaption(lblSTitle, m_reportType);
    const bool fee = feeCollectionMode();
    // A given report form, such as the NEW that txtControlNo_Validate() lets pass, is shown and
    // locked. With an empty one the field stays open for the number of a run to reprint.
    if (fee) {
        setText(txtControlNo, m_reportForm, Events::Suppress);
        txtControlNo->setReadOnly(!m_reportForm.isEmpty());
    }
    // The account row is both disabled and hidden in fee collection mode, where checkFields()
    // doesn't look at it either.
    setEnabled(txtAccount(0), !fee);
    setEnabled(cmdFind, !fee);
    for (QWidget *w : {static_cast<QWidget *>(txtControlNo.get()), static_cast<QWidget *>(lblControlNo.get()),
                       static_cast<QWidget *>(lblUser.get()), static_cast<QWidget *>(txtUser(0)),
                       static_cast<QWidget *>(txtUser(1)), static_cast<QWidget *>(cmdUser.get())})
        setVisible(w, fee);
    for (QWidget *w : {static_cast<QWidget *>(txtDoctor(0)), static_cast<QWidget *>(txtDoctor(1)),
                       static_cast<QWidget *>(ctl<QLabel>(QStringLiteral("Label1_2"))),
                       static_cast<QWidget *>(cmdBuild(1))})
        setVisible(w, !fee);
    // The account row shares its place with the user row.
    for (QWidget *w : {static_cast<QWidget *>(ctl<QLabel>(QStringLiteral("Label1_3"))),
                       static_cast<QWidget *>(txtAccount(0)), static_cast<QWidget *>(txtAccount(1)),
                       static_cast<QWidget *>(cmdFind.get())})
        setVisible(w, !fee);
}

// Keeps the text as it stands now, under the control's name. Each checked field therefore needs an
// object name of its own, or one field's pass would count for another.
void frmMedicalFeeCollection::rememberChecked(QLineEdit *field) { m_checked.insert(field->objectName(), field->text()); }

void frmMedicalFeeCollection::txtDoctor_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    // The search object is shared, so its mode is set before each use instead of being taken as
    // another caller left it.
    if (CodeSearch)
        CodeSearch->SearchMode = true;
    // For some report types an empty doctor is a valid choice and no look-up is made.
    if (fees::feeReportAllowsEmptyDoctor(m_reportType) && Text(txtDoctor(0)).isEmpty())
        return;
    // Without a search object the condition fails like an unknown code, and the entry is refused.
    if (CodeSearch && CodeSearch->SearchListing(Text(txtDoctor(0)), clsCodeSearch::DoctorList)) {
        const clsDoctorRecord &d = CodeSearch->DoctorRecord;
        setText(txtDoctor(0), d.ResultCode, Events::Suppress);
        setText(txtDoctor(1), d.Title, Events::Suppress);
        rememberChecked(txtDoctor(0));
        return;
    }
    // Code and name are emptied together, so no name stays beside a code that wasn't found.
    setText(txtDoctor(0), QString(), Events::Suppress);
    setText(txtDoctor(1), QString(), Events::Suppress);
    Cancel = true;
}

void frmMedicalFeeCollection::txtAccount_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    const QString text = Text(txtAccount(0));
    // A number is accepted as typed, with no look-up; other text has to be found as a company
    // code, which fills both boxes.
    if (IsNumeric(text)) {
        rememberChecked(txtAccount(0));
        return;
    }
    if (ledger::FillCodePair(ledger::CodeKind::Company, txtAccount(0), txtAccount(1))) {
        rememberChecked(txtAccount(0));
        return;
    }
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmMedicalFeeCollection::txtUser_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    const QString code = Text(txtUser(0)).trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Please enter User Code to search."));
        Cancel = true;
        return;
    }
    // ALL stands for no single user and is accepted in any case: "all" becomes "ALL" for the
    // comparison, while the field keeps what was typed.
    if (code.toUpper() == QLatin1String("ALL")) {
        rememberChecked(txtUser(0));
        return;
    }
    db::Recordset rs = conn().execute(Statement("Select Billing.dbo.fncGetUserName( ? ) as UserName ", {code}));
    // No row and a blank name come to the same empty text, so both are told as an invalid code.
    const QString name = rs.eof() ? QString() : rs.text(QStringLiteral("UserName")).trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Invalid User Code entered."), Icon::Critical);
        Cancel = true;
        return;
    }
    setText(txtUser(1), name, Events::Suppress);
    rememberChecked(txtUser(0));
}

void frmMedicalFeeCollection::txtCollector_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    // The look-up fills the code, the name and the shared title in one go. The title has no box on
    // the window but goes into the fee collection report with the name.
    if (ledger::FillCodePair(ledger::CodeKind::SectionHead, txtCollector(0), txtCollector(1), &CertifiedByTitle))
        rememberChecked(txtCollector(0));
    else
        Cancel = true;
}

void frmMedicalFeeCollection::cmdCategory_Click() { searchCategory(); }

// Returns false with the fields untouched when the search ends without a category. On success the
// typed text gives way to the category's code and description, and the code is noted as checked.
bool frmMedicalFeeCollection::searchCategory()
{
    clsDocCategory category;
    // The category object has no connection of its own, so it gets the shared one before the
    // search.
    category.setActiveConnection(SharedConnectionPtr());
    if (!category.SearchDoctorCategory(Text(txtDocCategoryID).trimmed()))
        return false;
    setText(txtDocCategoryID, category.code(), Events::Suppress);
    setText(txtDocCategory, category.Description(), Events::Suppress);
    rememberChecked(txtDocCategoryID);
    return true;
}

// The look-up of a run to reprint.
void frmMedicalFeeCollection::txtControlNo_Validate(bool &Cancel)
{
    const QString number = Text(txtControlNo).trimmed();
    if (number.isEmpty()) {
        MsgBox(QStringLiteral("Please enter Control Number to search."), Icon::Information);
        Cancel = true;
        return;
    }
    // A new run has no record to look up; its number is drawn when it is saved. User, period and
    // category remain for the user to fill in.
    if (number == QLatin1String("NEW"))
        return;
    db::Recordset rs = conn().execute(
        Statement("Select * From Billing..tbZevaMedicalFeeCollection Where ControlNo = ?", {number}));
    if (rs.eof()) {
        MsgBox(QStringLiteral("Control Number not found!"));
        Cancel = true;
        return;
    }
    setText(txtControlNo, rs.text(QStringLiteral("ControlNo")), Events::Suppress);
    setText(txtUser(0), rs.text(QStringLiteral("UserId")), Events::Suppress);
    // The user check is run here to fill in the name. It gets a flag of its own, so its result
    // doesn't decide whether the control number is accepted.
    bool userCancel = false;
    txtUser_Validate(0, userCancel);
    for (int i : {0, 1}) {
        // The period is taken from the recorded run and then locked. A date that can't be read
        // leaves the picker on the date it already shows.
        const auto d = DateTimeFromVariant(rs.value(i == 0 ? QStringLiteral("StartDate") : QStringLiteral("EndDate")));
        if (d)
            dtpPeriod(i)->setDate(d->date());
        setEnabled(dtpPeriod(i), false);
    }
    // Locks the number and the user of the recorded run. checkFields() skips both fields once they
    // are read-only.
    txtControlNo->setReadOnly(true);
    txtUser(0)->setReadOnly(true);
    setText(txtDocCategoryID, rs.text(QStringLiteral("DocCategory")), Events::Suppress);
    // Runs the category search with the recorded code to bring in its description.
    cmdCategory_Click();
    rememberChecked(txtControlNo);
    SetFocus(cmdOK);
}

// Compares the dates as text, which works only because the year comes first and every part has a
// fixed width: "2023/12/31" sorts before "2024/02/01", whereas month first "12/31/2023" would sort
// after "02/01/2024". The end may be today but not later, and the start may equal the end.
bool frmMedicalFeeCollection::periodIsValid() const
{
    const QString fmt = QStringLiteral("yyyy/MM/dd");
    const QString today = QDate::currentDate().toString(fmt);
    const QString start = dtpPeriod(0)->date().toString(fmt), end = dtpPeriod(1)->date().toString(fmt);
    return end <= today && start <= end;
}

// Runs a field's check unless it passed for the text the field holds now;
// a refusal puts the focus back there.
bool frmMedicalFeeCollection::checkField(QLineEdit *field, const std::function<void(bool &)> &check)
{
    // An edit after a passed check makes the texts differ and the check is due again: "A1" was
    // noted, the field now holds "A12", so the look-up runs.
    const auto it = m_checked.constFind(field->objectName());
    if (it != m_checked.constEnd() && *it == field->text())
        return true;
    bool cancel = false;
    check(cancel);
    if (cancel) {
        SetFocus(field);
        return false;
    }
    // Reads the field again after the check, so the code put in by the look-up is noted and not
    // the text typed before it.
    rememberChecked(field);
    return true;
}

// Every field the report reads is checked, whether the user left it or not.
bool frmMedicalFeeCollection::checkFields()
{
    // The control number comes first because the look-up of a recorded run fills in the user and
    // the category and locks the user field. The test of the user below then sees the field
    // read-only and skips it.
    if (feeCollectionMode()) {
        if (!txtControlNo->isReadOnly()
            && !checkField(txtControlNo, [this](bool &c) { txtControlNo_Validate(c); }))
            return false;
        if (!txtUser(0)->isReadOnly() && !checkField(txtUser(0), [this](bool &c) { txtUser_Validate(0, c); }))
            return false;
        // The certifier has no such exemption: in this mode a certifier must be found for a new
        // run and a reprint alike.
        if (!checkField(txtCollector(0), [this](bool &c) { txtCollector_Validate(0, c); }))
            return false;
        // The category has no check of its own: an unknown code opens the list.
        if (!Text(txtDocCategoryID).trimmed().isEmpty()
            && !checkField(txtDocCategoryID, [this](bool &c) { c = !searchCategory(); }))
            return false;
        return true;
    }
    if (!checkField(txtDoctor(0), [this](bool &c) { txtDoctor_Validate(0, c); }))
        return false;
    // An empty account is no filter.
    if (fees::feeReportUsesAccount(m_reportType) && !Text(txtAccount(0)).trimmed().isEmpty()
        && !checkField(txtAccount(0), [this](bool &c) { txtAccount_Validate(0, c); }))
        return false;
    return true;
}

// A new run refused when the server finds its range and category reported.
bool frmMedicalFeeCollection::CheckReportRange()
{
    // With no report form the run is one already recorded, and the search for its range would only
    // find that run itself.
    if (m_reportForm.isEmpty())
        return true;
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..spZeva_Search_MedicalFeeCollection"),
                                               {commandDate(dtpPeriod(0)), commandDate(dtpPeriod(1)), Text(txtUser(0))},
                                               QStringLiteral(","))
                                          .gap(QStringLiteral(", "))
                                          .arg(Text(txtDocCategoryID).trimmed()));
    // An empty result means the range is still free. Otherwise the row names the user and the
    // control number, which the message passes on.
    if (rs.eof())
        return true;
    MsgBox(QStringLiteral("Report Range and Category entered was already reported by User: ")
               + rs.text(QStringLiteral("UserId")) + QStringLiteral(" with Control #: ")
               + rs.text(QStringLiteral("ControlNo")) + QStringLiteral("\r\n")
               + QStringLiteral("Please Choose another report date range or Category."),
           Icon::Critical);
    return false;
}

// Records the run (a new run draws its number in the same save) and opens
// its report; a failure leaves no run recorded.
bool frmMedicalFeeCollection::prepareFeeCollection()
{
    // Asked before the transaction begins, so a refusal leaves nothing to undo.
    if (!CheckReportRange())
        return false;
    // Comes before the save, whose report fields take CollectionHead and CollectionHeadTitle.
    LoadCollectionHead();
    db::Connection &c = conn();
    // A failure is told with the server's message alone, as the caller
    // tells any other.
    return forms::SaveInTransaction(c, {QString(), QString()}, [&] {
        db::Recordset rs = c.execute(
            ProcCall(QStringLiteral("Billing..spZeva_Save_MedicalFeeCollection"),
                     {Text(txtControlNo).trimmed(), Text(txtUser(0)).trimmed(), commandDate(dtpPeriod(0)),
                      commandDate(dtpPeriod(1))},
                     QStringLiteral(","))
                .gap(QStringLiteral(", "))
                .arg(Text(txtDocCategoryID).trimmed()));
        // The run's own number, not the table's highest (another
        // workstation may have saved since).
        if (!rs.eof())
            setText(txtControlNo, rs.text(QStringLiteral("ControlNo")), Events::Suppress);
        // Filled only after the control number has been put back in its field, so the report of a
        // new run is opened with the drawn number and not with the text that was sent.
        fees::FeeCollectionFields f;
        f.start = dtpPeriod(0)->date();
        f.end = dtpPeriod(1)->date();
        f.address1 = Address1;
        f.certifierName = Text(txtCollector(1));
        f.certifierTitle = CertifiedByTitle;
        f.collectionHead = CollectionHead;
        f.collectionHeadTitle = CollectionHeadTitle;
        f.userCode = Text(txtUser(0));
        f.userName = Text(txtUser(1));
        f.controlNo = Text(txtControlNo);
        f.categoryCode = Text(txtDocCategoryID);
        // Opening the report is the last step inside the transaction, so a template that fails to
        // open takes the saved run back with it.
        m_run.open(ReportFolder + QLatin1Char('\\') + QLatin1String(fees::FeeCollectionTemplate),
                   fees::feeCollectionParams(f));
    });
}

// Hands the window's values to planFeeReport(), which picks the template, its parameters, the
// caption and the group tree for the report type. The three output arguments are set only when
// this returns true.
bool frmMedicalFeeCollection::prepareFeeReport(QString &templateName, QString &caption, bool &tree)
{
    fees::FeeReportFields f;
    f.doctorCode = Text(txtDoctor(0));
    f.start = dtpPeriod(0)->date();
    f.end = dtpPeriod(1)->date();
    f.accountCode = Text(txtAccount(0));
    f.accountName = Text(txtAccount(1));
    f.withBalances = Ticked(chkWBalances);
    f.company = Company;
    f.address1 = Address1;
    const auto plan = fees::planFeeReport(m_reportType, f);
    // No plan means the report type is unknown; the message names it and nothing is opened.
    if (!plan) {
        MsgBox(QStringLiteral("There is no report named \"%1\".").arg(m_reportType), Icon::Critical);
        return false;
    }
    m_run.open(ReportFolder + QLatin1Char('\\') + plan->templateName, plan->params);
    templateName = plan->templateName;
    caption = plan->caption;
    tree = plan->groupTree;
    return true;
}

void frmMedicalFeeCollection::cmdOK_Click()
{
    // These are locals because they are needed after the window has closed. The tree flag stays
    // false in fee collection mode, so that report shows without a group tree.
    QString templateName, caption;
    bool tree = false;
    try {
        Hourglass busy;
        if (!periodIsValid()) {
            // The wait pointer is given back before the message, which would otherwise stand under
            // it until answered.
            busy.release();
            MsgBox(QStringLiteral("Invalid Report Period..."));
            return;
        }
        // Returns without a message of its own; the failed check has already put the focus back in
        // its field.
        if (!checkFields())
            return;
        if (feeCollectionMode()) {
            if (!prepareFeeCollection())
                return;
            templateName = QLatin1String(fees::FeeCollectionTemplate);
            caption = QLatin1String(fees::FeeCollectionCaption);
        } else if (!prepareFeeReport(templateName, caption, tree)) {
            return;
        }
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // Reached only with the report open, so any refusal or error above leaves the window and its
    // entries in place. m_run is a member and is still used below, so the object has to outlast
    // the unload.
    unload();
    // Kept apart from the first try because the window is gone and a fee collection run is already
    // saved. An error here is only told and undoes nothing.
    try {
        // For this one client the report is also written to Excel, before the viewer opens; if the
        // export throws, the viewer isn't shown.
        if (ClientName == QLatin1String("KQF"))
            m_run.exportToExcel(ReportFolder + QLatin1Char('\\') + templateName);
        m_run.show(tree, caption, false, true);
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
