#pragma once
// For the tests of a report read's Stop: a template whose read runs on far
// beyond any test's time unless stopped, and a watch that presses Stop (or
// Escape) once the read's progress window shows.

#include "app/ReportRead.h"
#include "platform/db/Connection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace testsupport {

// ROWS remarks of days of their own: the slow template joins them four
// times over (ROWS^4 rows to count).
inline void addSlowRemarks(db::Connection &conn, int rows)
{
    for (int i = 0; i < rows; ++i)
        conn.execute(QStringLiteral("insert into Billing..tbZevaSummaryOfAccounts_Remarks (ReportDate, Remarks) "
                                    "values ('%1', 'SLOW')")
                         .arg(QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("MM/dd/yyyy"))));
}

// The slow template under each of NAMES in FOLDER (made when missing);
// false when one could not be written.
inline bool writeSlowTemplates(const QString &folder, const QStringList &names)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : names) {
        QFile slow(folder + QLatin1Char('/') + name);
        if (!slow.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        slow.write("title \"Slow\"\n"
                   "table Remarks Billing..tbZevaSummaryOfAccounts_Remarks\n"
                   "query\n"
                   "SELECT count(*) AS N FROM {Remarks} a, {Remarks} b, {Remarks} c, {Remarks} d\n"
                   "end\n"
                   "band detail\n"
                   "  field x=0 w=10 = N\n");
    }
    return true;
}

// The read's progress window while it is shown, else null.
inline QWidget *readProgressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(ReadProgressName) && w->isVisible())
            return w;
    return nullptr;
}

// From its making to its end, looks for the progress window every 20 ms:
// keeps each text its label shows and its title, and presses Stop (or
// sends Escape) the first time it is seen.
class StopWhenShown {
public:
    explicit StopWhenShown(bool escape)
    {
        QObject::connect(&m_look, &QTimer::timeout, [this, escape] {
            QWidget *w = readProgressWindow();
            if (!w)
                return;
            if (const auto *label = w->findChild<QLabel *>(); label && !labels.contains(label->text()))
                labels << label->text();
            if (pressed)
                return;
            pressed = true;
            title = w->windowTitle();
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w, &key);
            } else {
                w->findChild<QAbstractButton *>(QStringLiteral("cmdStop"))->click();
            }
        });
        m_look.start(20);
    }
    void end() { m_look.stop(); }

    QStringList labels;
    QString title;
    bool pressed = false;

private:
    QTimer m_look;
};

} // namespace testsupport
