// Pictures of the employees' windows on the test hospital, as a user sees
// them: the entry with two lines typed, the payroll list, the doctors'
// deductions, the department update and its list, the two employees'
// report windows (not a test):
// salary_shot <folder>

#include "tests/employees/EmployeeFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "employees/EmployeeForms.h"
#include "employees/frmARSearcher.h"
#include "employees/frmAccountsReceivable.h"
#include "employees/frmEmployeesPayments.h"
#include "employees/frmSalaryDeduction.h"
#include "employees/frmSalaryDeductionEntry.h"
#include "employees/frmSalaryDeductionMD.h"
#include "employees/frmUpdateDepartment.h"
#include "lookup/LookupForms.h"
#include "lookup/ctlGrid.h"
#include "lookup/frmUtilities.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// Set once in main, before the first picture; it stands outside main so that shot and the timer's
// lambda, which captures nothing, can both read it.
QString folder;

// Waits with the event loop running so that the window is painted, grabs the whole primary screen
// rather than f alone, and unloads f so that it is not in the next picture. The folder must exist
// already, since saving a pixmap creates none.
void shot(forms::Form &f, const char *name)
{
    QTest::qWait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name));
    f.unload();
}

// Sends the texts one by one to the window's single entry box, each followed by Return. An empty
// text presses Return alone, which takes the step with whatever the box holds.
void keys(frmSalaryDeductionEntry &f, const QStringList &texts)
{
    for (const QString &t : texts) {
        QLineEdit *e = f.txtRevenueEntry;
        if (!t.isEmpty()) {
            // Selecting first makes the typed text replace what the box offers instead of being
            // added to it.
            e->selectAll();
            QTest::keyClicks(e, t);
        }
        QTest::keyClick(e, Qt::Key_Return);
    }
}

// An entry window of visit 5001 opened as its menu opens it.
template <class Entry> Entry &openEntry(const char *formType)
{
    // The visit and the form type are set before show(), so the window has them when it opens. The
    // form type matters because frmSalaryDeductionEntry serves both the entry and the cancellation
    // below.
    auto &f = forms::get<Entry>();
    f.HospNum = QStringLiteral("000101");
    f.AdmissionNumber = QStringLiteral("5001");
    f.FormType = QLatin1String(formType);
    f.show();
    QTest::qWait(400);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    folder = QString::fromLocal8Bit(argv[1]);
    // The database lives in this folder, which is removed with its contents when main returns, so
    // a run leaves only the pictures.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, employeefixture::Fixture);
    testsupport::openAsProgram(db);
    if (!testsupport::wireComponents())
        return 1;
    Company = QStringLiteral("ST. LUKE'S GENERAL HOSPITAL");
    // A pick list is answered at once with -1, the index of no row, so nothing waits for a user.
    components::setPickHandler([](const components::PickList &) { return -1; });
    forms::ScriptedUi ui;
    registerEmployeeForms();

    auto &entry = openEntry<frmSalaryDeductionEntry>("Salary Deduction Entry");
    // The SD line takes four steps and the SF line five, as SF also names a doctor, here D01. The
    // third call stops after the code, so the picture shows a line still being entered.
    keys(entry, {"SD", "OR123", "", "1,000.25"});
    keys(entry, {"SF", "D01", "", "", "500"});
    keys(entry, {"SD"});
    shot(entry, "salary-entry.png");

    // The unopened correction copy: any revenue code.
    auto &copy = openEntry<frmSalaryDedCancellation>("Transaction Entry");
    keys(copy, {"RM", "C9AR", "", "250"});
    shot(copy, "salary-correction-copy.png");

    auto &batch = forms::get<frmSalaryDeduction>();
    batch.show();
    forms::setText(batch.txtClass(0), QStringLiteral("EMP"));
    forms::setText(batch.txtClass(1), QStringLiteral("HOSPITAL EMPLOYEES"));
    batch.cmdOptions(0)->click();
    batch.grdList->SetText(1, frmSalaryDeduction::ColHBDeduction, QStringLiteral("1,000.00"));
    batch.grdList->SetText(1, frmSalaryDeduction::ColMDDeduction, QStringLiteral("750.25"));
    // ShowEntry is given only a text, so the grid's current row and column have to be set before
    // it.
    batch.grdList->setRow(2);
    batch.grdList->setCol(frmSalaryDeduction::ColHBDeduction);
    batch.grdList->ShowEntry(QString());
    shot(batch, "salary-batch.png");

    auto &md = forms::get<frmSalaryDeductionMD>();
    // IDNum and Pending go in before load(). The pending 500 for D01 lies within the 2000 that the
    // procedures' test finds left of that doctor's fee.
    md.IDNum = QStringLiteral("5001");
    md.Pending = {{QStringLiteral("D01"), Currency::parse("500")}};
    md.load();
    forms::setCaption(md.lblPxName.get(), QStringLiteral("AQUINO, ROSA L"));
    md.show();
    shot(md, "salary-doctors.png");

    auto &dept = forms::get<frmUpdateDepartment>();
    dept.show();
    forms::setText(dept.txtAccount(0), QStringLiteral("E001"));
    forms::setText(dept.txtAccount(1), QStringLiteral("AQUINO, ROSA"));
    forms::setText(dept.txtDepartment(0), QStringLiteral("NUR"));
    forms::setText(dept.txtDepartment(1), QStringLiteral("NURSING SERVICE"));
    shot(dept, "department-update.png");

    auto &list = forms::get<frmARSearcher>();
    list.SearchCaption = QStringLiteral("List of Departments");
    list.Criteria = QStringLiteral("N");
    // With '1' the procedure answers as a list; the procedures' test gets NURSING SERVICE and
    // NUTRITION from it for the text N, the Criteria used here.
    list.Query = QStringLiteral("BILLING..sp_ZEVA_SearchDepartment '1','##'");
    list.show();
    shot(list, "department-list.png");

    auto &payments = forms::get<frmEmployeesPayments>();
    payments.show();
    // Suppress keeps the boxes' change events from running, so both texts stand as they are set
    // here.
    forms::setText(payments.txtClass(0), QStringLiteral("EMP"), forms::Events::Suppress);
    forms::setText(payments.txtClass(1), QStringLiteral("HOSPITAL EMPLOYEES"), forms::Events::Suppress);
    payments.dtpPeriod(0)->setDate(QDate(2026, 1, 1));
    shot(payments, "employees-payments.png");

    auto &receivable = forms::get<frmAccountsReceivable>();
    receivable.show();
    receivable.optOptions(0)->click();
    shot(receivable, "employees-receivable.png");

    // Cancellation with two deductions standing: the list to pick from,
    // then the older one picked.
    for (const char *doc : {"SD260815", "SD260901"})
        SharedConnection().execute(
            db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction '%1', 'I', '5001', '', '%2', 'SD', '', '1', '300', "
                           "'1001', '', 'C', 'SD100'")
                .arg(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")), QLatin1String(doc))));
    registerLookupForms();
    auto &cancel = openEntry<frmSalaryDeductionEntry>("Salary Deduction Cancellation");
    // The timer has to be started before SD is typed, because the pick list comes up during that
    // typing and the lambda must run while it is open. The 900 ms must outlast the list's opening;
    // openEntry's own wait is already over.
    QTimer::singleShot(900, [] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/salary-cancel-pick.png"));
        auto &list = forms::get<frmUtilities>();
        // The row is set before Pick(), which is given none itself.
        list.Grid1->setRow(2);
        list.Pick();
    });
    keys(cancel, {"SD"});
    shot(cancel, "salary-cancel-picked.png");
    return 0;
}
