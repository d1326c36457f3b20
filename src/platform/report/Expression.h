#pragma once
// Template formulas: column and parameter references, literals, the operators
// & (concatenation), + - * / (exact fixed-point arithmetic), comparisons,
// And/Or/Not, and a few functions (IfNull, If, Trim, Left, Format, ...).

#include "platform/report/Value.h"

#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace report {

// What a name in a formula refers to once the data columns are known.
struct Ref {
    enum class Kind { Unbound, Column, Parameter, Total, Special };
    enum class Special { PageNumber, PageCount, CompanyName, CompanyAddress, Title, User, UserName, RecordNumber };
    Kind kind = Kind::Unbound;
    int index = -1;
    Special special = Special::PageNumber;
};

struct EvalContext {
    const std::vector<Ref> *refs = nullptr;
    // The current row's column values, read once per run; a column
    // reference's index is its place in this array.
    const Value *row = nullptr;
    const std::vector<Value> *params = nullptr;
    const std::vector<Value> *totals = nullptr;
    int page = 1;
    int pageCount = 0;
    long long recordNumber = 0;
    QString companyName;
    QString companyAddress;
    QString title;
    QString user;
    QString userName;
};

class Expr {
public:
    virtual ~Expr() = default;
    virtual Value eval(const EvalContext &ctx) const = 0;
    // A formula that is a single text literal (a caption).
    virtual bool isLiteral() const { return false; }
    // Adds the name-table slots the formula refers to.
    virtual void collectSlots(std::vector<int> &out) const { (void)out; }
};
using ExprPtr = std::shared_ptr<const Expr>;

// Names met while parsing; each reference node holds a slot in this table.
// A leading '?' marks a parameter reference.
struct NameTable {
    QStringList names;
    int slot(const QString &name);
};

// Parses one formula; throws Error with `where` in the message on a fault.
ExprPtr parseExpression(const QString &text, NameTable &names, const QString &where);

} // namespace report
