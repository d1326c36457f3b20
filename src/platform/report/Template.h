#pragma once
// The parsed form of a report template file "<name>.rpt" (the text format is
// described in docs/report-format.md). Immutable once loaded; an opened
// report (Report.h) holds its own parameter values and table locations.

#include "platform/report/Expression.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>
#include <vector>

namespace report {

enum class ParamType { Text, Number, Currency, Date, Boolean };
QString paramTypeName(ParamType t);

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
};

// A table or procedure the data command reads, with its location
// "database.owner.object" (owner may be empty: "Billing..tbZevaMaster").
struct TableDef {
    QString alias;
    QString location;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
enum class Align { Left, Center, Right };

struct ItemDef {
    enum class Kind { Text, Field, Line, Subreport };
    Kind kind = Kind::Field;
    // Grid units: x and w in columns, y and h in lines (fractions allowed).
    double x = 0, y = 0, w = 10, h = 1;
    Align align = Align::Left;
    QString format;
    bool bold = false, italic = false, underline = false;
    double size = 0; // points; 0 = the template's font size
    QString font;    // empty = the template's font
    bool blankZero = false;
    ExprPtr when; // printed only when true (optional)
    ExprPtr expr;
    QString subreport; // Kind::Subreport
    // Kind::Subreport: parameters of the subreport taken from the band's row
    // (parameter name, formula of the embedding report).
    std::vector<std::pair<QString, ExprPtr>> links;
    int line = 0;      // source line, for messages
};

struct BandDef {
    BandKind kind = BandKind::Detail;
    int group = -1;        // group index for group header/footer
    double height = 1;     // lines
    bool suppressBlank = false;
    bool newPageBefore = false, newPageAfter = false;
    ExprPtr when;          // printed only when true (optional)
    std::vector<ItemDef> items;
};

struct GroupDef {
    enum class Order { Ascending, Descending, Data };
    QString name;
    ExprPtr key;
    ExprPtr label; // text of the group tree entry; the key when absent
    Order order = Order::Ascending;
    bool newPage = false;
    bool repeatHeader = false;
};

struct TotalDef {
    enum class Fn { Sum, Count, Min, Max, Avg };
    QString name;
    Fn fn = Fn::Sum;
    ExprPtr expr;        // Count without a formula counts rows
    int resetGroup = -1; // -1: the whole report
};

struct Template {
    QString name; // base name of the file, or the subreport's name
    QString file;
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // mm
    double colWidth = 2.0;   // mm per grid column
    double lineHeight = 4.5; // mm per grid line
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8;

    std::vector<ParamDef> params;
    std::vector<TableDef> tables;
    QString command; // the data command with {?Param}, {@user} and {Alias} placeholders
    std::vector<GroupDef> groups;
    std::vector<TotalDef> totals;
    std::vector<BandDef> bands;
    std::vector<std::shared_ptr<Template>> subreports;
    NameTable names;
    bool usesPageCount = false;

    QPageLayout pageLayout() const;
    int paramIndex(const QString &name) const;
    int tableIndex(const QString &alias) const;
    int groupIndex(const QString &name) const;
    const Template *findSubreport(const QString &name) const;
};

// Reads a template file; a missing or unreadable file, or a fault in its
// text, throws Error naming the file (and line).
std::shared_ptr<Template> loadTemplate(const QString &path);
std::shared_ptr<Template> parseTemplate(const QString &text, const QString &name, const QString &file = {});

} // namespace report
