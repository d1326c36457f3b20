/*
 * Parses the text of a report formula into a tree of Expr nodes and computes it against an
 * EvalContext. The parser goes down one method per level of precedence, and each name it meets
 * becomes a slot number in a NameTable. At evaluation a NameRef uses that number as an index into
 * the context's refs, so these must cover all slots of the table before eval is called. Syntax,
 * function names and argument counts are checked while parsing; faults that depend on values, such
 * as a division by zero, are thrown as Error during evaluation.
 */
#include "platform/report/Expression.h"

#include "platform/report/Error.h"
#include "platform/runtime/Currency.h"
#include "server/core/Money.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

// Names differing only in case share one slot, and the spelling met first is kept. Names are only
// ever appended here, so slot numbers already stored in parsed formulas stay valid.
int NameTable::slot(const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    names << name;
    return int(names.size()) - 1;
}

namespace {

struct Literal : Expr {
    Value v;
    explicit Literal(Value x) : v(std::move(x)) {}
    Value eval(const EvalContext &) const override { return v; }
    // True for text constants only; a number, boolean or null constant answers false.
    bool isLiteral() const override { return v.kind() == Value::Kind::Text; }
};

// A field, parameter, total or special value, known only by its slot. What the slot means is
// decided by the context's refs, so the same tree can be computed for row after row.
struct NameRef : Expr {
    int slot;
    explicit NameRef(int s) : slot(s) {}
    void collectSlots(std::vector<int> &out) const override { out.push_back(slot); }
    Value eval(const EvalContext &ctx) const override
    {
        // The slot is used as an index without a range check, so refs must have an entry for each
        // name in the table.
        const Ref &r = (*ctx.refs)[size_t(slot)];
        switch (r.kind) {
        case Ref::Kind::Column:
            // Without a current row a column gives null. A missing parameter or total list and an
            // unbound name do the same, so none of these is an error; the index within a list that
            // is present must be valid.
            if (!ctx.row)
                return {};
            return ctx.row[r.index];
        case Ref::Kind::Parameter:
            return ctx.params ? (*ctx.params)[size_t(r.index)] : Value();
        case Ref::Kind::Total:
            return ctx.totals ? (*ctx.totals)[size_t(r.index)] : Value();
        case Ref::Kind::Special:
            switch (r.special) {
            case Ref::Special::PageNumber:
                return Value::integer(ctx.page);
            case Ref::Special::PageCount:
                return Value::integer(ctx.pageCount);
            case Ref::Special::CompanyName:
                return Value::text(ctx.companyName);
            case Ref::Special::CompanyAddress:
                return Value::text(ctx.companyAddress);
            case Ref::Special::Title:
                return Value::text(ctx.title);
            case Ref::Special::User:
                return Value::text(ctx.user);
            case Ref::Special::UserName:
                return Value::text(ctx.userName);
            case Ref::Special::RecordNumber:
                return Value::integer(ctx.recordNumber);
            }
            return {};
        case Ref::Kind::Unbound:
            return {};
        }
        return {};
    }
};

// An operator with two operands. The parser creates it only with the operators tested below, which
// is why the last arithmetic line can take "/" for granted.
struct Binary : Expr {
    QString op;
    ExprPtr a, b;
    Binary(QString o, ExprPtr x, ExprPtr y) : op(std::move(o)), a(std::move(x)), b(std::move(y)) {}
    void collectSlots(std::vector<int> &out) const override
    {
        a->collectSlots(out);
        b->collectSlots(out);
    }
    Value eval(const EvalContext &ctx) const override
    {
        // The right side is computed only if the left leaves the result open, so {qty} <> 0 and
        // 100 / {qty} > 5 does not divide when the quantity is zero. The result is a boolean, not
        // one of the operands.
        if (op == QLatin1String("and"))
            return Value::boolean(a->eval(ctx).truthy() && b->eval(ctx).truthy());
        if (op == QLatin1String("or"))
            return Value::boolean(a->eval(ctx).truthy() || b->eval(ctx).truthy());
        const Value x = a->eval(ctx);
        const Value y = b->eval(ctx);
        // Stands ahead of the null tests, so joining with "&" gives a text even if one side is
        // null, unlike "+".
        if (op == QLatin1String("&"))
            return Value::text(x.toString() + y.toString());
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            // A comparison with null is false whatever the operator: neither null = null nor null
            // <> 5 holds. A formula has to use isnull() to find a null.
            if (x.isNull() || y.isNull())
                return Value::boolean(false);
            const int c = compareValues(x, y);
            if (op == QLatin1String("="))
                return Value::boolean(c == 0);
            if (op == QLatin1String("<>"))
                return Value::boolean(c != 0);
            if (op == QLatin1String("<"))
                return Value::boolean(c < 0);
            if (op == QLatin1String(">"))
                return Value::boolean(c > 0);
            if (op == QLatin1String("<="))
                return Value::boolean(c <= 0);
            return Value::boolean(c >= 0);
        }
        // Arithmetic: NULL in, NULL out; a date plus a number adds days.
        if (x.isNull() || y.isNull())
            return {};
        // Only a date on the left is treated as a date. Date minus date gives whole days, 7 for
        // two dates a week apart. A number is stored scaled, so it is divided by Scale and its
        // fraction dropped: adding 1.75 moves one day and keeps the time of day. If the right side
        // gives no number, the code goes on to the general rules below.
        if (x.kind() == Value::Kind::Date && (op == QLatin1String("+") || op == QLatin1String("-"))) {
            if (y.kind() == Value::Kind::Date && op == QLatin1String("-"))
                return Value::integer(y.datePart().daysTo(x.datePart()));
            if (auto n = y.toNumber())
                return Value::date(x.datePart().addDays((op == QLatin1String("+") ? 1 : -1) * (*n / Value::Scale)), x.timePart());
        }
        const auto nx = x.toNumber();
        const auto ny = y.toNumber();
        // If either side gives no number, "+" joins the two as text, while the other operators
        // throw. The message names the left value if that one is not a number, else the right.
        if (!nx || !ny) {
            if (op == QLatin1String("+"))
                return Value::text(x.toString() + y.toString());
            throw Error(QStringLiteral("A report formula computes with a value that is not a number: \"%1\"")
                            .arg(nx ? y.toString() : x.toString()));
        }
        // The program's money type: exact, rounding half away from zero.
        const Currency cx = Currency::fromRaw(*nx), cy = Currency::fromRaw(*ny);
        // Currency reports its failures as standard exceptions; they are turned into Error here,
        // so a caller sees the report engine's own type.
        try {
            if (op == QLatin1String("+"))
                return Value::number((cx + cy).raw());
            if (op == QLatin1String("-"))
                return Value::number((cx - cy).raw());
            if (op == QLatin1String("*"))
                return Value::number((cx * cy).raw());
            return Value::number((cx / cy).raw());
        } catch (const std::domain_error &) {
            throw Error(QStringLiteral("Division by zero in a report formula"));
        } catch (const std::overflow_error &) {
            throw Error(QStringLiteral("Arithmetic overflow in a report formula"));
        }
    }
};

// The parser creates this for "not" and "-" only; a leading "+" makes no node.
struct Unary : Expr {
    QString op;
    ExprPtr a;
    Unary(QString o, ExprPtr x) : op(std::move(o)), a(std::move(x)) {}
    void collectSlots(std::vector<int> &out) const override { a->collectSlots(out); }
    Value eval(const EvalContext &ctx) const override
    {
        const Value x = a->eval(ctx);
        // Tested before the null check, so "not" gives a boolean even for null, whereas "-" on
        // null stays null.
        if (op == QLatin1String("not"))
            return Value::boolean(!x.truthy());
        if (x.isNull())
            return {};
        auto n = x.toNumber();
        if (!n)
            throw Error(QStringLiteral("A report formula negates a value that is not a number: \"%1\"").arg(x.toString()));
        return Value::number(-*n);
    }
};

using Fn = std::function<Value(const std::vector<Value> &)>;

// A function call whose name is in lower case and whose argument count the parser has already
// checked, so eval indexes args without looking at the size again.
struct Call : Expr {
    QString name;
    std::vector<ExprPtr> args;
    Fn fn;
    void collectSlots(std::vector<int> &out) const override
    {
        // Collects from all arguments, including branches that may not run, since which one is
        // taken is known only at evaluation.
        for (const auto &a : args)
            a->collectSlots(out);
    }
    Value eval(const EvalContext &ctx) const override
    {
        // These functions are handled by name, ahead of the general path, for two reasons: their
        // table entry holds no callable, and their arguments must be computed only when needed.
        if (name == QLatin1String("ifnull") || name == QLatin1String("nz")) {
            Value v = args[0]->eval(ctx);
            // ifnull treats an empty text like null, nz does not: ifnull("", "x") gives "x" but
            // nz("", "x") gives the empty text. Without a second argument the replacement is 0.
            if (v.isNull() || (v.kind() == Value::Kind::Text && v.textValue().isEmpty() && name == QLatin1String("ifnull")))
                return args.size() > 1 ? args[1]->eval(ctx) : Value::integer(0);
            return v;
        }
        // Only the chosen branch is computed, so if({qty} = 0, 0, {amount} / {qty}) does not
        // divide by zero. A missing third argument gives null.
        if (name == QLatin1String("if") || name == QLatin1String("iif"))
            return args[0]->eval(ctx).truthy() ? args[1]->eval(ctx) : (args.size() > 2 ? args[2]->eval(ctx) : Value());
        std::vector<Value> vals;
        vals.reserve(args.size());
        for (const auto &a : args)
            vals.push_back(a->eval(ctx));
        return fn(vals);
    }
};

// Takes the scale off and drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. A value
// that is no number counts as 0, so a bad length or position argument raises no error.
int toInt(const Value &v)
{
    auto n = v.toNumber();
    return n ? int(*n / Value::Scale) : 0;
}

// Both argument limits are inclusive. An empty fn marks a function that Call::eval works out
// itself.
struct FnDef {
    int minArgs, maxArgs;
    Fn fn;
};

// The table is built at the first call and shared from then on. Keys must be in lower case,
// because the parser looks up the lowered name.
const QHash<QString, FnDef> &functions()
{
    static const QHash<QString, FnDef> table = [] {
        QHash<QString, FnDef> t;
        auto txt = [](const Value &v) { return v.toString(); };
        // A function added without a callable, like these four, also needs its branch in
        // Call::eval; otherwise calling the empty fn would throw.
        t.insert(QStringLiteral("ifnull"), {1, 2, nullptr});
        t.insert(QStringLiteral("nz"), {1, 2, nullptr});
        t.insert(QStringLiteral("if"), {2, 3, nullptr});
        t.insert(QStringLiteral("iif"), {2, 3, nullptr});
        t.insert(QStringLiteral("isnull"), {1, 1, [](const std::vector<Value> &a) { return Value::boolean(a[0].isNull()); }});
        t.insert(QStringLiteral("trim"), {1, 1, [=](const std::vector<Value> &a) { return a[0].isNull() ? Value() : Value::text(txt(a[0]).trimmed()); }});
        // ltrim and rtrim take off plain spaces only, and always give a text. trim differs on both
        // points: it removes any white space and leaves null as null.
        t.insert(QStringLiteral("ltrim"), {1, 1, [=](const std::vector<Value> &a) {
                     QString s = txt(a[0]);
                     int i = 0;
                     while (i < s.size() && s.at(i) == QLatin1Char(' '))
                         ++i;
                     return Value::text(s.mid(i));
                 }});
        t.insert(QStringLiteral("rtrim"), {1, 1, [=](const std::vector<Value> &a) {
                     QString s = txt(a[0]);
                     while (s.endsWith(QLatin1Char(' ')))
                         s.chop(1);
                     return Value::text(s);
                 }});
        t.insert(QStringLiteral("upper"), {1, 1, [=](const std::vector<Value> &a) { return Value::text(txt(a[0]).toUpper()); }});
        // An alias copies the entry already in the table, so it must come after the original;
        // looked up too early it would copy an empty entry.
        t.insert(QStringLiteral("ucase"), t.value(QStringLiteral("upper")));
        t.insert(QStringLiteral("lower"), {1, 1, [=](const std::vector<Value> &a) { return Value::text(txt(a[0]).toLower()); }});
        t.insert(QStringLiteral("lcase"), t.value(QStringLiteral("lower")));
        // Qt returns the whole string for a negative count, so the count is held at 0 to give an
        // empty text instead. The same goes for right.
        t.insert(QStringLiteral("left"), {2, 2, [=](const std::vector<Value> &a) { return Value::text(txt(a[0]).left(std::max(0, toInt(a[1])))); }});
        t.insert(QStringLiteral("right"), {2, 2, [=](const std::vector<Value> &a) { return Value::text(txt(a[0]).right(std::max(0, toInt(a[1])))); }});
        t.insert(QStringLiteral("mid"), {2, 3, [=](const std::vector<Value> &a) {
                     // Positions count from 1 in formulas and from 0 in Qt: mid("ABCDE", 2, 3)
                     // gives "BCD". A start below 1 is taken as 1.
                     const int start = std::max(1, toInt(a[1])) - 1;
                     return Value::text(a.size() > 2 ? txt(a[0]).mid(start, std::max(0, toInt(a[2]))) : txt(a[0]).mid(start));
                 }});
        t.insert(QStringLiteral("len"), {1, 1, [=](const std::vector<Value> &a) { return Value::integer(txt(a[0]).size()); }});
        t.insert(QStringLiteral("space"), {1, 1, [](const std::vector<Value> &a) { return Value::text(QString(std::max(0, toInt(a[0])), QLatin1Char(' '))); }});
        t.insert(QStringLiteral("padleft"), {2, 3, [=](const std::vector<Value> &a) {
                     const QChar fill = a.size() > 2 && !txt(a[2]).isEmpty() ? txt(a[2]).at(0) : QLatin1Char(' ');
                     // The last argument also cuts a longer text to the width, from its right end:
                     // padleft("7", 3, "0") gives "007" and padleft("12345", 3) gives "123". Only
                     // the first character of the fill is used. padright cuts the same way.
                     return Value::text(txt(a[0]).rightJustified(toInt(a[1]), fill, true));
                 }});
        t.insert(QStringLiteral("padright"), {2, 3, [=](const std::vector<Value> &a) {
                     const QChar fill = a.size() > 2 && !txt(a[2]).isEmpty() ? txt(a[2]).at(0) : QLatin1Char(' ');
                     return Value::text(txt(a[0]).leftJustified(toInt(a[1]), fill, true));
                 }});
        t.insert(QStringLiteral("format"), {2, 2, [=](const std::vector<Value> &a) { return Value::text(formatValue(a[0], txt(a[1]))); }});
        t.insert(QStringLiteral("totext"), t.value(QStringLiteral("format")));
        t.insert(QStringLiteral("round"), {1, 2, [](const std::vector<Value> &a) {
                     auto n = a[0].toNumber();
                     if (!n)
                         return Value();
                     // Without a second argument it rounds to whole numbers; a value that is no
                     // number has given null above.
                     return Value::number(srv::roundMoney(*n, a.size() > 1 ? toInt(a[1]) : 0).raw());
                 }});
        // Rate percent of an amount to the cent, exact and rounded once half
        // away from zero: the procedures' computation of a bank's charge.
        t.insert(QStringLiteral("percent"), {2, 3, [](const std::vector<Value> &a) {
                     const auto n = a[0].toNumber(), r = a[1].toNumber();
                     if (!n || !r)
                         return Value();
                     try {
                         // Amount and rate are both scaled, so their product carries the scale
                         // twice. Dividing by 100 times the scale removes one of them along with
                         // the percent: 200 at a rate of 1.5 gives 3. The decimals default to 2
                         // and are held between 0 and 4.
                         return Value::number(
                             srv::moneyScaled(*n, *r, 100 * srv::kMoneyScale, a.size() > 2 ? std::clamp(toInt(a[2]), 0, 4) : 2)
                                 .raw());
                     } catch (const std::exception &) {
                         throw Error(QStringLiteral("Arithmetic overflow in a report formula"));
                     }
                 }});
        t.insert(QStringLiteral("abs"), {1, 1, [](const std::vector<Value> &a) {
                     auto n = a[0].toNumber();
                     return n ? Value::number(*n < 0 ? -*n : *n) : Value();
                 }});
        t.insert(QStringLiteral("val"), {1, 1, [](const std::vector<Value> &a) {
                     auto n = a[0].toNumber();
                     // Unlike abs and round, which give null for a value that is no number, this
                     // gives 0, so the result can always be used in arithmetic.
                     return Value::number(n ? *n : 0);
                 }});
        t.insert(QStringLiteral("cdate"), {1, 1, [](const std::vector<Value> &a) {
                     auto d = a[0].toDate();
                     return d ? Value::date(*d) : Value();
                 }});
        t.insert(QStringLiteral("propercase"), {1, 1, [=](const std::vector<Value> &a) {
                     QString s = txt(a[0]).toLower();
                     // True where a word may begin. Digits and the apostrophe do not start a new
                     // word: "o'neil-smith" becomes "O'neil-Smith" and "3rd street" becomes "3rd
                     // Street".
                     bool start = true;
                     for (QChar &c : s) {
                         if (start && c.isLetter())
                             c = c.toUpper();
                         start = !c.isLetterOrNumber() && c != QLatin1Char('\'');
                     }
                     return Value::text(s);
                 }});
        return t;
    }();
    return table;
}

// A recursive descent parser for one formula. From loosest to tightest the levels are or, and,
// not, comparison, "&", plus and minus, times and divide, sign, and single values. Each method
// reads its operands through the next tighter one, and pos is the only state that moves. The
// formula text is held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString &t, NameTable &n, const QString &w) : s(t), names(n), where(w) {}

    ExprPtr parse()
    {
        skip();
        if (pos >= s.size())
            fail(QStringLiteral("empty formula"));
        ExprPtr e = parseOr();
        skip();
        // Whatever the grammar could not use is an error, so "1 2" fails at the "2" instead of
        // giving 1.
        if (pos < s.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(s.mid(pos, 10)));
        return e;
    }

private:
    // Always throws, which lets callers go on without a return after it. The message holds the
    // place and the whole formula.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("%1: formula \"%2\": %3").arg(where, s, what));
    }
    void skip()
    {
        while (pos < s.size() && s.at(pos).isSpace())
            ++pos;
    }
    // Matches a keyword in any case, but only as a whole word, so "or" is not found at the start
    // of "order". Without a match only white space has been skipped.
    bool word(const char *w)
    {
        skip();
        const QLatin1String lw(w);
        if (s.mid(pos, lw.size()).compare(lw, Qt::CaseInsensitive) != 0)
            return false;
        const int end = pos + int(lw.size());
        if (end < s.size() && (s.at(end).isLetterOrNumber() || s.at(end) == QLatin1Char('_')))
            return false;
        pos = end;
        return true;
    }
    // A plain prefix match with no look at what follows, so a caller must try longer symbols
    // before shorter ones.
    bool sym(const char *o)
    {
        skip();
        const QLatin1String lo(o);
        if (s.mid(pos, lo.size()) != lo)
            return false;
        pos += int(lo.size());
        return true;
    }

    ExprPtr parseOr()
    {
        ExprPtr l = parseAnd();
        while (word("or"))
            l = std::make_shared<Binary>(QStringLiteral("or"), l, parseAnd());
        return l;
    }
    ExprPtr parseAnd()
    {
        ExprPtr l = parseNot();
        while (word("and"))
            l = std::make_shared<Binary>(QStringLiteral("and"), l, parseNot());
        return l;
    }
    // Binds looser than a comparison: not a = b means not (a = b). Calling itself allows a
    // repeated "not".
    ExprPtr parseNot()
    {
        if (word("not"))
            return std::make_shared<Unary>(QStringLiteral("not"), parseNot());
        return parseCompare();
    }
    ExprPtr parseCompare()
    {
        ExprPtr l = parseConcat();
        // The two-character operators come first, else "<" would match the start of "<=" and leave
        // the "=" behind. There is no loop, so in a < b < c the second "<" is left over and
        // parse() rejects the formula.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (sym(op))
                return std::make_shared<Binary>(QString::fromLatin1(op), l, parseConcat());
        }
        return l;
    }
    ExprPtr parseConcat()
    {
        // Looser than plus and minus, so in "No. " & 1 + 2 the sum is computed before it is
        // joined.
        ExprPtr l = parseAdd();
        while (sym("&"))
            l = std::make_shared<Binary>(QStringLiteral("&"), l, parseAdd());
        return l;
    }
    ExprPtr parseAdd()
    {
        // Each step wraps the tree built so far as the left operand, so 10 - 3 - 2 is (10 - 3) - 2
        // and gives 5. parseMul works alike.
        ExprPtr l = parseMul();
        for (;;) {
            if (sym("+"))
                l = std::make_shared<Binary>(QStringLiteral("+"), l, parseMul());
            else if (sym("-"))
                l = std::make_shared<Binary>(QStringLiteral("-"), l, parseMul());
            else
                return l;
        }
    }
    ExprPtr parseMul()
    {
        ExprPtr l = parseUnary();
        for (;;) {
            if (sym("*"))
                l = std::make_shared<Binary>(QStringLiteral("*"), l, parseUnary());
            else if (sym("/"))
                l = std::make_shared<Binary>(QStringLiteral("/"), l, parseUnary());
            else
                return l;
        }
    }
    ExprPtr parseUnary()
    {
        // The sign binds tighter than "*" and may also follow an operator, as in 2 * -3.
        if (sym("-"))
            return std::make_shared<Unary>(QStringLiteral("-"), parseUnary());
        if (sym("+"))
            return parseUnary();
        return parsePrimary();
    }
    QString identifier()
    {
        // Dots belong to the name, so a dotted name such as orders.total is one slot. May return
        // an empty text, which the "?" case checks for.
        const int start = pos;
        while (pos < s.size() && (s.at(pos).isLetterOrNumber() || s.at(pos) == QLatin1Char('_') || s.at(pos) == QLatin1Char('.')))
            ++pos;
        return s.mid(start, pos - start);
    }
    ExprPtr parsePrimary()
    {
        skip();
        if (pos >= s.size())
            fail(QStringLiteral("formula ends too early"));
        const QChar c = s.at(pos);
        if (c == QLatin1Char('(')) {
            ++pos;
            // Starts again at the loosest level, so parentheses can hold any formula.
            ExprPtr e = parseOr();
            if (!sym(")"))
                fail(QStringLiteral("missing \")\""));
            return e;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++pos;
            QString out;
            for (;;) {
                if (pos >= s.size())
                    fail(QStringLiteral("unterminated text"));
                // The quote that opened the text, written twice, stands for itself: 'it''s' gives
                // it's. The other kind of quote needs no doubling.
                if (s.at(pos) == c) {
                    if (pos + 1 < s.size() && s.at(pos + 1) == c) {
                        out += c;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                out += s.at(pos++);
            }
            return std::make_shared<Literal>(Value::text(out));
        }
        if (c.isDigit() || (c == QLatin1Char('.') && pos + 1 < s.size() && s.at(pos + 1).isDigit())) {
            const int start = pos;
            // Takes in every digit and dot, so 1.2.3 is read as one piece and left to parseDecimal
            // to judge. A sign is not part of the number; parseUnary handles it.
            while (pos < s.size() && (s.at(pos).isDigit() || s.at(pos) == QLatin1Char('.')))
                ++pos;
            auto n = parseDecimal(s.mid(start, pos - start));
            if (!n)
                fail(QStringLiteral("bad number"));
            return std::make_shared<Literal>(Value::number(*n));
        }
        if (c == QLatin1Char('{')) {
            // Everything up to the next "}" is the name, so names with spaces and words such as
            // null can be used as fields this way.
            const int end = s.indexOf(QLatin1Char('}'), pos);
            if (end < 0)
                fail(QStringLiteral("missing \"}\""));
            QString name = s.mid(pos + 1, end - pos - 1).trimmed();
            pos = end + 1;
            if (name.isEmpty())
                fail(QStringLiteral("empty field name"));
            return std::make_shared<NameRef>(names.slot(name));
        }
        if (c == QLatin1Char('?')) {
            ++pos;
            const QString name = identifier();
            if (name.isEmpty())
                fail(QStringLiteral("parameter name missing after \"?\""));
            // The "?" stays part of the stored name, so the parameter ?from and the field from get
            // separate slots.
            return std::make_shared<NameRef>(names.slot(QLatin1Char('?') + name));
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const QString name = identifier();
            const QString lower = name.toLower();
            // null, true and false are taken before functions and fields. Any other word is a
            // function only if "(" follows, with or without spaces between, so left on its own is
            // a field name.
            if (lower == QLatin1String("null"))
                return std::make_shared<Literal>(Value());
            if (lower == QLatin1String("true") || lower == QLatin1String("false"))
                return std::make_shared<Literal>(Value::boolean(lower == QLatin1String("true")));
            skip();
            if (pos < s.size() && s.at(pos) == QLatin1Char('(')) {
                ++pos;
                auto call = std::make_shared<Call>();
                call->name = lower;
                const auto &fns = functions();
                auto it = fns.find(lower);
                if (it == fns.end())
                    fail(QStringLiteral("unknown function \"%1\"").arg(name));
                // An empty argument list is closed at once; otherwise each argument is a full
                // formula of its own.
                if (!sym(")")) {
                    do {
                        call->args.push_back(parseOr());
                    } while (sym(","));
                    if (!sym(")"))
                        fail(QStringLiteral("missing \")\" after the arguments of %1").arg(name));
                }
                // The functions index their arguments without checking, so this test is what keeps
                // them within range.
                if (int(call->args.size()) < it->minArgs || int(call->args.size()) > it->maxArgs)
                    fail(QStringLiteral("%1 takes %2 to %3 arguments").arg(name).arg(it->minArgs).arg(it->maxArgs));
                call->fn = it->fn;
                return call;
            }
            return std::make_shared<NameRef>(names.slot(name));
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    const QString &s;
    NameTable &names;
    QString where;
    int pos = 0;
};

} // namespace

// Formulas parsed with the same table share their slots. Names met before a syntax error stay in
// the table even though the call throws.
ExprPtr parseExpression(const QString &text, NameTable &names, const QString &where)
{
    Parser p(text, names, where);
    return p.parse();
}

} // namespace report
