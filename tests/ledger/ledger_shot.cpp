// Shows the patient's ledger of a fixture visit and saves a picture of the
// screen (not a test): ledger_shot <hosp> <adm> <file.png> [certification|reports|unconsolidate]
// (unconsolidate: the refusal of 300001's unconsolidation while an interest
// charge that came with the consolidated lines still stands)

#include "LedgerFixture.h"

#include "ledger/LedgerForms.h"
#include "ledger/frmCertification.h"
#include "ledger/frmPatientsLedger.h"
#include "platform/forms/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

// Timers drive the window while app.exec() runs; nothing queued here fires before that. The data,
// the user code and the form registration have to be in place before the ledger is fetched and
// shown.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    // The folder lasts until main returns, so shot.db is there for as long as the window works on
    // it.
    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("shot.db")));
    ledgerfixture::Database::exec(cn, ledgerfixture::kFixture);
    SharedConnectionPtr() = cn;
    EmployeeCode = QStringLiteral("E100");
    registerLedgerForms();
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString extra = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    auto &f = forms::get<frmPatientsLedger>();
    f.HospNum = QString::fromLocal8Bit(argv[1]);
    f.AdmissionNumber = QString::fromLocal8Bit(argv[2]);
    if (extra == QLatin1String("unconsolidate")) {
        cn->execute("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, AccountNum, "
            "TransDate, UserID, ConsolidatedFrom) VALUES ('300001', '2001', 'IN9001', 'IN', 10, 'D', 'I', '', "
            "'2024-01-02 11:00:00.000', 'E100', 'P400009')");
        // Yes to the question; the refusal is pictured, then closed.
        auto *answer = new QTimer(&app);
        answer->setInterval(100);
        QObject::connect(answer, &QTimer::timeout, [answer, file] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer ticks every 100 ms and would meet the same box again; the mark has each
            // box handled once.
            if (!box || box->property("seen").toBool())
                return;
            box->setProperty("seen", true);
            // A box with a Yes button is the question. The next one, without it, is the refusal.
            if (box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            answer->stop();
            // Half a second for the box to be painted before the picture.
            QTimer::singleShot(500, [box, file] {
                QApplication::primaryScreen()->grabWindow(0).save(file);
                box->defaultButton() ? box->defaultButton()->click() : box->reject();
                forms::unloadAll();
                QCoreApplication::quit();
            });
        });
        QTimer::singleShot(800, [&f, answer] {
            // Started before the trigger, so it is already ticking when the boxes open.
            answer->start();
            f.ctl<QAction>(QStringLiteral("mnuUnconsolidate"))->trigger();
        });
        f.show();
        return app.exec();
    }
    // The picture is taken at 800 + 600 = 1400 ms. The lambdas may hold references to main's
    // locals because main stays in app.exec() until they quit it.
    QTimer::singleShot(800, [&] {
        if (extra == QLatin1String("reports")) {
            QToolButton *b = f.cmdOptions(4);
            f.mnuReports()->popup(b->mapToGlobal(QPoint(0, b->height())));
        }
        QTimer::singleShot(600, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(file);
            forms::unloadAll();
            app.quit();
        });
    });
    if (extra == QLatin1String("certification")) {
        // Clicked at 300 ms, so the certification window is up well before the picture.
        QTimer::singleShot(300, [&] { f.cmdOptions(1)->click(); });
    }
    f.show();
    return app.exec();
}
