/*
 * Picks the command from the first argument, checks how many arguments came with it and hands over
 * to the admin function that does the work, whose result becomes the exit status. The maintenance
 * runs are the exception: they get the whole argument list and check it themselves. Results go to
 * standard output, problems and progress to standard error.
 */
#include "tools/zevaadmin/Admin.h"
#include "tools/zevaadmin/Maintenance.h"
#include "tools/zevaadmin/Users.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Returns 2, the status for arguments not understood, so that main can return the call itself.
int usage(QTextStream &err)
{
    err << "Usage:\n"
           "  zevaadmin sql DATABASE [FILE]     run T-SQL commands from FILE (or standard input),\n"
           "                                    each row set printed as CSV\n"
           "  zevaadmin create DATABASE         make a new database of the program: a new file, or an\n"
           "                                    empty PostgreSQL database (the other commands refuse one)\n"
           "  zevaadmin check DATABASE          check the database's integrity\n"
           "  zevaadmin backup DATABASE TARGET  copy the database to TARGET while it is in use\n"
           "  zevaadmin copy DATABASE TARGET    copy every row into TARGET, a new database of the\n"
           "                                    other engine (a demo or generated file to PostgreSQL);\n"
           "                                    an empty PostgreSQL database becomes the program's\n"
           "  zevaadmin users DATABASE          list the users and whether each has a password\n"
           "  zevaadmin password DATABASE USER  set the password of USER (a user code, or \"settings\"\n"
           "                                    for the user-settings window, or the supervisor code\n"
           "                                    \"commission\", \"maintenance\" or \"package\"), typed\n"
           "                                    twice without echo, or read as one line from standard input\n"
        << admin::maintenanceUsage()
        << "DATABASE is a file (the embedded server) or a PostgreSQL connection\n"
           "(\"postgresql://...\" or \"host=... dbname=...\").\n";
    err.flush();
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Looks at the raw argument so that the handlers are in place before Qt starts up. A stop that
    // comes this early is kept, as runMaintenance installs them again only if none was asked for.
    // The other commands keep the default action of Ctrl-C.
    if (argc > 1 && admin::isMaintenanceRun(QString::fromLocal8Bit(argv[1])))
        admin::catchStops();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    // Each command needs at least its name and a database, so args[0] and args[1] exist from here
    // on.
    if (args.size() < 2)
        return usage(err);
    const QString command = args[0];
    const QString database = args[1];
    int rc = 2;
    if (command == u"sql" && args.size() <= 3) {
        QFile in;
        // Without a third argument, or with "-", the commands come from standard input.
        const bool fromFile = args.size() == 3 && args[2] != u"-";
        const bool opened = fromFile ? (in.setFileName(args[2]), in.open(QIODevice::ReadOnly))
                                     : in.open(stdin, QIODevice::ReadOnly);
        if (!opened) {
            err << "Cannot read " << args[2] << ": " << in.errorString() << "\n";
            rc = 1;
        } else {
            // The input is read to its end and taken as UTF-8 before the first command runs.
            rc = admin::runCommands(database, QString::fromUtf8(in.readAll()), out, err);
        }
    } else if (command == u"create" && args.size() == 2) {
        rc = admin::createDatabase(database, out, err);
    } else if (command == u"check" && args.size() == 2) {
        rc = admin::checkIntegrity(database, out, err);
    } else if (command == u"backup" && args.size() == 3) {
        // backup is not given OUT, so its success is told here, and only for status 0.
        rc = admin::backup(database, args[2], err);
        if (rc == 0)
            out << "Backup written to " << args[2] << "\n";
    } else if (command == u"copy" && args.size() == 3) {
        rc = admin::copyDatabase(database, args[2], out, err);
    } else if (command == u"users" && args.size() == 2) {
        rc = admin::listUsers(database, out, err);
    } else if (command == u"password" && args.size() == 3) {
        QString password;
        // The name is trimmed for both calls, so the prompt and the stored password concern the
        // same user. Nothing is stored unless the reading succeeded.
        rc = admin::readNewPassword(args[2].trimmed(), password, err)
            ? admin::setPassword(database, args[2].trimmed(), password, out, err)
            : 1;
        // Overwrites the typed text once setPassword is through with it, whatever the outcome.
        password.fill(QChar(0));
    } else if (admin::isMaintenanceRun(command)) {
        rc = admin::runMaintenance(args, out, err);
    } else {
        // A known command with the wrong number of arguments ends here too, such as "backup"
        // without its TARGET.
        return usage(err);
    }
    out.flush();
    err.flush();
    return rc;
}
