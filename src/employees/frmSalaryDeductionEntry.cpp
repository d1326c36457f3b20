#include "employees/frmSalaryDeductionEntry.h"

#include "app/AppGlobals.h"
#include "app/ModFunctionsBasic.h"
#include "app/SharedConnection.h"
#include "charges/ModCharges.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

bool isAdmissionNumber(const QString &IDNum)
{
    const QString t = IDNum.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

QString quoted(const QString &value)
{
    return QLatin1Char('\'') + SqlQuote(value) + QLatin1Char('\'');
}

QString amountText(Currency c)
{
    return c.toText(2);
}

// A cell's amount for the running figures; the checks refuse what is no
// amount before anything is posted.
Currency typedValue(const QString &text, int places = 2)
{
    return Currency::fromTyped(text, QString(), places).value;
}

clsCodeSearch &codeSearch()
{
    if (!CodeSearch)
        throw db::Error(QStringLiteral("The code-search component is not available."));
    return *CodeSearch;
}

billing::clsRevenueCode &revenueCodes()
{
    if (!BillingServer)
        throw db::Error(QStringLiteral("The billing component is not available."));
    return BillingServer->clsRevenueCode;
}

// The exam list of a department and its record, or nothing.
const clsExamRecord *examListOf(const clsCodeSearch &cs, const QString &dept, int &kind)
{
    const std::pair<int, const clsExamRecord *> lists[] = {
        {clsCodeSearch::HSExamList, &cs.HSExamRecord},       {clsCodeSearch::LABExamList, &cs.LABExamRecord},
        {clsCodeSearch::PTExamList, &cs.PTExamRecord},       {clsCodeSearch::UltraSoundList, &cs.UltraSoundRecord},
        {clsCodeSearch::XRayExamList, &cs.XRayExamRecord},   {clsCodeSearch::CTExamList, &cs.CTExamRecord},
        {clsCodeSearch::NuclearExamList, &cs.NuclearExamRecord}, {clsCodeSearch::RTSExamList, &cs.RTSExamRecord},
        {clsCodeSearch::AudioExamList, &cs.AudioExamRecord}};
    for (const auto &[k, record] : lists)
        if (clsCodeSearch::sectionOf(k) == dept) {
            kind = k;
            return record;
        }
    return nullptr;
}

} // namespace

frmSalaryDeductionEntry::frmSalaryDeductionEntry()
{
    // Apostrophes never reach a field, typed letters are capitals, Esc
    // leaves at once; Enter moves on only where a handler says so.
    setKeyRules(NoApostrophe | UpperCase | EscCloses);
}

// --- design -------------------------------------------------------------------

void frmSalaryDeductionEntry::build()
{
    setCaption(QStringLiteral("Salary Deduction"));
    setClientSize(11400, 8000);

    addAt<QLabel>("Label2", 1, QString(), 135, 75, 11000, 420)->setStyleSheet(
        QStringLiteral("font-size: 16pt; font-weight: bold; color: #8a8a8a"));
    addAt<QLabel>("Label2", 0, QString(), 120, 60, 11000, 420)->setStyleSheet(
        QStringLiteral("font-size: 16pt; font-weight: bold; color: #1f3f7f"));

    auto *fraName = add<QGroupBox>("fraPatientName", "Patient's Name", 120, 540, 5600, 900);
    const char *nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        addAt<QLabel>("lblName", i, nameLabels[i], 120 + i * 1820, 260, 1700, 240, fraName);
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 1820, 500, 1740, 315, fraName)->setReadOnly(true);
    }

    auto *fraAdm = add<QGroupBox>("fraAdmissionInfo", "Admission Info", 5820, 540, 5460, 900);
    add<QLabel>("lblHospNum", "Hosp. #", 120, 260, 1000, 240, fraAdm);
    add<QLineEdit>("txtHospNum", 120, 500, 1000, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblIDNum", "Adm. #", 1200, 260, 1100, 240, fraAdm);
    add<QLineEdit>("txtIDNum", 1200, 500, 1160, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblRoom", "Room #", 2440, 260, 800, 240, fraAdm);
    add<QLineEdit>("txtRoom", 2440, 500, 800, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblAccount", "Account #", 3320, 260, 1000, 240, fraAdm);
    addAt<QLineEdit>("txtAccount", 0, 3320, 500, 1000, 315, fraAdm)->setReadOnly(true);
    add<QLabel>("lblOriginalRoom", "Orig. Rm.", 4400, 260, 900, 240, fraAdm);
    auto *room = add<QLineEdit>("txtOriginalRoom", 4400, 500, 640, 315, fraAdm);
    auto *roomSearch = add<QPushButton>("cmdSearch", "...", 5060, 500, 300, 315, fraAdm);
    setCausesValidation(roomSearch, false);
    roomSearch->setFocusPolicy(Qt::NoFocus);

    add<QLabel>("lblReportDate", "Transaction Date", 120, 1580, 1500, 240);
    auto *date = add<QDateEdit>("dtpReportDate", 1660, 1540, 1600, 315);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);

    auto *grid = add<FlexGrid>("grdRevenueEntry", 120, 2000, 11160, 4900);
    auto *editor = add<QLineEdit>("txtRevenueEntry", 120, 2000, 1000, 255);
    editor->setVisible(false);
    editor->setFrame(false);
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: #fff8c4; }"));

    add<QLabel>("lblGross", "Total Amount", 120, 7120, 1300, 240);
    auto *gross = add<QLineEdit>("txtGross", 1440, 7080, 1800, 315);
    gross->setReadOnly(true);
    gross->setAlignment(Qt::AlignRight);

    addAt<QPushButton>("cmdOptions", 0, "&Save ", 8400, 7440, 1380, 420)->setEnabled(false);
    auto *cancel = addAt<QPushButton>("cmdOptions", 1, "&Cancel", 9900, 7440, 1380, 420);
    setCausesValidation(cancel, false);

    onValidate(room, [this](bool &Cancel) { txtOriginalRoom_Validate(Cancel); });
    onKeyPress(room, [this](int &k) {
        if (k == 13) {
            k = 0;
            sendTab();
        }
    });
    onClick(roomSearch, [this] {
        if (Visible(txtOriginalRoom)) {
            txtOriginalRoom->setFocus();
            sendTab();
        }
    });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    onChange(editor, [this] {
        if (m_editorOpen)
            grdRevenueEntry->setText(txtRevenueEntry->text());
    });
    onKeyPress(editor, [this](int &k) { txtRevenueEntry_KeyPress(k); });
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (!m_codeMove && eventsEnabled())
            GridUserMove();
    });
    connect(grid, &FlexGrid::Click, this, [this] {
        if (!m_codeMove && eventsEnabled())
            GridUserMove();
    });
    onGotFocus(grid, [this] {
        if (!m_codeMove && !m_editorOpen)
            OpenEditor();
    });
}

// --- load ---------------------------------------------------------------------

void frmSalaryDeductionEntry::Form_Load()
{
    const QString mode = FormType.trimmed().toUpper();
    m_copy = mode == QLatin1String("TRANSACTION ENTRY") || mode == QLatin1String("TRANSACTION CORRECTION ENTRY");
    m_cancel = FormType == QLatin1String("Salary Deduction Cancellation")
        || FormType == QLatin1String("Transaction Correction Entry");
    m_editorOpen = false;
    m_firstActivate = true;
    m_postedQuantity.fill(0);
    m_postedAmount.fill(Currency());
    m_lastWithItems.clear();
    m_lastRevenueID.clear();

    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);
    if (isAdmissionNumber(AdmissionNumber)) {
        if (Admission && Admission->OpenAdmission(AdmissionNumber, HospNum))
            LoadAdmission();
    } else {
        bool opened = false;
        try {
            opened = PatientClass && PatientClass->clsoutpatient
                && PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
        } catch (const std::exception &) {
            opened = false; // the component's error counts as not found
        }
        if (opened)
            LoadConsultation();
    }
    LoadPatientName();
    LastDocNum.clear();
    SetupGrid();
    for (int i : {0, 1})
        setCaption(Label2(i), FormType);
    setCaption(FormType.isEmpty() ? QStringLiteral("Salary Deduction") : FormType);

    if (!m_copy) {
        const auto cur = DateTimeFromVariant(QVariant(CurDate));
        const QDate today = cur ? cur->date() : QDate::currentDate();
        dtpReportDate->setMaximumDate(today);
        dtpReportDate->setDate(today);
    }
    setText(txtGross, QStringLiteral("0.00"));
}

void frmSalaryDeductionEntry::Form_Activate()
{
    if (m_firstActivate) {
        m_firstActivate = false;
        OpenEditor();
    }
}

void frmSalaryDeductionEntry::LoadAdmission()
{
    clsAdmission &a = *Admission;
    setText(txtAccount(0), a.Account.AccountNumber);
    setText(txtRoom, a.Room.RoomId);
    setText(txtOriginalRoom, a.Room.RoomId);
    RateClass = a.Room.RoomClassID;
    setText(txtIDNum, AdmissionNumber);
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, a.Patient.HospitalNumber);
        setText(txtPatientName(0), a.Patient.LastName.trimmed());
        setText(txtPatientName(1), a.Patient.FirstName.trimmed());
        setText(txtPatientName(2), a.Patient.MiddleName.trimmed());
    }
}

void frmSalaryDeductionEntry::LoadConsultation()
{
    setText(txtAccount(0), PatientClass->clsoutpatient->Account.AccountNumber);
    setText(txtRoom, QStringLiteral("OPD"));
    setText(txtOriginalRoom, QStringLiteral("OPD"));
    db::Recordset hmo = SharedConnection().execute(QStringLiteral("Select Billing.dbo.fn_IsHMO(") + quoted(AdmissionNumber)
                                                   + QStringLiteral(") as IsHMO"));
    RateClass = !hmo.eof() && hmo.text(QStringLiteral("IsHMO")) == QLatin1String("Y") ? QStringLiteral("C")
                                                                                     : QStringLiteral("A");
}

void frmSalaryDeductionEntry::LoadPatientName()
{
    if (!PatientSearch || !PatientSearch->Patientmaster || HospNum.isEmpty())
        return;
    clsPatient &p = *PatientSearch->Patientmaster;
    if (!p.LoadPatient(HospNum))
        return;
    setText(txtHospNum, p.HospitalNumber);
    setText(txtPatientName(0), p.LastName.trimmed());
    setText(txtPatientName(1), p.FirstName.trimmed());
    setText(txtPatientName(2), p.MiddleName.trimmed());
}

QString frmSalaryDeductionEntry::patientType() const
{
    return isAdmissionNumber(AdmissionNumber) ? QStringLiteral("I") : QStringLiteral("O");
}

void frmSalaryDeductionEntry::txtOriginalRoom_Validate(bool &Cancel)
{
    // The out-patient station is no room of the room file.
    if (!isAdmissionNumber(AdmissionNumber) && txtOriginalRoom->text().trimmed() == QLatin1String("OPD"))
        return;
    if (PatientSearch && PatientSearch->validateroom(txtOriginalRoom->text().trimmed())) {
        setText(txtOriginalRoom, PatientSearch->Room);
        return;
    }
    Cancel = true;
}

void frmSalaryDeductionEntry::cmdOptions_Click(int Index)
{
    try {
        if (Index == 0) {
            CloseEditor();
            if (!ValidateEntries() || !SaveDeductions())
                return;
            MsgBox(QStringLiteral("Data has been successfully saved!"), Icon::Information,
                   QStringLiteral("Notification"));
            unload();
        } else if (Index == 1) {
            if (MsgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), Buttons::YesNo | Icon::Question,
                       QStringLiteral("Vreification"))
                == Answer::Yes)
                unload();
        }
    } catch (const std::exception &e) {
        setHourglass(false);
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

// --- the grid and its editor ------------------------------------------------------

QString frmSalaryDeductionEntry::cell(int row, int col) const
{
    return const_cast<frmSalaryDeductionEntry *>(this)->grdRevenueEntry->TextMatrix(row, col);
}

QString frmSalaryDeductionEntry::cell(int col) const
{
    FlexGrid *g = const_cast<frmSalaryDeductionEntry *>(this)->grdRevenueEntry;
    return g->TextMatrix(g->Row(), col);
}

void frmSalaryDeductionEntry::setCell(int col, const QString &text)
{
    FlexGrid *g = grdRevenueEntry;
    g->setTextMatrix(g->Row(), col, text);
}

void frmSalaryDeductionEntry::moveTo(int row, int col)
{
    FlexGrid *g = grdRevenueEntry;
    m_codeMove = true;
    g->setRow(row);
    g->setCol(col);
    m_codeMove = false;
}

void frmSalaryDeductionEntry::goTo(int col)
{
    CloseEditor();
    moveTo(grdRevenueEntry->Row(), col);
    OpenEditor();
}

void frmSalaryDeductionEntry::SetupGrid()
{
    FlexGrid *g = grdRevenueEntry;
    m_codeMove = true;
    g->setRows(LastLine + 1);
    g->setCols(ColumnCount);
    g->setFixedRows(1);
    g->setFixedCols(1);
    for (int r = 1; r <= LastLine; ++r)
        for (int c = 1; c < ColumnCount; ++c)
            g->setTextMatrix(r, c, QString());
    g->setColWidth(0, 0);
    g->setColWidth(colRevenueID, 1150);
    g->setColWidth(colItemID, 1000);
    g->setColWidth(colDocNum, 1200);
    g->setColWidth(colDescription, 4100);
    for (int c : {colPrice, colQuantity, colAmount})
        g->setColWidth(c, 1200);
    // The revenue code's posting values stay out of sight.
    for (int c = colWithItems; c < ColumnCount; ++c)
        g->setColWidth(c, 0);
    const char *headers[] = {"", "Dept. Code", "Item Code", "Doc. Num", "Description", "Price", "Quantity", "Amount"};
    for (int c = 1; c <= colAmount; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    for (int c : {colPrice, colQuantity, colAmount})
        g->setColAlignment(c, FlexGrid::AlignRightCenter);
    g->setRow(1);
    g->setCol(colRevenueID);
    m_codeMove = false;

    for (int c = 0; c < ColumnCount; ++c) {
        ColumnLocked[c] = c == colDescription || c == colPrice || c >= colWithItems;
        ColumnLookup[c] = c == colItemID;
        ColumnFilter[c] = (c == colRevenueID || c == colItemID) ? 1 : c == colQuantity ? 2 : 0;
    }
}

void frmSalaryDeductionEntry::OpenEditor()
{
    FlexGrid *g = grdRevenueEntry;
    const int col = g->Col();
    if (col < 1 || ColumnLocked[col])
        return;
    QLineEdit *e = txtRevenueEntry;
    const int row = g->Row();
    g->scrollTo(g->model()->index(row - 1, col - 1));
    QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
    r.translate(g->viewport()->mapTo(e->parentWidget(), QPoint(0, 0)));
    {
        Quiet q(this);
        e->setText(g->Text());
    }
    e->setGeometry(r);
    e->setVisible(true);
    e->raise();
    m_editorOpen = true;
    if (col == colQuantity)
        e->setText(QStringLiteral("1"));
    else if (col == colDocNum)
        e->setText(LastDocNum);
    e->selectAll();
    e->setFocus();

    // Cells the line fills itself are passed over.
    if ((col == colPrice && cell(colOpenPrice) == QLatin1String("N"))
        || (col == colAmount && cell(colWithItems) == QLatin1String("Y")))
        MoveOn();
}

void frmSalaryDeductionEntry::CloseEditor()
{
    m_editorOpen = false;
    if (QLineEdit *e = txtRevenueEntry; e->isVisible()) {
        const bool had = e->hasFocus();
        e->setVisible(false);
        if (had) {
            m_codeMove = true;
            grdRevenueEntry->setFocus();
            m_codeMove = false;
        }
    }
}

void frmSalaryDeductionEntry::MoveOn()
{
    CloseEditor();
    MoveToNextColumn();
    OpenEditor();
}

void frmSalaryDeductionEntry::MoveToNextColumn()
{
    FlexGrid *g = grdRevenueEntry;
    int next = -1;
    for (int c = g->Col() + 1; c < ColumnCount; ++c)
        if (!ColumnLocked[c]) {
            next = c;
            break;
        }
    int row = g->Row();
    if (next < 0) {
        for (int c = 1; c < ColumnCount; ++c)
            if (!ColumnLocked[c]) {
                next = c;
                break;
            }
        if (row == LastLine) {
            MsgBox(QStringLiteral("Data entry is limited to 15 items only."), Icon::Information);
            setEnabled(cmdOptions(0), true);
            cmdOptions(0)->setFocus();
            return;
        }
        ++row;
    }
    moveTo(row, next);
    setEnabled(cmdOptions(0), true);
}

void frmSalaryDeductionEntry::GridUserMove()
{
    CloseEditor();
    FlexGrid *g = grdRevenueEntry;
    // A new line always begins at its department code.
    if (g->Row() >= 1 && g->Text().isEmpty() && g->Col() != colRevenueID)
        moveTo(g->Row(), colRevenueID);
    OpenEditor();
}

bool frmSalaryDeductionEntry::IsExamDepartment(const QString &Code)
{
    static const QStringList codes{"LB", "HS", "XR", "US", "CT", "AU", "PT", "NU", "PA"};
    return codes.contains(Code);
}

void frmSalaryDeductionEntry::ComputeLineAmount()
{
    setCell(colAmount, amountText(typedValue(cell(colPrice)) * typedValue(cell(colQuantity), 4)));
}

void frmSalaryDeductionEntry::ComputeTotal()
{
    Currency total;
    for (int row = 1; row <= LastLine; ++row) {
        const Currency amount = typedValue(cell(row, colAmount));
        const QString drCr = cell(row, colDrCr);
        if (drCr == QLatin1String("C") || (drCr == QLatin1String("P") && cell(row, colLGRP) != QLatin1String("F")))
            total -= amount;
        else
            total += amount;
    }
    setText(txtGross, amountText(total));
}

void frmSalaryDeductionEntry::txtRevenueEntry_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        try {
            EnterOnColumn();
        } catch (const std::exception &e) {
            setHourglass(false);
            MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        }
        return;
    }
    const int col = grdRevenueEntry->Col();
    if (col < 0 || col >= ColumnCount)
        return;
    if (ColumnFilter[col] == 1)
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
    else if (ColumnFilter[col] == 2 && KeyAscii >= 32 && !QStringLiteral("1234567890.+-").contains(QChar(KeyAscii)))
        KeyAscii = 0;
}

// The amount typed in a price or amount cell, written back as "0.00"; a text
// that is no amount to the cent is refused by name and stays for mending.
bool frmSalaryDeductionEntry::acceptTypedAmount(int col)
{
    const Currency::Typed t =
        Currency::fromTyped(cell(col), col == colPrice ? QStringLiteral("Price") : QStringLiteral("Amount"));
    if (!t.ok()) {
        MsgBox(t.message, Icon::Exclamation);
        CloseEditor();
        OpenEditor();
        return false;
    }
    const int row = grdRevenueEntry->Row();
    if (m_cancel && col == colAmount && t.value > m_postedAmount[row]) {
        MsgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        CloseEditor();
        OpenEditor();
        return false;
    }
    setCell(col, amountText(t.value));
    return true;
}

void frmSalaryDeductionEntry::EnterOnColumn()
{
    switch (grdRevenueEntry->Col()) {
    case colRevenueID:
        EnterRevenueCode();
        break;
    case colItemID:
        LookupItemCode(cell(colItemID), cell(colDrCr) == QLatin1String("P"));
        break;
    case colDocNum:
        EnterDocNum();
        break;
    case colPrice:
        if (acceptTypedAmount(colPrice))
            MoveOn();
        break;
    case colQuantity:
        EnterQuantity();
        break;
    case colAmount:
        if (!acceptTypedAmount(colAmount))
            break;
        ComputeTotal();
        MoveOn();
        break;
    default:
        MoveOn();
        break;
    }
}

void frmSalaryDeductionEntry::EnterRevenueCode()
{
    const QString typed = cell(colRevenueID);
    if (!m_copy && typed != QLatin1String("SF") && typed != QLatin1String("SD")) {
        MsgBox(QStringLiteral("Sorry you are only allowed to use salary deduction revenue in this option"),
               Icon::Critical);
        goTo(colRevenueID);
        return;
    }
    billing::clsRevenueCode &rc = revenueCodes();
    if (!rc.ValidateZEVARevenue(typed)) {
        goTo(colRevenueID);
        return;
    }
    const QString code = rc.RevenueID.trimmed();
    m_lastWithItems = rc.WithItems;
    m_lastRevenueID = code;
    setCell(colRevenueID, code);
    setCell(colDescription, rc.Revenue);
    setCell(colWithItems, rc.WithItems);
    setCell(colOpenPrice, QStringLiteral("N"));
    setCell(colInInventory, rc.SearchInventory ? QStringLiteral("Y") : QStringLiteral("N"));
    setCell(colLocationID, rc.LocationID);
    setCell(colDrCr, rc.DrCr);
    setCell(colLGRP, rc.LGRP);
    setCell(colARCode, rc.ARCode);
    setCell(colARAdjustCode, rc.ARAdjustCode);

    if (!m_cancel) {
        int next;
        if (rc.WithItems == QLatin1String("Y") || rc.DrCr == QLatin1String("P")) {
            ColumnLocked[colPrice] = false;
            ColumnLocked[colItemID] = false;
            next = colItemID;
        } else if (IsExamDepartment(code)) {
            ColumnLocked[colPrice] = true;
            ColumnLocked[colItemID] = false;
            next = colItemID;
        } else {
            ColumnLocked[colPrice] = false;
            ColumnLocked[colItemID] = true;
            next = colDocNum;
        }
        goTo(next);
        return;
    }

    // Cancellation: what stands of the visit's newest line of the code is
    // what may be given back; the visit's own patient type finds it.
    if (!rc.ValidatePostedTransactions(patientType(), code, AdmissionNumber)) {
        goTo(colRevenueID);
        return;
    }
    const int row = grdRevenueEntry->Row();
    m_postedQuantity[row] = rc.Quantity;
    m_postedAmount[row] = rc.Amount;
    setCell(colItemID, rc.ItemID);
    setCell(colQuantity, QString::number(rc.Quantity));
    const Currency unit = rc.Quantity == 0 ? rc.Amount : rc.Amount / Currency::fromDouble(rc.Quantity);
    setCell(colPrice, amountText(unit));
    setCell(colAmount, amountText(rc.Amount));
    setCell(colDocNum, rc.RefNum);
    ComputeTotal();
    goTo(colAmount);
}

void frmSalaryDeductionEntry::EnterDocNum()
{
    int target = colPrice;
    if (m_lastWithItems != QLatin1String("Y") && IsExamDepartment(m_lastRevenueID)) {
        ColumnLocked[colPrice] = true;
        target = colQuantity;
    } else {
        ColumnLocked[colPrice] = false;
    }
    LastDocNum = cell(colDocNum);
    goTo(target);
}

void frmSalaryDeductionEntry::EnterQuantity()
{
    if (txtRevenueEntry->text().isEmpty()) {
        MsgBox(QStringLiteral("Input quantity."), Icon::Exclamation);
        goTo(colQuantity);
        return;
    }
    const int row = grdRevenueEntry->Row();
    if (m_cancel && Val(cell(colQuantity)) > m_postedQuantity[row]) {
        MsgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        goTo(colQuantity);
        return;
    }
    ComputeLineAmount();
    if (m_cancel && typedValue(cell(colAmount)) > m_postedAmount[row])
        setCell(colAmount, amountText(m_postedAmount[row]));
    ComputeTotal();
    MoveOn();
}

// --- item lookups ------------------------------------------------------------------

void frmSalaryDeductionEntry::LookupItemCode(const QString &Code, bool IsPLine)
{
    const std::array<bool, 3> kept{ColumnLocked[colPrice], ColumnLocked[colQuantity], ColumnLocked[colAmount]};
    if (IsPLine) {
        ColumnLocked[colPrice] = true;
        ColumnLocked[colQuantity] = true;
        ColumnLocked[colAmount] = false;
    }
    if (grdRevenueEntry->Col() == colItemID) {
        if (IsPLine) {
            if (SearchDoctor(Code)) {
                MoveOn();
            } else {
                MsgBox(QStringLiteral("Invalid Code"), Icon::None, QStringLiteral(" "));
                goTo(colItemID);
            }
        } else {
            QString search = Code;
            if (SearchExamItem(search))
                MoveOn();
            else if (!m_editorOpen)
                OpenEditor();
        }
    }
    if (IsPLine) {
        ColumnLocked[colPrice] = kept[0];
        ColumnLocked[colQuantity] = kept[1];
        ColumnLocked[colAmount] = kept[2];
    }
}

bool frmSalaryDeductionEntry::SearchDoctor(const QString &Code)
{
    clsCodeSearch &cs = codeSearch();
    cs.SearchMode = true;
    if (!cs.SearchListing(Code, clsCodeSearch::DoctorList))
        return false;
    setCell(colItemID, cs.DoctorRecord.ResultCode);
    setCell(colDescription,
            QStringLiteral("DR. ") + cs.DoctorRecord.LastName + QStringLiteral(", ") + cs.DoctorRecord.FirstName);
    setCell(colPrice, QString());
    setCell(colQuantity, QString());
    return true;
}

bool frmSalaryDeductionEntry::SearchExamItem(QString &Code)
{
    try {
        clsCodeSearch &cs = codeSearch();
        cs.SearchMode = true;
        const QString dept = cell(colRevenueID);
        bool found = false;
        QString code, description;
        Currency price;
        auto take = [&](const clsExamRecord &r) {
            found = true;
            code = r.ResultCode;
            description = r.Description;
            if (const auto rate = r.rate(RateClass))
                price = rate->roundedHalfAwayFromZero(2);
        };
        int kind = -1;
        // A list that finds no current record counts as one left without a choice.
        if (const clsExamRecord *record = examListOf(cs, dept.toUpper(), kind)) {
            try {
                if (cs.SearchListing(Code, kind))
                    take(*record);
            } catch (const db::NoCurrentRecord &) {
                Code.clear();
            }
        }
        try {
            cs.OtherSectionID = dept;
            if (cs.SearchListing(Code, clsCodeSearch::OtherRevenueList))
                take(cs.OtherRevenueRecord);
        } catch (const db::NoCurrentRecord &) {
            Code.clear();
        }
        if (!found)
            return false;
        if (IsItemSelected(grdRevenueEntry->Row(), dept, code)) {
            MsgBox(QStringLiteral("Exam already selected."), Icon::Exclamation, QStringLiteral("Assessment"));
            CloseEditor();
            setCell(colItemID, QString());
            OpenEditor();
            return false;
        }
        setCell(colItemID, code);
        setCell(colDescription, description);
        setCell(colPrice, amountText(price));
        setCell(colOpenPrice, price == Currency() ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return false;
    }
}

bool frmSalaryDeductionEntry::IsItemSelected(int Row, const QString &DeptCode, const QString &ItemCode)
{
    for (int row = 1; row <= LastLine; ++row)
        if (row != Row && cell(row, colItemID) == ItemCode && cell(row, colRevenueID) == DeptCode)
            return true;
    return false;
}

// --- saving -------------------------------------------------------------------------

bool frmSalaryDeductionEntry::ValidateEntries()
{
    for (int row = 1; row <= LastLine; ++row) {
        if (cell(row, colRevenueID).isEmpty())
            continue;
        const Currency::Typed typed = Currency::fromTyped(cell(row, colAmount), QStringLiteral("Amount"));
        QString message;
        if (!typed.ok())
            message = typed.message;
        else if (typed.value == Currency() && cell(row, colDrCr) != QLatin1String("P"))
            message = QStringLiteral("Enter the quantity for the exam ") + cell(row, colItemID) + QLatin1Char('.');
        else if (typed.value < Currency())
            message = QStringLiteral("You are not allowed to enter a negative amount for the exam.")
                + cell(row, colItemID) + QLatin1Char('.');
        else if (m_cancel && typed.value > m_postedAmount[row])
            message = QStringLiteral("Sorry you are not allowed to cancel more than you have posted!");
        if (message.isEmpty())
            continue;
        MsgBox(message);
        CloseEditor();
        moveTo(row, colRevenueID);
        OpenEditor();
        return false;
    }
    return true;
}

bool frmSalaryDeductionEntry::SaveDeductions()
{
    const QString type = patientType();
    const QString emp = CurrentUser ? CurrentUser->employeecode : EmployeeCode;
    const QString room = txtOriginalRoom->text().trimmed();
    const QString day = dtpReportDate->date().toString(QStringLiteral("MM/dd/yyyy"));

    QStringList commands;
    for (int row = 1; row <= LastLine; ++row) {
        const QString shown = cell(row, colAmount).trimmed();
        if (shown.isEmpty() || cell(row, colRevenueID).trimmed().isEmpty())
            continue;
        const Currency amount = typedValue(shown);
        // A doctor's line left at nothing deducts nothing.
        if (amount == Currency())
            continue;
        const QString amountSent = m_cancel ? (-amount).toString() : amountText(amount);
        const QString arCode = m_cancel ? cell(row, colARAdjustCode) : cell(row, colARCode);
        QString sql;
        if (m_copy)
            sql = QStringLiteral("BILLING..sp_ZEVA_SaveCharges ");
        else
            sql = QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  ") + quoted(day) + QStringLiteral(", ");
        sql += quoted(type) + QStringLiteral(", ") + quoted(AdmissionNumber) + QStringLiteral(" ,  ") + quoted(HospNum)
            + QStringLiteral(", ") + quoted(cell(row, colDocNum).trimmed()) + QStringLiteral(", ")
            + quoted(cell(row, colRevenueID)) + QStringLiteral(" ,  ") + quoted(cell(row, colItemID))
            + QStringLiteral(", ") + quoted(cell(row, colQuantity)) + QStringLiteral(", ") + quoted(amountSent)
            + QStringLiteral(",  ") + quoted(emp) + QStringLiteral(", ") + quoted(room) + QStringLiteral(",  ")
            + quoted(cell(row, colDrCr)) + QStringLiteral(", ") + quoted(arCode);
        commands << sql;
    }
    if (commands.isEmpty()) {
        MsgBox(QStringLiteral("Nothing was saved: there is no line with an amount."), Icon::Information,
               QStringLiteral("Notification"));
        return false;
    }

    // The charge procedure leaves the receivable record to its caller.
    if (m_copy)
        commands << QStringLiteral("Billing..spZeva_UpdateReceivableInfo ") + quoted(AdmissionNumber)
                + QStringLiteral(", NULL, ") + quoted(emp);

    db::Connection &c = SharedConnection();
    Hourglass busy;
    // All lines or none: a refused line leaves the ledger as it was, so the
    // clerk mends it and saves again without posting any line twice.
    c.beginTrans();
    try {
        for (const QString &sql : commands)
            c.execute(sql);
        c.commitTrans();
    } catch (const std::exception &e) {
        if (c.inTransaction())
            c.rollbackTrans();
        setHourglass(false);
        MsgBox(QStringLiteral("Nothing was saved; the ledger is as it was before the save.\n\n")
                   + QString::fromUtf8(e.what()),
               Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    return true;
}
