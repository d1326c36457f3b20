// Opens the refund-voucher window on the test hospital as the ledger does,
// fills a professional-fee refund, and the interest selection and list, and
// saves a picture of each: refund_shot <folder>
// (RefundVoucher.png, UnpaidBill.png, Interest.png)

#include "tests/collections/RefundFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/ModRights.h"
#include "collections/CollectionForms.h"
#include "collections/frmInterest.h"
#include "collections/frmRefundVoucher.h"
#include "collections/frmUnpaidBill.h"
#include "lookup/ctlGrid.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

// Each step runs from a timer started here, at 300, 900, 1500 and 2200 ms, and needs the state the
// step before it left behind: the open window, the dates typed, the rows staged. The gaps give a
// window time to paint before it is grabbed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    refundfixture::openHospital(db);
    forms::ScriptedUi ui;
    ui.answer(forms::Answer::Yes);
    registerRefundInterestForms();

    auto &f = forms::get<frmRefundVoucher>();
    // Visit 5002 has 2,000.00 of hospital charges against 3,000.00 paid, so the hospital side
    // stands at 2,000 - 3,000 = -1,000.
    f.InitializeParms(QStringLiteral("5002"), QStringLiteral("000202"), QStringLiteral("PERSONAL"), Currency(-1000));
    f.show();
    QTimer::singleShot(300, [&] {
        f.cmdNew_Click();
        forms::setValue(f.optRefundType(2), 1);
        // The code goes in first, because the help click that follows works on what the box holds.
        forms::setText(f.txtDoctor, QStringLiteral("D01"));
        f.cmdDoctorHelp_Click();
        forms::setText(f.txtRecipient, QStringLiteral("REYES, MARIA L."));
        forms::setText(f.txtRelationship, QStringLiteral("SELF"));
    });
    QTimer::singleShot(900, [&] {
        f.window()->grab().save(out.filePath(QStringLiteral("RefundVoucher.png")));
        f.unload();
        auto &u = forms::get<frmUnpaidBill>();
        u.show();
        forms::setText(u.txtAccount(0), QStringLiteral("C001"));
        bool cancel = false;
        u.txtAccount_Validate(0, cancel);
        forms::setText(u.txtRate, QStringLiteral("12"));
        u.dtpStartDate->setDate(QDate::currentDate().addDays(-100));
    });
    QTimer::singleShot(1500, [&] {
        auto &u = forms::get<frmUnpaidBill>();
        u.window()->grab().save(out.filePath(QStringLiteral("UnpaidBill.png")));
        // Stages the bills of C001 for user 1001 before the interest list opens. The end date
        // carries 23:59:59.99 so that the whole last day counts. Both dates are read from the
        // selection window, which is why it is unloaded only afterwards.
        shellUser().SQLCONNECTION().execute(
            db::HandWritten(QStringLiteral("Billing..ZEVA_InsertUnpaidBills 'C001', '1001', '%1', '%2 23:59:59.99'")
                .arg(u.dtpStartDate->date().toString(QStringLiteral("MM/dd/yyyy")),
                     u.dtpEndDate->date().toString(QStringLiteral("MM/dd/yyyy")))));
        u.unload();
        auto &i = forms::get<frmInterest>();
        // The same 12 that was typed as the rate in the selection window, handed over by hand
        // because the list is opened directly here.
        i.Interest = Currency(12);
        i.AccountNum = QStringLiteral("C001");
        i.AccountName = QStringLiteral("ACME CORPORATION");
        i.show();
        i.grdCharges->SetText(1, 6, QStringLiteral("Y"));
    });
    QTimer::singleShot(2200, [&] {
        forms::get<frmInterest>().window()->grab().save(out.filePath(QStringLiteral("Interest.png")));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
