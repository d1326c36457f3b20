// The snippet cases of the rule test (kept out of the test class: moc does not
// read raw string literals).

#include "SnippetCases.h"

#include <QTest>

void addSnippetRows()
{
    // This table has no file column, so the values streamed into a row start with the source. A
    // row copied over from the other table would put its path into the wrong column.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");

    // --- forbidden
    QTest::newRow("ifnull") << R"s(q(QStringLiteral("SELECT ifnull(a, 0) FROM t WHERE k = ?"));)s"
                            << "ifnull" << 1;
    QTest::newRow("ifnull in a bare condition")
        << R"s(where << QStringLiteral("ifnull(m.Status, '') <> 'C'");)s" << "ifnull" << 1;
    QTest::newRow("subquery without alias, split over lines")
        << "q(QStringLiteral(\"SELECT a FROM \"\n"
           "                 \"(SELECT 1 AS a) \"\n"
           "                 \"ORDER BY a\"));"
        << "without an alias" << 1;
    // The SQL ends right after the parenthesis, so there is no next word to inspect. The s in the
    // raw string's delimiter is needed here, since a plain one would end at the parenthesis and
    // quote inside the snippet.
    QTest::newRow("subquery closing the text") << R"s(q(QStringLiteral("SELECT x FROM (SELECT 1 AS x)"));)s"
                                              << "without an alias" << 1;
    QTest::newRow("subquery in a join")
        << R"s(q(QStringLiteral("SELECT a FROM t JOIN (SELECT k FROM u) ON t.k = k"));)s"
        << "without an alias" << 1;
    QTest::newRow("rowid") << "\n" R"s(q(QStringLiteral("UPDATE t SET a = ? WHERE rowid = ?"));)s"
                           << "rowid" << 2;
    // An underscore comes before rowid in this function's name, so a search for rowid as a whole
    // word would miss it.
    QTest::newRow("last_insert_rowid") << R"s(q(QStringLiteral("SELECT last_insert_rowid()"));)s"
                                       << "rowid" << 1;
    QTest::newRow("insert or replace") << R"s(q(QStringLiteral("INSERT OR REPLACE INTO t (k) VALUES (?)"));)s"
                                       << "INSERT OR" << 1;
    QTest::newRow("replace into") << R"s(q(QStringLiteral("REPLACE INTO t (k) VALUES (?)"));)s"
                                  << "INSERT OR" << 1;
    QTest::newRow("glob") << R"s(w << QStringLiteral("(trim(DoctorID) NOT GLOB '*[^0-9]*')");)s" << "GLOB" << 1;
    // The column is still a place marker when the text is read, so the rule has to work without
    // knowing its name.
    QTest::newRow("like") << R"s(w << QStringLiteral("%1 LIKE ?").arg(column);)s" << "LIKE" << 1;
    QTest::newRow("like in lower case") << R"s(q(QStringLiteral("select a from t where a like ?"));)s"
                                        << "LIKE" << 1;
    QTest::newRow("where 1") << R"s(q(QStringLiteral("SELECT a FROM t WHERE 1 ORDER BY a"));)s"
                             << "constant as a condition" << 1;
    QTest::newRow("and 0") << R"s(q(QStringLiteral("SELECT a FROM t WHERE a = ? AND 0"));)s"
                           << "constant as a condition" << 1;
    // The text is just "1", with no WHERE or AND around it; what gives it away is that it is
    // streamed into where. The twin row below, with "1 = 1", is a real comparison and is allowed.
    QTest::newRow("where built from a constant")
        << "if (where.isEmpty())\n    where << QStringLiteral(\"1\");" << "constant as a condition" << 2;
    QTest::newRow("filter defaulting to a constant")
        << "const QString filter = where.isEmpty() ? QStringLiteral(\"1\")\n    : where.join(sep);"
        << "constant as a condition" << 1;
    // A bare placeholder after WHEN is a value used as a condition. The allowed forms further down
    // write WHEN ? = 1, or CASE k WHEN 1, where the 1 is compared with k.
    QTest::newRow("case when ?") << R"s(q(QStringLiteral("UPDATE t SET s = CASE WHEN ? THEN ? ELSE s END"));)s"
                                 << "constant as a condition" << 1;
    QTest::newRow("substr on a date column")
        << R"s(w << QStringLiteral("substr(m.BirthDate, 6, 2) = ?");)s" << "substr on a date" << 1;
    // The date column is inside trim(), so looking at just the first word after substr( would not
    // find it.
    QTest::newRow("substr around a date column")
        << R"s(w << QStringLiteral("substr(trim(z.DcrDate), 1, 10) = ?");)s" << "substr on a date" << 1;
    QTest::newRow("date column = ''")
        << R"s(q(QStringLiteral("SELECT CASE WHEN m.BirthDate = '' THEN 0 END AS x FROM m"));)s"
        << "compared with ''" << 1;
    QTest::newRow("'' <> date column") << R"s(q(QStringLiteral("SELECT a FROM t WHERE '' <> t.AdmDate"));)s"
                                       << "compared with ''" << 1;
    QTest::newRow("julianday") << R"s(q(QStringLiteral("SELECT julianday(?) - julianday(AdmDate) AS d FROM t"));)s"
                               << "SQLite-only" << 1;
    QTest::newRow("strftime") << R"s(q(QStringLiteral("SELECT strftime('%Y', AdmDate) AS y FROM t"));)s"
                              << "SQLite-only" << 1;
    QTest::newRow("date()") << R"s(q(QStringLiteral("SELECT a FROM t WHERE date(AdmDate) = ?"));)s"
                            << "SQLite-only" << 1;
    QTest::newRow("total()") << R"s(q(QStringLiteral("SELECT total(Amount) AS s FROM t"));)s" << "SQLite-only" << 1;
    QTest::newRow("typeof") << R"s(q(QStringLiteral("SELECT typeof(a) AS k FROM t"));)s" << "SQLite-only" << 1;
    // Raw strings keep backslashes, so the snippet holds the quotes escaped, just as they would be
    // in a source file. Quoting the column Check is allowed further down because that is a
    // reserved word.
    QTest::newRow("quoted identifier") << R"s(q(QStringLiteral("SELECT \"AccountNum\" FROM t WHERE k = ?"));)s"
                                       << "quoted identifier" << 1;
    QTest::newRow("quoted placeholder")
        << "q(QStringLiteral(\"UPDATE \\\"%1\\\" SET \\\"%2\\\" = coalesce(\\\"%2\\\", 0) + ? \"\n"
           "                 \"RETURNING \\\"%2\\\"\").arg(table, column), {step});"
        << "quoted identifier" << 1;
    QTest::newRow("raw statement") << "auto *s = sqlite3_next_stmt(nullptr, nullptr);" << "raw SQLite" << 1;
    QTest::newRow("raw helper") << "sq::Stmt stmt(h, sql);" << "raw SQLite helper" << 1;
    QTest::newRow("connection") << "\n\nauto *h = ctx.db();" << "connection handle" << 3;
    QTest::newRow("sqlite header") << "#include <sqlite3.h>" << "SQLite header" << 1;
    QTest::newRow("error swallowed")
        << "try {\n    ctx.exec(sql);\n} catch (const SqlError &) {\n    ok = false;\n}" << "carries on" << 3;

    // --- portable: nothing to report
    QTest::newRow("coalesce") << R"s(q(QStringLiteral("SELECT coalesce(a, 0) AS a FROM t WHERE k = ?"));)s"
                              << "" << 0;
    QTest::newRow("aliased subqueries")
        << "q(QStringLiteral(\"SELECT %1 FROM (%2) AS v ORDER BY a\"));\n"
           "q(QStringLiteral(\"SELECT a FROM (SELECT 1 AS a) v WHERE a = ?\"));\n"
           "q(QStringLiteral(\"SELECT a FROM \"\n  \"(SELECT 1 AS a) \"\n  \"AS v\"));"
        << "" << 0;
    // The parenthesis opens in one literal and closes with its alias in another, with a variable
    // between them. The first literal alone would look like a subquery without an alias, so it
    // must not be judged by itself.
    QTest::newRow("alias in a later literal")
        << "q(QStringLiteral(\"SELECT a FROM (\") + inner + QStringLiteral(\") AS v WHERE a = ?\"));" << "" << 0;
    // The parenthesis after FROM holds a join and not a SELECT, so no alias is asked for.
    QTest::newRow("parenthesised join")
        << R"s(q(QStringLiteral("SELECT a FROM (t JOIN u ON u.k = t.k) WHERE a = ?"));)s" << "" << 0;
    QTest::newRow("declared key") << R"s(q(QStringLiteral("INSERT INTO t (a) VALUES (?) RETURNING LineID"));)s"
                                  << "" << 0;
    QTest::newRow("on conflict")
        << R"s(q(QStringLiteral("INSERT INTO t (k) VALUES (?) ON CONFLICT (k) DO NOTHING"));)s" << "" << 0;
    // tsql_like ends in the forbidden word, and the rule ignores case as the lower-case row shows,
    // so it must match LIKE as a word of its own.
    QTest::newRow("like helper") << R"s(w << QStringLiteral("tsql_like(%1, ?)").arg(column);)s" << "" << 0;
    QTest::newRow("real booleans")
        << R"s(q(QStringLiteral("SELECT CASE WHEN ? = 1 THEN 1 ELSE 0 END AS f FROM t WHERE 1 = 1"));)s" << ""
        << 0;
    // The AND inside BETWEEN separates two bounds, so the 1 and the ? after it are not conditions.
    // Without that distinction "AND 1" here would be reported just like "AND 0" above.
    QTest::newRow("between 0 and 1")
        << R"s(q(QStringLiteral("SELECT a FROM t WHERE a BETWEEN 0 AND 1 AND b BETWEEN ? AND ? AND c = ?"));)s"
        << "" << 0;
    QTest::newRow("where built from a real condition")
        << "if (where.isEmpty())\n    where << QStringLiteral(\"1 = 1\");" << "" << 0;
    QTest::newRow("simple case") << R"s(q(QStringLiteral("SELECT CASE k WHEN 1 THEN 'a' END AS x FROM t"));)s"
                                 << "" << 0;
    // Three statements on three lines, each using a date column in a permitted way: compared with
    // a placeholder, put between two bounds, or handed to datepart and datediff.
    QTest::newRow("date helpers")
        << R"s(w << QStringLiteral("CASE WHEN m.BirthDate <= ? THEN datepart('month', m.BirthDate) END = ?");)s"
           "\n"
           R"s(w << QStringLiteral("m.BirthDate BETWEEN ? AND ?");)s"
           "\n"
           R"s(w << QStringLiteral("datediff('day', z.DcrDate, ?) > 30");)s"
        << "" << 0;
    QTest::newRow("substr on a text column")
        << R"s(q(QStringLiteral("SELECT a FROM t WHERE upper(substr(lastname, 1, ?)) = upper(?)"));)s" << ""
        << 0;
    QTest::newRow("'' on a text column") << R"s(w << QStringLiteral("trim(DoctorID) <> ''");)s" << "" << 0;
    QTest::newRow("reserved word quoted")
        << R"s(q(QStringLiteral("UPDATE Billing__tbZevaMaster SET \"Check\" = ? WHERE IDNum = ?"));)s" << ""
        << 0;
    // These words appear outside SQL: in both comment styles, in a message with "looks like" and
    // "total of", and in a message that puts a name in double quotes. Comments have to be skipped
    // and messages told apart from statements.
    QTest::newRow("words in messages and comments")
        << "// ifnull(x) and rowid and INSERT OR IGNORE in a comment\n"
           "/* WHERE 1 */ fail(proc, QStringLiteral(\"'%1' looks like no date (a total of %2)\"));\n"
           "throw SqlError(QStringLiteral(\"the \\\"%1\\\" column\"));"
        << "" << 0;
    QTest::newRow("error thrown again")
        << "try {\n    ctx.exec(sql);\n} catch (const SqlError &e) {\n    throw SqlError(e.message());\n}"
        << "" << 0;
}

// These rows carry a path as well, because the same source can be a slip in one file and allowed
// in another. The "one place itself" rows use that: they hold the very code the rule forbids,
// under the path where it belongs.
void addMechanicRows()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");
    // The two paths stand for a procedure on the server and a window of the program. Some rules
    // apply to just one of them, so swapping them in a row changes what it tests.
    const QString proc = QStringLiteral("server/procs/fees/SomeProcs.cpp");
    const QString window = QStringLiteral("src/payments/frmSome.cpp");

    // --- day bounds in a procedure
    QTest::newRow("last moment of a day")
        << proc << "\nconst QString to = day + QStringLiteral(\" 23:59:59.999\");" << "day bound" << 2;
    QTest::newRow("midnight made by hand")
        << proc << "p.from = from.toString(Qt::ISODate) + QStringLiteral(\" 00:00:00.000\");" << "day bound" << 1;
    QTest::newRow("last moment in a format")
        << proc << "d.toString(QStringLiteral(\"yyyy-MM-dd 23:59:59.997\"))" << "day bound" << 1;
    QTest::newRow("last moment as a time of day")
        << proc << "const QDateTime end(\n    to, QTime(23, 59, 59, 999));" << "day bound" << 2;
    QTest::newRow("a midnight time of day is no bound")
        << proc << "const QDateTime start(from, QTime(0, 0));" << "" << 0;
    QTest::newRow("the one place itself")
        << QStringLiteral("server/procs/rules/ReportDays.h")
        << "inline QString noEnd() { return QStringLiteral(\"9999-12-31 23:59:59.999\"); }" << "" << 0;
    QTest::newRow("bounds through ReportDays.h")
        << proc << "params << reportdays::dayStart(from) << reportdays::dayAfter(to);" << "" << 0;
    // The same kind of text is reported in a procedure above. In a window this rule has to stay
    // silent.
    QTest::newRow("a window's own text is no procedure")
        << window << "reportkit::Mdy(d) + QStringLiteral(\" 23:59:59.99\")" << "" << 0;

    // --- transactions in a window
    QTest::newRow("transaction by hand") << window << "void f()\n{\n    c.transaction([&] { save(); });\n}"
                                         << "save helper" << 3;
    QTest::newRow("begin and commit") << window << "conn().beginTrans();\nwrite();\nconn().commitTrans();"
                                      << "save helper" << 1;
    QTest::newRow("rollback through a pointer") << window << "\nm_conn->rollbackTrans();" << "save helper" << 2;
    QTest::newRow("the server's session begun")
        << window << "\nconn().session().beginTransaction();" << "save helper" << 2;
    QTest::newRow("the server's session committed")
        << window << "c.session().commit();" << "save helper" << 1;
    // commit() is also the name of the call that finishes a QSaveFile, so the rule cannot go by
    // the method's name. In the row above it is reached through session(), which makes it a
    // transaction.
    QTest::newRow("a saved file's commit is no transaction")
        << window << "if (!file.commit())\n    return false;" << "" << 0;
    QTest::newRow("the demo builder writes through the session")
        << QStringLiteral("src/demo/DemoDatabase.cpp") << "session->beginTransaction();\nsession->commit();" << ""
        << 0;
    QTest::newRow("transaction in SQL text")
        << window << "c.execute(QStringLiteral(\"BEGIN TRANSACTION\"));" << "save helper" << 1;
    QTest::newRow("the save helper")
        << window << "SaveInTransaction(c, {QStringLiteral(\"Nothing was saved.\")}, [&] { save(); });" << "" << 0;
    QTest::newRow("the platform's own")
        << QStringLiteral("src/platform/forms/SaveRun.cpp") << "conn.transaction(work);" << "" << 0;
    QTest::newRow("a procedure's transaction is the server's")
        << proc << "ctx.transaction([&] { write(); });" << "" << 0;

    // --- dates read outside the readers
    QTest::newRow("date read in a window")
        << window << "\nconst QDate d = QDate::fromString(text, QStringLiteral(\"MM/dd/yyyy\"));" << "readers" << 2;
    // left(19) is the length of the format: ten characters of date, a space and eight of time.
    QTest::newRow("date and time read in a procedure")
        << proc << "QDateTime::fromString(run.left(19), QStringLiteral(\"yyyy-MM-dd HH:mm:ss\"))" << "readers" << 1;
    QTest::newRow("date read through a locale")
        << window << "\nconst QDate d = QLocale::c().toDate(text, QStringLiteral(\"MM/dd/yyyy\"));" << "readers" << 2;
    // For the text "03/09/2021" these calls give 2021, 3 and 9, so this is a date parser without
    // any parsing function being named. The next row does the same for a month: "2021-03" gives
    // 2021 and 3.
    QTest::newRow("date read by hand")
        << window << "const QDate d(t.mid(6, 4).toInt(), t.left(2).toInt(), t.mid(3, 2).toInt());" << "read by hand"
        << 1;
    QTest::newRow("year and month read by hand in a procedure")
        << proc << "\nrow << month.left(4).toInt() << month.mid(5, 2).toInt();" << "read by hand" << 2;
    QTest::newRow("a value's own date")
        << window << "const QDate d = rs.value(QStringLiteral(\"DcrDate\")).toDate();" << "" << 0;
    // One piece of text is turned into a number here, with no second part beside it. For "1.5e3"
    // the mark is at index 3, and mid(4) leaves "3".
    QTest::newRow("a number after its exponent mark")
        << QStringLiteral("src/platform/runtime/Numeric.cpp") << "const int exponent = s.mid(e + 1).toInt();" << ""
        << 0;
    QTest::newRow("the program's reader")
        << QStringLiteral("src/platform/runtime/DateText.cpp") << "QDate::fromString(t, f)" << "" << 0;
    QTest::newRow("the procedures' reader")
        << QStringLiteral("server/procs/rules/ReportDays.h") << "QDate::fromString(s, f)" << "" << 0;
    QTest::newRow("through a reader") << window << "const QDate d = ToDate(box->text());" << "" << 0;
    QTest::newRow("the words in a comment")
        << window << "// never QDate::fromString here\nint x = 0;" << "" << 0;

    // --- GO-batch splitters
    QTest::newRow("GO line compared") << QStringLiteral("tests/x/test_x.cpp")
                                      << "if (line.trimmed() == QLatin1String(\"GO\"))" << "GO-batch" << 1;
    // The backslashes are escaped twice, once for this literal and once for the snippet's own, so
    // the pattern finally reads \n\s*GO\s*\n.
    QTest::newRow("GO in a pattern")
        << QStringLiteral("tools/x/main.cpp")
        << "\ntext.split(QRegularExpression(QStringLiteral(\"\\\\n\\\\s*GO\\\\s*\\\\n\")));" << "GO-batch" << 2;
    QTest::newRow("the one splitter")
        << QStringLiteral("server/ScriptBatches.h") << "t.compare(QLatin1String(\"GO\"), Qt::CaseInsensitive)" << ""
        << 0;
    // --- procedure calls built by hand
    QTest::newRow("call joined to SqlQuote")
        << window << "\nc.execute(QStringLiteral(\"Billing..sp_X '\") + SqlQuote(id)\n    + QStringLiteral(\"'\"));"
        << "ProcCall" << 2;
    QTest::newRow("call through the file's quoting helper")
        << window
        << "QString q(const QString &t) { return QLatin1Char('\\'') + SqlQuote(t) + QLatin1Char('\\''); }\n"
           "c.execute(QStringLiteral(\"BILLING..sp_Y \") + q(a) + QStringLiteral(\", \") + q(b));"
        << "ProcCall" << 2;
    QTest::newRow("place markers filled with SqlQuote")
        << window << "QStringLiteral(\"Billing..sp_Z '%1', '%2'\").arg(SqlQuote(a), SqlQuote(b))" << "ProcCall" << 1;
    QTest::newRow("an exec'd call")
        << window << "c.execute(QStringLiteral(\"exec Billing..sp_X '\") + SqlQuote(id) + QStringLiteral(\"'\"));"
        << "ProcCall" << 1;
    QTest::newRow("quoted values joined to the name")
        << window
        << "QStringList v;\nv << SqlQuote(a) << SqlQuote(b);\n"
           "c.execute(QStringLiteral(\"Billing..sp_X '\") + v.join(QStringLiteral(\"','\")) + QStringLiteral(\"'\"));"
        << "ProcCall" << 3;
    QTest::newRow("a list of quoted values joined")
        << window
        << "auto q = [](const QString &s) { return u'\\'' + SqlQuote(s) + u'\\''; };\n"
           "QString c = procedure + u' '\n    + QStringList{q(a), q(b)}.join(QStringLiteral(\", \"));"
        << "ProcCall" << 3;
    QTest::newRow("a value joined unquoted")
        << window << "c.execute(QStringLiteral(\"Billing..sp_X '\") + id + QStringLiteral(\"'\"));" << "ProcCall" << 1;
    QTest::newRow("values of a helper of the file")
        << window
        << "c.execute(QStringLiteral(\"BILLING..sp_Y \")\n    + QStringLiteral(\", \") + dateArgument(d0));"
        << "ProcCall" << 1;
    // The name fills %1 and the quoted values fill the markers after it, so the shape of the text
    // has to be enough to recognise a call.
    QTest::newRow("a name's place marker filled with SqlQuote")
        << window << "c.execute(QStringLiteral(\"%1 '%2', '%3'\").arg(name, SqlQuote(a), SqlQuote(b)));" << "ProcCall"
        << 1;
    QTest::newRow("a name handed in, joined to the values")
        << window
        << "return QString::fromLatin1(proc) + QStringLiteral(\" '\") + S(in)\n"
           "    + QStringLiteral(\"','\") + SqlQuote(user) + QStringLiteral(\"'\");"
        << "ProcCall" << 1;
    // This has the same shape as a call with one quoted value, but nothing passes through SqlQuote
    // and the result goes to a message box.
    QTest::newRow("a message quoting one name is no call")
        << window << "MsgBox(kind + QStringLiteral(\" '\") + code + QStringLiteral(\"' is unknown\"));" << "" << 0;
    QTest::newRow("a typed call's name built") << window
                                               << "c.execute(ProcCall(QStringLiteral(\"Billing..sp_X_\") + kind, {a}));"
                                               << "" << 0;
    QTest::newRow("a name handed to a helper that writes the call")
        << window << "commands << hmoSaveCall(QStringLiteral(\"BILLING..sp_Z  \"), {a + b, c}).arg(d);" << "" << 0;
    QTest::newRow("the typed call")
        << window << "c.execute(ProcCall(QStringLiteral(\"Billing..sp_X\"), {id, amount, ProcArg::null()}));" << ""
        << 0;
    // Both texts join a quoted value to something in Billing.., as a call does, but what they name
    // is a table, with a condition after it. The database prefix must not be enough to raise the
    // rule.
    QTest::newRow("a query naming a table is no call")
        << window
        << "c.execute(QStringLiteral(\"Billing..tbX Where A = '\") + SqlQuote(a) + QStringLiteral(\"'\"));\n"
           "c.execute(QStringLiteral(\"Select * From Billing..tbX Where A = '\") + SqlQuote(a) + QStringLiteral(\"'\"));"
        << "" << 0;
    QTest::newRow("the typed call's own file")
        << QStringLiteral("src/platform/runtime/ProcCall.cpp")
        << "m_text = QStringLiteral(\"Billing..sp_X '\") + SqlQuote(v) + QStringLiteral(\"'\");" << "" << 0;

    // --- the in-patient test
    QTest::newRow("a visit number put to the numeric test")
        << window
        << "if (IsNumeric(AdmissionNumber))\n    open();\nconst bool in = IsNumeric(s.admission.trimmed());\n"
           "t = IsNumeric(m_idNum) ? a : b;"
        << "isInPatientNumber" << 3;
    // The numeric test is allowed on part of a number: for "T123" the prefix is checked first and
    // IsNumeric sees "123".
    QTest::newRow("the shared test, and a number's tail")
        << window
        << "if (db::isInPatientNumber(AdmissionNumber))\n    open();\n"
           "return IDNum.startsWith(u'T') && IsNumeric(IDNum.mid(1));"
        << "" << 0;
    // --- CSV quoters
    QTest::newRow("a quoter of its own")
        << QStringLiteral("tools/x/Dump.cpp")
        << "QString cell(QString t)\n{\n    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('\"')))\n"
           "        t = QLatin1Char('\"') + t.replace(QLatin1String(\"\\\"\"), QLatin1String(\"\\\"\\\"\")) + QLatin1Char('\"');\n"
           "    return t;\n}"
        << "CSV quoter" << 3;
    QTest::newRow("the one quoter")
        << QStringLiteral("server/CsvText.h")
        << "const bool special = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\"'));" << "" << 0;
    QTest::newRow("a comma alone is no quoter")
        << QStringLiteral("src/app/ModCompany.cpp") << "if (key == Comma && text.contains(QLatin1Char(',')))" << ""
        << 0;
    // --- money
    QTest::newRow("a second count of ten-thousandths")
        << QStringLiteral("src/platform/report/Value.h") << "\n    static constexpr std::int64_t Scale = 10000;"
        << "second money scale" << 2;
    QTest::newRow("the money type's own scale")
        << QStringLiteral("server/core/Money.h") << "constexpr std::int64_t kMoneyScale = 10000;" << "" << 0;
    QTest::newRow("a scale taken from money")
        << QStringLiteral("src/platform/runtime/Currency.h") << "static constexpr std::int64_t Scale = srv::kMoneyScale;"
        << "" << 0;
    QTest::newRow("an amount column read as a double")
        << window << "\nconst double paid = rs.value(QStringLiteral(\"Amount\")).toDouble();" << "read as a double" << 2;
    QTest::newRow("an amount column read exactly")
        << window << "const Currency paid = Currency::fromVariant(rs.value(QStringLiteral(\"Amount\")));" << "" << 0;
    QTest::newRow("a count is no money")
        << window << "const int days = rs.value(QStringLiteral(\"Days\")).toInt();" << "" << 0;

    // --- an item's text in its box
    QTest::newRow("a renderer shrinking a line of its own")
        << QStringLiteral("src/platform/report/Render.cpp")
        << "f.setPointSizeF(f.pointSizeF() * std::max(0.7, r.width() / need));" << "fit, clip, align" << 1;
    QTest::newRow("a renderer aligning of its own")
        << QStringLiteral("src/platform/report/PdfPages.cpp")
        << "\nint a = d.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;" << "fit, clip, align" << 2;
    QTest::newRow("the one text rule")
        << QStringLiteral("src/platform/report/TextFit.h") << "return std::max(0.7, width / need);" << "" << 0;
    QTest::newRow("a renderer through the rule")
        << QStringLiteral("src/platform/report/Render.cpp") << "painter.drawText(r, drawTextFlags(d), pi.text);" << ""
        << 0;

    // --- refusals
    QTest::newRow("a procedure named by hand")
        << proc << "\n        fail(QStringLiteral(\"Billing..sp_X\"), QStringLiteral(\"the code is empty\"));"
        << "named by hand" << 2;
    QTest::newRow("a refusal through the context")
        << proc << "fail(ctx, QStringLiteral(\"the code is empty\"));" << "" << 0;
    QTest::newRow("a name carried in a variable")
        << proc << "const QString proc = QStringLiteral(\"Billing..sp_X\");\nif (code.isEmpty())\n    fail(proc, QStringLiteral(\"the code is empty\"));"
        << "named by hand" << 3;
    QTest::newRow("a name built from the bare one")
        << proc << "store::fail(QStringLiteral(\"Billing..\") + QLatin1String(name), problem);" << "named by hand" << 1;
    // Even the right name, taken from the context, is not to be passed on; fail() gets the context
    // itself.
    QTest::newRow("the context's name handed on")
        << proc << "\nfail(ctx.procedure(), QStringLiteral(\"the code is empty\"));" << "named by hand" << 2;
    QTest::newRow("a refusal helper of the file's own")
        << proc << "[[noreturn]] void refuse(const QString &proc, const QString &problem)\n{\n"
           "    throw SqlError(proc + QStringLiteral(\": \") + problem);\n}" << "named by hand" << 3;
    QTest::newRow("a reader handed the name")
        << proc << "\nconst QVariant d = store::date(QStringLiteral(\"Billing..sp_X\"), a, 0, QStringLiteral(\"day\"));"
        << "named by hand" << 2;
    QTest::newRow("a look-up handed the name")
        << proc << "const QString user = userArg(ctx, QStringLiteral(\"Billing..sp_X\"), a, 1);" << "named by hand" << 1;
    // Code in the store directory takes the procedure's name as a parameter, so passing it to
    // fail() is allowed there although a procedure may not do it.
    QTest::newRow("the store refuses in the name it is handed")
        << QStringLiteral("server/procs/store/LedgerStore.cpp") << "fail(procedure, QStringLiteral(\"the code is empty\"));"
        << "" << 0;
    QTest::newRow("a name kept in a variable")
        << proc
        << "const QString proc = QStringLiteral(\"Billing..sp_X\");\nconst QDate d = requiredDay(proc, a, 0, "
           "QStringLiteral(\"first day\"));"
        << "named by hand" << 1;
    QTest::newRow("a store reader handed the context")
        << proc << "const QVariant d = date(ctx, a, 0, QStringLiteral(\"start date\"));" << "" << 0;

    // "GOOD" contains the letters and "Go to the ledger" starts with them in another case, so the
    // rule must look for a text that is GO and nothing else.
    QTest::newRow("GO inside a word or a text")
        << QStringLiteral("src/x/y.cpp") << "QStringLiteral(\"GOOD\"); QStringLiteral(\"Go to the ledger\");" << ""
        << 0;

    // --- files written by their name
    QTest::newRow("a save file in a window")
        << window << "\nQSaveFile f(path);\nf.open(QIODevice::WriteOnly);" << "srv::FileWriter" << 2;
    // The flag in the open() call is what counts, since the file object is declared elsewhere.
    // Opening with ReadOnly is allowed in the last row.
    QTest::newRow("a file opened to append in the platform")
        << QStringLiteral("src/platform/report/viewer/X.cpp") << "if (!f.open(QFile::Append))" << "srv::FileWriter" << 1;
    QTest::newRow("a descriptor made by name in zevaadmin")
        << QStringLiteral("tools/zevaadmin/Admin.cpp") << "\n\nint fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);"
        << "srv::FileWriter" << 3;
    QTest::newRow("a workbook written to a name")
        << window << "lxw_workbook *wb = workbook_new(path.toUtf8());" << "srv::FileWriter" << 1;
    // The same workbook_new call is a slip in the row above, where it gets the caller's path. Here
    // it gets the scratch name of the writer, which keeps control of the final file.
    QTest::newRow("the workbook given the writer's scratch file")
        << QStringLiteral("src/platform/report/Export.cpp") << "workbook_new(QFile::encodeName(out.scratchName()))" << ""
        << 0;
    QTest::newRow("through the writer, a file read")
        << window << "report::writeReportFile(path, [&](auto &out) { out.write(bytes); });\nf.open(QIODevice::ReadOnly);"
        << "" << 0;
}
