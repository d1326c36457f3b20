#pragma once
// A report after its run: every printed band placed on its page, with its
// items' formatted texts. Pages are painted on demand (Render.h); exports
// read the same model.

#include "platform/report/Template.h"

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

namespace report {

class Document;

// Fills the items of a page laid out on demand (the engine's).
class PageFiller {
public:
    virtual ~PageFiller() = default;
    virtual void fill(const Document &doc, int page) = 0;
};

struct PlacedItem {
    const ItemDef *def = nullptr;
    QString text;
    bool hidden = false;  // its `when` formula was false
    bool numeric = false; // a number (for spreadsheets)
    double number = 0;
};

struct PlacedBand {
    const BandDef *def = nullptr;
    const Template *owner = nullptr; // the main template or a subreport's
    QString tag;      // "RH", "PH", "GH:<group>", "D", "GF:<group>", "RF", "PF", prefixed "<subreport>." in subreports
    int page = 0;     // 0-based
    double top = 0;   // mm from the paper's top edge
    double left = 0;  // mm from the paper's left edge to grid column 0
    int firstItem = 0;
    int itemCount = 0;
    bool pageBand = false; // page header or footer
    bool repeated = false; // a group header repeated on a new page
};

struct GroupEntry {
    int level = 0;
    QString label;
    int page = 0;    // 0-based page of the group's first line
    int parent = -1; // index of the enclosing group's entry
};

class Document {
public:
    QString title;
    QString templateName;
    // The visit the report is about (its AdmissionNumber or IDNum value), if any.
    QString subject;
    std::shared_ptr<const Template> definition;
    QPageLayout pageLayout;
    // Every band's items; on a document laid out on demand, a page's items are
    // filled when pageBands() first asks for the page (fillAll() for all).
    mutable std::vector<PlacedItem> items;
    std::vector<PlacedBand> bands;
    std::vector<int> pageFirstBand; // index into bands of each page's first band
    std::vector<GroupEntry> groups;
    long long detailCount = 0;

    int pageCount() const { return int(pageFirstBand.size()); }
    // Bands of a page: [first, last), their items filled.
    std::pair<int, int> pageBands(int page) const;
    // Calls draw(band, item, box) for every item of PAGE that is drawn (not
    // hidden, not a subreport), its box in units of SX and SY a millimetre:
    // the painted page and the PDF writer place the items alike.
    template <class Draw>
    void forEachDrawnItem(int page, double sx, double sy, Draw draw) const
    {
        const double cw = definition->colWidth;
        const double lh = definition->lineHeight;
        const auto [first, last] = pageBands(page);
        for (int bi = first; bi < last; ++bi) {
            const PlacedBand &pb = bands[size_t(bi)];
            for (int k = 0; k < pb.itemCount; ++k) {
                const PlacedItem &pi = items[size_t(pb.firstItem + k)];
                const ItemDef &d = *pi.def;
                if (d.kind == ItemDef::Kind::Subreport || pi.hidden)
                    continue;
                draw(pb, pi, QRectF((pb.left + d.x * cw) * sx, (pb.top + d.y * lh) * sy, d.w * cw * sx, d.h * lh * sy));
            }
        }
    }
    QSizeF paperSizeMm() const;
    void fillAll() const;
    std::shared_ptr<PageFiller> filler; // null once every page is filled
};

} // namespace report
