#include "lookup/search/frmLookUp.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

using namespace forms;

namespace {

bool startsWithDigit(const QString &t)
{
    return !t.isEmpty() && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

// Grid columns the picker reads: the hospital number, the payer account and
// the admission or consultation number.
constexpr int kHospCol = 1;
constexpr int kAccountCol = 8;
constexpr int kIDCol = 9;

} // namespace

frmLookUp::frmLookUp() { setKeyRules(SearchKeys | EscCloses); }

void frmLookUp::build()
{
    setCaption(QString());
    setClientSize(11055, 6720);
    auto *shadow = addAt<QLabel>("Label2", 0, "List Of Patients", 7820, 140, 3100, 400);
    auto *title = addAt<QLabel>("Label2", 1, "List Of Patients", 7800, 120, 3100, 400);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    shadow->setFont(big);
    shadow->setStyleSheet(QStringLiteral("color: gray"));
    add<QLabel>("Label3", "Hosp. Num / Last Name:", 120, 660, 2220, 255);
    auto *txt = add<QLineEdit>("txtSearch", 2360, 620, 4300, 315);
    auto *find = add<QPushButton>("cmdFind", 6720, 600, 420, 360);
    find->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    find->setToolTip(QStringLiteral("Find"));
    auto *grid = add<FlexGrid>("grdLookup", 120, 1080, 10815, 4650);
    grid->setRows(1);
    grid->setCols(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setColWidth(0, 0);
    grid->setSelectByRow(true);
    add<QLabel>("Label4", "Total Records:", 8700, 5800, 1200, 255);
    add<QLabel>("lblTotal", "", 9960, 5800, 975, 255);
    add<QLabel>("Label5", "Type the Last Name / Hospital Number of the Patient or <ESC>/Close to exit", 120,
                5800, 7000, 255);
    auto *cmdNewBtn = add<QPushButton>("cmdNew", "Add/New", 6720, 6180, 1300, 420);
    cmdNewBtn->setFlat(true);
    cmdNewBtn->setVisible(false);
    cmdNewBtn->setEnabled(false);
    auto *sel = add<QPushButton>("cmdSelect", "&Select", 8100, 6180, 1300, 420);
    sel->setFlat(true);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 9500, 6180, 1300, 420);
    cancel->setFlat(true);

    onGotFocus(txt, [this] { txtSearch->selectAll(); });
    onChange(txt, [this] { ChangeRule(); });
    onKeyPress(txt, [this](int &k) { txtSearch_KeyPress(k); });
    onKeyDown(txt, [this](int &k, Qt::KeyboardModifiers) { txtSearch_KeyDown(k); });
    onClick(find, [this] { LoadConsultationList(txtSearch->text().trimmed()); });
    onKeyPress(grid, [this](int &k) {
        if (k == 13) {
            k = 0;
            Select();
        }
    });
    onDblClick(grid, [this] { Select(); });
    onClick(sel, [this] { Select(); });
    onClick(cancel, [this] { unload(); });
    onClick(cmdNewBtn, [this] { cmdNew_Click(); });
}

void frmLookUp::Form_Load()
{
    setText(txtSearch, SearchCriteria);
    ChangeRule();
    if (!SearchCriteria.isEmpty())
        LoadConsultationList(SearchCriteria);
    SetColumnWidths();
    if (FormType.toUpper() == QLatin1String("MANUAL POSTING"))
        cmdNew->setVisible(true);
}

void frmLookUp::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    SearchCriteria.clear();
}

void frmLookUp::SetColumnWidths()
{
    FlexGrid *g = grdLookup;
    static const int widths[] = {1000, 1800, 1800, 1800, 1000, 1000, 1000};
    for (int i = 0; i < 7 && i + 1 < g->Cols(); ++i)
        g->setColWidth(i + 1, widths[i]);
}

void frmLookUp::LoadConsultationList(const QString &S)
{
    Hourglass busy;
    FlexGrid *g = grdLookup;
    db::Recordset rs;
    try {
        rs = SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_Load_AllConsultationsInAndOut"), {S}));
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromStdString(e.what()), Icon::Critical, QStringLiteral("Error"));
        return;
    }
    g->setDataSource(rs);
    g->setColWidth(0, 0);
    // Widths for columns that exist only after the first listing.
    SetColumnWidths();
    if (g->Rows() > 1) {
        g->setRow(1);
        g->setCol(1);
    }
    setCaption(lblTotal, QString::number(rs.recordCount()));
    cmdSelect->setEnabled(rs.recordCount() > 0);
}

void frmLookUp::ChangeRule()
{
    cmdNew->setEnabled(startsWithDigit(txtSearch->text().trimmed()));
}

void frmLookUp::txtSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    const QString t = txtSearch->text().trimmed();
    if (t.isEmpty())
        return;
    ChangeRule();
    LoadConsultationList(t);
}

void frmLookUp::txtSearch_KeyDown(int &KeyCode)
{
    if (KeyCode != Qt::Key_Down)
        return;
    FlexGrid *g = grdLookup;
    if (g->Rows() > g->FixedRows())
        g->setRow(std::max(g->TopRow(), g->FixedRows()));
    g->setFocus(Qt::OtherFocusReason);
    KeyCode = 0;
}

bool frmLookUp::IsReceivable(const QString &IDNum)
{
    db::Recordset rs = SharedConnection().execute(Statement("Select * from Billing..tbZevaMaster where IDNum = ?", {IDNum}));
    return !rs.eof();
}

void frmLookUp::OpenTarget(const QString &name, const QList<QPair<const char *, QString>> &props)
{
    Form *target = forms::form(name);
    if (!target) {
        Hourglass::clear();
        return;
    }
    for (const auto &p : props)
        target->setProperty(p.first, p.second);
    target->load();
    unload();
    Hourglass::clear();
    target->showModal();
}

void frmLookUp::Select()
{
    ReportRunner runner;
    FlexGrid *g = grdLookup;
    // A grid of the header row only has nothing to select.
    if (g->Rows() <= g->FixedRows() || g->Row() < g->FixedRows() || g->Cols() <= kIDCol)
        return;
    const QString T = txtSearch->text().trimmed();
    if (!startsWithDigit(T)) {
        // A name was listed: list the chosen patient's visits instead.
        setText(txtSearch, g->TextMatrix(g->Row(), kHospCol));
        LoadConsultationList(txtSearch->text().trimmed());
        return;
    }
    const QString hosp = g->TextMatrix(g->Row(), kHospCol);
    const QString id = g->TextMatrix(g->Row(), kIDCol);
    const QString account = g->TextMatrix(g->Row(), kAccountCol);
    Hourglass busy;
    const QString mode = FormType.toUpper();
    try {
        if (mode == QLatin1String("MANUAL POSTING")) {
            OpenTarget(QStringLiteral("frmManualPosting"), {{"HospNum", hosp}, {"AdmissionNumber", id}});
        } else if (mode == QLatin1String("TRANSACTION ENTRY") || mode == QLatin1String("TRANSACTION CORRECTION ENTRY")) {
            if (!IsReceivable(id)) {
                busy.release();
                MsgBox(QStringLiteral("Sorry you can't post charges to non-AR patients!"), Icon::Information,
                       QStringLiteral("Notification"));
                return;
            }
            OpenTarget(QStringLiteral("frmTransactionEntry"),
                       {{"HospNum", hosp}, {"AdmissionNumber", id}, {"FormType", FormType}});
        } else if (mode == QLatin1String("LIST OF AR ENTRIES")) {
            const QVariantList params{id.trimmed(), Address1};
            runner.open(ReportFolder + QStringLiteral("\\ListOfAREntries.rpt"), params);
            unload();
            busy.release();
            runner.show(false, QStringLiteral("List of AR Entries"), false, true);
        } else if (mode == QLatin1String("ZONING ENTRY")) {
            OpenTarget(QStringLiteral("frmZoningEntry"), {{"HospNum", hosp}, {"AdmissionNumber", id}});
        } else if (mode == QLatin1String("UPDATE ACCOUNT NUMBER")) {
            OpenTarget(QStringLiteral("frmUpDateAccountNum"), {{"HospNum", hosp}, {"AdmissionNumber", id}});
        } else if (mode == QLatin1String("PATIENT'S LEDGER")) {
            OpenTarget(QStringLiteral("frmPatientsLedger"),
                       {{"HospNum", hosp}, {"AdmissionNumber", id}, {"AccountNum", account}});
        }
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromStdString(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

void frmLookUp::cmdNew_Click()
{
    Hourglass busy;
    const QString hosp = txtSearch->text().trimmed();
    db::Recordset rs;
    try {
        rs = SharedConnection().execute(Statement("Select hospNum from Patient_Data..tbMaster where HospNum = ?", {hosp}));
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromStdString(e.what()), Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (rs.eof()) {
        busy.release();
        MsgBox(QStringLiteral("Hospital Number doesn't exist in the masterfile.\r\nPlease type another Hosp. Number"),
               Icon::Information, QStringLiteral("Warning"));
        return;
    }
    OpenTarget(QStringLiteral("frmManualPosting"), {{"HospNum", hosp}, {"AdmissionNumber", QStringLiteral("NEW")}});
}
