// Pictures of the rental windows on the test fixture (not a test):
// rental_shot <folder>  (Rentals.png, KQFRentals.png, IndividualAssess.png, Payment.png)

#include "tests/rentals/RentalFixture.h"
#include "tests/support/ProgramFixture.h"

#include "lookup/ctlGrid.h"
#include "tests/support/Testing.h"
#include "rentals/RentalForms.h"
#include "rentals/frmIndividualAssess.h"
#include "rentals/frmKQFRentals.h"
#include "rentals/frmPayment.h"
#include "rentals/frmRentals.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Pending events are processed first, so that layout and painting are done before the picture is
// taken. The image format follows from the suffix of the name, and the window is unloaded after
// its picture.
void save(forms::Form &f, const QDir &out, const char *name)
{
    QApplication::processEvents();
    f.window()->grab().save(out.filePath(QString::fromLatin1(name)));
    f.unload();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // The database lives in a temporary folder that is deleted when main returns; the pictures go
    // to the folder named on the command line.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, rentalfixture::Fixture);
    testsupport::openAsProgram(db);
    forms::ScriptedUi ui;
    registerRentalForms();
    const QDate from(2026, 11, 1), to(2026, 11, 30);

    auto &r = forms::get<frmRentals>();
    r.show();
    r.dtpPeriod(0)->setDate(from);
    r.dtpPeriod(1)->setDate(to);
    r.cmdGenerate_Click();
    // Column 9 takes the watts. Setting the text does not work out the light by itself, so the
    // edit handler is called as after a typed entry: with the rate of 10.50, 301 watts give
    // 3,160.50.
    r.grdCharges->SetText(1, 9, QStringLiteral("301"));
    r.grdCharges_AfterEdit(1);
    save(r, out, "Rentals.png");

    auto &k = forms::get<frmKQFRentals>();
    k.show();
    k.dtpPeriod(0)->setDate(from);
    k.dtpPeriod(1)->setDate(to);
    k.cmdGenerate_Click();
    save(k, out, "KQFRentals.png");

    auto &i = forms::get<frmIndividualAssess>();
    i.show();
    i.txtDoctorID->setText(QStringLiteral("12"));
    i.txtOccupant->setText(QStringLiteral("SANTOS, ANA M"));
    i.txtRevenueID->setText(QStringLiteral("MC"));
    i.txtRevenueName->setText(QStringLiteral("MISCELLANEOUS"));
    i.txtAmount->setText(QStringLiteral("1,500.00"));
    save(i, out, "IndividualAssess.png");

    auto &p = forms::get<frmPayment>();
    p.show();
    p.cmdSave->setVisible(true);
    p.txtAssessmentNum->setText(QStringLiteral("A12-10"));
    // LoadGridData reads the assessment number from its text box, so the number is set first;
    // LoadORAmount likewise needs the receipt number typed before it.
    p.LoadGridData();
    p.ChooseRow(3);
    p.txtORNumber->setText(QStringLiteral("OR100"));
    p.LoadORAmount();
    save(p, out, "Payment.png");
    return 0;
}
