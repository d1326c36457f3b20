// rptexport: runs a report template against a database file and writes its
// exports, without a window. Golden tests of the reports use its CSV.

#include "server/ScriptBatches.h"
#include "server/core/LineWatch.h"
#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>

namespace {

const char usage[] =
    "usage: rptexport --db <file> --template <path.rpt> [--param value ...]\n"
    "                 [--subparam <subreport> value ...] [--user EMPCODE]\n"
    "                 [--username NAME]\n"
    "                 [--company NAME] [--address ADDR] [--database NAME | --keep-locations]\n"
    "                 [--fixture file.sql ...] [--csv out.csv] [--pdf out.pdf]\n"
    "                 [--xlsx out.xlsx] [--xlsx21 out.xlsx] [--txt out.txt] [--rtf out.rtf]\n"
    "                 [--show-command]\n"
    "       rptexport --db <file> --fixture file.sql ...   (prepares a database only)\n"
    "       rptexport --check <path.rpt> ...   (reads templates, reports faults)\n"
    "\n"
    "Parameters fill the template's parameter fields in order. Tables are\n"
    "re-pointed to database Billing unless --database or --keep-locations says\n"
    "otherwise. Fixture files are run through the connection first (statements\n"
    "separated by lines holding only GO, or one batch).\n";

// Messages go to stderr as UTF-8, which leaves stdout to the --help text and the --show-command
// output.
void err(const QString &s)
{
    std::fputs(("rptexport: " + s + "\n").toUtf8().constData(), stderr);
}

} // namespace

// Exit status 2 means a wrong command line and 1 a failure while working, including a faulty
// template under --check.
int main(int argc, char **argv)
{
    // Fonts for PDF need a GUI application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt takes the options it knows itself, such as -platform, out of the list before this; mid(1)
    // then drops the program's name.
    const QStringList args = app.arguments().mid(1);

    QString dbFile, templ, user, userName, company, address, database = QStringLiteral("Billing");
    bool keepLocations = false;
    bool showCommand = false;
    QVariantList params;
    QList<QPair<QString, QString>> subParams;
    QStringList fixtures;
    QList<QPair<report::ExportFormat, QString>> outputs;
    // Options may come in any order. A repeated single-value option keeps the last value, while
    // --param, --subparam, --fixture and the export options add to their lists.
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Whatever follows is accepted: in "--csv --pdf" the CSV file is named
        // "--pdf". With nothing left, the program ends here with status 2.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("%1 needs a value").arg(a));
                std::fputs(usage, stderr);
                std::exit(2);
            }
            return args.at(++i);
        };
        if (a == QLatin1String("--db"))
            dbFile = value();
        else if (a == QLatin1String("--template"))
            templ = value();
        else if (a == QLatin1String("--param"))
            params << value();
        else if (a == QLatin1String("--subparam")) {
            // Each --subparam uses up two arguments, the subreport's name and one value; a second
            // value for the same subreport needs the option again.
            const QString name = value();
            subParams.append({name, value()});
        } else if (a == QLatin1String("--user"))
            user = value();
        else if (a == QLatin1String("--username"))
            userName = value();
        else if (a == QLatin1String("--company"))
            company = value();
        else if (a == QLatin1String("--address"))
            address = value();
        else if (a == QLatin1String("--database"))
            database = value();
        else if (a == QLatin1String("--keep-locations"))
            keepLocations = true;
        else if (a == QLatin1String("--show-command"))
            showCommand = true;
        else if (a == QLatin1String("--check")) {
            // Everything after --check is read as a template path, even words that look like
            // options, and the program returns without opening a database. A template that fails
            // with report::Error is counted and the rest are still read.
            int faults = 0;
            for (++i; i < args.size(); ++i) {
                try {
                    report::loadTemplate(args.at(i));
                } catch (const report::Error &e) {
                    err(e.message());
                    ++faults;
                }
            }
            return faults ? 1 : 0;
        }
        else if (a == QLatin1String("--fixture"))
            fixtures << value();
        else if (a == QLatin1String("--csv"))
            outputs.append({report::ExportFormat::Csv, value()});
        else if (a == QLatin1String("--pdf"))
            outputs.append({report::ExportFormat::Pdf, value()});
        else if (a == QLatin1String("--xlsx"))
            outputs.append({report::ExportFormat::Xlsx, value()});
        else if (a == QLatin1String("--xlsx21"))
            outputs.append({report::ExportFormat::XlsxTabular, value()});
        else if (a == QLatin1String("--txt"))
            outputs.append({report::ExportFormat::Text, value()});
        else if (a == QLatin1String("--rtf"))
            outputs.append({report::ExportFormat::Rtf, value()});
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            err(QStringLiteral("unknown option %1").arg(a));
            std::fputs(usage, stderr);
            return 2;
        }
    }
    // Without a template the run only prepares the database: golden tests
    // sharing a fixture read one prepared copy.
    if (dbFile.isEmpty() || (templ.isEmpty() && fixtures.isEmpty())) {
        std::fputs(usage, stderr);
        return 2;
    }

    try {
        auto conn = db::Connection::open(dbFile);
        // Fixtures run in command-line order, each in a transaction of its own. If the second of
        // three fails, the first stays committed and the third is not run.
        for (const QString &f : fixtures) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly)) {
                err(QStringLiteral("cannot read fixture %1: %2").arg(f, file.errorString()));
                return 1;
            }
            // The decoder drops a leading byte-order mark, which would otherwise become part of
            // the first statement.
            const QString text = QStringDecoder(QStringDecoder::Utf8).decode(file.readAll());
            // A test's fixture: its statements run as the file writes them.
            const srv::linewatch::Unwatched fixtureRows(srv::linewatch::Reader::Test);
            conn->beginTrans();
            try {
                for (const QString &batch : srv::scriptBatches(text))
                    conn->execute(db::HandWritten(batch));
                conn->commitTrans();
            } catch (...) {
                // Undoes every batch of this fixture, then lets the handlers at the end of main
                // report the error.
                conn->rollbackTrans();
                throw;
            }
        }

        // The fixtures are committed by now; export and parameter options given without a template
        // have no effect.
        if (templ.isEmpty())
            return 0;
        auto rpt = report::Report::open(templ);
        rpt->setCompanyName(company);
        rpt->setCompanyAddress(address);
        rpt->setUserCode(user);
        rpt->setUserName(userName);
        // Too many values give a warning, not a failure: with three values for two fields the run
        // goes on.
        if (params.size() > rpt->parameterCount())
            err(QStringLiteral("warning: %1 values for %2 parameter fields; the surplus is ignored")
                    .arg(params.size())
                    .arg(rpt->parameterCount()));
        rpt->setParameterValues(params);
        // A subreport takes its values as one list, so they are gathered by name first.
        // "--subparam A 1 --subparam B 5 --subparam A 2" gives A the values 1, 2 and B the value
        // 5. The hash has no fixed order, so subOrder keeps the names as first mentioned, and each
        // subreport is set once.
        QHash<QString, QVariantList> perSub;
        QStringList subOrder;
        for (const auto &[name, v] : subParams) {
            if (!perSub.contains(name))
                subOrder << name;
            perSub[name] << v;
        }
        for (const QString &name : subOrder)
            rpt->subreport(name).setParameterValues(perSub.value(name));
        // --keep-locations wins over --database when both are given, whichever comes first.
        if (!keepLocations)
            rpt->setDatabase(database);

        // Printed after the parameters and the database are set but before the run, so the
        // commands can be seen even when running them fails.
        if (showCommand) {
            std::printf("%s\n", qPrintable(rpt->dataCommand()));
            for (const QString &name : rpt->subreportNames())
                std::printf("%s: %s\n", qPrintable(name), qPrintable(rpt->subreport(name).dataCommand()));
        }
        // The report reads through the same connection the fixtures were written on.
        report::ConnectionDataSource source(*conn);
        // The report runs once and every export is made from this one document, in command-line
        // order. If an export throws, the later ones are not made, and files already written stay.
        auto doc = rpt->run(source);
        for (const auto &[format, path] : outputs)
            report::exportFile(*doc, path, format);
        // This summary goes to stderr, apart from any command text on stdout, and is reached only
        // when no export has thrown.
        std::fprintf(stderr, "rptexport: %s: %d page(s), %lld detail line(s)\n", qPrintable(rpt->name()),
                     doc->pageCount(), doc->detailCount);
    } catch (const report::Error &e) {
        err(e.message());
        return 1;
    } catch (const db::Error &e) {
        err(e.message());
        return 1;
    } catch (const srv::SqlError &e) {
        err(e.message());
        return 1;
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}
