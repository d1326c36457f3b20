/*
 * Takes a period and an optional company or business-class code and turns them into one of nine
 * printed reports. The Rows table says which template, caption and parameters go with a report
 * code. build() lays out the window and wires its handlers, option_Click() shows or empties the
 * code box, and filter() reads the choice back. On OK the dates are checked first, then RunFor()
 * builds the run from PeriodReportCode, the dates and the filter, and RunReport() receives it.
 * RunFor() reads no controls, so it can be called without a window.
 */
#include "reports/additional/frmRepPeriod.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {

// One report the window can print. RunFor() copies these values into the run, so a new report
// needs a row here and a code of its own.
struct Row {
    const char *code;
    const char *templateName;
    int extra; // 0 none; 1 the filter; 2 the filter and the address
    const char *caption;
    bool groupTree;
};

// Codes 1, 2, 3, 6 and 7 pass the two dates alone; 4 and 5 add the filter; 8 and 9 add the filter
// with the address. The template names are passed on as spelled here, so a change of spelling
// names a different template.
const Row Rows[] = {
    {"1", "IncomeAll_Inpatient.rpt", 0, "Income Report", false},
    {"2", "IncomeAll_Inpatient_Summary.rpt", 0, "Income Report", false},
    {"3", "IncomeAll_Outpatient_Summary.rpt", 0, "Income Report", true},
    {"4", "IncomeAll_patient_Summary.rpt", 1, "Income Report", true},
    {"5", "IncomeAll_patient_Summary_IO.rpt", 1, "Income Report", true},
    {"6", "CompanyRebate_Detailed.rpt", 0, "Company Rebate Report", true},
    {"7", "CompanyRebate_Summary.rpt", 0, "Company Rebate Report", true},
    {"8", "CompanyPaymentBreakdwon_Detailed.rpt", 2, "Company Payment Per Or", true},
    {"9", "CompanyPaymentBreakdwon_Summary.rpt", 2, "Company Payment Per Or", true},
};

} // namespace

frmRepPeriod::frmRepPeriod() = default;

// Builds the run for the row whose code equals the given text exactly. The parameters carry no
// names, so their order tells them apart. Code "8" with filter kind "C" and code "A1" gives five:
// start, end, "A1", Address1, "C". Code "4" gives four, without the address, and code "1" gives
// the dates alone.
std::optional<ReportRun> frmRepPeriod::RunFor(const QString &code, const QDate &start, const QDate &end,
                                              const Filter &filter)
{
    for (const Row &r : Rows) {
        if (code != QLatin1String(r.code))
            continue;
        ReportRun run;
        run.templateName = QString::fromLatin1(r.templateName);
        run.params = {Mdy(start), Mdy(end)};
        // The code, then (after the address where there is one) whether it
        // is a company's or a business class's: the two share one box.
        if (r.extra >= 1)
            run.params << filter.code;
        // The address goes between the code and the kind, which is why the filter is appended in
        // two steps rather than one.
        if (r.extra == 2)
            run.params << Address1;
        if (r.extra >= 1)
            run.params << filter.kind;
        run.caption = QString::fromLatin1(r.caption);
        run.groupTree = r.groupTree;
        run.closesWindow = true;
        return run;
    }
    // An empty or unlisted code such as "10" ends here. cmdOK_Click() then starts no report.
    return std::nullopt;
}

void frmRepPeriod::build()
{
    setCaption(QStringLiteral("Report Period"));
    setClientSize(5160, 4500);
    const QString title = QStringLiteral("font-size: 11pt; font-weight: bold; ");
    auto *heading = addAt<QLabel>(QStringLiteral("Label2"), 2, QStringLiteral("INCOME REPORT"), 120, 120, 4920, 420);
    heading->setStyleSheet(title + QStringLiteral("color: #000080"));
    heading->setAlignment(Qt::AlignCenter);
    // Both labels take the same place and Form_Load() gives them the same text; differing texts
    // would print over each other.
    for (int i = 0; i < 2; ++i) {
        auto *l = addAt<QLabel>(QStringLiteral("Label2"), i, 120, 540, 4920, 300);
        l->setAlignment(Qt::AlignCenter);
    }
    const QStringList captions = {QStringLiteral(" Start Date"), QStringLiteral(" End Date")};
    for (int i = 0; i < 2; ++i) {
        // The rows lie 420 apart: the start date at 960, the end date at 1380, each label 20 lower
        // than its box.
        const int y = 960 + i * 420;
        addAt<QLabel>(QStringLiteral("Label1"), i, captions.at(i), 360, y + 20, 1300, 285);
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), i, 1800, y, 2400, 315);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        EnterMovesOn(*this, d);
    }
    // The two buttons are children of the frame, so hiding it hides them too, and their exclusive
    // group is separate from that of optOption, which sits on the form itself.
    auto *all = add<QGroupBox>(QStringLiteral("Frame1"), 360, 1800, 2160, 840);
    addAt<QRadioButton>(QStringLiteral("optAll"), 0, QStringLiteral("ALL"), 120, 120, 1900, 285, all)->setChecked(true);
    add<QRadioButton>(QStringLiteral("optCompany"), QStringLiteral("BUSINESS CLASS"), 120, 460, 1900, 285, all);
    all->setVisible(false);
    // These indexes start at 1, and the validation, filter() and option_Click() address them as 1
    // and 2.
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Company"), 2760, 1860, 2200, 285);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Business Class"), 2760, 2240, 2200, 285);

    auto *bc = add<QGroupBox>(QStringLiteral("fraBC"), 120, 2760, 4920, 900);
    bc->setTitle(QStringLiteral("Select Business Class/Company"));
    // Index 3 is the code the clerk types and index 2 the read-only name beside it. The calls that
    // take the pair expect the code first.
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 3, 150, 400, 1100, 315, bc);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtAccount"), 2, 1800, 400, 2970, 315, bc);
    name->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdBC"), QStringLiteral("..."), 1300, 400, 420, 315, bc);
    // Browsing must stay possible while the box holds a code that would fail its check.
    setCausesValidation(find, false);
    bc->setVisible(false);

    auto *ok = add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 2280, 3840, 1320, 480);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3720, 3840, 1320, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    setCausesValidation(cancel, false);

    onClick(optOption, [this](int) { option_Click(true); });
    onClick(optAll, [this](int) { option_Click(false); });
    onClick(cmdBC, [this] { BrowseCode(*this, txtAccount(3), false); });
    // The box the window has: the company or the class, as the option says.
    onValidate(txtAccount, [this](int, bool &Cancel) {
        // The ticked option decides which list the code is looked up in. With neither ticked,
        // nothing is checked and Cancel keeps its value.
        if (Ticked(optOption(1)))
            CheckCodePair(txtAccount(3), txtAccount(2),
                          {Lookup::Company, false, QStringLiteral("Account Code does not exist...")}, Cancel);
        else if (Ticked(optOption(2)))
            CheckCodePair(txtAccount(3), txtAccount(2),
                          {Lookup::BusinessClass, false, QStringLiteral("Business Code does not exist...")}, Cancel);
    });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmRepPeriod::Form_Load()
{
    const QDate today = QDate::currentDate();
    {
        Quiet q(this);
        dtpPeriod(0)->setDate(today);
        dtpPeriod(1)->setDate(today);
    }
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
}

// Shows the code box when a filter is chosen. Otherwise hides it, unticks both options and empties
// the code pair, so that filter() then yields no filter.
void frmRepPeriod::option_Click(bool byCode)
{
    setVisible(fraBC, byCode);
    if (byCode) {
        // The two groups are separate boxes: choosing a filter leaves "ALL".
        optAll(0)->setAutoExclusive(false);
        // Qt ignores an attempt to untick the checked button of an auto-exclusive group, so the
        // exclusiveness is lifted for this one change and then restored.
        optAll(0)->setChecked(false);
        optAll(0)->setAutoExclusive(true);
        return;
    }
    for (int i : {1, 2}) {
        optOption(i)->setAutoExclusive(false);
        optOption(i)->setChecked(false);
        optOption(i)->setAutoExclusive(true);
    }
    ClearCodePair(txtAccount(3), txtAccount(2));
}

// Keeps kind and code either both filled or both empty. With Company ticked and only blanks in the
// box, the code trims to "", the kind "C" is cleared again, and the report gets two empty values.
frmRepPeriod::Filter frmRepPeriod::filter()
{
    Filter f;
    if (Ticked(optOption(1)))
        f.kind = QStringLiteral("C");
    else if (Ticked(optOption(2)))
        f.kind = QStringLiteral("B");
    if (!f.kind.isEmpty())
        f.code = Text(txtAccount(3)).trimmed();
    if (f.code.isEmpty())
        f.kind.clear();
    return f;
}

void frmRepPeriod::cmdOK_Click()
{
    // A refused period leaves the window open with its entries, so the clerk can correct the
    // dates.
    if (!CheckReportPeriod(dtpPeriod(0)->date(), dtpPeriod(1)->date()))
        return;
    const auto run = RunFor(PeriodReportCode, dtpPeriod(0)->date(), dtpPeriod(1)->date(), filter());
    if (run)
        RunReport(*this, *run);
}
