/*
 * Shows a company's balance split by age as of a report date, lets the clerk correct the figures
 * and posts them to a summary log. Generate fills the total and the five aging boxes from a stored
 * procedure, but posting reads the boxes again, so typed figures count as well and Generate is not
 * required first. Posting checks the total against the breakdown, asks before replacing an earlier
 * posting and then saves. The window is cleared at load and after a successful save; a refused or
 * failed posting keeps the entries.
 */
#include "reports/additional/frmQO.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/ProcCall.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {
const QString kImportant = QStringLiteral("IMPORTANT");
const QString kZero = QStringLiteral("0.00");
} // namespace

frmQO::frmQO() = default;

// The order, youngest debt first, is a contract: cmdGenerate_Click pairs the boxes with its column
// list by position, and cmdPost_Click appends them to the save call in this order.
std::array<QLineEdit *, 5> frmQO::AgingBoxes() const
{
    return {txtCurrent.get(), txt31To60.get(), txt61To90.get(), txt91To120.get(), txtOver120.get()};
}

Currency frmQO::AgingSum() const
{
    Currency sum;
    for (QLineEdit *b : AgingBoxes())
        sum += TextToCurrency(Text(b));
    return sum;
}

void frmQO::build()
{
    setCaption(QStringLiteral("Quality Objective Report"));
    setClientSize(6900, 5200);

    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Company"), 120, 190, 1300, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1440, 160, 1200, 315);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2700, 160, 3540, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6300, 160, 420, 315);
    setCausesValidation(find, false);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("Report Date"), 120, 640, 1300, 285);
    // The period pickers are numbered from 1: 1 is the report date that selects the balance and
    // the log entry, 2 the send date, which is only saved.
    auto *report = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 1440, 610, 1700, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral("Send Date"), 3300, 640, 1200, 285);
    auto *send = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 2, 4500, 610, 1700, 315);
    for (QDateEdit *d : {report, send}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    add<QPushButton>(QStringLiteral("cmdGenerate"), QStringLiteral("Generate Balance"), 1440, 1060, 2200, 400);

    auto *details = add<QGroupBox>(QStringLiteral("fraDetails"), 120, 1600, 6600, 2700);
    details->setTitle(QStringLiteral("Details"));
    // Runs parallel to the captions below, so both lists must change together. The loop also takes
    // Label1 indexes 3 to 8, as 0 to 2 are used above.
    const char *const names[] = {"txtAmount", "txtCurrent", "txt31To60", "txt61To90", "txt91To120", "txtOver120"};
    const char *const captions[] = {"Total Amount", "Current", "31 - 60 Days", "61 - 90 Days", "91 - 120 Days",
                                    "Over 120 Days"};
    for (int i = 0; i < 6; ++i) {
        const int top = 330 + i * 380;
        addAt<QLabel>(QStringLiteral("Label1"), 3 + i, QString::fromLatin1(captions[i]), 240, top + 30, 2000, 285, details);
        auto *box = add<QLineEdit>(QString::fromLatin1(names[i]), 2400, top, 2200, 315, details);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    add<QPushButton>(QStringLiteral("cmdPost"), QStringLiteral("&POST"), 5100, 4500, 1620, 480)->setFlat(true);

    reportkit::ConnectCompanyCode(*this, txtAccount, cmdFind);
    // Enter in the code box runs its check, as leaving it does.
    onKeyDown(txtAccount(0), [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            // Zeroing the code uses up the Enter key, and the Tab sent in its place moves the
            // focus out of the box.
            KeyCode = 0;
            sendTab();
        }
    });
    onClick(cmdGenerate, [this] { cmdGenerate_Click(); });
    onClick(cmdPost, [this] { cmdPost_Click(); });
}

void frmQO::Form_Load() { ClearAll(); }

// Brings back the state of a fresh window, with both dates on the workstation's today and the
// amounts at zero. Without a company code neither button goes on, so a second press after a
// posting cannot post again.
void frmQO::ClearAll()
{
    const QDate today = QDate::currentDate();
    Quiet q(this);
    for (int i : {1, 2})
        dtpPeriod(i)->setDate(today);
    reportkit::ClearCodePair(txtAccount(0), txtAccount(1));
    setText(txtAmount, kZero);
    for (QLineEdit *b : AgingBoxes())
        setText(b, kZero);
}

void frmQO::cmdGenerate_Click()
{
    // Zeroed ahead of every test, so that a missing code or an empty result cannot leave the
    // former company's figures beside the new one.
    setText(txtAmount, kZero);
    for (QLineEdit *b : AgingBoxes())
        setText(b, kZero);
    const QString code = Text(txtAccount(0));
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Please select company account first."), Icon::Critical, kImportant);
        return;
    }
    Hourglass busy;
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..ZEVA_GetCompanyBalanceSOA"), {reportkit::MdyEnd(dtpPeriod(1)->date()), code}));
    // No row is not reported: the zeros set above stay as the answer.
    if (rs.eof())
        return;
    setText(txtAmount, AmountText(Currency::fromVariant(rs.value(QStringLiteral("balance")))));
    // Each column goes to the box at the same position: Age30Day fills the 31 to 60 box, and
    // Age120Day the one for over 120 days.
    const char *const columns[] = {"AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"};
    const auto boxes = AgingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        setText(boxes[i], AmountText(Currency::fromVariant(rs.value(QString::fromLatin1(columns[i])))));
}

// Runs its checks from the cheapest on: company, then total, then the server's earlier posting.
// Nothing is written until the save call near the end.
void frmQO::cmdPost_Click()
{
    // The log is kept per company account: nothing to post without one
    // (the server refuses it too).
    const QString code = Text(txtAccount(0)).trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Please select company account first."), Icon::Critical, kImportant);
        SetFocus(txtAccount(0));
        return;
    }
    Currency total = TextToCurrency(Text(txtAmount));
    const Currency sum = AgingSum();
    // A total left at zero is taken from the breakdown: boxes of 100.00 and 50.00 put 150.00 in
    // the total and pass the next test. A typed total of 200.00 is not overwritten and is refused
    // there.
    if (total.isZero()) {
        total = sum;
        setText(txtAmount, AmountText(sum));
    }
    if (sum != total) {
        MsgBox(QStringLiteral("Please check the Total Amount Entered. Total Amount is not equal with the Total Amount "
                              "entered in the breakdown."),
               Icon::Information, kImportant);
        return;
    }
    // The same text goes to the look-up and to the save, so both name the same day for the
    // account.
    const QString reportDate = reportkit::Mdy(dtpPeriod(1)->date());
    db::Connection &c = shellUser().SQLCONNECTION();
    // The posting this one replaces, as the clerk is shown it: the save
    // names it, and the server refuses when another clerk changed it since.
    QString replacesAt, replacesBy;
    {
        db::Recordset earlier =
            c.execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadPostedSummaryLog"), {reportDate, code}));
        // With no earlier posting both marks stay empty and go to the save that way.
        if (!earlier.eof()) {
            if (MsgBox(QStringLiteral("Do you want to delete existing record posted last %1 by %2?")
                           .arg(earlier.text(QStringLiteral("TransDate")), earlier.text(QStringLiteral("UserName"))),
                       Buttons::YesNo, kImportant)
                != Answer::Yes)
                return;
            // Written out to the millisecond, since the server has to recognise the very posting
            // shown; a time cut to seconds, 14:03:07 for 14:03:07.250, would no longer be equal. A
            // value that is not a date-time is passed as its own text.
            const QVariant at = earlier.value(QStringLiteral("TransDate"));
            replacesAt = at.typeId() == QMetaType::QDateTime
                             ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                             : at.toString();
            // The user's ID is sent, although the question shows the user's name.
            replacesBy = earlier.text(QStringLiteral("UserID")).trimmed();
        }
    }
    ProcCall save(QStringLiteral("Billing..ZEVA_SavePostedSummaryLog"),
                  {reportDate, code, reportkit::Mdy(dtpPeriod(2)->date()), total, EmployeeCode});
    // The arguments go by position: five above, then the five ages, then the time and user of the
    // replaced posting, twelve in all.
    for (QLineEdit *b : AgingBoxes())
        save.arg(TextToCurrency(Text(b)));
    save.arg(replacesAt).arg(replacesBy);
    try {
        c.execute(save);
    } catch (const std::exception &e) {
        // An error thrown by the save is shown with its own text, and the return skips the success
        // message and ClearAll, so the clerk can try again without retyping.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, kImportant);
        return;
    }
    MsgBox(QStringLiteral("Entry Successfully Posted."), Icon::Information, QStringLiteral("MESSAGE"));
    ClearAll();
}
