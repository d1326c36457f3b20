/*
 * Lists the issued share statements for a typed key and prints the chosen one again. A numeric key
 * is sent to the load procedure as it stands; other text is first resolved to a business class
 * code, and that code is then sent to the same procedure. The list stays disabled until rows
 * arrive, and printing reads its current row into the member fields before the report opens. The
 * texts, the procedure, the template and even the grid's control name come from the literals, so a
 * derived window changes only those.
 */
#include "fees/frmERShareReprinting.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "fees/ReferralShareCommon.h"
#include "ledger/CompanySearch.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

namespace {

// Columns 1 to 6 of the list, as the load procedure gives them.
constexpr int kNumber = 2, kAccount = 3, kStart = 4, kEnd = 5;
// Column 0 is the fixed column and gets no width. The seven widths add up to 9180, against the
// grid's 9600 (W - 480) in build().
const int kWidths[] = {0, 1500, 1500, 1000, 1440, 1440, 2300}; // fits the grid without a sideways scroll

// Turns a date as the list shows it into the report's own date text. Text that can't be read as a
// date gives an empty string instead of an error.
QString reportDate(const QString &shown)
{
    const auto d = DateTimeFromVariant(QVariant(shown.trimmed()));
    return d ? fees::ReportDate(d->date()) : QString();
}

} // namespace

// The literals are matched by position and are all QString, so two swapped entries would still
// compile. Keep them in the order of the struct.
frmERShareReprinting::frmERShareReprinting()
    : frmERShareReprinting(Literals{QStringLiteral("ER Share Reprinting"), QStringLiteral("Company/ER Share #"),
                                    QStringLiteral("List Of ER Share #"), QStringLiteral("grdERShare"),
                                    QStringLiteral("sp_ZEVA_LoadERShare"), QStringLiteral("ER SHARE DATE"),
                                    QStringLiteral("ER SHARE #"), QStringLiteral("ER Share Number does not exist..."),
                                    QStringLiteral("Please select ER Share number from the grid!"),
                                    QStringLiteral("ERShare.rpt"), QStringLiteral("ER Share")})
{
}

frmERShareReprinting::frmERShareReprinting(Literals literals)
    : m_literals(std::move(literals))
{
    setKeyRules(EntryKeys | EscCloses);
}

// The grid's control name differs between windows, so it is looked up by its literal instead of
// being a declared control member. It can be found only after build() has added it.
FlexGrid *frmERShareReprinting::grid() { return ctl<FlexGrid>(m_literals.grid); }

void frmERShareReprinting::build()
{
    // The right-hand positions derive from W: OK starts at 10080 - 2880 = 7200 and Cancel at 8640,
    // whose width of 1320 ends it at 9960, 120 short of the edge.
    constexpr int W = 10080;
    setCaption(m_literals.title);
    setClientSize(W, 6120);
    addShadowedTitle(m_literals.title, 120, 60, W - 240);
    add<QLabel>(QStringLiteral("lblKey"), m_literals.keyLabel, 120, 630, 1900, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 2160, 600, 1800, 330);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 4020, 585, 420, 360);
    find->setToolTip(QStringLiteral("Search business classes"));
    // The click runs the search itself, so leaving the key field for this button must not validate
    // the key first.
    setCausesValidation(find, false);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 4500, 600, W - 4620, 330);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);

    auto *frame = add<QGroupBox>(QStringLiteral("fraShares"), m_literals.frame, 120, 1080, W - 240, 4200);
    auto *g = add<FlexGrid>(m_literals.grid, 120, 300, W - 480, 3780, frame);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setSelectByRow(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);

    addAt<QPushButton>(QStringLiteral("fltOptions"), 0, QStringLiteral("&OK"), W - 2880, 5460, 1320, 450);
    auto *cancel = addAt<QPushButton>(QStringLiteral("fltOptions"), 1, QStringLiteral("&Cancel"), W - 1440, 5460, 1320, 450);
    setCausesValidation(cancel, false);

    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    // The button goes straight to the class search, even for a numeric key. The focus is put in
    // the field first, so a failed search leaves the user there; the cancel flag has no further
    // use here.
    onClick(find, [this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        SearchClass(cancel);
    });
    onClick(fltOptions, [this](int Index) {
        if (Index == 1)
            unload();
        else
            PrintSelected();
    });
    onDblClick(g, [this] { PrintSelected(); });
    // Needs the grid added above. It starts disabled, which ReadSelectedShare() takes as nothing
    // to print.
    InitShareGrid();
    setEnabled(g, false);
}

void frmERShareReprinting::Form_Load() { SetFocus(txtAccount(0)); }

void frmERShareReprinting::Form_KeyPress(int &KeyAscii)
{
    // A typed character (Enter too) on the list prints its statement.
    if (activeControl() == grid() && (KeyAscii == 13 || KeyAscii >= 32)) {
        // Clearing the key keeps the form's own Enter handling from acting on it too. Other
        // control codes, such as Escape (27), fall through to the base handler.
        KeyAscii = 0;
        PrintSelected();
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

// Leaves the heading row and one blank row. The blank row has no number, so ReadSelectedShare()
// refuses it.
void frmERShareReprinting::InitShareGrid()
{
    FlexGrid *g = grid();
    g->Clear();
    g->setRows(2);
    g->setCols(7);
    ApplyHeadings();
}

void frmERShareReprinting::ApplyHeadings()
{
    FlexGrid *g = grid();
    const QString headings[] = {QString(),
                                m_literals.dateHeading,
                                m_literals.numberHeading,
                                QStringLiteral("ACCT. #"),
                                QStringLiteral("REPORT START"),
                                QStringLiteral("REPORT END"),
                                QStringLiteral("SENDER")};
    // A loaded result may bring fewer or more columns than the layout, so the loop is bounded by
    // both the grid and the seven entries of the tables.
    for (int c = 0; c < g->Cols() && c < 7; ++c) {
        g->setTextMatrix(0, c, headings[c]);
        g->setColWidth(c, kWidths[c]);
    }
    // Numbers and codes read from the left like the names.
    g->setColAlignment(kNumber, FlexGrid::AlignLeftCenter);
}

bool frmERShareReprinting::LoadShare()
{
    FlexGrid *g = grid();
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..") + m_literals.loadProc, {Text(txtAccount(0))}));
        // No rows and a failed call both put back the blank, disabled list, so no statements of an
        // earlier key can be printed.
        if (rs.recordCount() == 0) {
            InitShareGrid();
            setEnabled(g, false);
            return false;
        }
        setEnabled(g, true);
        g->setDataSource(rs);
        // The list keeps the headings and widths of the layout.
        ApplyHeadings();
        // Selects the first statement across its whole width; Row() is what printing reads later.
        g->setRow(1);
        g->setCol(1);
        g->setColSel(g->Cols() - 1);
        return true;
    } catch (const std::exception &e) {
        InitShareGrid();
        setEnabled(g, false);
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return false;
    }
}

void frmERShareReprinting::txtAccount_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    const QString text = Text(txtAccount(0));
    if (text.trimmed().isEmpty())
        return;
    if (IsNumeric(text)) {
        InitShareGrid();
        if (LoadShare())
            SetFocus(grid());
        else
            MsgBox(m_literals.notFound, Icon::Critical);
        return;
    }
    SearchClass(Cancel);
}

void frmERShareReprinting::SearchClass(bool &Cancel)
{
    billing::clsSearch &s = ledger::CompanySearch();
    if (!s.SearchBusinessClass(Text(txtAccount(0)).trimmed())) {
        setText(txtAccount(0), QString(), Events::Suppress);
        setText(txtAccount(1), QString(), Events::Suppress);
        MsgBox(QStringLiteral("Business Class Code does not exist..."), Icon::Critical);
        Cancel = true;
        return;
    }
    // LoadShare() reads its key from the field, so the code found must be in place before the
    // load.
    setText(txtAccount(0), s.BusinessClassCode, Events::Suppress);
    setText(txtAccount(1), s.BusinessClass, Events::Suppress);
    InitShareGrid();
    if (LoadShare())
        SetFocus(grid());
}

bool frmERShareReprinting::ReadSelectedShare()
{
    // Cleared first, so a refused read leaves no values of an earlier statement behind.
    m_number.clear();
    m_account.clear();
    m_start.clear();
    m_end.clear();
    FlexGrid *g = grid();
    const int row = g->Row();
    if (!Enabled(g) || row < 1 || row >= g->Rows() || g->TextMatrix(row, kNumber).trimmed().isEmpty()) {
        MsgBox(m_literals.selectFirst + QStringLiteral("\nNote: Be sure you have searched records"), Icon::Information);
        return false;
    }
    m_number = g->TextMatrix(row, kNumber).trimmed();
    m_account = g->TextMatrix(row, kAccount).trimmed();
    m_start = reportDate(g->TextMatrix(row, kStart));
    m_end = reportDate(g->TextMatrix(row, kEnd));
    return true;
}

void frmERShareReprinting::PrintSelected()
{
    ReportRunner runner;
    if (!ReadSelectedShare())
        return;
    try {
        {
            Hourglass busy;
            // The class name of the statement's own account, as at its issue.
            const QString className = fees::BusinessClassName(shellUser().SQLCONNECTION(), m_account);
            // The values go to the template by position: number, address, start, end, class name.
            runner.open(ReportFolder + QStringLiteral("\\") + m_literals.templateFile,
                        {m_number, Address1, m_start, m_end, className});
        }
        // The window closes only once the report has opened, so a failure before this leaves the
        // list up for another try. The caption is still read from this object afterwards.
        unload();
        runner.show(false, m_literals.caption, false, false);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
