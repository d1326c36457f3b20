// The whole screen with the refund-voucher window asking before a refund
// beyond the visit's credit (not a test): refund_question_shot <file.png>.
// Admission 5002 owes 88,256.00; a hospital-payment refund of 5,000.00 asks
// with what the patient would owe after it, 93,256.00.

#include "tests/collections/RefundFixture.h"
#include "tests/support/ProgramFixture.h"

#include "collections/CollectionForms.h"
#include "collections/frmRefundVoucher.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    refundfixture::openHospital(dir.filePath(QStringLiteral("shot.db")));
    registerRefundInterestForms();

    auto &f = forms::get<frmRefundVoucher>();
    f.InitializeParms(QStringLiteral("5002"), QStringLiteral("000202"), QStringLiteral("PERSONAL"),
                      Currency::parse(QStringLiteral("88256")));
    f.show();
    QTimer::singleShot(300, [&] {
        f.cmdNew_Click();
        forms::setText(f.txtAmount, QStringLiteral("5000.00"));
        f.optRefundType(0)->click();
        forms::setText(f.txtRecipient, QStringLiteral("REYES, MARIA L."));
        QTimer::singleShot(800, [file] {
            QApplication::primaryScreen()->grabWindow(0).save(file);
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        });
        f.cmdIssue->click(); // the question stays up until closed above
    });
    return app.exec();
}
