// Pictures of the whole screen (not a test) with a main window filling it,
// for what belongs to whom and where it opens: clerk_shot <folder>
//   period.png  the interest selection over the main window, refusing a
//               period that ends before it starts (its message over it)
//   list.png    the interest list opened from the selection
//   viewer.png  the printed list in the report viewer, with its Close button

#include "tests/collections/RefundFixture.h"
#include "tests/support/ProgramFixture.h"

#include "collections/CollectionForms.h"
#include "collections/frmInterest.h"
#include "collections/frmUnpaidBill.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The main window's part in this: a frame with the child-window area.
class frmShotMain : public forms::Form {
    Q_OBJECT
protected:
    QWidget *createWindow() override { return new QMainWindow; }
    void build() override
    {
        auto *mw = static_cast<QMainWindow *>(windowIfLoaded());
        auto *area = new QMdiArea(mw);
        mw->setCentralWidget(area);
        setMdiArea(area);
        setCaption(QStringLiteral("Patient Accounts Receivable (main window)"));
    }
};

void grab(const QDir &out, const char *name)
{
    QApplication::primaryScreen()->grabWindow(0).save(out.filePath(QString::fromLatin1(name)));
}

// Runs F after MS in the event loop of whatever window is modal then.
void later(int ms, std::function<void()> f) { QTimer::singleShot(ms, std::move(f)); }

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    refundfixture::openHospital(dir.filePath(QStringLiteral("shot.db")));
    registerRefundInterestForms();
    forms::registerForm<frmShotMain>();

    auto &main = forms::get<frmShotMain>();
    main.show();
    // Filling the screen, as the program's main window opens (a bare X
    // server has no window manager to maximise it).
    main.window()->setGeometry(QApplication::primaryScreen()->availableGeometry().adjusted(0, 24, 0, 0));

    later(600, [&] {
        auto &u = forms::get<frmUnpaidBill>();
        later(500, [&u, out] {
            forms::setText(u.txtAccount(0), QStringLiteral("C001"));
            bool cancel = false;
            u.txtAccount_Validate(0, cancel);
            forms::setText(u.txtRate, QStringLiteral("12"));
            u.dtpStartDate->setDate(QDate::currentDate());
            u.dtpEndDate->setDate(QDate::currentDate().addDays(-30));
            later(600, [out] { grab(out, "period.png"); });
            later(900, [] {
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            });
            u.optOptions(0)->click(); // the message stays up until closed above
            u.dtpEndDate->setDate(QDate::currentDate());
            u.dtpStartDate->setDate(QDate::currentDate().addDays(-100));
            later(800, [out] {
                grab(out, "list.png");
                forms::get<frmInterest>().cmdPrint->click();
            });
            later(1800, [out] {
                grab(out, "viewer.png");
                if (QWidget *viewer = QApplication::activeModalWidget())
                    viewer->close();
                QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
            });
            u.optOptions(0)->click();
        });
        u.showModal();
    });
    return app.exec();
}

#include "clerk_shot.moc"
