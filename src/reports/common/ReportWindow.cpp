/*
 * Carries out the steps that report-parameter windows have in common: it checks the period, fills
 * a code and its name from a look-up, and runs a report from its filling commands to the viewer.
 * The Connect functions only attach handlers to a window; the check itself is CheckCodePair, which
 * runs as the code box is left. A "..." button does no look-up of its own: BrowseCode moves the
 * focus through the box, so typing and clicking end in the same check. RunReport is the one path
 * that sends commands and opens a template, and it turns exceptions into a message and false.
 */
#include "reports/common/ReportWindow.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/CompanySearch.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/DayEnd.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <exception>

using namespace forms;

namespace reportkit {

QDate ServerToday()
{
    // Two cases fall back to the workstation's clock: CurDate does not convert at all, or it
    // converts to something that is not a valid date.
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur && cur->isValid() ? cur->date() : QDate::currentDate();
}

QString Mdy(const QDate &d) { return DateText(d); }
QString MdyEnd(const QDate &d) { return DayEndText(d); }

bool ReportPeriodValid(const QDate &start, const QDate &end, const QDate &today)
{
    // A null QDate sorts before every real one, so without the validity test an empty start would
    // pass as earlier than the end. Both limits are inclusive: start, end and today on the same
    // day make a valid period of one day.
    return start.isValid() && end.isValid() && start <= end && end <= today;
}

bool CheckReportPeriod(const QDate &start, const QDate &end, const QDate &today)
{
    if (ReportPeriodValid(start, end, today))
        return true;
    MsgBox(QStringLiteral("Invalid Report Period..."));
    return false;
}

bool CheckPeriodOrder(const QDate &start, const QDate &end)
{
    if (start.isValid() && end.isValid() && start <= end)
        return true;
    MsgBox(QStringLiteral("Invalid Report Period..."));
    return false;
}

void NoReportFor(const QString &reportType)
{
    MsgBox(QStringLiteral("There is no report for \"%1\" in this window.").arg(reportType), Icon::Information);
}

namespace {
void connectSignatoryBoxes(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes, QString *title)
{
    // The handlers outlive this call. BOXES is therefore captured by value, while TITLE is kept as
    // a bare pointer, so the string it points to must live as long as the window can still run
    // them.
    window.onGotFocus(boxes, [boxes](int Index) {
        if (Index == 0)
            boxes(0)->selectAll();
    });
    window.onValidate(boxes, [boxes, title](int Index, bool &Cancel) {
        if (Index == 0)
            CheckCodePair(boxes(0), boxes(1), {Lookup::SectionHead, false, QString()}, Cancel, title);
    });
}
} // namespace

void ConnectSignatory(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes,
                      const forms::CtlArray<QPushButton> &buttons, QString *title)
{
    connectSignatoryBoxes(window, boxes, title);
    window.onClick(buttons, [&window, boxes](int Index) {
        if (Index == 0)
            BrowseCode(window, boxes(0), false);
    });
}

void ConnectSignatory(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes, QObject *button,
                      QString *title)
{
    connectSignatoryBoxes(window, boxes, title);
    window.onClick(button, [&window, boxes] { BrowseCode(window, boxes(0), false); });
}

void ConnectCompanyCode(forms::Form &window, const forms::CtlArray<QLineEdit> &boxes, QObject *button)
{
    window.onClick(button, [&window, boxes] { BrowseCode(window, boxes(0), false); });
    // Leaving the code box and clicking the button meet in this handler, so the rule for the
    // company code stands in one place. Index 1, the name box, is left unchecked.
    window.onValidate(boxes, [boxes](int Index, bool &Cancel) {
        if (Index == 0)
            CheckCodePair(boxes(0), boxes(1), {Lookup::Company, true, QStringLiteral("Account Code does not exist...")},
                          Cancel);
    });
}

void ClearCodePair(QLineEdit *code, QLineEdit *name)
{
    setText(code, QString(), Events::Suppress);
    setText(name, QString(), Events::Suppress);
}

void CheckCodePair(QLineEdit *code, QLineEdit *name, const CodeRule &rule, bool &Cancel, QString *title)
{
    const QString text = Text(code);
    // Returns with CANCEL untouched, so the focus may move on: under numberPasses "1234" is
    // accepted here, while "ABC" goes on to the search.
    if (rule.numberPasses && IsNumeric(text))
        return;
    // The search answers found or not and leaves the chosen entry in its own fields; each case
    // copies them into locals before the boxes are written.
    billing::clsSearch &s = ledger::CompanySearch();
    bool found = false;
    QString chosenCode, chosenName, chosenTitle;
    switch (rule.lookup) {
    case Lookup::Company:
        found = s.SearchCompany(text.trimmed());
        chosenCode = s.CompanyCode;
        chosenName = s.CompanyName;
        break;
    case Lookup::BusinessClass:
        found = s.SearchBusinessClass(text.trimmed());
        chosenCode = s.BusinessClassCode;
        chosenName = s.BusinessClass;
        break;
    // The one look-up that yields a title. After a successful company or business class search
    // chosenTitle is still empty, so a TITLE passed along would be emptied.
    case Lookup::SectionHead:
        found = s.SearchSectionHead(text.trimmed());
        chosenCode = s.ResultCode;
        chosenName = s.SectionHead;
        chosenTitle = s.SectionHeadTitle;
        break;
    }
    if (!found) {
        ClearCodePair(code, name);
        if (title)
            title->clear();
        if (!rule.refusal.isEmpty())
            MsgBox(rule.refusal, Icon::Critical);
        Cancel = true;
        return;
    }
    setText(code, chosenCode, Events::Suppress);
    setText(name, chosenName, Events::Suppress);
    if (title)
        *title = chosenTitle;
}

void BrowseCode(forms::Form &window, QWidget *codeBox, bool browse)
{
    // The order matters: the check runs when the box is left, so the box must hold the focus
    // before the tab is sent.
    auto tab = [&] {
        SetFocus(codeBox);
        window.sendTab();
    };
    if (browse)
        RunBrowseLookup(tab);
    else
        tab();
}

bool OffersExport(ExportOffer offer, const QString &client)
{
    // There is no default, so a compiler that warns about unhandled enumerators points here when
    // one is added. The return after the switch serves a value outside the enum.
    switch (offer) {
    case ExportOffer::None:
        return false;
    case ExportOffer::ClientKQF:
        return client == QLatin1String("KQF");
    case ExportOffer::EveryClient:
    case ExportOffer::EveryClientFile:
        return true;
    }
    return false;
}

QString ReportPath(const QString &templateName) { return ReportFolder + QStringLiteral("\\") + templateName; }

bool RunReport(forms::Form &window, const ReportRun &run)
{
    ReportRunner runner;
    const QString file = ReportPath(run.templateName);
    try {
        {
            // BUSY lasts for this inner block, so it has ended before the report is read and
            // before a question or the viewer opens.
            Hourglass busy;
            // Commands and fill come before open, so the tables are filled when the report is
            // opened. One that throws skips all the steps after it.
            for (const ProcCall &call : run.commands)
                shellUser().SQLCONNECTION().execute(call);
            if (run.fill)
                run.fill();
            runner.open(file, run.params);
            for (const Subreport &s : run.subreports)
                runner.openSubreport(s.name, s.params);
        }
        // Read before the window goes: a read stopped leaves the window as it was.
        if (!ReadOrTellStopped(runner, shellUser().SQLCONNECTION()))
            return false;
        // WINDOW is not used below this point, but RUN still is: the caller must keep it alive
        // past the unload, until show has returned.
        if (run.closesWindow)
            window.unload();
        if (OffersExport(run.exportOffer, ClientName)) {
            if (run.exportOffer == ExportOffer::EveryClientFile)
                runner.exportToExcel(file, ExportQuestion::File, 21);
            else
                runner.exportToExcel(file, ExportQuestion::Report, 29);
        }
        runner.show(run.groupTree, run.caption, run.directPrint, true);
        return true;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return false;
    }
}

AccountInfo AccountName(const QString &code)
{
    const AccountRecord a = LookUpAccount(shellUser().SQLCONNECTION(), code);
    return {a.company, a.address, a.officer};
}

void SpecificOpensCode(forms::Form &window, const forms::CtlArray<QRadioButton> &options, QLineEdit *code,
                       QWidget *find)
{
    window.onGotFocus(options, [code, find](int Index) {
        if (Index != 1)
            return;
        // Enabling comes first because Qt gives no focus to a disabled widget.
        setEnabled(code, true);
        setEnabled(find, true);
        SetFocus(code);
    });
}

QGroupBox *PeriodWindow::addPeriodFrame(const QString &title, int top, int height)
{
    // The names repeat those the class gives its Ctl members and must stay in step with them. The
    // second picker ends at 5040 + 1700 = 6740 twips, which leaves 820 of the frame's 7560 to its
    // right.
    auto *dates = add<QGroupBox>(QStringLiteral("Frame1"), 120, top, 7560, height);
    dates->setTitle(title);
    addAt<QLabel>(QStringLiteral("Label3"), 0, QStringLiteral("Beginning Date: "), 240, 380, 1500, 285, dates);
    auto *b = add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1740, 350, 1700, 315, dates);
    addAt<QLabel>(QStringLiteral("Label3"), 1, QStringLiteral("Ending Date: "), 3720, 380, 1300, 285, dates);
    auto *e = add<QDateEdit>(QStringLiteral("dtpEndingDate"), 5040, 350, 1700, 315, dates);
    for (QDateEdit *d : {b, e}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    return dates;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace reportkit
