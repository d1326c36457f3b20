#pragma once
// The dates a clerk can post to: a bounded window around today and the
// visit's own dates, so a slip of the year (01/01/1753, 12/9999) never puts
// a line where no report of the visit looks. The window runs from ten years
// before the earliest of today and the visit's dates to one year after the
// latest of them (docs/data-model.md, "Posting dates").

#include <QDate>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace srv {
class ProcContext;
}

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
// The same for the procedure CTX runs, today being the server's: every
// date a clerk sends that a posting, a run or a record is dated or keyed
// by. DAY is a stored date (ISO text, as the date readers give it); a null
// one is left to the caller (where no date means none).
void requirePostingDate(const ProcContext &ctx, const QVariant &day, const QString &what,
                        std::initializer_list<QDate> visitDates = {});
void requirePostingDate(const ProcContext &ctx, const QDate &day, const QString &what,
                        std::initializer_list<QDate> visitDates = {});
// The same for a line dated DAY on VISIT: the window takes in the visit's
// admission and discharge dates.
struct Visit;
void requirePostingDate(ProcContext &ctx, const Visit &visit, const QVariant &day, const QString &what);

} // namespace srv::store
