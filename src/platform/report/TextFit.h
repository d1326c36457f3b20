#pragma once
// How an item's text (and a rule) sits in its box, the same on the screen,
// on paper and in the PDF file: an item one line high holds one line, centred from top to
// bottom, and a line a little too long for its column is set smaller (down
// to 70%) rather than cut, so names and amounts stay whole; a taller item
// wraps its words from the top. Left, centre or right as the item says;
// what still does not fit is clipped to the box.

#include "platform/report/Template.h"

#include <Qt>
#include <algorithm>
#include <optional>

namespace report {

// Where a rule (a line item) runs in its box BOX_TOP..+BOX_HEIGHT: along the
// top of its grid line, a tenth of a line down, clear of the text above it;
// the figures a total's rule rules off stand on the same line below it
// ("line y=0" over "field y=0.2"), and a heading's rule is the next line's.
inline double ruleY(double boxTop, double boxHeight)
{
    return boxTop + 0.1 * boxHeight;
}

inline bool singleLine(const ItemDef &d)
{
    return d.h <= 1.0;
}

// The share of the point size a line NEED wide is set at in a box WIDTH
// wide; nothing when it fits as it is.
inline std::optional<double> shrinkToFit(double need, double width)
{
    if (need > width && need > 0)
        return std::max(0.7, width / need);
    return std::nullopt;
}

inline int horizontalAlign(Align a)
{
    return a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

// QPainter::drawText's flags for the item: alignment, and one line or wrapped.
inline int drawTextFlags(const ItemDef &d)
{
    return horizontalAlign(d.align)
         | (singleLine(d) ? Qt::AlignVCenter | Qt::TextSingleLine : Qt::AlignTop | Qt::TextWordWrap);
}

} // namespace report
