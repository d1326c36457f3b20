/*
 * Searches the hospital's patient records by name, sex, hospital number, birth date or age, and
 * hands one cell of the chosen row back to the caller. The caller sets the public properties and
 * then shows the window; Form_Load copies them into the boxes and, when a last name came along,
 * searches at once. After that the search properties are not read again: SearchCommand builds a
 * stored procedure call from the boxes, Search runs it and fills the grid, and Choose puts the
 * result in HospNumber and closes. The command runner and the name check are program-wide, shared
 * by all instances.
 */
#include "lookup/search/frmMasterSearch.h"

#include "app/ModAR.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QDate>
#include <QFrame>
#include <cstdint>
#include <optional>

using namespace forms;

const QString frmMasterSearch::GuideText = QStringLiteral(
    "Computer records indicate that the following patient may have been confined in this hospital. Please "
    "verify this with the patient/guardian, be certain to check the name, date of birth and address. If the "
    "patient(s) displayed does not match the current admission, press ESC or Click on the 'Close' botton to "
    "continue. If the patient appears on the list,  highlight the name and press ENTER or double click...");

namespace {

// Held inside a function so that it exists before its first use, whatever order other statics are
// set up in. It is empty until setCommandRunner() fills it, and Search() takes empty to mean the
// normal route.
frmMasterSearch::CommandRunner &runner()
{
    static frmMasterSearch::CommandRunner r;
    return r;
}

frmMasterSearch::NameCheck &nameCheck()
{
    static frmMasterSearch::NameCheck c;
    return c;
}

// The whole-number value of a text; 0 when it holds none.
long long wholeNumber(const QString &text)
{
    const std::optional<Decimal> n = ParseNumber(text);
    // Fractions round half away from zero, so "2.5" gives 3. Text that is no number, or lies
    // beyond 10^15 either way, ends as 0, which the month, day and year checks refuse. The limit
    // also keeps llabs() in ageValue() from overflowing.
    const std::optional<std::int64_t> v = n ? n->toInt64(RoundMode::HalfAwayFromZero) : std::nullopt;
    if (!v || *v > 1000000000000000LL || *v < -1000000000000000LL)
        return 0;
    return *v;
}

} // namespace

// Swaps the new runner in and returns the one it replaced, so a caller can put that back later. An
// empty function restores the normal route. setNameCheck() works the same way.
frmMasterSearch::CommandRunner frmMasterSearch::setCommandRunner(CommandRunner r)
{
    std::swap(runner(), r);
    return r;
}

frmMasterSearch::NameCheck frmMasterSearch::setNameCheck(NameCheck c)
{
    std::swap(nameCheck(), c);
    return c;
}

frmMasterSearch::frmMasterSearch()
{
    setKeyRules(EntryKeys | EscCloses);
    // Enter in the result list chooses the row.
    setKeyRulesExempt({QStringLiteral("grdPatient")});
}

// The control names given here are the ones the header's Ctl and CtlArray members look up, so a
// name must change in both places. The indexes matter too: txtName 0, 1 and 2 are the last, first
// and middle name, and fraSearcher follows the tab order.
void frmMasterSearch::build()
{
    setCaption(QStringLiteral("Master Patient Search"));
    setClientSize(9600, 7560);

    auto *guide = add<QGroupBox>("fraGuide", "Guideline:", 120, 60, 9360, 1200);
    auto *guideText = add<QLabel>("lblGuide", "", 120, 240, 9120, 900, guide);
    guideText->setWordWrap(true);

    auto *tabs = add<QTabWidget>("tabSearch", 120, 1320, 9360, 1800);
    const char *tabNames[] = {"Name && Sex", "Hosp. No.", "Birth && Age"};
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget;
        tabs->addTab(page, QString::fromLatin1(tabNames[i]));
        auto *frame = addAt<QGroupBox>("fraSearcher", i, 60, 60, 9120, 1260, page);
        frame->setFlat(true);
    }
    QGroupBox *f0 = fraSearcher(0), *f1 = fraSearcher(1), *f2 = fraSearcher(2);
    add<QLabel>("lblLastName", "Last Name", 120, 120, 2400, 255, f0);
    addAt<QLineEdit>("txtName", 0, 120, 400, 2800, 315, f0);
    add<QLabel>("lblFirstName", "First Name", 3060, 120, 2400, 255, f0);
    addAt<QLineEdit>("txtName", 1, 3060, 400, 2800, 315, f0);
    add<QLabel>("lblMiddleName", "Middle Name", 6000, 120, 2400, 255, f0);
    addAt<QLineEdit>("txtName", 2, 6000, 400, 2800, 315, f0);
    addAt<QRadioButton>("Option1", 0, "Male", 120, 840, 1200, 255, f0);
    addAt<QRadioButton>("Option1", 1, "Female", 1440, 840, 1200, 255, f0);

    add<QLabel>("lblHospNum", "Hospital Number", 120, 120, 2400, 255, f1);
    add<QLineEdit>("txtHospNum", 120, 400, 2400, 315, f1);

    add<QLabel>("lblBirth", "DATE OF BIRTH:", 120, 120, 1600, 255, f2);
    add<QLabel>("lblYear", "Year", 1800, 120, 900, 255, f2);
    add<QLineEdit>("txtBirthYear", 1800, 400, 900, 315, f2);
    add<QLabel>("lblMonth", "Month", 2820, 120, 900, 255, f2);
    auto *month = add<QComboBox>("cboBirthMonth", 2820, 400, 900, 315, f2);
    month->setEditable(true);
    month->setInsertPolicy(QComboBox::NoInsert);
    for (int m = 1; m <= 12; ++m)
        AddItem(month, QString::number(m));
    auto *day = add<QComboBox>("cboBirthDay", 3840, 400, 900, 315, f2);
    day->setEditable(true);
    day->setInsertPolicy(QComboBox::NoInsert);
    for (int d = 1; d <= 31; ++d)
        AddItem(day, QString::number(d));
    // A Qt combo box makes the first item added to it current. Without this reset, month 1 and day
    // 1 would be sent although the user picked neither.
    month->setCurrentIndex(-1);
    day->setCurrentIndex(-1);
    add<QLabel>("lblAge", "AGE:", 5100, 120, 600, 255, f2);
    auto *ageGroup = new QFrame(f2); // the age options exclude each other, not the sex options
    ageGroup->setGeometry(forms::twipsToPixels(5700, 60, 3300, 1100));
    addAt<QRadioButton>("optAge", 0, "Equal to", 0, 60, 1200, 255, ageGroup);
    addAt<QLineEdit>("txtAge", 0, 1260, 40, 600, 315, ageGroup);
    addAt<QRadioButton>("optAge", 1, "Between", 0, 480, 1200, 255, ageGroup);
    addAt<QLineEdit>("txtAge", 1, 1260, 460, 600, 315, ageGroup);
    addAt<QLineEdit>("txtAge", 2, 1980, 460, 600, 315, ageGroup);

    auto *grid = add<FlexGrid>("grdPatient", 120, 3180, 9360, 3600);
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setRows(1);
    grid->setSelectByRow(true);

    addAt<QPushButton>("Command1", 0, "&Search", 5400, 6900, 1300, 420);
    addAt<QPushButton>("Command1", 1, "&New Search", 6780, 6900, 1300, 420);
    auto *close = addAt<QPushButton>("Command1", 2, "&Close", 8160, 6900, 1300, 420);
    // Lets Close be used while the last-name box is blank, a state its validation refuses to
    // leave.
    setCausesValidation(close, false);

    onClick(Command1, [this](int i) {
        if (i == 0)
            Search();
        else if (i == 1)
            NewSearch();
        else
            unload();
    });
    onClick(tabs, [this] { tabSearch_Click(tabSearch->currentIndex()); });
    // Editing a box enables the Search button again, which Search() turned off when it started, so
    // the button does not resend an unchanged query.
    onChange(txtName, [this](int) { CriterionChanged(); });
    onChange(txtHospNum, [this] { CriterionChanged(); });
    onChange(txtBirthYear, [this] { CriterionChanged(); });
    onChange(cboBirthMonth, [this] { CriterionChanged(); });
    onChange(cboBirthDay, [this] { CriterionChanged(); });
    onChange(txtAge, [this](int) { CriterionChanged(); });
    // SearchCommand() sends m_sex, not the state of the buttons. A click on the sex already kept
    // leaves the query as it was, so it does not enable Search.
    onClick(Option1, [this](int i) {
        const QString s = i == 0 ? QStringLiteral("M") : QStringLiteral("F");
        if (s != m_sex)
            CriterionChanged();
        m_sex = s;
    });
    // Only the boxes of the chosen option take input: box 0 for an exact age, boxes 1 and 2 for
    // the two ends of a range.
    onClick(optAge, [this](int i) {
        txtAge(0)->setEnabled(i == 0);
        txtAge(1)->setEnabled(i == 1);
        txtAge(2)->setEnabled(i == 1);
        CriterionChanged();
    });
    // The last name must not be blank, the middle name may be, and the first name is not checked.
    // A replacement check decides alone. Otherwise blank text is settled here, and while
    // PatientClass is not there a non-blank name simply passes; ValidateLastName() sees only
    // non-blank names.
    onValidate(txtName, [this](int i, bool &Cancel) {
        if (i == 1)
            return;
        const bool last = i == 0;
        const QString name = txtName(i)->text();
        bool ok;
        if (nameCheck())
            ok = nameCheck()(name, !last, last);
        else if (IsBlank(name) || !PatientClass)
            ok = !IsBlank(name) || !last;
        else
            ok = ValidateLastName(name, !last, last);
        if (!ok)
            Cancel = true;
    });
    // The year is optional, so blank passes. Both limits are inclusive: 1800 and the current year
    // are accepted, while "abc" becomes 0 in wholeNumber() and is refused.
    onValidate(txtBirthYear, [this](bool &Cancel) {
        const QString t = txtBirthYear->text().trimmed();
        if (t.isEmpty())
            return;
        const long long year = wholeNumber(t);
        if (year > QDate::currentDate().year() || year < 1800) {
            MsgBox(QStringLiteral("Invalid year of birth..."), Icon::Critical);
            Cancel = true;
        }
    });
    onKeyPress(grid, [this](int &k) {
        if (k == 13) {
            k = 0;
            Choose();
        }
    });
    onDblClick(grid, [this] { Choose(); });
}

void frmMasterSearch::Form_Load()
{
    {
        Quiet q(this);
        tabSearch->setCurrentIndex(0);
        // Called directly so that the frames and m_searchKind fit the first tab even when it was
        // already current.
        tabSearch_Click(0);
    }
    m_searchKind = QStringLiteral("Name");
    // Emptied before a row can be chosen, so closing without a choice leaves "" for the caller.
    HospNumber.clear();
    // Taken over as given: a Sex other than "M" or "F" checks no option below but is still sent
    // with the search.
    m_sex = Sex;
    {
        Quiet q(this);
        setText(txtName(0), LastName);
        setText(txtName(1), FirstName);
        setText(txtName(2), MiddleName);
        if (Sex == QLatin1String("M"))
            Option1(0)->setChecked(true);
        else if (Sex == QLatin1String("F"))
            Option1(1)->setChecked(true);
        setText(txtHospNum, QString());
        // 5 March 1980 fills the boxes with 1980, 3 and 5. A text that does not parse as a date
        // leaves them alone.
        if (!IsBlank(BirthDate))
            if (const auto d = ParseDateText(BirthDate)) {
                setText(txtBirthYear, QString::number(d->year()));
                setText(cboBirthMonth, QString::number(d->month()));
                setText(cboBirthDay, QString::number(d->day()));
            }
    }
    // Not on the tab strip: the last name to search by; after a search of
    // the name handed over, the patients found, or Close when none was.
    SetFocus(txtName(0));
    if (!IsBlank(txtName(0)->text())) {
        // Must come after the boxes are filled, because SearchCommand() reads the boxes and not
        // LastName, FirstName or MiddleName.
        Search();
        SetFocus(grdPatient->isEnabled() ? static_cast<QWidget *>(grdPatient) : Command1(2));
    }
    setCaption(lblGuide, GuideText);
}

// Form_Load puts LastName into the same box, so text written before the window loads does not
// survive.
void frmMasterSearch::setSearchText(const QString &text) { setText(txtName(0), text); }

// Disables the hidden frames as well as hiding them. Only tab 1 sets "Number", which lets the
// hospital number into the query; names, birth date and ages are sent from whichever tab is open.
void frmMasterSearch::tabSearch_Click(int tab)
{
    for (int i = 0; i < 3; ++i) {
        fraSearcher(i)->setEnabled(i == tab);
        fraSearcher(i)->setVisible(i == tab);
    }
    m_searchKind = tab == 1 ? QStringLiteral("Number") : QStringLiteral("Name");
}

// Builds from the left and stops at the first part that is out of range: "1980", "3", "5" gives
// "1980.03.05", day 40 gives "1980.03", and a blank month gives "1980" even when a day is picked.
QString frmMasterSearch::ConvertToDate(const QString &Year, const QString &Month, const QString &Day)
{
    QString out = Year.trimmed();
    const long long m = wholeNumber(Month);
    if (m >= 1 && m <= 12) {
        out += QLatin1Char('.');
        if (m < 10)
            out += QLatin1Char('0');
        out += Month.trimmed();
        const long long d = wholeNumber(Day);
        if (d >= 1 && d <= 31) {
            out += QLatin1Char('.');
            if (d < 10)
                out += QLatin1Char('0');
            out += Day.trimmed();
        }
    }
    return out;
}

// "-5" gives 5, and 32768 gives 0 because the limit is the largest 16-bit signed value. A blank
// box also gives 0.
int frmMasterSearch::ageValue(int index)
{
    // The absolute value; an age that does not fit is sent as 0.
    const long long v = std::llabs(wholeNumber(txtAge(index)->text()));
    return v > 32767 ? 0 : int(v);
}

// The arguments carry no names, so their order must stay as the procedure expects it. "Equal to"
// 30 sends 30 and 30, "Between" 20 and 40 sends 20 and 40, and with no age option checked both
// ages are 0.
ProcCall frmMasterSearch::SearchCommand()
{
    int from = 0, to = 0;
    if (optAge(0)->isChecked()) {
        from = to = ageValue(0);
    } else if (optAge(1)->isChecked()) {
        from = ageValue(1);
        to = ageValue(2);
    }
    const QString hosp = m_searchKind == QLatin1String("Number") ? txtHospNum->text().trimmed() : QString();
    return ProcCall(QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch"),
                    {txtName(0)->text().trimmed(), txtName(1)->text().trimmed(), txtName(2)->text().trimmed(),
                     m_sex.trimmed(), hosp.trimmed(),
                     ConvertToDate(txtBirthYear->text(), cboBirthMonth->currentText(), cboBirthDay->currentText())
                         .trimmed(),
                     from, to},
                    QStringLiteral(","));
}

void frmMasterSearch::Search()
{
    // Stays off after a search that worked, until a criterion changes. The error path turns it on
    // again so the same query can be retried.
    Command1(0)->setEnabled(false);
    FlexGrid *g = grdPatient;
    db::Recordset rs;
    try {
        // Declared inside the try block, so it is destroyed before the handler shows its message
        // box.
        Hourglass busy;
        const ProcCall call = SearchCommand();
        // A runner that was set goes first and gets the command as text; next comes the component,
        // and the shared connection only when there is no component.
        if (runner())
            rs = runner()(call.text());
        else if (PatientClass)
            rs = PatientClass->ExecuteCommand(call);
        else
            rs = SharedConnection().execute(call);
    } catch (const std::exception &e) {
        MsgBox(QString::fromStdString(e.what()), Icon::Critical, QStringLiteral("Error"));
        Command1(0)->setEnabled(true);
        return;
    }
    // The grid's enabled state doubles as the "patients found" flag: Choose() does nothing on a
    // disabled grid, and Form_Load picks the focus by it. It is enabled before taking the focus
    // because a disabled widget cannot hold it.
    if (rs.eof()) {
        g->setEnabled(false);
    } else {
        g->setEnabled(true);
        if (g->isVisible())
            g->setFocus(Qt::OtherFocusReason);
    }
    g->setDataSource(rs);
    // Row 0 is the header, so more than one row means there is a patient. Making row 1 current
    // lets Enter choose it straight away.
    if (g->Rows() > 1) {
        g->setRow(1);
        g->setCol(0);
    }
}

void frmMasterSearch::NewSearch()
{
    for (int i = 0; i < 3; ++i)
        setText(txtName(i), QString());
    setText(txtHospNum, QString());
    setText(txtBirthYear, QString());
    // These boxes are editable and can hold typed text that matches no item, so both the index and
    // the text are reset.
    cboBirthMonth->setCurrentIndex(-1);
    setText(cboBirthMonth, QString());
    cboBirthDay->setCurrentIndex(-1);
    setText(cboBirthDay, QString());
    for (int i = 0; i < 3; ++i)
        setText(txtAge(i), QString());
    // Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity
    // is lifted for the moment of clearing. One loop serves both groups, as each has two buttons.
    for (int i = 0; i < 2; ++i) {
        Option1(i)->setAutoExclusive(false);
        Option1(i)->setChecked(false);
        Option1(i)->setAutoExclusive(true);
        optAge(i)->setAutoExclusive(false);
        optAge(i)->setChecked(false);
        optAge(i)->setAutoExclusive(true);
    }
}

// Leaves the window open when nothing can be taken: the grid is disabled, holds only its header,
// or has the header as current row.
void frmMasterSearch::Choose()
{
    FlexGrid *g = grdPatient;
    if (!g->isEnabled() || g->Rows() <= g->FixedRows() || g->Row() < g->FixedRows())
        return;
    // ReturnColumn comes from the caller and may not fit the columns the search returned.
    if (ReturnColumn < 0 || ReturnColumn >= g->Cols())
        return;
    g->setCol(ReturnColumn);
    // Copied before unload(), since the caller reads HospNumber once the window has closed.
    HospNumber = g->TextMatrix(g->Row(), ReturnColumn);
    unload();
}

// The properties must be set before showModal(), because Form_Load reads them to fill the boxes
// and start the search.
QString frmMasterSearch::FindExistingPatient(const QString &LastName, const QString &FirstName,
                                             const QString &MiddleName)
{
    auto &f = forms::get<frmMasterSearch>();
    f.LastName = LastName;
    f.FirstName = FirstName;
    f.MiddleName = MiddleName;
    f.ReturnColumn = 3;
    f.showModal();
    return f.HospNumber;
}
