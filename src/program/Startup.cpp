/*
 * Starts a session: Main logs the user in, loads the settings, prepares the shared search and
 * billing objects, records the login and shows the main window. The steps depend on each other
 * through globals: the login supplies the connection, and ReadSettings supplies the server,
 * company and client names used after it. Failures travel as exceptions to Main, which reports
 * them and returns false. LogOutUser writes the matching end of the session.
 */
#include "program/Startup.h"

#include "app/AppGlobals.h"
#include "app/clsPatientList.h"
#include "fees/commission/CommissionAccess.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "platform/forms/LockWait.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// A NULL stops the start with an error instead of leaving a setting blank; an empty text that is
// not NULL passes.
QString requiredText(const db::Recordset &rs, const QString &column)
{
    if (rs.isNull(column))
        throw db::Error(QStringLiteral("Invalid use of Null (%1)").arg(column));
    return rs.value(column).toString();
}

bool requiredFlag(const db::Recordset &rs, const QString &column)
{
    if (rs.isNull(column))
        throw db::Error(QStringLiteral("Invalid use of Null (%1)").arg(column));
    // Any number other than zero counts as set, so 1 and -1 both give true.
    return rs.value(column).toInt() != 0;
}

// The server's date-time text read back as the workstation shows dates.
QString workstationDateTime(const QVariant &value)
{
    const auto dt = DateTimeFromVariant(value);
    // A value that does not read as a date keeps its own text.
    return dt ? GeneralDateText(*dt) : value.toString();
}

QString programFolder()
{
    // A folder set in the global wins over the one the executable lies in.
    if (!ProgramFolder.isEmpty())
        return ProgramFolder;
    return QCoreApplication::applicationDirPath();
}

// Until the main window of the program is registered, a plain frame stands in.
void showMainWindow()
{
    if (forms::Form *f = forms::form(QStringLiteral("frmMain"))) {
        f->show();
        return;
    }
    auto *frame = new QMainWindow;
    frame->setObjectName(QStringLiteral("frmMain"));
    frame->setProperty("plainFrame", true);
    // Closing must destroy the frame, not just hide it, because the logout below hangs on the
    // destroyed signal.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(QApplication::applicationName());
    frame->setCentralWidget(new QMdiArea(frame));
    QObject::connect(frame, &QObject::destroyed, [] { LogOutUser(); });
    frame->showMaximized();
}

} // namespace

QString DatabaseFilePath()
{
    // A variable holding only blanks counts as not set; any other value is used as it stands,
    // blanks included.
    const QString env = qEnvironmentVariable("ZEVA_DATABASE");
    if (!env.trimmed().isEmpty())
        return env;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("zeva-demo.db"));
}

void ReadSettings(db::Connection &connection)
{
    db::Recordset rs =
        connection.execute("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo");
    // Tested before any column is read, since an empty table has no current row. Only the first
    // row is used.
    if (rs.eof())
        throw db::Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
    Company = requiredText(rs, QStringLiteral("Company"));
    Address1 = requiredText(rs, QStringLiteral("Address1"));
    TinNo = rs.text(QStringLiteral("TinNo"));
    ContactNo = rs.text(QStringLiteral("ContactNo"));
    FinanceOfficer = rs.text(QStringLiteral("FinanceOfficer"));
    CurDate = workstationDateTime(rs.value(QStringLiteral("CurDate")));
    MTSServerName = requiredText(rs, QStringLiteral("MTSServerName"));
    // The stored Argon2id hash; the clear password is never known here.
    ReceivablePassword = requiredText(rs, QStringLiteral("ReceivablePassword"));
    // The supervisor codes' hashes; a database without one (or without the
    // column) has no code, and the window asking for it says so.
    const auto storedCode = [&](const QString &column) {
        // hasField comes first so that an older layout lacking the column gives an empty code
        // instead of a failed read.
        return rs.hasField(column) ? rs.text(column).trimmed() : QString();
    };
    ModifyPackagePassword = storedCode(QStringLiteral("ModifyPackagePassword"));
    MaintenancePassword = storedCode(QStringLiteral("MaintenancePassword"));
    CommissionPassword = storedCode(QStringLiteral("CommissionPassword"));
    QMSHCLimit = Currency::fromVariant(rs.value(QStringLiteral("QMSHCLimit")));
    ClientName = rs.text(QStringLiteral("ClientName"));
    isChargeUnusedPackageItems = requiredFlag(rs, QStringLiteral("isChargeUnusedPackageItems"));
    isHMOItemized = requiredFlag(rs, QStringLiteral("isHMOItemized"));
    isHMOTabular = requiredFlag(rs, QStringLiteral("isHMOTabular"));
    isLoyaltyCard = requiredFlag(rs, QStringLiteral("isLoyaltyCard"));
    // Unlike the other flags, a NULL here means false and does not stop the start.
    isSOAColumnar = !rs.isNull(QStringLiteral("isSOAColumnar")) && rs.value(QStringLiteral("isSOAColumnar")).toInt() != 0;
    ActivatePHICPNF = requiredFlag(rs, QStringLiteral("ActivatePHICPNF"));
}

QVariant GetNextLogSequence()
{
    // Max over an empty table still returns one row, holding NULL, and NULL + 1 stays NULL. A
    // highest sequence of 41 gives 42.
    db::Recordset rs = CurrentUser->SQLCONNECTION->execute("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin");
    if (rs.eof())
        return QVariant();
    return rs.value(QStringLiteral("LogSequence"));
}

namespace {

// Said on the terminal too: started from one, the refusal stays readable
// after the box is closed.
void startFailed(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
    forms::MsgBox(text, forms::Buttons::OK);
}

} // namespace

bool Main()
{
    using components::CreateObject;
    forms::showLockWaits();
    try {
        // Taken from the workstation's clock before the login window opens; this same text is sent
        // to the login log below.
        LoginDate = GeneralDateText(QDateTime::currentDateTime());
        LoginRemarks = QStringLiteral("LogIn (ZEVA):");

        CurrentUser = CreateObject<clsCurrentUser>(components::LoginProgId);
        CodeSearch = CreateObject<clsCodeSearch>(components::CodeSearchProgId);
        PatientSearch = CreateObject<clsPatientSearch>(components::PatientSearchProgId);
        BillingServer = CreateObject<clsBilling>(components::BillingProgId);
        FSO = CreateObject<FileSystemObject>(components::FileSystemProgId);

        // A path that is already set is kept.
        if (CurrentUser->DatabaseFile.isEmpty())
            CurrentUser->DatabaseFile = DatabaseFilePath();
        CurrentUser->PasswordDeptCode = QStringLiteral("7");
        CurrentUser->ShowMain();
        // Connected means something only after ShowMain has returned. Without a connection the
        // start ends here with no message box.
        if (!CurrentUser->Connected)
            return false;

        EmployeeCode = CurrentUser->employeecode;
        // Lets pending window events run before the database work below holds up the event loop.
        QCoreApplication::processEvents();
        db::Connection &connection = *CurrentUser->SQLCONNECTION;
        connection.setCommandTimeout(120);

        // Has to precede the lines below, which use MTSServerName, Company and ClientName from the
        // settings row.
        ReadSettings(connection);

        ConnectionString = connection.connectionString();
        CodeSearch->MTS_Server = MTSServerName;
        BillingServer->InitConnection(ConnectionString);
        CodeSearch->SearchMode = true;
        CodeSearch->Initialize_Classes();
        CodeSearch->Connection = CurrentUser->SQLCONNECTION;
        CodeSearch->CompanyName = Company;

        if (!PatientSearch->InitConnection(ConnectionString, MTSServerName))
            return false;
        // Both are taken from PatientSearch only after its InitConnection has succeeded.
        PatientClass = PatientSearch->PatientClass;
        Admission = PatientSearch->Admission;

        // With the folder /opt/app and the client name ABC this gives /opt/app/REPORTS_ABC.
        ReportFolder = programFolder() + QStringLiteral("/REPORTS_") + ClientName;

        // A NULL sequence (empty log) is sent as ''.
        const QVariant sequence = GetNextLogSequence();
        const QString sequenceText = sequence.isNull() ? QString() : QString::number(sequence.toLongLong());
        // The gap covers one place only: sequence 42 is written '42', then a comma without a blank
        // and the employee code, while the later values follow ", ".
        connection.execute(ProcCall(QStringLiteral("Billing..SP_Billing_UserLogin"))
                               .arg(sequenceText)
                               .gap(QStringLiteral(","))
                               .arg(EmployeeCode)
                               .arg(LoginRemarks)
                               .arg(LoginDate)
                               .arg(QString()));

        // Comes after the log entry, so a failed insert leaves no main window open.
        showMainWindow();
        return true;
    } catch (const db::Error &e) {
        // db::Error carries its message as a QString; other exceptions give bytes, which are read
        // as UTF-8.
        startFailed(e.message());
    } catch (const std::exception &e) {
        startFailed(QString::fromUtf8(e.what()));
    }
    return false;
}

void LogOutUser()
{
    // Without a shared connection there is nowhere to write the logout, so the call does nothing.
    if (!SharedConnectionPtr())
        return;
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Exit program;"));
    SharedConnection().execute(ProcCall(QStringLiteral("Billing..SP_Billing_UserLogin_Update"), {EmployeeCode}));
}
