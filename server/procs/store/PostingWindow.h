#pragma once
// The dates a clerk can post to: a bounded window around today and the
// visit's own dates, so a slip of the year (01/01/1753, 12/9999) never puts
// a line where no report of the visit looks. The window runs from ten years
// before the earliest of today and the visit's dates to one year after the
// latest of them (docs/data-model.md, "Posting dates").

#include <QDate>
#include <QString>

#include <initializer_list>

namespace srv::store {

struct PostingWindow {
    QDate first, last;
    bool contains(const QDate &d) const { return d.isValid() && d >= first && d <= last; }
};

// The window of TODAY and the visit's dates (invalid ones are left out).
PostingWindow postingWindow(const QDate &today, std::initializer_list<QDate> visitDates = {});

// Refuses DAY outside the window, naming the day and the window:
// "<procedure>: the <what> 01/01/1753 is outside the dates that can be
// posted to (12/14/2016 to 12/14/2027); nothing was posted".
void requirePostingDate(const QString &procedure, const QDate &day, const QString &what, const QDate &today,
                        std::initializer_list<QDate> visitDates = {});

} // namespace srv::store
