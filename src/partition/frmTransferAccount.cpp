/*
 * Divides an admission's bill between a primary account and up to five partitions. Each payer has
 * a slot number that addresses its account, hospital, fee and total boxes and its doctors' grid;
 * kTabSlots leads from a tab to its slot and kDbOrder gives the order used for saving. Loading
 * goes from the bill totals to the payers, then to the doctors' lines of each payer, and the
 * primary account gets the remainder. Hospital shares are typed, while fees move line by line with
 * Add and Remove. OK validates the whole division, writes it in one transaction and closes the
 * window only on success.
 */
#include "partition/frmTransferAccount.h"
#include "partition/frmSOABreakdownBase.h"
#include "partition/SplitSave.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "app/PatientSearchComponent.h"
#include "app/clsPatientList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerProblem.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QInputDialog>
#include <QLabel>

using namespace forms;

namespace {

// The bars separate the columns. The leading one leaves a narrow column 0, so code, description
// and amount are columns 1, 2 and 3, the numbers used throughout this window.
const QString kPartitionFormat =
    QStringLiteral("|Code          |Description                                           |Amount             |");
const QString kPrimaryFormat =
    QStringLiteral("|Code        |Description                                 |Amount             |");
const char *kTabCaptions[5] = {"1st Partition", "2nd Partition", "3rd Partition", "4th Partition", "5th Partition"};
// Indexed by tab position like the captions, not by slot number.
const char *kDoctorsMessages[5] = {"Please remove doctor(s) on 1st Partition.", "Please remove doctor(s) on 2nd partition.",
                                   "Please remove doctor(s) on 3rd partition.", "Please remove doctor(s) on 4th partition.",
                                   "Please remove doctor(s) on 5th partition."};
const QString kSameAccount =
    QStringLiteral("Primary and Secondary Account should not be the same! Please check your entries.");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }
QString emp() { return shellUser().employeecode(); }

// The three written forms of an amount.
QString computed(Currency c) { return partition::splitAmountText(c); }
QString plain(Currency c) { return c.toString(); }
QString loaded(const QVariant &v) { return AmountText(Currency::fromVariant(v)); }

// An invalid date, such as a discharge that has not happened, shows as an empty box.
QString dateText(const QDateTime &d) { return d.isValid() ? GeneralDateText(d) : QString(); }

billing::clsAR arComponent()
{
    // The component is given the address of this pointer, so it is static and still exists after
    // the function returns. It is set anew on each call to follow the current shared connection.
    static std::shared_ptr<db::Connection> ref;
    ref = SharedConnectionPtr();
    return billing::clsAR(&ref);
}

bool searchCompany(const QString &text, QString &code, QString &name)
{
    // The loaded billing server does the search when there is one; otherwise a local search object
    // does. In both cases code and name are left untouched when nothing is chosen.
    if (BillingServer) {
        if (!BillingServer->clsSearch.SearchCompany(text))
            return false;
        code = BillingServer->clsSearch.CompanyCode;
        name = BillingServer->clsSearch.CompanyName;
        return true;
    }
    static std::shared_ptr<db::Connection> ref;
    ref = SharedConnectionPtr();
    billing::clsSearch search(&ref);
    if (!search.SearchCompany(text))
        return false;
    code = search.CompanyCode;
    name = search.CompanyName;
    return true;
}


} // namespace

frmTransferAccount::frmTransferAccount() { setKeyRules(EntryKeys | EscCloses); }

frmTransferAccount::InputBoxFn &frmTransferAccount::InputBox()
{
    // The function is returned by reference, so another one can be put in its place. Cancelling
    // the dialog gives an empty text, which cmdAdd_Click refuses as an amount.
    static InputBoxFn fn = [](const QString &prompt, const QString &title, const QString &def) {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(forms::dialogOwner(), title, prompt, QLineEdit::Normal, def, &ok);
        return ok ? answer : QString();
    };
    return fn;
}

// --- design -------------------------------------------------------------------

void frmTransferAccount::build()
{
    // The Window menu lists the window by its caption.
    setCaption(QStringLiteral("Multiple Company"));
    setClientSize(19200, 8400);

    auto *banner = add<QLabel>(QStringLiteral("lblBanner"), QStringLiteral("Multiple Company"), 0, 0, 19200, 600);
    banner->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-size: 16pt; font-weight: bold; "
                                         "padding-left: 12px"));

    auto label = [](QWidget *parent, const QString &caption, int x, int y, int w) {
        auto *l = new QLabel(caption, parent);
        place(l, x, y + 40, w, 255);
        return l;
    };
    // Display-only boxes: they cannot be typed in and are skipped by the Tab key.
    auto box = [this](const QString &name, QWidget *parent, int x, int y, int w, bool right = false) {
        auto *t = add<QLineEdit>(name, x, y, w, 300, parent);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        if (right)
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return t;
    };

    // Header.
    auto *fraHeader = add<QGroupBox>(QStringLiteral("fraHeader"), 60, 660, 19080, 1320);
    label(fraHeader, QStringLiteral("Last Name"), 120, 120, 2400);
    label(fraHeader, QStringLiteral("First Name"), 2640, 120, 2400);
    label(fraHeader, QStringLiteral("Middle Name"), 5160, 120, 2400);
    label(fraHeader, QStringLiteral("Hosp. #"), 7680, 120, 1300);
    label(fraHeader, QStringLiteral("Adm. #"), 9100, 120, 1300);
    label(fraHeader, QStringLiteral("Account #"), 10520, 120, 2800);
    // Index 0 is the last name, 1 the first and 2 the middle name. The step of 2520 puts the boxes
    // at 120, 2640 and 5160, under their labels.
    for (int i = 0; i < 3; ++i) {
        auto *t = addAt<QLineEdit>(QStringLiteral("txtPatientName"), i, 120 + i * 2520, 400, 2400, 300, fraHeader);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    box(QStringLiteral("txtHospNum"), fraHeader, 7680, 400, 1300);
    box(QStringLiteral("txtIDNum"), fraHeader, 9100, 400, 1300);
    box(QStringLiteral("txtAccountNum"), fraHeader, 10520, 400, 8400);
    label(fraHeader, QStringLiteral("Adm Date"), 120, 820, 1000);
    box(QStringLiteral("txtAdmDate"), fraHeader, 1150, 820, 2600);
    label(fraHeader, QStringLiteral("Disch Date"), 3900, 820, 1000);
    box(QStringLiteral("txtDcrDate"), fraHeader, 4950, 820, 2600);
    label(fraHeader, QStringLiteral("Billing Date"), 7700, 820, 1100);
    box(QStringLiteral("txtBillingDate"), fraHeader, 8850, 820, 2600);
    label(fraHeader, QStringLiteral("Hosp. Bill"), 11650, 820, 1000);
    box(QStringLiteral("txtHospBill"), fraHeader, 12650, 820, 2000, true);
    label(fraHeader, QStringLiteral("Prof Fee"), 14850, 820, 900);
    box(QStringLiteral("txtProfFee"), fraHeader, 15750, 820, 2000, true);
    txtHospBill->setToolTip(QString::fromLatin1(billing::HospitalChargesTip));
    txtProfFee->setToolTip(QString::fromLatin1(billing::FeesChargedTip));

    // One payer slot laid out inside `parent`.
    auto slot = [&](int i, QWidget *parent, int x, int y, int w, int h, const QString &format) {
        // All controls made here get the same index i, which is what lets the other methods reach
        // a payer's boxes and grid with one slot number.
        label(parent, QStringLiteral("Account"), x, y, 900);
        auto *acc = addAt<QLineEdit>(QStringLiteral("txtAccount"), i, x + 900, y, 1500, 300, parent);
        acc->setMaxLength(20);
        auto *b = addAt<QPushButton>(QStringLiteral("cmdBuild"), i, QStringLiteral("..."), x + 2420, y, 360, 300, parent);
        // Without this, clicking the button would first validate the account box, and an empty box
        // would be refused before the search could open. cmdBuild_Click runs the validation itself
        // in browse mode.
        setCausesValidation(b, false);
        b->setFocusPolicy(Qt::ClickFocus);
        auto *name = addAt<QLineEdit>(QStringLiteral("txtCompany"), i, x + 2800, y, w - 2800, 300, parent);
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        const int ay = y + 420;
        label(parent, QStringLiteral("Hosp. Bill"), x, ay, 900);
        auto *hb = addAt<QLineEdit>(QStringLiteral("txtHospital"), i, x + 900, ay, 1600, 300, parent);
        hb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The primary share is what the partitions leave over, so it is computed and cannot be
        // typed.
        hb->setReadOnly(i == kPrimary);
        if (i == kPrimary)
            hb->setFocusPolicy(Qt::NoFocus);
        label(parent, QStringLiteral("PF"), x + 2700, ay, 350);
        auto *pf = addAt<QLineEdit>(QStringLiteral("txtTotalPF"), i, x + 3050, ay, 1600, 300, parent);
        // Fee totals change only through the doctors' lines, so this box is read-only for
        // partitions as well.
        pf->setReadOnly(true);
        pf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pf->setFocusPolicy(Qt::NoFocus);
        label(parent, QStringLiteral("Total"), x + 4850, ay, 600);
        auto *t = addAt<QLineEdit>(QStringLiteral("txtTotal"), i, x + 5450, ay, 1800, 300, parent);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFocusPolicy(Qt::NoFocus);
        t->setStyleSheet(QStringLiteral("font-weight: bold"));
        // The parameter h is the bottom edge, not the grid's height. For the primary slot y is
        // 300, so the grid starts at 1140 and is 5400 - 1140 = 4260 high.
        auto *g = addAt<FlexGrid>(QStringLiteral("grdDoctor"), i, x, ay + 420, w, h - (ay + 420), parent);
        g->setSelectByRow(true);
        g->setFocusPolicy(Qt::ClickFocus);
        resetGrid(g, i == kPrimary);
    };

    auto *fraPrimary = add<QGroupBox>(QStringLiteral("fraPrimary"), 60, 2060, 8900, 5500);
    fraPrimary->setTitle(QStringLiteral("Primary Account (Unpartitioned Account)"));
    slot(kPrimary, fraPrimary, 100, 300, 8700, 5400, kPrimaryFormat);

    add<QPushButton>(QStringLiteral("cmdAdd"), QStringLiteral("Add >>"), 9040, 3800, 1200, 420);
    add<QPushButton>(QStringLiteral("cmdRemove"), QStringLiteral("<<Remove"), 9040, 4400, 1200, 420);

    auto *tabs = add<QTabWidget>(QStringLiteral("SSTab1"), 10320, 2060, 8820, 5500);
    for (int t = 0; t < 5; ++t) {
        auto *page = new QWidget;
        tabs->addTab(page, QString::fromLatin1(kTabCaptions[t]));
        // The tab position t and the slot number are different things; controls are created under
        // the slot number, so code that starts from a tab must go through kTabSlots.
        slot(kTabSlots[t], page, 60, 120, 8580, 5000, kPartitionFormat);
    }

    auto *ok = add<QPushButton>(QStringLiteral("cmdAccountOK"), QStringLiteral("&OK"), 16440, 7740, 1300, 480);
    ok->setFlat(true);
    ok->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    auto *cancel =
        add<QPushButton>(QStringLiteral("cmdAccountCancel"), QStringLiteral("&Cancel"), 17820, 7740, 1300, 480);
    cancel->setFlat(true);
    cancel->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Lets the user leave the window while a box still holds an entry that validation would
    // refuse.
    setCausesValidation(cancel, false);

    onValidate(txtAccount, [this](int i, bool &Cancel) { txtAccount_Validate(i, Cancel); });
    onClick(cmdBuild, [this](int i) { cmdBuild_Click(i); });
    onKeyPress(txtHospital, [this](int i, int &k) { txtHospital_KeyPress(i, k); });
    onValidate(txtHospital, [this](int i, bool &Cancel) { txtHospital_Validate(i, Cancel); });
    onValidate(txtTotal, [this](int i, bool &Cancel) { txtTotal_Validate(i, Cancel); });
    onClick(cmdAdd.get(), [this] { cmdAdd_Click(); });
    onClick(cmdRemove.get(), [this] { cmdRemove_Click(); });
    onClick(cmdAccountOK.get(), [this] { cmdAccountOK_Click(); });
    onClick(cmdAccountCancel.get(), [this] { cmdAccountCancel_Click(); });
}

// --- helpers --------------------------------------------------------------------

void frmTransferAccount::remark(const QString &text)
{
    try {
        PatientList->Update_LogFile(EmployeeCode, text);
    } catch (const std::exception &) {
        // The activity log never stops the work it records.
    }
}

// A tab widget reports -1 when no page is current; the bounds turn that into the first tab and
// keep the array index within 0 to 4.
int frmTransferAccount::shownSlot() { return kTabSlots[qBound(0, SSTab1->currentIndex(), 4)]; }

Currency frmTransferAccount::amountOf(QLineEdit *box) { return Currency::fromShown(box->text()); }

Currency frmTransferAccount::hospitalTotal() { return amountOf(txtHospBill); }
Currency frmTransferAccount::feeTotal() { return amountOf(txtProfFee); }

Currency frmTransferAccount::gridAmount(FlexGrid *g, int row)
{
    // Thousands separators are taken out before parsing, so "1,500.00" gives 1500. A blank or
    // unreadable cell counts as zero, which lets callers add to a fresh row without a special
    // case.
    QString t = g->TextMatrix(row, 3).trimmed();
    t.remove(QLatin1Char(','));
    return Currency::fromText(t).value_or(Currency());
}

bool frmTransferAccount::lineSelected(FlexGrid *g)
{
    // Row 0 is the header, and the blank row of an empty grid has no description, so neither
    // counts as a selected line.
    return g->Row() >= 1 && g->Row() < g->Rows() && !g->TextMatrix(g->Row(), 2).trimmed().isEmpty();
}

int frmTransferAccount::targetRow(FlexGrid *g, const QString &code)
{
    // A doctor already in the grid keeps a single row, so parts moved at different times add up
    // there. In a grid just reset, the first doctor takes blank row 1; a second finds no blank
    // row, so the grid grows to three rows and row 2 is returned.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1).trimmed() == code.trimmed())
            return r;
    // The grid's blank row is reused; otherwise a row is added.
    int blank = -1;
    for (int r = 1; r < g->Rows() && blank < 0; ++r)
        if (g->TextMatrix(r, 1).trimmed().isEmpty() && g->TextMatrix(r, 2).trimmed().isEmpty())
            blank = r;
    if (blank >= 0)
        return blank;
    g->setRows(g->Rows() + 1);
    return g->Rows() - 1;
}

void frmTransferAccount::resetGrid(FlexGrid *g, bool primary)
{
    // Leaves the header and one blank row, the state that targetRow and removeLine expect of an
    // empty grid.
    g->Clear();
    g->setFormatString(primary ? kPrimaryFormat : kPartitionFormat);
    g->setRows(2);
    sizeGrid(g);
}

void frmTransferAccount::sizeGrid(FlexGrid *g)
{
    g->setColWidth(0, 150);
    g->setColWidth(1, 1300);
    g->setColWidth(3, 1600);
    // The description takes what the other columns leave: a width of 8700 gives 8700 - 3450 =
    // 5250, and it never falls below 1500.
    g->setColWidth(2, qMax(1500, g->Width() - 150 - 1300 - 1600 - 400));
    // Column 4 is hidden, not dropped: Add and Remove carry its value along with the line.
    if (g->Cols() > 4)
        g->setColWidth(4, 0);
    g->setColAlignment(3, FlexGrid::AlignRightCenter);
}

void frmTransferAccount::removeLine(FlexGrid *g, int row, bool primary)
{
    // With two rows or fewer this is the last line, so the grid is reset rather than left with its
    // header alone.
    if (g->Rows() <= 2)
        resetGrid(g, primary);
    else
        g->RemoveItem(row);
}

void frmTransferAccount::refreshPrimary()
{
    // The primary account gets the bill less all partitions. With a hospital bill of 10000 and
    // fees of 4000, partitions holding 3000 and 1000 leave it 7000 and 3000, a total of 10000. The
    // result can be negative while the user is still editing; ValidatePartition refuses that at
    // saving.
    Currency hosp, pf;
    for (int s : kTabSlots) {
        hosp += amountOf(txtHospital(s));
        pf += amountOf(txtTotalPF(s));
    }
    const Currency h3 = hospitalTotal() - hosp;
    const Currency p3 = feeTotal() - pf;
    setText(txtHospital(kPrimary), computed(h3), Events::Suppress);
    setText(txtTotalPF(kPrimary), computed(p3), Events::Suppress);
    setText(txtTotal(kPrimary), computed(h3 + p3), Events::Suppress);
}

bool frmTransferAccount::isPersonalShare(const QString &code)
{
    const QString hosp = txtHospNum->text().trimmed();
    // A patient's own share uses the hospital number as its account code. Without a hospital
    // number no code matches, not even an empty one.
    return !hosp.isEmpty() && code.trimmed() == hosp;
}

// --- load -----------------------------------------------------------------------

void frmTransferAccount::Form_Load()
{
    remark(QStringLiteral("Open Partition Account;"));
    Hourglass busy;
    SSTab1->setCurrentIndex(0);
    // These keys describe what was stored at loading, so leftovers of an earlier load must not
    // reach the save.
    m_loadedLines.clear();
    m_accountCode.clear();
    txtIDNum->setText(AdmissionNumber);
    try {
        // The form of the number decides between an admission and an outpatient visit. When the
        // record cannot be opened the header stays unfilled, but payers and fees are still loaded.
        if (db::isInPatientNumber(AdmissionNumber)) {
            if (OpenInPatientAdmission())
                ShowAdmissionInfo();
        } else if (OpenOutPatientVisit()) {
            ShowOutPatientInfo();
        }
        // The payers must come first: LoadDoctorFees asks for the lines of each account it finds
        // in the account boxes.
        LoadPayerAccounts();
        LoadDoctorFees();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    // Outside the try block, so the primary boxes are computed from whatever was loaded even after
    // an error. It needs the bill totals and all partition shares in their boxes.
    refreshPrimary();
}

bool frmTransferAccount::OpenInPatientAdmission()
{
    return PatientSearchComponent().Admission->OpenAdmission(AdmissionNumber, HospNum);
}

bool frmTransferAccount::OpenOutPatientVisit()
{
    return PatientSearchComponent().PatientClass->clsoutpatient->OpenOutPatient(AdmissionNumber);
}

void frmTransferAccount::ShowAdmissionInfo()
{
    const clsAdmission &a = *PatientSearchComponent().Admission;
    m_accountCode = a.Account.AccountNumber;
    txtAccountNum->setText(a.Account.AccountNumber + QStringLiteral(" - ") + a.Account.Company);
    // Events are suppressed so that filling the box from the record does not act as an entry by
    // the user.
    setText(txtAccount(kPrimary), a.Account.AccountNumber, Events::Suppress);
    txtCompany(kPrimary)->setText(a.Account.Company);
    txtAdmDate->setText(dateText(a.AdmissionDate));
    txtDcrDate->setText(dateText(a.DischargeDate));
    txtBillingDate->setText(dateText(a.BillingDate));
    // The patient's number and names are shown only when the caller passed a hospital number.
    if (!HospNum.isEmpty()) {
        txtHospNum->setText(a.Patient.HospitalNumber);
        txtPatientName(0)->setText(a.Patient.LastName.trimmed());
        txtPatientName(1)->setText(a.Patient.FirstName.trimmed());
        txtPatientName(2)->setText(a.Patient.MiddleName.trimmed());
    }
    // For this client both totals come from procedures that compute the bill without deductions,
    // and a missing row leaves the box empty. Other clients get the billing component's figures.
    // The two boxes matter beyond display: refreshPrimary and ValidatePartition read the bill from
    // them.
    if (ClientName == QLatin1String("HQTNB")) {
        db::Recordset h = conn().execute(
            ProcCall(QStringLiteral("Billing..[sp_ZEVA_ComputeCompleteHospitalBill_NoDeductions]"), {AdmissionNumber}));
        txtHospBill->setText(h.eof() ? QString() : h.text(QStringLiteral("HospitalBillSummarized")));
        db::Recordset f = conn().execute(
            ProcCall(QStringLiteral("Billing..[sp_ZEVA_ComputeConfinementMedicalFee_NoDeductions]"), {AdmissionNumber}));
        txtProfFee->setText(f.eof() ? QString() : f.text(QStringLiteral("MedicalFeeSummarized")));
    } else {
        txtHospBill->setText(AmountText(arComponent().HospitalBill(AdmissionNumber)));
        txtProfFee->setText(AmountText(arComponent().MedicalFee(AdmissionNumber)));
    }
}

void frmTransferAccount::ShowOutPatientInfo()
{
    clsPatientSearch &ps = PatientSearchComponent();
    const clsOutPatientVisit &v = *ps.PatientClass->clsoutpatient;
    m_accountCode = v.Account.AccountNumber;
    txtAccountNum->setText(v.Account.AccountNumber + QStringLiteral(" - ") + v.Account.Company);
    setText(txtAccount(kPrimary), v.Account.AccountNumber, Events::Suppress);
    txtCompany(kPrimary)->setText(v.Account.Company);
    txtAdmDate->setText(dateText(v.AdmissionDate));
    txtDcrDate->setText(dateText(v.DischargeDate));
    txtBillingDate->setText(dateText(v.BillingDate));
    // The names come from the patient master and not from the visit, so it has to be loaded before
    // its fields are read below.
    ps.Patientmaster->LoadPatient(HospNum);
    if (!HospNum.isEmpty()) {
        txtHospNum->setText(ps.Patientmaster->HospitalNumber);
        txtPatientName(0)->setText(ps.Patientmaster->LastName.trimmed());
        txtPatientName(1)->setText(ps.Patientmaster->FirstName.trimmed());
        txtPatientName(2)->setText(ps.Patientmaster->MiddleName.trimmed());
    }
    txtHospBill->setText(AmountText(arComponent().HospitalBill(AdmissionNumber)));
    txtProfFee->setText(AmountText(arComponent().MedicalFee(AdmissionNumber)));
}

void frmTransferAccount::LoadPayerAccounts()
{
    db::Recordset rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {AdmissionNumber}));
    // The payers' rows carry balances (shares less what each has paid); the
    // boxes show the stored shares of the bill, so that saving the split
    // again stores the same split.
    QHash<QString, QList<QVariant>> stored;
    db::Recordset split = conn().execute(
        Statement("Select Account1, Account1Amount, HospBill1, ProfFee1, Account2, Account2Amount, "
                  "HospBill2, ProfFee2, Account3, Account3Amount, HospBill3, ProfFee3, Account4, "
                  "Account4Amount, HospBill4, ProfFee4, Account5, Account5Amount, HospBill5, ProfFee5 From "
                  "Billing..tbZevaMultipleCompanyMaster Where IDNum = ?", {AdmissionNumber}));
    // The row holds five groups of four columns: account, amount, hospital share, fee share. The
    // third account, i = 2, therefore sits in columns 8 to 11.
    if (!split.eof())
        for (int i = 0; i < 5; ++i) {
            // Trimmed and in upper case, as in the lookup below, so blanks or letter case do not
            // keep a payer from finding its stored share.
            const QString acc = split.value(i * 4).toString().trimmed().toUpper();
            if (!acc.isEmpty())
                stored.insert(acc, {split.value(i * 4 + 1), split.value(i * 4 + 2), split.value(i * 4 + 3)});
        }
    // Counts filled tabs, not records: a primary row is passed over without using up a tab, and
    // reading stops after the fifth partition.
    int next = 0;
    for (; !rs.eof() && next < 5; rs.moveNext()) {
        const QVariant primary = rs.value(QStringLiteral("IsPrimary"));
        // A null flag is treated as not primary, so such a row becomes a partition.
        if (!primary.isNull() && primary.toInt() != 0)
            continue;
        const int s = kTabSlots[next++];
        const QString account = rs.text(QStringLiteral("AccountNum"));
        setText(txtAccount(s), account, Events::Suppress);
        txtCompany(s)->setText(rs.text(QStringLiteral("Company")));
        QVariant amount = rs.value(QStringLiteral("Amount")), fee = rs.value(QStringLiteral("ProfFee")),
                 hosp = rs.value(QStringLiteral("HospBill"));
        const auto it = stored.constFind(account.trimmed().toUpper());
        // For a share of 5000 of which 2000 is paid, the payer's row would give 3000 and the
        // stored split gives 5000. All three values are replaced together, so they stay
        // consistent; a payer not in the stored split keeps the figures of its row.
        if (it != stored.constEnd()) {
            amount = it->at(0);
            hosp = it->at(1);
            fee = it->at(2);
        }
        // A null leaves the box as it was instead of writing a zero into it.
        if (!amount.isNull())
            setText(txtTotal(s), loaded(amount), Events::Suppress);
        if (!fee.isNull())
            setText(txtTotalPF(s), loaded(fee), Events::Suppress);
        if (!hosp.isNull())
            setText(txtHospital(s), loaded(hosp), Events::Suppress);
    }
}

void frmTransferAccount::LoadDoctorFees()
{
    auto fill = [this](int s, const QString &account) {
        db::Recordset rs = conn().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadProfessionalFees"), {AdmissionNumber, account}));
        // Without lines the grid keeps the blank row from resetGrid, which targetRow can use
        // later.
        if (rs.recordCount() == 0)
            return;
        FlexGrid *g = grdDoctor(s);
        g->setDataSource(rs);
        // Binding the records can change the columns, so widths, alignment and the hidden column 4
        // are set again.
        sizeGrid(g);
        // Remembers which doctor was stored under which partition, as account, line break and
        // doctor code. SavePartition passes these keys on beside the present lines, so a line
        // taken off a partition is still known to the save. Primary lines are not recorded.
        if (s != kPrimary)
            for (int r = 1; r < g->Rows(); ++r)
                m_loadedLines.insert(account.trimmed().toUpper() + QLatin1Char('\n')
                                     + g->TextMatrix(r, 1).trimmed().toUpper());
    };
    // Partitions are filled first and the primary account after the loop; slots without an account
    // are skipped.
    for (int s = 0; s < 6; ++s) {
        const QString account = txtAccount(s)->text().trimmed();
        if (s == kPrimary || account.isEmpty())
            continue;
        fill(s, account);
    }
    const QString primary = txtAccount(kPrimary)->text().trimmed();
    if (!primary.isEmpty())
        fill(kPrimary, primary);
}

QString frmTransferAccount::GetDoctorRevenueID(const QString &code)
{
    // The admission's lines live and archived: a doctor whose lines moved
    // with housekeeping keeps his revenue code.
    db::Recordset rs =
        conn().execute(ProcCall(QStringLiteral("Billing..spZeva_DoctorRevenueOfVisit"), {AdmissionNumber, code}));
    // No record gives an empty revenue code, not an error.
    return rs.eof() ? QString() : rs.text(QStringLiteral("RevenueID"));
}

// --- events ---------------------------------------------------------------------

void frmTransferAccount::txtAccount_Validate(int Index, bool &Cancel)
{
    QLineEdit *box = txtAccount(Index);
    const QString text = box->text();
    // A refused entry loses its code and company name together, so the name never stands beside a
    // code it does not belong to. Cancel keeps the focus in the box.
    auto clear = [&] {
        setText(box, QString(), Events::Suppress);
        txtCompany(Index)->clear();
        Cancel = true;
    };
    // An empty box is refused only when the user leaves it; in browse mode it is normal and leads
    // to the full company search.
    if (text.trimmed().isEmpty() && !BrowseLookup) {
        clear();
        setText(txtTotal(Index), QString(), Events::Suppress);
        return;
    }
    // Text that is not a number is looked up as a company. A number takes the path at the end,
    // where only the patient's own hospital number is accepted.
    if (!IsNumeric(text)) {
        QString code, name;
        const bool chosen = searchCompany(BrowseLookup ? QString() : text.trimmed(), code, name);
        // Cleared straight after the search, so the next ordinary validation is not taken for a
        // browse.
        BrowseLookup = false;
        if (!chosen) {
            clear();
            MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
            return;
        }
        setText(box, code, Events::Suppress);
        txtCompany(Index)->setText(name);
        // The check runs once the box is filled, so the chosen company is visible behind the
        // message; then both boxes are emptied.
        if (!IsAccountActive(code)) {
            MsgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), Icon::Information,
                   QStringLiteral("Message"));
            clear();
            return;
        }
        // An accepted account opens the hospital share of its partition for typing and moves
        // there. The primary share stays locked because it is computed.
        if (Index != kPrimary) {
            txtHospital(Index)->setReadOnly(false);
            SetFocus(txtHospital(Index));
        }
        return;
    }
    // With hospital number 12345, the entry "12345" is accepted and "12346" is emptied and
    // refused.
    if (!isPersonalShare(text)) {
        clear();
        return;
    }
    if (Index != kPrimary) {
        txtHospital(Index)->setReadOnly(false);
        SetFocus(txtHospital(Index));
    }
}

void frmTransferAccount::cmdBuild_Click(int Index)
{
    // The button does not trigger validation, so the handler is called directly, in browse mode.
    // Its cancel result has no focus change to stop and is dropped.
    RunBrowseLookup([&] {
        SetFocus(txtAccount(Index));
        bool cancel = false;
        txtAccount_Validate(Index, cancel);
    });
}

void frmTransferAccount::txtHospital_KeyPress(int Index, int &KeyAscii)
{
    // Codes below 32, such as Backspace, pass through. Of the printable keys only digits and the
    // point are kept; setting the code to 0 swallows the rest, including comma and minus.
    Q_UNUSED(Index)
    if (KeyAscii >= 32 && !QStringLiteral("1234567890.").contains(QChar(KeyAscii)))
        KeyAscii = 0;
}

void frmTransferAccount::txtHospital_Validate(int Index, bool &Cancel)
{
    if (Index == kPrimary)
        return;
    // The key filter cannot rule out entries such as "1.2.3" or pasted text, so the whole text is
    // checked before it is used in a sum.
    const Currency::Typed typed = Currency::fromTyped(txtHospital(Index)->text(), QStringLiteral("Hosp. Bill"));
    if (!typed.ok()) {
        MsgBox(QStringLiteral("Please check the amount entered!\n") + typed.message, Icon::Critical);
        Cancel = true;
        return;
    }
    // A hospital share of 2500 beside fees of 1000 makes a total of 3500. The primary account is
    // then recomputed, so the division keeps adding up to the bill after each edit.
    setText(txtTotal(Index), computed(amountOf(txtTotalPF(Index)) + amountOf(txtHospital(Index))), Events::Suppress);
    refreshPrimary();
}

void frmTransferAccount::txtTotal_Validate(int Index, bool &Cancel)
{
    const QString t = txtTotal(Index)->text().trimmed();
    if (t.isEmpty())
        return;
    const Currency::Typed typed = Currency::fromTyped(t, QStringLiteral("Total"));
    if (!typed.ok()) {
        MsgBox(QStringLiteral("Please check the amount entered!\n") + typed.message, Icon::Critical);
        Cancel = true;
        return;
    }
    // An amount equal to the whole bill is allowed; only more than that is refused.
    if (typed.value > hospitalTotal() + feeTotal()) {
        MsgBox(QStringLiteral("You are not allowed to allocate amount greater than the total bill"), Icon::Information);
        Cancel = true;
    }
}

void frmTransferAccount::cmdAdd_Click()
{
    remark(QStringLiteral("Click Add;"));
    const int s = shownSlot();
    FlexGrid *from = grdDoctor(kPrimary);
    // Fees can go only to a partition that has an account, and only from a real line of the
    // primary grid.
    if (txtAccount(s)->text().isEmpty() || !lineSelected(from))
        return;
    const int row = from->Row();
    const Currency lineAmount = gridAmount(from, row);
    // The line's full amount is proposed, so accepting the dialog unchanged moves the whole line.
    // An empty function counts as no answer.
    const QString answer = InputBox() ? InputBox()(QStringLiteral("Amount To Transfer"),
                                                   QStringLiteral("Professional Fee"), from->TextMatrix(row, 3))
                                      : QString();
    // A refused answer reads 0, which the check below refuses.
    const Currency amt = Currency::fromTyped(answer, QStringLiteral("Amount To Transfer")).value;
    // The amount must be above zero and at most the line's, so the primary line cannot become
    // negative.
    if (amt <= Currency() || amt > lineAmount) {
        MsgBox(QStringLiteral("Amount entered is either Zero (0) or greater than Total Amount"), Icon::Critical,
               QStringLiteral("Warning!"));
        return;
    }
    FlexGrid *to = grdDoctor(s);
    const int target = targetRow(to, from->TextMatrix(row, 1));
    // Read before the row is written, so a second transfer adds to the first. From a line of 5000,
    // moving 2000 leaves 3000 on the primary side; moving 3000 more makes 5000 in the partition
    // and removes the primary line.
    const Currency before = gridAmount(to, target);
    to->setTextMatrix(target, 1, from->TextMatrix(row, 1));
    to->setTextMatrix(target, 2, from->TextMatrix(row, 2));
    to->setTextMatrix(target, 4, from->TextMatrix(row, 4));
    to->setTextMatrix(target, 3, plain(before + amt));
    // The same amount is added to the partition and taken from the primary account, in the fee box
    // and in the total, so the sum of all payers does not change.
    setText(txtTotalPF(s), plain(amountOf(txtTotalPF(s)) + amt), Events::Suppress);
    setText(txtTotal(s), computed(amountOf(txtTotal(s)) + amt), Events::Suppress);
    setText(txtTotalPF(kPrimary), plain(amountOf(txtTotalPF(kPrimary)) - amt), Events::Suppress);
    setText(txtTotal(kPrimary), plain(amountOf(txtTotal(kPrimary)) - amt), Events::Suppress);
    if (amt == lineAmount)
        removeLine(from, row, true);
    else
        from->setTextMatrix(row, 3, plain(lineAmount - amt));
}

void frmTransferAccount::cmdRemove_Click()
{
    remark(QStringLiteral("Click Remove;"));
    const int s = shownSlot();
    FlexGrid *from = grdDoctor(s);
    if (txtAccount(s)->text().isEmpty() || !lineSelected(from))
        return;
    const int row = from->Row();
    // Unlike Add, this asks for no amount: the whole line goes back to the primary account.
    const Currency amount = gridAmount(from, row);
    FlexGrid *to = grdDoctor(kPrimary);
    // A doctor who still has a part on the primary side gets it joined again: 3000 there and 2000
    // returned make one line of 5000.
    const int target = targetRow(to, from->TextMatrix(row, 1));
    const Currency before = gridAmount(to, target);
    to->setTextMatrix(target, 1, from->TextMatrix(row, 1));
    to->setTextMatrix(target, 2, from->TextMatrix(row, 2));
    to->setTextMatrix(target, 4, from->TextMatrix(row, 4));
    to->setTextMatrix(target, 3, plain(amount + before));
    setText(txtTotalPF(kPrimary), plain(amountOf(txtTotalPF(kPrimary)) + amount), Events::Suppress);
    setText(txtTotal(kPrimary), plain(amountOf(txtTotal(kPrimary)) + amount), Events::Suppress);
    setText(txtTotalPF(s), computed(amountOf(txtTotalPF(s)) - amount), Events::Suppress);
    setText(txtTotal(s), computed(amountOf(txtTotal(s)) - amount), Events::Suppress);
    // Comes last because the row's cells are read above; once removed, the same row number would
    // point to another line.
    removeLine(from, row, false);
}

bool frmTransferAccount::ValidatePartition()
{
    const QString primary = txtAccount(kPrimary)->text().trimmed();
    if (primary.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the primary account of the patient!"), Icon::Critical);
        return false;
    }
    // Fees on a tab without an account would belong to no payer, since SavePartition skips the
    // lines of such a tab.
    for (int t = 0; t < 5; ++t) {
        const int s = kTabSlots[t];
        if (txtAccount(s)->text().trimmed().isEmpty() && amountOf(txtTotalPF(s)) > Currency()) {
            MsgBox(QString::fromLatin1(kDoctorsMessages[t]), Icon::Critical, QStringLiteral("Important"));
            return false;
        }
    }
    // Each payer once: a partition's account is neither the primary's nor
    // another partition's.
    QSet<QString> seen{primary.toUpper()};
    for (int s : kTabSlots) {
        const QString acc = txtAccount(s)->text().trimmed().toUpper();
        if (acc.isEmpty())
            continue;
        if (seen.contains(acc)) {
            MsgBox(acc == primary.toUpper()
                       ? kSameAccount
                       : QStringLiteral("The same account is entered on two partitions! Please check your entries."),
                   Icon::Critical, QStringLiteral("WARNING!"));
            return false;
        }
        seen.insert(acc);
    }
    // The primary account is included: its share turns negative when the partitions take more than
    // the bill, and it then gets its own message.
    for (int s : kDbOrder) {
        if (amountOf(txtHospital(s)).isNegative() || amountOf(txtTotalPF(s)).isNegative()
            || amountOf(txtTotal(s)).isNegative()) {
            MsgBox(s == kPrimary ? QStringLiteral("The partitioned amounts exceed the bill: the primary account's "
                                                  "share may not be negative. Please check your entries.")
                                 : QStringLiteral("A partitioned amount may not be negative. Please check your entries."),
                   Icon::Critical);
            return false;
        }
    }
    // The bill and each share are written in the computed form and read back before comparing, so
    // both sides have the precision of that text. A primary total of 10000 and a partition of 4000
    // match a bill of 14000; any difference stops the save.
    const Currency bill = Currency::fromText(computed(hospitalTotal() + feeTotal())).value_or(Currency());
    Currency sum;
    for (int s = 0; s < 6; ++s)
        sum += Currency::fromText(computed(amountOf(txtTotal(s)))).value_or(Currency());
    if (sum != bill) {
        MsgBox(QStringLiteral("Partitioned amounts is not equal to total bill!"), Icon::Critical);
        return false;
    }
    return true;
}

bool frmTransferAccount::SavePartition(QString &error)
{
    Hourglass busy;
    partition::SplitSave save;
    save.admission = AdmissionNumber;
    save.employee = emp();
    for (int i = 0; i < 6; ++i) {
        // The position i is the payer's place in the save and s is its slot on the form; the two
        // must not be mixed up.
        const int s = kDbOrder[i];
        save.payers[i] = {txtAccount(s)->text(), amountOf(txtTotal(s)), amountOf(txtHospital(s)), amountOf(txtTotalPF(s))};
    }
    // Only this client's save needs the doctors' revenue codes. For others the query per doctor is
    // skipped and the code is sent empty.
    save.withRevenue = ClientName == QLatin1String("HQTNB");
    // What each partition carries now.
    for (int s : kTabSlots) {
        FlexGrid *g = grdDoctor(s);
        const QString account = txtAccount(s)->text();
        for (int r = 1; r < g->Rows(); ++r) {
            const QString code = g->TextMatrix(r, 1).trimmed();
            // Passes over the blank row of an empty grid and tabs that have no payer.
            if (code.isEmpty() || account.trimmed().isEmpty())
                continue;
            save.moves << partition::FeeMove{account, code, gridAmount(g, r),
                                             save.withRevenue ? GetDoctorRevenueID(code) : QString()};
        }
    }
    save.loaded = QStringList(m_loadedLines.cbegin(), m_loadedLines.cend());
    // Sorted so that the save handles the earlier lines in the same order each time, whatever
    // order the container gives them in.
    save.loaded.sort();
    // The status of this admission only: the ledger's last choice when
    // that ledger shows this admission, else the stored one stays.
    for (Form *f : forms::loadedForms())
        if (f->name() == QLatin1String("frmPatientsLedger")
            && f->property("AdmissionNumber").toString().trimmed() == AdmissionNumber.trimmed())
            save.status = ::AccountStatus;
    db::Connection &c = conn();
    // The caller tells a failure with the server's message.
    return forms::SaveInTransaction(c, &error, [&] { partition::saveSplit(c, save); });
}

void frmTransferAccount::cmdAccountOK_Click()
{
    // Catches the clash of the first partition with the primary account before the general checks.
    // Two empty boxes are not a clash; the missing primary account is reported by
    // ValidatePartition.
    if (txtAccount(kPrimary)->text().trimmed() == txtAccount(0)->text().trimmed()
        && !txtAccount(0)->text().trimmed().isEmpty()) {
        MsgBox(kSameAccount, Icon::Critical, QStringLiteral("WARNING!"));
        return;
    }
    if (!ValidatePartition())
        return;
    QString error;
    // On failure the window stays open with its entries, so the user can try again after reading
    // the server's message.
    if (!SavePartition(error)) {
        MsgBox(QStringLiteral("There was a problem while saving the data... ") + QStringLiteral("\n\n") + db::ServerProblem(error),
               MsgStyle(Buttons::OK, Icon::Critical));
        return;
    }
    // Saved: later saves start from what is stored now.
    remark(QStringLiteral("Click OK ") + txtIDNum->text() + QStringLiteral(";"));
    MsgBox(QStringLiteral("Account successfully transferred... "), MsgStyle(Buttons::OK, Icon::Information));
    unload();
}

void frmTransferAccount::cmdAccountCancel_Click()
{
    remark(QStringLiteral("Click Cancel;"));
    unload();
}

void frmTransferAccount::Form_Unload(bool &Cancel)
{
    // Cancel is left as it is, so this handler does not hold the window open; it only records the
    // closing, after OK and Cancel alike.
    Q_UNUSED(Cancel)
    remark(QStringLiteral("Close Partition Account;"));
}
