/*
 * Starts the desktop program: it names the application, creates a demo database when the database
 * file does not exist yet, registers the windows, then runs startup and the event loop.
 * QApplication is built first because Qt needs it before any widget exists. A failure to create
 * the demo database ends the process with code 1.
 */
#include "app/AppInfo.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "ledger/frmPatientsLedger.h"
#include "partition/frmTransferAccount.h"
#include "payments/PaymentForms.h"
#include "lookup/search/frmSearcher.h"
#include "tools/demodata/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    QApplication::setOrganizationName(QStringLiteral("ZEVA"));

    // A first run gets the demo hospital; its passwords are printed once.
    const QString file = DatabaseFilePath();
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QTextStream out(stdout);
        try {
            demo::createDemoDatabase(file, out);
        } catch (const std::exception &e) {
            QTextStream(stderr) << "Cannot create the demo database " << file << ": " << e.what() << "\n";
            return 1;
        }
    }

    registerMainWindows();
    registerSearchForms();
    registerLedgerForms();
    registerPartitionForms();
    registerPaymentForms();
    // A false result from Main() ends the process normally, without entering the event loop.
    if (!Main())
        return 0;
    return app.exec();
}
