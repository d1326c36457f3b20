// Pictures of the invoicing windows on the test hospital, as a clerk sees
// them: the statement window with C001's patients found and two included,
// the reprint window with the company's invoices and the cancellation
// window. invoicing_shot <folder> [client code]: with a client code only
// the statement window, with that client's own fields.

#include "tests/invoicing/InvoicingFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "invoicing/InvoicingForms.h"
#include "invoicing/frmInvoiceCancellation.h"
#include "invoicing/frmInvoiceReprinting.h"
#include "invoicing/frmInvoicing.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

// Runs as a chain of timers inside one event loop: a step fills a window, and the next step, 600
// ms later, takes its picture and opens the following window. Without a folder argument it ends
// with code 2 before any database is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    // The database must exist and be open before the forms and commands below use
    // SharedConnection(). It lives in the temporary folder, which goes away with dir at the end of
    // main.
    testsupport::createDatabase(db, invoicingfixture::Fixture);
    testsupport::openAsProgram(db);
    CurrentUser->employeename = QStringLiteral("DIAZ, JUAN M.");
    const QString client = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ClientName = client;
    forms::ScriptedUi ui;
    registerInvoicingForms();

    // Two issued statements for the lists of the other two windows.
    auto &c = SharedConnection();
    // Numbers 1 and 2 are written by hand below, so the counter is moved to 2 to agree with them;
    // the next statement issued would take 00000003.
    c.execute("UPDATE Billing..tbZevaBSNum SET BSNum = 2");
    c.execute("Billing..sp_Zeva_UpdateBSNum '500001', '00000001','C001'");
    c.execute("Billing..sp_ZEVA_UpdateInvoice '00000001', 'DIAZ, JUAN M.', 'LOPEZ, ANA', 'C001','I', "
                             "11000.25 , '1001', '0', ''");
    // The arguments are the number, the receiver, the first received date, the second one and the
    // receipt text. The second date is left blank, so the reprint picture shows a partly filled
    // receipt.
    c.execute("Billing..spZeva_SaveReceivedInvoice '00000001', 'ROSA GARCIA','05/18/2024', '', "
                             "'WITH SOA COPY'");
    c.execute("Billing..sp_Zeva_UpdateBSNum '500004', '00000002','C002'");
    c.execute("Billing..sp_ZEVA_UpdateInvoice '00000002', 'DIAZ, JUAN M.', 'CRUZ, BEN', 'C002','I', "
                             "2500 , '1001', '0', ''");

    auto &f = forms::get<frmInvoicing>();
    f.show();
    // With events suppressed the company lookup does not run, so the name has to be put into the
    // second box by hand.
    forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
    forms::setText(f.txtAccount(1), QStringLiteral("Acme Corporation"), forms::Events::Suppress);
    f.dtpStartDate->setDate(QDate(2024, 5, 1));
    f.dtpEndDate->setDate(QDate(2024, 5, 31));
    // The lambdas hold references to locals of main, which stay valid because main waits in
    // app.exec() until exit() is called. The search must come before the include button, which
    // takes its patient from the list the search fills.
    QTimer::singleShot(300, [&] {
        f.cmdSearchPatients->click();
        f.cmdOptions(0)->click();
    });
    QTimer::singleShot(900, [&] {
        // The client code becomes part of the name, so "PZV" gives frmInvoicingPZV.png and runs
        // for several clients can share a folder.
        f.window()->grab().save(out.filePath(QStringLiteral("frmInvoicing%1.png").arg(client)));
        f.unload();
        // exit() returns at once and the loop stops after this handler, so the lines below still
        // run, but the timers at 1500 and 2100 no longer fire.
        if (!client.isEmpty())
            QCoreApplication::exit(0);
        auto &r = forms::get<frmInvoiceReprinting>();
        r.show();
        forms::setText(r.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(r.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        r.LoadInvoices();
    });
    QTimer::singleShot(1500, [&] {
        auto &r = forms::get<frmInvoiceReprinting>();
        r.window()->grab().save(out.filePath(QStringLiteral("frmInvoiceReprinting.png")));
        r.unload();
        auto &k = forms::get<frmInvoiceCancellation>();
        k.show();
        forms::setText(k.txtAccount(0), QStringLiteral("C002"), forms::Events::Suppress);
        k.LoadInvoices();
    });
    QTimer::singleShot(2100, [&] {
        auto &k = forms::get<frmInvoiceCancellation>();
        k.window()->grab().save(out.filePath(QStringLiteral("frmInvoiceCancellation.png")));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
