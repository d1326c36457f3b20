// The house's rules by their mechanism: each row plants one slip as the
// next engineer would write it (file, source, the part of the rule's name
// reported, the line), or a form that is allowed (rule empty).

#include "SnippetCases.h"

#include <QTest>

// Fills a Qt Test data table with short pieces of C++ source, each paired with the finding a rule
// checker should report for it. The columns are declared first, then the rows follow rule by rule,
// with slips next to allowed forms that resemble them, so a change that makes a rule too wide or
// too narrow shows up as a failing row. The snippets are plain text and are not compiled here, so
// the names in them need no declaration. Lines in a snippet count from 1, and a leading newline
// pushes the slip down to test that the line is counted.
void addMechanismRows()
{
    // The columns have to be declared before the first row, and a row must stream its values in
    // this order and with these types. Qt Test stores a plain string literal as a QString, so a
    // literal fits the first three columns.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");
    const QString proc = QStringLiteral("server/procs/charges/SomeProcs.cpp");
    const QString window = QStringLiteral("src/payments/frmSome.cpp");
    const QString report = QStringLiteral("src/reports/receivables/frmSome.cpp");

    // --- money never passes through a floating type
    QTest::newRow("money: a column's text read as a double")
        << window << "\nconst double paid = rs.value(\"Amount\").toString().toDouble();" << "floating conversion" << 2;
    QTest::newRow("money: a column taken as a double")
        << window << "const double paid = rs.value(QStringLiteral(\"Amount\")).value<double>();"
        << "floating conversion" << 1;
    QTest::newRow("money: a currency summed as doubles")
        << report
        << "double total = 0;\nwhile (!rs.eof()) {\n"
           "    total += Currency::fromVariant(rs.value(QStringLiteral(\"NetAmount\"))).toDouble();\n"
           "    rs.moveNext();\n}"
        << "floating conversion" << 3;
    QTest::newRow("money: a box's text less its commas")
        << window << "\n\nconst double amount = txtAmount->text().remove(',').toDouble();" << "floating conversion" << 3;
    QTest::newRow("money: a row's value by index in a procedure")
        << proc << "for (const QVariantList &v : rows)\n    total += v.at(11).toDouble();" << "floating conversion" << 2;
    QTest::newRow("money: a standard library reading")
        << window << "const double a = std::stod(text.toStdString());" << "floating conversion" << 1;
    QTest::newRow("money: read exactly")
        << window << "const Currency paid = Currency::fromVariant(rs.value(QStringLiteral(\"Amount\")));\n"
                     "const auto typed = Currency::fromTyped(txtAmount->text(), QStringLiteral(\"Amount\"));"
        << "" << 0;
    QTest::newRow("money: the runtime's own numbers")
        << QStringLiteral("src/platform/runtime/Numeric.cpp") << "return toPlainText().toDouble();" << "" << 0;
    QTest::newRow("money: the words in a comment")
        << window << "// never toDouble() here\nint x = 0;" << "" << 0;

    // --- a day's end only through the day-range helper
    QTest::newRow("day end: endOfDay")
        << proc << "\nconst QDateTime to = last.endOfDay();" << "day's end" << 2;
    // A day has 86400 seconds, so midnight plus 86399 is 23:59:59 of the same day. The row with
    // addSecs(3600) further down is allowed, so the call alone must not set the rule off; the
    // amount decides.
    QTest::newRow("day end: a day less a second")
        << proc << "const QDateTime to = QDateTime(last, QTime(0, 0)).addSecs(86399);" << "day's end" << 1;
    QTest::newRow("day end: the next midnight less a millisecond")
        << proc << "\nconst QDateTime to = last.addDays(1).startOfDay().addMSecs(-1);" << "day's end" << 2;
    QTest::newRow("day end: a last moment in a window")
        << window << "const QDateTime to(last, QTime(23, 59, 59, 999));" << "day's end" << 1;
    // Here the day's end is text and not a time value, and the rule expected is "day bound", not
    // "day's end" as in the rows above.
    QTest::newRow("day end: a last moment in a procedure's text")
        << proc << "const QString to = reportdays::dayOf(a).toString(\"yyyy-MM-dd\") + QStringLiteral(\" 23:59:59\");"
        << "day bound" << 1;
    QTest::newRow("day end: through the helper")
        << proc << "params << reportdays::dayStart(first) << reportdays::dayAfter(last);" << "" << 0;
    QTest::newRow("day end: the helper itself")
        << QStringLiteral("server/procs/rules/ReportDays.h")
        << "inline QString noEnd() { return QStringLiteral(\"9999-12-31 23:59:59.999\"); }" << "" << 0;
    QTest::newRow("day end: an hour later is no bound")
        << window << "const QDateTime until = last.addSecs(3600);" << "" << 0;

    // --- a date read only through the one reader
    QTest::newRow("date: split at its slashes")
        << window
        << "const QStringList p = t.split('/');\n"
           "const QDate d(p.at(2).toInt(), p.at(0).toInt(), p.at(1).toInt());"
        << "date read from a text's parts" << 2;
    QTest::newRow("date: a year by its section")
        << report << "\nconst int year = t.section('/', 2, 2).toInt();" << "date read from a text's parts" << 2;
    QTest::newRow("date: a text made a variant")
        << window << "const QDate d = QVariant(txtDate->text()).toDate();" << "date read from a text's parts" << 1;
    QTest::newRow("date: the parts of a pattern's match")
        << QStringLiteral("src/platform/report/Value.cpp")
        << "const auto m = us.match(input);\n"
           "mo = m.captured(1).toInt();\nday = m.captured(2).toInt();"
        << "date read from a text's parts" << 3;
    QTest::newRow("date: built from a pattern's match in a procedure")
        << proc << "const QDate d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);"
        << "date read from a text's parts" << 1;
    QTest::newRow("date: through the reader")
        << window << "const std::optional<QDate> d = ParseDateText(txtDate->text());" << "" << 0;
    // toDate() is fine on a value that comes from a record; the slip two rows of forms above is
    // wrapping a box's text in a QVariant so that toDate() parses it. The rule has to look at what
    // the call is made on.
    QTest::newRow("date: a stored date's own value")
        << window << "const QDate d = rs.value(QStringLiteral(\"TransDate\")).toDate();" << "" << 0;
    QTest::newRow("date: a year picked in a box")
        << window << "return QDate(cboYear->currentText().toInt(), cboMonth->currentIndex() + 1, 1);" << "" << 0;

    // --- a file written only through the one file writer
    QTest::newRow("file: a PDF writer on a name")
        << window << "\nQPdfWriter pdf(path);" << "file named to a writer" << 2;
    QTest::newRow("file: a printer's output file")
        << window << "printer.setOutputFileName(path);\nprinter.newPage();" << "file named to a writer" << 1;
    QTest::newRow("file: a copy to a name")
        << QStringLiteral("tools/zevaadmin/Admin.cpp") << "\n\nif (!QFile::copy(from, path))" << "file named to a writer"
        << 3;
    QTest::newRow("file: a rename onto a name")
        << window << "QFile f(scratch);\nf.rename(path);" << "file named to a writer" << 2;
    QTest::newRow("file: an image saved by name")
        << window << "image.save(path, \"PNG\");" << "file named to a writer" << 1;
    // The writer gets the address of a device here, while the slip above hands it a path. The
    // argument separates the two, not the class.
    QTest::newRow("file: the pages into the writer's device")
        << QStringLiteral("src/platform/report/Export.cpp") << "QPdfWriter w(&out);" << "" << 0;
    // Two allowed uses of a call that is a slip in a window: the name is the writer's own scratch
    // file, or it is empty, which in Qt turns printing to a file off again.
    QTest::newRow("file: the printer on the writer's scratch file")
        << QStringLiteral("src/platform/report/viewer/ReportPrinter.cpp")
        << "printer.setOutputFileName(out.scratchName());\np.setOutputFileName(QString());" << "" << 0;
    QTest::newRow("file: a painter's state kept")
        << window << "painter.save();\npainter.restore();" << "" << 0;

    // --- a refusal's procedure name comes from the registry
    QTest::newRow("refusal: a name written in the text")
        << proc << "\nthrow SqlError(QStringLiteral(\"Billing..sp_ZEVA_SaveCharges: the slip is empty\"));"
        << "refusal text naming" << 2;
    QTest::newRow("refusal: a name written through dbo")
        << proc << "fail(ctx, QStringLiteral(\"BILLING.dbo.sp_X: no such visit\"));" << "refusal text naming" << 1;
    // The full name may stand in the registration, since that is where it is defined. The refusal
    // below it gives the problem alone, without a procedure's name in its text.
    QTest::newRow("refusal: the registered name")
        << proc << "reg.add(QStringLiteral(\"Billing..sp_ZEVA_SaveCharges\"), saveCharges);\n"
                   "fail(ctx, QStringLiteral(\"the slip is empty\"));"
        << "" << 0;

    // --- a call's values quoted into a list and joined to a name kept apart
    QTest::newRow("call: quoted list joined to a constant's name")
        << window
        << "static const QString kSave = QStringLiteral(\"Billing..sp_X\");\n"
           "QStringList values;\nvalues << SqlQuote(a) << SqlQuote(b);\n"
           "c.execute(kSave + u' ' + values.join(u','));"
        << "quoted values joined" << 4;
    QTest::newRow("call: list appended to, joined later")
        << window
        << "QStringList v;\nfor (const QString &x : xs)\n    v.append(quoted(x));\nconst QString args = v.join(QStringLiteral(\", \"));"
        << "quoted values joined" << 4;
    // Joining a list is harmless in itself: nothing quoted goes into this one, so the rule must
    // depend on what was added to the list before the join.
    QTest::newRow("call: a list of names joined")
        << window << "QStringList cols;\ncols << QStringLiteral(\"A\");\nconst QString s = cols.join(u',');" << "" << 0;
}
