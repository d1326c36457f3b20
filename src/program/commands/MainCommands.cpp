// The dispatcher of the main window's commands and the commands with logic
// of their own.

#include "program/commands/MainCommands.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "app/ReportRunner.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/registry/Components.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <stdexcept>

namespace commands {

using namespace forms;

namespace {

// "optOption(0)" -> the registered name of array element 0.
QString controlName(const QString &name)
{
    // The pattern is anchored at both ends, so only a whole name with a numeric index is taken
    // apart; "txtName" or "opt(0)x" is looked up as it stands. Being static, it is compiled once.
    static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = element.match(name);
    if (m.hasMatch())
        return elementName(m.captured(1), m.captured(2).toInt());
    return name;
}

// Callers may dereference the result without a check: an unknown name throws, and the text names
// both window and control. Under RunCommand that text ends up in a message box.
QObject *controlOf(Form &f, const QString &name)
{
    QObject *c = f.control(controlName(name));
    if (!c)
        throw std::logic_error(QStringLiteral("%1 has no control named %2").arg(f.name(), name).toStdString());
    return c;
}

// Geometry steps need a real widget. A registered object that is not a QWidget passes controlOf
// but is refused here instead of yielding a null pointer for place().
QWidget *widgetOf(Form &f, const QString &name)
{
    auto *w = qobject_cast<QWidget *>(controlOf(f, name));
    if (!w)
        throw std::logic_error(QStringLiteral("%1.%2 is no window control").arg(f.name(), name).toStdString());
    return w;
}

// Here the value goes through resolved(); the control steps and the module step read s.value as
// stored. A value that has to be resolved at run time therefore belongs in a Property step.
void setProperty(Form &f, const Step &s) { SetMember(f, s.name, s.resolved()); }

void applyControl(Form &f, const Step &s)
{
    switch (s.kind) {
    case StepKind::Visible:
        setVisible(controlOf(f, s.name), s.value.toBool());
        break;
    case StepKind::Enabled:
        setEnabled(controlOf(f, s.name), s.value.toBool());
        break;
    case StepKind::Caption:
        setCaption(controlOf(f, s.name), s.value.toString());
        break;
    case StepKind::Value:
        setValue(controlOf(f, s.name), s.value.toInt());
        break;
    // Read-only differs from disabled: the text can still be selected and copied. Controls other
    // than a QLineEdit throw, even other kinds of text editor.
    case StepKind::Locked: {
        auto *box = qobject_cast<QLineEdit *>(controlOf(f, s.name));
        if (!box)
            throw std::logic_error(QStringLiteral("%1.%2 is no text box").arg(f.name(), s.name).toStdString());
        box->setReadOnly(s.value.toBool());
        break;
    }
    // The step names the tab control, and s.index picks the page, counted from 0. Disabling
    // affects that page alone, not the whole control.
    case StepKind::TabEnabled: {
        auto *tabs = qobject_cast<QTabWidget *>(controlOf(f, s.name));
        if (!tabs)
            throw std::logic_error(QStringLiteral("%1.%2 is no tab control").arg(f.name(), s.name).toStdString());
        tabs->setTabEnabled(s.index, s.value.toBool());
        break;
    }
    // place() takes all four values, so the three that do not change are read back from the
    // widget. Geometry steps on one control thus add up: a Left step followed by a Width step
    // keeps the new left edge.
    case StepKind::Left: {
        QWidget *w = widgetOf(f, s.name);
        place(w, s.value.toInt(), Top(w), Width(w), Height(w));
        break;
    }
    case StepKind::Top: {
        QWidget *w = widgetOf(f, s.name);
        place(w, Left(w), s.value.toInt(), Width(w), Height(w));
        break;
    }
    case StepKind::Width: {
        QWidget *w = widgetOf(f, s.name);
        place(w, Left(w), Top(w), s.value.toInt(), Height(w));
        break;
    }
    case StepKind::Height: {
        QWidget *w = widgetOf(f, s.name);
        place(w, Left(w), Top(w), Width(w), s.value.toInt());
        break;
    }
    // The date is always the current day; s.value holds the display format, not a date.
    case StepKind::DateToday: {
        auto *d = qobject_cast<QDateEdit *>(controlOf(f, s.name));
        if (!d)
            throw std::logic_error(QStringLiteral("%1.%2 is no date picker").arg(f.name(), s.name).toStdString());
        d->setDate(QDate::currentDate());
        d->setDisplayFormat(s.value.toString());
        break;
    }
    // The three form steps act on the window itself, so s.name is not read and no control lookup
    // can fail.
    case StepKind::FormCaption:
        f.setCaption(s.value.toString());
        break;
    case StepKind::FormWidth:
        f.setWidth(s.value.toInt());
        break;
    case StepKind::FormHeight:
        f.setHeight(s.value.toInt());
        break;
    // RunVariant handles these two kinds in its first pass. They are listed so that the switch
    // names them, and passing one in here changes nothing.
    case StepKind::Property:
    case StepKind::Module:
        break;
    }
}

bool targetExists(const QString &name) { return form(name) != nullptr; }

} // namespace

bool IsRealWindow(const Form &f)
{
    return QLatin1String(f.metaObject()->className()) == f.name();
}

void SetMember(Form &f, const QString &name, const QVariant &value)
{
    const QByteArray n = name.toLatin1();
    const bool declared = f.metaObject()->indexOfProperty(n.constData()) >= 0;
    if (!declared && IsRealWindow(f))
        throw std::logic_error(QStringLiteral("%1 has no property %2").arg(f.name(), name).toStdString());
    // QObject::setProperty returns false for every dynamic property, even though the value is
    // stored. A false result therefore means a rejected value only when the property is declared,
    // hence the second condition.
    if (!f.setProperty(n.constData(), value) && declared)
        throw std::logic_error(
            QStringLiteral("%1.%2 does not take the value %3").arg(f.name(), name, value.toString()).toStdString());
}

QVariant GetMember(const Form &f, const QString &name)
{
    const QByteArray n = name.toLatin1();
    if (f.metaObject()->indexOfProperty(n.constData()) < 0 && IsRealWindow(f))
        throw std::logic_error(QStringLiteral("%1 has no property %2").arg(f.name(), name).toStdString());
    return f.property(n.constData());
}

const Command *FindCommand(const QString &name)
{
    // Iterates by reference, so the returned pointer refers to the table's own element and not to
    // a copy. The comparison is case-sensitive, and with duplicate names the first row wins.
    for (const Command &c : CommandTable())
        if (c.name == name)
            return &c;
    return nullptr;
}

const Variant *VariantFor(const Command &command, const QString &client)
{
    // The variant with an empty client is the default. It is only remembered while the loop goes
    // on, so an exact match wins wherever it stands: with rows "" then "KQF", client "KQF" gets
    // the second and other clients the first. With neither a match nor a default the result is
    // null.
    const Variant *fallback = nullptr;
    for (const Variant &v : command.variants) {
        if (v.client.isEmpty())
            fallback = &v;
        else if (v.client == client)
            return &v;
    }
    return fallback;
}

bool IsAvailable(const Command &command)
{
    // A handler row is judged by its needs list alone; an empty list makes the command available
    // at once.
    if (command.handler) {
        for (const QString &w : command.needs)
            if (!targetExists(w))
                return false;
        return true;
    }
    // A client with neither its own variant nor a default has no window to open, so the command is
    // unavailable for it.
    const Variant *v = VariantFor(command, ClientName);
    return v && targetExists(v->target);
}

bool IsCommandAvailable(const QString &name)
{
    const Command *c = FindCommand(name);
    return c && IsAvailable(*c);
}

// Broader than the negation of IsAvailable: a command can run for the current client and still be
// listed because another client's window is absent. A row with no variants at all is not listed,
// though it is unavailable.
QStringList WaitingCommands()
{
    QStringList out;
    for (const Command &c : CommandTable()) {
        bool waiting = false;
        if (c.handler) {
            for (const QString &w : c.needs)
                waiting = waiting || !targetExists(w);
        } else {
            // Every client's variant counts.
            for (const Variant &v : c.variants)
                waiting = waiting || !targetExists(v.target);
        }
        if (waiting)
            out << c.name;
    }
    return out;
}

bool CheckSelectedPatient(Check check)
{
    if (check == Check::None)
        return true;
    // The earlier selection is cleared before asking, so that a cancelled or partial choice cannot
    // leave the previous patient's numbers for the command to use.
    SelectedHospNum.clear();
    SelectedIDNum.clear();
    // The account number is reset only when the check asks for an account as well; Check::Patient
    // does not touch it here.
    if (check == Check::PatientAndAccount)
        SelectedAccountNum.clear();
    return GetSelectedPatient();
}

void RunVariant(const Variant &variant)
{
    Form *f = form(variant.target);
    if (!f)
        return;
    // Members first, so a load caused by a control step sees this command's
    // selector rather than the one of the window's previous use.
    for (const Step &s : variant.steps) {
        // This pass takes only members and the PeriodReportCode global. Both must be in place
        // before the second pass, because a control step may already make the window load its
        // data.
        if (s.kind == StepKind::Property)
            setProperty(*f, s);
        else if (s.kind == StepKind::Module && s.name == QLatin1String("PeriodReportCode"))
            PeriodReportCode = s.value.toString();
    }
    for (const Step &s : variant.steps)
        if (s.touchesControl())
            applyControl(*f, s);
    // A show mode other than these two leaves the window prepared but not shown. A step that
    // throws also ends the run before this point, with the earlier steps already applied.
    if (variant.show == ShowMode::Modal)
        f->showModal();
    else if (variant.show == ShowMode::Modeless)
        f->show();
}

bool RunCommand(const Command &command)
{
    // This is the only path that returns false. A cancelled patient selection or an error that was
    // shown still returns true, so true means "handled", not "succeeded".
    if (!IsAvailable(command))
        return false;
    // A command runs from a menu or button click: an error it meets (the
    // database, a template, a window) is shown and the program goes on.
    try {
        // Handlers make their own patient check where they need one; command.check and the
        // variants are not consulted for these rows.
        if (command.handler) {
            command.handler();
            return true;
        }
        if (!CheckSelectedPatient(command.check))
            return true;
        if (const Variant *v = VariantFor(command, ClientName))
            RunVariant(*v);
    } catch (const std::exception &e) {
        // The messages thrown above were built with toStdString, which encodes UTF-8, so they are
        // decoded the same way to keep non-ASCII names intact.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
    return true;
}

bool RunMainCommand(const QString &name)
{
    const Command *c = FindCommand(name);
    return c && RunCommand(*c);
}

// Searches only the additional-reports rows. Both tables share RunCommand, but a name is looked up
// in one of them, depending on which window asks.
const Command *FindAdditionalReportCommand(const QString &name)
{
    for (const Command &c : AdditionalReportCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

bool RunAdditionalReportCommand(const QString &name)
{
    const Command *c = FindAdditionalReportCommand(name);
    return c && RunCommand(*c);
}

void InitializefrmAging()
{
    Form *f = form(QStringLiteral("frmAging"));
    if (!f)
        return;
    // Only control and form steps take effect here, since no member pass is made. Nothing is
    // caught either: a missing control throws to the caller.
    for (const Step &s : InitializefrmAgingSteps())
        applyControl(*f, s);
}

// ---------------------------------------------------------------------------
// Commands with logic of their own
// ---------------------------------------------------------------------------

namespace {

// The separator is added here, so callers pass a bare file name: folder "R" and
// "CoMakerReport.rpt" give "R\CoMakerReport.rpt".
QString templatePath(const QString &file) { return ReportFolder + QStringLiteral("\\") + file; }

// Sets the members but does not show the window, leaving the caller to choose show() or
// showModal(). Returns null when the window does not exist; a member a real window does not
// declare throws.
Form *openWindow(const QString &name, const QList<std::pair<const char *, QVariant>> &members)
{
    Form *f = form(name);
    if (!f)
        return nullptr;
    for (const auto &[member, value] : members)
        SetMember(*f, QString::fromLatin1(member), value);
    return f;
}

} // namespace

void mnuBlocklist_Click()
{
    if (!CheckSelectedPatient(Check::Patient))
        return;
    db::Connection &c = SharedConnection();
    // Stays false when the patient has no master row or any status other than "B"; in both cases
    // the user is asked about blocklisting, not about revoking it.
    bool blocklisted = false;
    db::Recordset rs = c.execute(Statement("Select PatientStatus from Patient_Data..tbMaster Where HospNum = ?", {SelectedHospNum}));
    if (!rs.eof())
        blocklisted = rs.text(QStringLiteral("PatientStatus")) == QLatin1String("B");
    const QString question = QStringLiteral("Are you sure you want to ")
                             + (blocklisted ? QStringLiteral("revoke blocklisting of ") : QStringLiteral("blocklist "))
                             + QStringLiteral("the patient?");
    if (MsgBox(question, Buttons::YesNo | Icon::Question, QStringLiteral("Warning")) != Answer::Yes)
        return;
    {
        // The inner block ends the hourglass before the result message appears.
        Hourglass busy;
        // The procedure receives just the patient number. The status read above decides the
        // wording of the question and of the final message, and is not passed on.
        c.execute(ProcCall(QStringLiteral("Billing..sp_Zeva_BlockListOrRevokeBlocklisting"), {SelectedHospNum}));
    }
    MsgBox(blocklisted ? QStringLiteral("Revoke blocklisting successfull")
                       : QStringLiteral("The patient has been successfully blocklisted"),
           Icon::Information, QStringLiteral("Notification"));
}

void mnuConsolidatedPatientsAR_Click()
{
    ReportRunner runner;
    if (!CheckSelectedPatient(Check::Patient))
        return;
    {
        // The hourglass covers the procedure and the loading of the report, and is gone when the
        // block ends, before the report is shown. The runner is declared outside the block because
        // it is needed afterwards.
        Hourglass busy;
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_Zeva_RepConsolidatedPatientsAR"), {SelectedHospNum}));
        runner.open(templatePath(QStringLiteral("ConsolidatedARPatients.rpt")), {Address1});
    }
    runner.show(false, QStringLiteral("Consolidated AR Patients"), false, true);
}

// The line naming the invoice that holds the visit, and what lifts it.
static QString InvoiceToCancel(const QString &invoice)
{
    // Both stay empty when the invoice has no master row, and the sentence then leaves out their
    // parts. The left join keeps the invoice row even if its account has no company entry.
    QString date, company;
    db::Recordset rs = SharedConnection().execute(
        Statement("Select i.InvoiceDate, i.AccountNum, c.Company From Billing..tbZevaInvoiceMaster i Left "
                  "Join Build_File..tbCoCompany c On c.AccountNum = i.AccountNum Where i.InvoiceNumber = ?", {invoice}));
    if (!rs.eof()) {
        date = DateText(ToDate(rs.value(QStringLiteral("InvoiceDate"))));
        company = rs.text(QStringLiteral("Company")).trimmed();
        // Without a company name the account number stands in for it, so the user still learns
        // whom the invoice was made out to.
        if (company.isEmpty())
            company = rs.text(QStringLiteral("AccountNum")).trimmed();
    }
    // Starts with a line break because the caller appends it to its own message. With all parts
    // found it reads "It is on invoice 123 of <date> to <company>; cancel that invoice first,
    // ...".
    QString line = QStringLiteral("\r\nIt is on invoice %1").arg(invoice);
    if (!date.isEmpty())
        line += QStringLiteral(" of %1").arg(date);
    if (!company.isEmpty())
        line += QStringLiteral(" to %1").arg(company);
    return line + QStringLiteral("; cancel that invoice first, then change the account.");
}

void mnuUpdateOfAccountNumber_Click()
{
    if (!CheckSelectedPatient(Check::Patient))
        return;
    // An empty invoice number means the visit is not invoiced. This test comes before the
    // multiple-account one, so a patient to whom both apply is told about the invoice.
    if (const QString invoice = InvoiceNumberOf(SelectedIDNum, SelectedAccountNum); !invoice.isEmpty()) {
        MsgBox(QStringLiteral("You cannot update primary account number \r\nPatient's account has already been invoiced.")
                   + InvoiceToCancel(invoice),
               Icon::Exclamation, QStringLiteral("WARNING!"));
        return;
    }
    if (IsMultipleAccount(SelectedIDNum)) {
        MsgBox(QStringLiteral("You cannot update primary account number because this patient has multiple accounts."),
               Icon::Critical, QStringLiteral("Warning!"));
        return;
    }
    if (Form *f = openWindow(QStringLiteral("frmUpDateAccountNum"),
                             {{"HospNum", SelectedHospNum}, {"AdmissionNumber", SelectedIDNum}}))
        f->show();
}

void mnuInquiryOfGuarantor_Click()
{
    ReportRunner runner;
    // Fetches a single row merely to learn whether there are any guarantors, so the search is not
    // offered over an empty table.
    db::Recordset rs = SharedConnection().execute("select top 1 * From Patient_Data..tbPatientGuarantor");
    if (rs.eof()) {
        MsgBox(QStringLiteral("No data to print."), Icon::Information);
        return;
    }
    // Without a billing server, or when the search returns false, the command ends without a
    // message.
    if (!BillingServer || !BillingServer->clsSearch.SearchGuarantor(QStringLiteral(" ")))
        return;
    const QString code = BillingServer->clsSearch.ResultCode;
    {
        Hourglass busy;
        runner.open(templatePath(QStringLiteral("InquiryByGuarantor.rpt")), {code, Address1});
    }
    runner.show(false, QStringLiteral("Inquiry By Guarantor"), false, true);
}

void mnuReceivablesWNoAccountNumber_Click()
{
    ReportRunner runner;
    {
        Hourglass busy;
        runner.open(templatePath(QStringLiteral("ReceivableWithNoAccountNumber.rpt")), {Address1});
    }
    runner.show(false, QStringLiteral("Recevables W/ no Account #"), false, true);
}

void CIFile_Click()
{
    if (!CheckSelectedPatient(Check::Patient))
        return;
    // The admission number itself tells in-patients from out-patients. ER_Click makes the opposite
    // test, so one visit can open just one of the two windows.
    if (!db::isInPatientNumber(SelectedIDNum)) {
        MsgBox(QStringLiteral("This option is only allowed for In-Patients"), Icon::Information,
               QStringLiteral("Notification"));
        return;
    }
    if (Form *f = openWindow(QStringLiteral("frmCIFile"), {{"HospNum", SelectedHospNum}, {"AdmissionNumber", SelectedIDNum}}))
        f->showModal();
}

void ER_Click()
{
    if (!CheckSelectedPatient(Check::Patient))
        return;
    if (db::isInPatientNumber(SelectedIDNum)) {
        MsgBox(QStringLiteral("This option is only allowed for Out-Patients"), Icon::Information,
               QStringLiteral("Notification"));
        return;
    }
    if (Form *f = openWindow(QStringLiteral("frmERFile"), {{"AdmissionNumber", SelectedIDNum}}))
        f->showModal();
}

void mnuCoMakerReport_Click()
{
    ReportRunner runner;
    // A missing server and a search that returns false lead to the same message. On success the
    // search object holds the chosen co-maker's code and name, which are read next.
    if (!BillingServer || !BillingServer->clsSearch.SearchCoMaker(QString())) {
        MsgBox(QStringLiteral("No data to print."), Icon::Critical);
        return;
    }
    const QString code = BillingServer->clsSearch.CoMakerCode;
    const QString name = BillingServer->clsSearch.CoMakerDesc;
    const QString file = templatePath(QStringLiteral("CoMakerReport.rpt"));
    runner.open(file, {code, Company, Address1, name.toUpper()});
    // For this client the report is exported to Excel in addition to being shown.
    if (ClientName == QLatin1String("KQF"))
        runner.exportToExcel(file);
    runner.show(false, QStringLiteral("Co-Maker Report"), false, true);
}

void mnuBlocklistedPatients_Click()
{
    ReportRunner runner;
    const QString file = templatePath(QStringLiteral("BlockListedPatients.rpt"));
    {
        Hourglass busy;
        runner.open(file, {});
    }
    if (ClientName == QLatin1String("KQF"))
        runner.exportToExcel(file);
    runner.show(false, QStringLiteral("Blocklisted Patients"), false, true);
}

void mnuReportComparative_Click()
{
    Form *f = form(QStringLiteral("frmReportMonth"));
    if (!f)
        return;
    // The report type must be set before showModal, so that the window already knows it when it
    // opens.
    SetMember(*f, QStringLiteral("ReportType"), QStringLiteral("Comparative Credit and Collection Report"));
    f->showModal();
    const QString start = GetMember(*f, QStringLiteral("StartDate")).toString();
    if (!IsDate(start))
        MsgBox(start, Buttons::OK);
}

void PrintQuarterlyWithholdingTax()
{
    ReportRunner runner;
    const QString file = templatePath(QStringLiteral("WTaxQuarter.rpt"));
    // The existence test uses the resolved path, while the message and runner.open use the plain
    // template path.
    const QString resolved = ResolveReportFile(file);
    // Uses the shared file system object when there is one and falls back to Qt otherwise, so the
    // check also works before FSO is set.
    const bool exists = FSO ? FSO->FileExists(resolved) : QFileInfo::exists(resolved);
    if (!exists) {
        MsgBox(QStringLiteral("Cannot load Quarterly Withholding Tax Report because the file '") + file
                   + QStringLiteral("' does not exists. Please contact EDP."),
               Icon::Critical);
        return;
    }
    Form *quarter = form(QStringLiteral("frmSelectQuarter"));
    if (!quarter)
        return;
    quarter->showModal();
    // Valid is read after the dialog has been shown. False ends the command quietly, before the
    // year and quarter are looked at.
    if (!GetMember(*quarter, QStringLiteral("Valid")).toBool())
        return;
    const QString year = GetMember(*quarter, QStringLiteral("Year")).toString();
    const qint16 q = qint16(GetMember(*quarter, QStringLiteral("Quarter")).toInt());
    // The year arrives as text. Checking it first gives a readable error, shown by RunCommand, for
    // input such as "20x4".
    const auto number = ParseNumber(year);
    if (!number)
        throw std::invalid_argument(QStringLiteral("The year \"%1\" is no number.").arg(year).toStdString());
    Hourglass busy;
    // Both numbers are wrapped explicitly as 16-bit values; a plain int would give the QVariant a
    // different type.
    runner.open(file,
                {QVariant::fromValue<qint16>(ToInt16(*number)), QVariant::fromValue<qint16>(q), Company, Address1});
    runner.show(true, QStringLiteral("Quarterly Withholding Tax Report"), false, true);
}

void RunKestrolan()
{
    // Looks beside the running executable and not in the current directory, which can differ
    // depending on how the program was started.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prjKestrolan.exe"));
    // Detached, so the started program keeps running after this one closes.
    QProcess::startDetached(program, {});
}

} // namespace commands
