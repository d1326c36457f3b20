// Pictures of the commission windows on the March 2024 hospital, as a clerk
// sees them (not a test): commission_shot <folder>. The New page in the
// middle of a run (step 3, the selection in the grid) and after it, the
// Reprint page with a run found, the Unpaid page, and the commission-paid
// window in its new-run mode.

#include "tests/fees/commission/CommissionFixture.h"

#include "fees/commission/CommissionAccess.h"
#include "fees/commission/CommissionForms.h"
#include "fees/commission/frmCommission.h"
#include "fees/commission/frmMedicalStaffBenefits.h"
#include "platform/forms/Controls.h"
#include "tests/support/SupervisorCode.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void shoot(forms::Form &f, const QDir &out, const QString &name)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    f.window()->grab().save(out.filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    if (!commissionfixture::openHospital(dir.filePath(QStringLiteral("shot.db")),
                                         {commissionfixture::Fixture, commissionfixture::Runs}))
        return 1;
    SharedConnection().execute("update Billing..tbbilldailybill set CommissionNum = NULL");
    SharedConnection().execute("update Billing..tbbillopdailyout set CommissionNum = NULL");
    forms::ScriptedUi ui;
    registerCommissionForms();
    CommissionPassword = testsupport::supervisorCodeHash(QStringLiteral("BRISKO.ORG"));

    auto &f = forms::get<frmCommission>();
    f.show();
    shoot(f, out, QStringLiteral("frmCommission_code"));
    forms::setText(f.txtPassword, QStringLiteral("BRISKO.ORG"));
    f.checkAccessCode();
    f.DTPicker1->setDate(QDate(2024, 3, 1));
    f.DTPicker2->setDate(QDate(2024, 3, 31));
    f.cmdNext->click();
    f.tmr1->stop();
    f.tmr1_Timer(); // step 2: the selection
    f.tmr1->stop();
    shoot(f, out, QStringLiteral("frmCommission_running"));
    f.cmdStop->click();

    f.lbl1001_Click();
    forms::setText(f.txtControlNum, QStringLiteral("0000000001"));
    f.cmdPrint->click();
    shoot(f, out, QStringLiteral("frmCommission_reprint"));
    f.lbl1002_Click();
    shoot(f, out, QStringLiteral("frmCommission_unpaid"));
    f.unload();

    auto &b = forms::get<frmMedicalStaffBenefits>();
    b.ReportType = QStringLiteral("Doctors Commission");
    b.CommissionType = QStringLiteral("NEW");
    b.show();
    forms::setText(b.txtRevenueID, QStringLiteral("XR"));
    shoot(b, out, QStringLiteral("frmMedicalStaffBenefits"));
    b.unload();
    return 0;
}
