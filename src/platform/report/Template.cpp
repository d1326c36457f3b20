/*
 * Turns the line-based text of a report template into a Template tree and answers name lookups on
 * it. loadTemplate reads a UTF-8 file and hands its text to parseTemplate, which runs one
 * TemplateParser over it. The parser's parseBlock splits each line into tokens, fills the Template
 * statement by statement and calls itself for a subreport; the nested call and the reading of a
 * query move the same line cursor forward. References that may point further down the text are
 * checked once a block has been read, so much of the declaration order is free. A faulty template
 * ends in an Error that names the file and the line, and no Template is returned.
 */
#include "platform/report/Template.h"

#include "platform/report/Error.h"
#include "platform/report/LineTableNames.h"
#include "platform/report/Placeholders.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringDecoder>

namespace report {

// These are the same words the "parameter" statement accepts as types; that statement also takes
// "string" for text.
QString paramTypeName(ParamType t)
{
    switch (t) {
    case ParamType::Text:
        return QStringLiteral("text");
    case ParamType::Number:
        return QStringLiteral("number");
    case ParamType::Currency:
        return QStringLiteral("currency");
    case ParamType::Date:
        return QStringLiteral("date");
    case ParamType::Boolean:
        return QStringLiteral("boolean");
    }
    return {};
}

// The margins are millimetres in the order left, top, right, bottom, as the "margins" statement
// gives them. The orientation is kept apart from the paper size, so a landscape A4 still has the
// A4 page size.
QPageLayout Template::pageLayout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

// Compares without regard to case, like the other lookups here. The parser refuses two parameters
// whose names differ only in case, so a parsed template has at most one match. The index is also
// the position of the field's value in the lists that run parallel to params.
int Template::paramIndex(const QString &n) const
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The index also selects the entry in the lists of locations and sources given to
// substituteCommand, so the order of tables must not change after parsing.
int Template::tableIndex(const QString &alias) const
{
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].alias.compare(alias, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// While a block is still being parsed this finds only the groups declared so far, which matters
// for the "reset" setting of a total.
int Template::groupIndex(const QString &n) const
{
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The template keeps ownership; the pointer is good only as long as the template holds that
// subreport.
const Template *Template::findSubreport(const QString &n) const
{
    for (const auto &s : subreports)
        if (s->name.compare(n, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

namespace {

// The text has its quotes removed. format="a b" becomes the text format=a b with quoted false,
// because the key stands outside the quotes; "a b" alone becomes a b with quoted true.
struct Token {
    QString text;
    bool quoted = false; // the whole token was one quoted text
};

// One template line: the tokens before a free-standing "=", and the untouched text after it as the
// formula. The line number counts from 1 and is used in error messages.
struct Stmt {
    std::vector<Token> tokens;
    QString formula;
    bool hasFormula = false;
    int line = 0;
};

// Parses one text, once. The cursor m_pos only moves forward and is shared by parseBlock, its
// nested call for a subreport and readRaw, so a line read by one of them is not seen again by
// another.
class TemplateParser {
public:
    TemplateParser(const QString &text, const QString &file) : m_file(file)
    {
        // Splitting at the line feed leaves a carriage return on lines with Windows endings; it is
        // cut off so that queries do not carry it along.
        m_lines = text.split(QLatin1Char('\n'));
        for (QString &l : m_lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
    }

    void parse(Template &t)
    {
        parseBlock(t, false);
        if (m_pos < m_lines.size())
            fail(m_pos + 1, QStringLiteral("\"end\" without a subreport or query"));
    }

private:
    [[noreturn]] void fail(int line, const QString &what) const
    {
        throw Error(QStringLiteral("Report template %1, line %2: %3").arg(m_file).arg(line).arg(what));
    }

    // Cuts a line into tokens at white space outside quotes. The line field x=0 w=20 = Price * 2
    // gives the tokens field, x=0 and w=20 and the formula "Price * 2".
    Stmt tokenize(const QString &src, int line) const
    {
        Stmt st;
        st.line = line;
        int i = 0;
        const int n = int(src.size());
        while (i < n) {
            while (i < n && src.at(i).isSpace())
                ++i;
            if (i >= n)
                break;
            // Only an "=" that starts a token and is followed by a space or the line's end opens
            // the formula. The "=" in x=0 lies inside a token and stays there. Everything after
            // the opening "=" is kept as written, quotes included, for the expression parser.
            if (src.at(i) == QLatin1Char('=') && (i + 1 >= n || src.at(i + 1).isSpace())) {
                st.formula = src.mid(i + 1).trimmed();
                st.hasFormula = true;
                if (st.formula.isEmpty())
                    fail(line, QStringLiteral("a formula is missing after \"=\""));
                break;
            }
            Token tok;
            bool sawQuote = false, allQuoted = true;
            // A quote may open in the middle of a token, so label="A + B" stays one token although
            // it holds spaces.
            while (i < n && !src.at(i).isSpace()) {
                if (src.at(i) == QLatin1Char('"')) {
                    sawQuote = true;
                    ++i;
                    for (;;) {
                        if (i >= n)
                            fail(line, QStringLiteral("unterminated quoted text"));
                        if (src.at(i) == QLatin1Char('"')) {
                            // Two quotes in a row inside a quoted text stand for one: "5"" pipe"
                            // gives 5" pipe. The test must come before the closing quote is
                            // accepted, or the text would end at the first of the two.
                            if (i + 1 < n && src.at(i + 1) == QLatin1Char('"')) {
                                tok.text += QLatin1Char('"');
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        tok.text += src.at(i++);
                    }
                } else {
                    allQuoted = false;
                    tok.text += src.at(i++);
                }
            }
            // Both flags are needed: an unquoted word never saw a quote, and a mixed token such as
            // when="a b" has characters outside them. An empty "" counts as quoted and is kept as
            // a token with no text.
            tok.quoted = sawQuote && allQuoted;
            st.tokens.push_back(tok);
        }
        return st;
    }

    // Splits at the first "=", so when=a=b has the key "when" and the value "a=b". The key is
    // lowered for comparing, the value keeps its case.
    static bool isKeyValue(const Token &t, QString *key, QString *value)
    {
        // A fully quoted token is a text even when it holds "=", so a caption like "Total = " is
        // not taken for a setting.
        if (t.quoted)
            return false;
        const int eq = t.text.indexOf(QLatin1Char('='));
        // This covers both a token without "=" and one that starts with it, which would have an
        // empty key.
        if (eq <= 0)
            return false;
        *key = t.text.left(eq).toLower();
        *value = t.text.mid(eq + 1);
        return true;
    }

    double number(const QString &v, int line, const QString &what) const
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 0)
            fail(line, QStringLiteral("%1 must be a number not below 0, not \"%2\"").arg(what, v));
        return d;
    }

    // Each template passes its own name table, so the names used in a subreport's formulas are
    // kept apart from those of the outer report. parseBlock goes through that table at its end.
    ExprPtr formula(Template &t, const QString &text, int line) const
    {
        return parseExpression(text, t.names, QStringLiteral("Report template %1, line %2").arg(m_file).arg(line));
    }

    // Takes lines as they stand, with blank lines and lines starting with "#" kept, since they
    // belong to the query. A line holding just "end", in any case, closes the query, so the SQL
    // itself cannot have such a line.
    QString readRaw(int startLine)
    {
        QStringList out;
        while (m_pos < m_lines.size()) {
            const QString l = m_lines.at(m_pos++);
            if (l.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
                return out.join(QLatin1Char('\n'));
            out << l;
        }
        // The cursor is at the end of the text by now, so the line of the "query" statement is the
        // useful one to report.
        fail(startLine, QStringLiteral("\"query\" has no \"end\" line"));
    }

    // Reads one template or one subreport in two stages: first the statements in order, then the
    // checks of names that may be declared after their use. The nested call for a subreport runs
    // both stages on its own Template before the outer one reaches its checks.
    void parseBlock(Template &t, bool inSubreport)
    {
        // Points to the band that takes the next items; null while no band is open.
        BandDef *band = nullptr;
        std::vector<std::pair<QString, int>> bandGroups; // group name per band, resolved at the end
        while (m_pos < m_lines.size()) {
            const int lineNo = m_pos + 1;
            const QString raw = m_lines.at(m_pos++);
            const QString trimmed = raw.trimmed();
            // "#" makes a comment only at the start of a line; further on it is part of a token.
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            Stmt st = tokenize(trimmed, lineNo);
            // Happens when the line begins with a free-standing "=", which tokenize turns into a
            // formula without any token before it.
            if (st.tokens.empty())
                fail(lineNo, QStringLiteral("a statement must start with a keyword"));
            const QString kw = st.tokens[0].text.toLower();
            // Fetches a required token; WHAT completes the message, as in "table" needs an alias.
            // Optional tokens are tested by size instead.
            auto arg = [&](size_t i, const QString &what) -> QString {
                if (i >= st.tokens.size())
                    fail(lineNo, QStringLiteral("\"%1\" needs %2").arg(kw, what));
                return st.tokens[i].text;
            };
            if (kw == QLatin1String("end")) {
                if (!inSubreport)
                    fail(lineNo, QStringLiteral("\"end\" without a subreport"));
                break;
            } else if (kw == QLatin1String("title")) {
                // The text after "=" is taken as plain text here and is not parsed as an
                // expression, so title = Daily list and title "Daily list" give the same title.
                t.title = st.hasFormula ? st.formula : arg(1, QStringLiteral("a text"));
            } else if (kw == QLatin1String("page")) {
                const QString size = arg(1, QStringLiteral("a paper size"));
                // Named sizes are tried first; any other word with an "x" in it is read as width
                // by height in millimetres. Folio is given by its measures, 8.5 by 13 inches.
                const QString l = size.toLower();
                if (l == QLatin1String("a4"))
                    t.pageSize = QPageSize(QPageSize::A4);
                else if (l == QLatin1String("a3"))
                    t.pageSize = QPageSize(QPageSize::A3);
                else if (l == QLatin1String("a5"))
                    t.pageSize = QPageSize(QPageSize::A5);
                else if (l == QLatin1String("letter"))
                    t.pageSize = QPageSize(QPageSize::Letter);
                else if (l == QLatin1String("legal"))
                    t.pageSize = QPageSize(QPageSize::Legal);
                else if (l == QLatin1String("folio"))
                    t.pageSize = QPageSize(QSizeF(215.9, 330.2), QPageSize::Millimeter, QStringLiteral("Folio"));
                else if (l.contains(QLatin1Char('x'))) {
                    // For "210x297" the parts are 210 and 297. With "210x" the second part is
                    // empty, and number() refuses it.
                    const QStringList wh = l.split(QLatin1Char('x'));
                    const double w = number(wh.value(0), lineNo, QStringLiteral("the paper width"));
                    const double h = number(wh.value(1), lineNo, QStringLiteral("the paper height"));
                    if (w < 20 || h < 20)
                        fail(lineNo, QStringLiteral("the paper is too small"));
                    t.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QStringLiteral("Custom"));
                } else
                    fail(lineNo, QStringLiteral("unknown paper size \"%1\"").arg(size));
                // The orientation is optional; without it the template's present one stays.
                if (st.tokens.size() > 2) {
                    const QString o = st.tokens[2].text.toLower();
                    if (o == QLatin1String("landscape"))
                        t.orientation = QPageLayout::Landscape;
                    else if (o == QLatin1String("portrait"))
                        t.orientation = QPageLayout::Portrait;
                    else
                        fail(lineNo, QStringLiteral("orientation must be portrait or landscape"));
                }
            } else if (kw == QLatin1String("margins")) {
                // Five tokens are the keyword and its four numbers, so a missing or surplus number
                // is refused.
                if (st.tokens.size() != 5)
                    fail(lineNo, QStringLiteral("\"margins\" needs four numbers: left top right bottom (mm)"));
                t.margins = QMarginsF(number(st.tokens[1].text, lineNo, QStringLiteral("a margin")),
                                      number(st.tokens[2].text, lineNo, QStringLiteral("a margin")),
                                      number(st.tokens[3].text, lineNo, QStringLiteral("a margin")),
                                      number(st.tokens[4].text, lineNo, QStringLiteral("a margin")));
            } else if (kw == QLatin1String("grid")) {
                t.colWidth = number(arg(1, QStringLiteral("a column width (mm)")), lineNo, QStringLiteral("the column width"));
                t.lineHeight = number(arg(2, QStringLiteral("a line height (mm)")), lineNo, QStringLiteral("the line height"));
                // number() lets 0 through, but a cell of the grid needs a real size.
                if (t.colWidth <= 0 || t.lineHeight <= 0)
                    fail(lineNo, QStringLiteral("the grid must be larger than 0"));
            } else if (kw == QLatin1String("font")) {
                t.fontFamily = arg(1, QStringLiteral("a font family"));
                if (st.tokens.size() > 2)
                    t.fontSize = number(st.tokens[2].text, lineNo, QStringLiteral("the font size"));
            } else if (kw == QLatin1String("parameter")) {
                ParamDef p;
                p.name = arg(1, QStringLiteral("a name"));
                // Without a type the parameter is a text.
                const QString type = st.tokens.size() > 2 ? st.tokens[2].text.toLower() : QStringLiteral("text");
                if (type == QLatin1String("text") || type == QLatin1String("string"))
                    p.type = ParamType::Text;
                else if (type == QLatin1String("number"))
                    p.type = ParamType::Number;
                else if (type == QLatin1String("currency"))
                    p.type = ParamType::Currency;
                else if (type == QLatin1String("date"))
                    p.type = ParamType::Date;
                else if (type == QLatin1String("boolean"))
                    p.type = ParamType::Boolean;
                else
                    fail(lineNo, QStringLiteral("unknown parameter type \"%1\" (text, number, currency, date, boolean)").arg(type));
                // The names must be unique regardless of case, because lookups would find only the
                // first. The order of declaration is kept, as values are given to the fields by
                // position.
                if (t.paramIndex(p.name) >= 0)
                    fail(lineNo, QStringLiteral("parameter \"%1\" is declared twice").arg(p.name));
                t.params.push_back(p);
            } else if (kw == QLatin1String("table")) {
                TableDef d;
                d.alias = arg(1, QStringLiteral("an alias"));
                // The location is stored as written; locationSqlName checks its characters when
                // the command is built.
                d.location = arg(2, QStringLiteral("a location (database.owner.object)"));
                if (t.tableIndex(d.alias) >= 0)
                    fail(lineNo, QStringLiteral("table \"%1\" is declared twice").arg(d.alias));
                t.tables.push_back(d);
            } else if (kw == QLatin1String("query")) {
                // A filled command marks that a query has been read. This works because an empty
                // query is refused below.
                if (!t.command.isEmpty())
                    fail(lineNo, QStringLiteral("a template has one query"));
                // readRaw moves the cursor past the query's "end" line, so parseBlock never sees
                // that "end" and does not take it for the end of a subreport.
                t.command = readRaw(lineNo).trimmed();
                // Kept for checkCommand, which runs later and reports every fault in the query at
                // the line of its "query" statement.
                m_commandLine = lineNo;
                if (t.command.isEmpty())
                    fail(lineNo, QStringLiteral("the query is empty"));
            } else if (kw == QLatin1String("group")) {
                GroupDef g;
                g.name = arg(1, QStringLiteral("a name"));
                if (!st.hasFormula)
                    fail(lineNo, QStringLiteral("group \"%1\" needs \"= key formula\"").arg(g.name));
                // The name must be the second token; the settings follow it, and the key formula
                // closes the line.
                g.key = formula(t, st.formula, lineNo);
                for (size_t i = 2; i < st.tokens.size(); ++i) {
                    QString k, v;
                    const QString flag = st.tokens[i].text.toLower();
                    if (isKeyValue(st.tokens[i], &k, &v)) {
                        if (k == QLatin1String("order")) {
                            // The last branch uses the comma operator only to give the conditional
                            // a value of the right type; fail throws before that value is used.
                            const QString o = v.toLower();
                            g.order = o == QLatin1String("desc") ? GroupDef::Order::Descending
                                    : o == QLatin1String("data") ? GroupDef::Order::Data
                                    : o == QLatin1String("asc") ? GroupDef::Order::Ascending
                                                                : (fail(lineNo, QStringLiteral("order must be asc, desc or data")), GroupDef::Order::Data);
                        } else if (k == QLatin1String("label")) {
                            // A formula given as a setting is a single token, so it needs quotes
                            // when it holds spaces: label="A + B". Quotes inside it are doubled.
                            g.label = formula(t, v, lineNo);
                        } else
                            fail(lineNo, QStringLiteral("unknown group setting \"%1\"").arg(k));
                    } else if (flag == QLatin1String("newpage")) {
                        g.newPage = true;
                    } else if (flag == QLatin1String("repeat")) {
                        g.repeatHeader = true;
                    } else
                        fail(lineNo, QStringLiteral("unknown group setting \"%1\"").arg(st.tokens[i].text));
                }
                if (t.groupIndex(g.name) >= 0)
                    fail(lineNo, QStringLiteral("group \"%1\" is declared twice").arg(g.name));
                t.groups.push_back(g);
            } else if (kw == QLatin1String("total")) {
                TotalDef d;
                d.name = arg(1, QStringLiteral("a name"));
                const QString fn = arg(2, QStringLiteral("a function (sum, count, min, max, avg)")).toLower();
                if (fn == QLatin1String("sum"))
                    d.fn = TotalDef::Fn::Sum;
                else if (fn == QLatin1String("count"))
                    d.fn = TotalDef::Fn::Count;
                else if (fn == QLatin1String("min"))
                    d.fn = TotalDef::Fn::Min;
                else if (fn == QLatin1String("max"))
                    d.fn = TotalDef::Fn::Max;
                else if (fn == QLatin1String("avg"))
                    d.fn = TotalDef::Fn::Avg;
                else
                    fail(lineNo, QStringLiteral("unknown total function \"%1\"").arg(fn));
                for (size_t i = 3; i < st.tokens.size(); ++i) {
                    QString k, v;
                    if (isKeyValue(st.tokens[i], &k, &v) && k == QLatin1String("reset")) {
                        // The word "report" is tested before the groups, so it means the whole
                        // report even if a group has that name. -1 is also what groupIndex returns
                        // for an unknown name, which is why that case must fail. The group has to
                        // be declared above the total.
                        if (v.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0)
                            d.resetGroup = -1;
                        else if ((d.resetGroup = t.groupIndex(v)) < 0)
                            fail(lineNo, QStringLiteral("total \"%1\" resets on unknown group \"%2\"").arg(d.name, v));
                    } else
                        fail(lineNo, QStringLiteral("unknown total setting \"%1\"").arg(st.tokens[i].text));
                }
                // A count is the one function that works without a formula; its expr is then left
                // unset.
                if (st.hasFormula)
                    d.expr = formula(t, st.formula, lineNo);
                else if (d.fn != TotalDef::Fn::Count)
                    fail(lineNo, QStringLiteral("total \"%1\" needs \"= formula\"").arg(d.name));
                t.totals.push_back(d);
            } else if (kw == QLatin1String("band")) {
                BandDef b;
                const QString kind = arg(1, QStringLiteral("a kind")).toLower();
                size_t next = 2;
                QString groupName;
                if (kind == QLatin1String("reportheader"))
                    b.kind = BandKind::ReportHeader;
                else if (kind == QLatin1String("pageheader"))
                    b.kind = BandKind::PageHeader;
                else if (kind == QLatin1String("detail"))
                    b.kind = BandKind::Detail;
                else if (kind == QLatin1String("reportfooter"))
                    b.kind = BandKind::ReportFooter;
                else if (kind == QLatin1String("pagefooter"))
                    b.kind = BandKind::PageFooter;
                else if (kind == QLatin1String("groupheader") || kind == QLatin1String("groupfooter")) {
                    // Group bands carry their group's name as the third token, so their settings
                    // start one token later. The name is resolved after the whole block is read,
                    // which lets the group stand below its band.
                    b.kind = kind == QLatin1String("groupheader") ? BandKind::GroupHeader : BandKind::GroupFooter;
                    groupName = arg(2, QStringLiteral("the name of its group"));
                    next = 3;
                } else
                    fail(lineNo, QStringLiteral("unknown band \"%1\"").arg(kind));
                // The pages belong to the outer report, so a subreport may not define what stands
                // at their top and bottom.
                if (inSubreport && (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter))
                    fail(lineNo, QStringLiteral("a subreport has no page header or footer"));
                bool heightGiven = false;
                for (size_t i = next; i < st.tokens.size(); ++i) {
                    QString k, v;
                    const QString flag = st.tokens[i].text.toLower();
                    if (isKeyValue(st.tokens[i], &k, &v)) {
                        if (k == QLatin1String("height")) {
                            b.height = number(v, lineNo, QStringLiteral("the band height"));
                            heightGiven = true;
                        } else if (k == QLatin1String("newpage")) {
                            // The value is compared as written, so it must be in small letters,
                            // unlike the value of a group's "order".
                            if (v == QLatin1String("before"))
                                b.newPageBefore = true;
                            else if (v == QLatin1String("after"))
                                b.newPageAfter = true;
                            else
                                fail(lineNo, QStringLiteral("newpage must be before or after"));
                        } else if (k == QLatin1String("when")) {
                            b.when = formula(t, v, lineNo);
                        } else
                            fail(lineNo, QStringLiteral("unknown band setting \"%1\"").arg(k));
                    } else if (flag == QLatin1String("suppressblank")) {
                        b.suppressBlank = true;
                    } else
                        fail(lineNo, QStringLiteral("unknown band setting \"%1\"").arg(st.tokens[i].text));
                }
                // -1 cannot clash with a given height, as number() refuses negative values. A
                // height of 0 that was given stays 0.
                if (!heightGiven)
                    b.height = -1; // from the items
                t.bands.push_back(b);
                // Added once for each band, with an empty name for bands without a group, so that
                // entry i belongs to t.bands[i].
                bandGroups.emplace_back(groupName, lineNo);
                // Must be set anew after each push_back: a growing vector moves its bands, and the
                // old pointer would be left dangling.
                band = &t.bands.back();
            } else if (kw == QLatin1String("text") || kw == QLatin1String("field") || kw == QLatin1String("line")
                       || kw == QLatin1String("embed")) {
                // This also catches items that follow a subreport, because no band is open there.
                if (!band)
                    fail(lineNo, QStringLiteral("\"%1\" outside a band").arg(kw));
                if (kw == QLatin1String("embed")) {
                    if (inSubreport)
                        fail(lineNo, QStringLiteral("a subreport cannot embed a subreport"));
                    // Together with the test above this leaves only the outer report's other bands
                    // as places for a subreport, and nesting stays one level deep.
                    if (band->kind == BandKind::PageHeader || band->kind == BandKind::PageFooter)
                        fail(lineNo, QStringLiteral("a subreport cannot be placed in a page header or footer"));
                }
                band->items.push_back(parseItem(t, st, kw));
            } else if (kw == QLatin1String("subreport")) {
                if (inSubreport)
                    fail(lineNo, QStringLiteral("a subreport cannot hold subreports"));
                auto sub = std::make_shared<Template>();
                sub->name = arg(1, QStringLiteral("a name"));
                sub->file = m_file;
                // The subreport starts with the font and grid set so far. "font" and "grid" lines
                // further down in the outer template do not reach it, and its own lines can
                // replace what it got.
                sub->fontFamily = t.fontFamily;
                sub->fontSize = t.fontSize;
                sub->colWidth = t.colWidth;
                sub->lineHeight = t.lineHeight;
                if (t.findSubreport(sub->name))
                    fail(lineNo, QStringLiteral("subreport \"%1\" is declared twice").arg(sub->name));
                const int saved = m_commandLine;
                // Continues at the shared cursor and comes back after the subreport's "end". Its
                // query and formulas are checked against its own parameters and tables, not those
                // of the outer template.
                parseBlock(*sub, true);
                m_commandLine = saved;
                t.subreports.push_back(sub);
                // The subreport closes the open band, so more items need a new "band" line.
                band = nullptr;
            } else {
                fail(lineNo, QStringLiteral("unknown statement \"%1\"").arg(st.tokens[0].text));
            }
        }
        // Resolve group bands and check what refers to what.
        for (size_t i = 0; i < t.bands.size(); ++i) {
            BandDef &b = t.bands[i];
            if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
                // All groups of the block are known now. The stored line is that of the band,
                // since the cursor has long moved on.
                b.group = t.groupIndex(bandGroups[i].first);
                if (b.group < 0)
                    fail(bandGroups[i].second, QStringLiteral("band of unknown group \"%1\"").arg(bandGroups[i].first));
            }
            // The height needed is the lowest bottom edge of the items: with one at y=0 h=1 and
            // one at y=2 h=1 it is 3. A band without items gets 1.
            double h = 0;
            for (const ItemDef &it : b.items) {
                h = std::max(h, it.y + it.h);
                if (it.kind == ItemDef::Kind::Subreport && !inSubreport && !t.findSubreport(it.subreport)) {
                    // Subreports may be declared after the band that embeds them.
                }
            }
            if (b.height < 0)
                b.height = std::max(1.0, h);
        }
        // Only the outer report can embed. By now all its subreports are parsed, so a band may
        // embed one declared below it, and the parameters each link must name are complete.
        if (!inSubreport) {
            for (const BandDef &b : t.bands)
                for (const ItemDef &it : b.items)
                    if (it.kind == ItemDef::Kind::Subreport) {
                        const Template *sub = t.findSubreport(it.subreport);
                        if (!sub)
                            fail(it.line, QStringLiteral("embedded subreport \"%1\" is not declared").arg(it.subreport));
                        for (const auto &link : it.links)
                            if (sub->paramIndex(link.first) < 0)
                                fail(it.line, QStringLiteral("subreport \"%1\" has no parameter \"%2\"").arg(it.subreport, link.first));
                    }
        }
        // Runs after the statements, so a query may stand above the tables and parameters it uses.
        checkCommand(t);
        // The table holds names from the formulas of this template alone; a page count used in a
        // subreport sets the flag on that subreport and not on the outer template.
        for (const QString &n : t.names.names)
            if (n.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0
                || n.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
                t.usesPageCount = true;
        for (const QString &n : t.names.names)
            if (n.startsWith(QLatin1Char('?')) && t.paramIndex(n.mid(1)) < 0)
                fail(0, QStringLiteral("formula refers to unknown parameter \"%1\"").arg(n.mid(1)));
    }

    // Gives substituteCommand its precondition: each name it will look up exists. Both use
    // placeholderPattern, so they see the same placeholders; braces that do not fit the pattern
    // stay in the command as plain text.
    void checkCommand(const Template &t) const
    {
        auto it = placeholderPattern().globalMatch(t.command);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString kind = m.captured(1), name = m.captured(2);
            if (!m.captured(3).isEmpty() && kind != QLatin1String("?"))
                fail(m_commandLine, QStringLiteral("\".dayAfter\" follows a parameter only: {?%1.dayAfter}").arg(name));
            if (kind == QLatin1String("?") && t.paramIndex(name) < 0)
                fail(m_commandLine, QStringLiteral("the query uses unknown parameter \"%1\"").arg(name));
            // The name "user" is taken in any case, so {@User} works too.
            if (kind == QLatin1String("@") && name.compare(QLatin1String("user"), Qt::CaseInsensitive) != 0)
                fail(m_commandLine, QStringLiteral("unknown placeholder \"{@%1}\" (only {@user})").arg(name));
            if (kind.isEmpty() && t.tableIndex(name) < 0)
                fail(m_commandLine, QStringLiteral("the query uses undeclared table \"%1\"").arg(name));
        }
        // Looks at the command as written, before any location is filled in; the locations behind
        // the placeholders play no part.
        if (const QString lines = lineTableNamedIn(t.command); !lines.isEmpty())
            fail(m_commandLine, QStringLiteral("the query names the line table \"%1\" itself: declare it with a table "
                                               "line and use its placeholder, which reads the archived lines too")
                                    .arg(lines));
    }

    // Builds one item from its statement: first the settings in any order, then the expression,
    // whose rules depend on the kind. The caller has already made sure that the keyword is one of
    // the four item words and that a band is open.
    ItemDef parseItem(Template &t, const Stmt &st, const QString &kw) const
    {
        ItemDef it;
        it.line = st.line;
        it.kind = kw == QLatin1String("text") ? ItemDef::Kind::Text
                : kw == QLatin1String("line") ? ItemDef::Kind::Line
                : kw == QLatin1String("embed") ? ItemDef::Kind::Subreport
                                               : ItemDef::Kind::Field;
        // Token 0 is the keyword. "embed" also has a name at position 1, so its settings start at
        // 2.
        size_t i = 1;
        if (it.kind == ItemDef::Kind::Subreport) {
            if (st.tokens.size() < 2)
                fail(st.line, QStringLiteral("\"embed\" needs a subreport name"));
            it.subreport = st.tokens[1].text;
            i = 2;
        }
        QString caption;
        bool hasCaption = false;
        // Tells a given width from the default one, because only a missing width is worked out
        // from the caption.
        bool wGiven = false;
        for (; i < st.tokens.size(); ++i) {
            const Token &tok = st.tokens[i];
            QString k, v;
            // Settings are tried before captions and flags. A "link." setting takes the parameter
            // name from the token itself and not from the lowered key, to keep its case: for
            // link.Code=x the key has 9 characters, and the 4 after "link." give "Code".
            if (isKeyValue(tok, &k, &v)) {
                if (k == QLatin1String("x"))
                    it.x = number(v, st.line, QStringLiteral("x"));
                else if (k == QLatin1String("y"))
                    it.y = number(v, st.line, QStringLiteral("y"));
                else if (k == QLatin1String("w")) {
                    it.w = number(v, st.line, QStringLiteral("w"));
                    wGiven = true;
                } else if (k == QLatin1String("h"))
                    it.h = number(v, st.line, QStringLiteral("h"));
                else if (k == QLatin1String("align")) {
                    const QString a = v.toLower();
                    it.align = a == QLatin1String("right") ? Align::Right
                             : a == QLatin1String("center") ? Align::Center
                             : a == QLatin1String("left") ? Align::Left
                                                           : (fail(st.line, QStringLiteral("align must be left, center or right")), Align::Left);
                } else if (k == QLatin1String("format"))
                    it.format = v;
                else if (k == QLatin1String("size"))
                    it.size = number(v, st.line, QStringLiteral("size"));
                else if (k == QLatin1String("font"))
                    it.font = v;
                else if (k == QLatin1String("when"))
                    it.when = formula(t, v, st.line);
                else if (k.startsWith(QLatin1String("link.")) && it.kind == ItemDef::Kind::Subreport && k.size() > 5)
                    it.links.emplace_back(tok.text.mid(5, k.size() - 5), formula(t, v, st.line));
                else
                    fail(st.line, QStringLiteral("unknown setting \"%1\"").arg(k));
            } else if (tok.quoted && it.kind == ItemDef::Kind::Text && !hasCaption) {
                // Only the first quoted text of a "text" item is its caption; another one is read
                // as a flag word below and fails unless it spells one.
                caption = tok.text;
                hasCaption = true;
            } else {
                const QString f = tok.text.toLower();
                if (f == QLatin1String("bold"))
                    it.bold = true;
                else if (f == QLatin1String("italic"))
                    it.italic = true;
                else if (f == QLatin1String("underline"))
                    it.underline = true;
                else if (f == QLatin1String("blankzero"))
                    it.blankZero = true;
                else
                    fail(st.line, QStringLiteral("unknown setting \"%1\"").arg(tok.text));
            }
        }
        if (it.kind == ItemDef::Kind::Text) {
            // A formula wins over a caption when both are given; the caption then only serves for
            // the width.
            if (st.hasFormula)
                it.expr = formula(t, st.formula, st.line);
            else if (hasCaption) {
                // The caption becomes a literal expression, so captions and formulas are both held
                // in expr. A literal uses no names, so the table given here is thrown away.
                NameTable dummy;
                QString lit = caption;
                // tokenize has already reduced doubled quotes to one, so they are doubled again
                // for the expression parser: Say "hi" is passed on as "Say ""hi""".
                lit.replace(QLatin1Char('"'), QLatin1String("\"\""));
                it.expr = parseExpression(QLatin1Char('"') + lit + QLatin1Char('"'), dummy, QString());
            } else
                fail(st.line, QStringLiteral("\"text\" needs a quoted caption or \"= formula\""));
            // One unit of width per character, so "Total:" gets 6; an empty caption still gets 1.
            if (!wGiven && hasCaption)
                it.w = std::max<double>(1, caption.size());
        } else if (it.kind == ItemDef::Kind::Field) {
            if (!st.hasFormula)
                fail(st.line, QStringLiteral("\"field\" needs \"= formula\""));
            it.expr = formula(t, st.formula, st.line);
        } else if (st.hasFormula) {
            // Reached by "line" and "embed" alone; a formula there is refused and not silently
            // dropped.
            fail(st.line, QStringLiteral("\"%1\" takes no formula").arg(kw));
        }
        return it;
    }

    // Used for messages and copied to subreports, so that these name the same file.
    QString m_file;
    QStringList m_lines;
    // Index of the next line to read, counted from 0; messages use the number counted from 1.
    int m_pos = 0;
    int m_commandLine = 0;
};

} // namespace

// NAME is the template's own name. FILE appears in the messages and is replaced by NAME when the
// text does not come from a file.
std::shared_ptr<Template> parseTemplate(const QString &text, const QString &name, const QString &file)
{
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = file.isEmpty() ? name : file;
    TemplateParser p(text, t->file);
    p.parse(*t);
    return t;
}

std::shared_ptr<Template> loadTemplate(const QString &path)
{
    QFile f(path);
    // Tested apart from opening, so that a missing file gets its own message.
    if (!f.exists())
        throw Error(QStringLiteral("Report template not found: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Report template cannot be read: %1 (%2)").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    QStringDecoder dec(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to QString. The error flag below is
    // therefore only meaningful after this line, and the variable must not become auto.
    const QString text = dec.decode(bytes);
    if (dec.hasError())
        throw Error(QStringLiteral("Report template %1 is not UTF-8 text").arg(path));
    // The name is the file name without its last suffix: "daily.list.txt" gives "daily.list".
    return parseTemplate(text, QFileInfo(path).completeBaseName(), path);
}

} // namespace report
