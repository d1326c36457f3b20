#pragma once
// For the tests of a report read's Stop: a template whose read runs on far
// beyond any test's time unless stopped, and a watch that presses Stop (or
// Escape) once the read's progress window shows.

#include "app/ReportRead.h"
#include "platform/db/Connection.h"
#include "platform/forms/TitleWidth.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <thread>

namespace testsupport {

// ROWS remarks of days of their own: the slow template joins them four
// times over (ROWS^4 rows to count).
inline void addSlowRemarks(db::Connection &conn, int rows)
{
    for (int i = 0; i < rows; ++i)
        conn.execute(db::HandWritten(QStringLiteral("insert into Billing..tbZevaSummaryOfAccounts_Remarks (ReportDate, Remarks) "
                                                    "values ('%1', 'SLOW')")
                                         .arg(QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("MM/dd/yyyy")))));
}

// The slow template under each of NAMES in FOLDER (made when missing),
// with a quick subreport of each of SUBREPORTS (for the windows that fill
// their template's subreports); false when one could not be written.
inline bool writeSlowTemplates(const QString &folder, const QStringList &names, const QStringList &subreports = {})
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
        for (const QString &sub : subreports)
            slow.write("\nsubreport " + sub.toUtf8()
                       + "\n  query\nSELECT 1 AS N\n  end\n  band detail\n    field x=0 w=10 = N\nend\n");
    }
    return true;
}

// What is wrong after a stopped read on CONN's behalf (empty when all is
// right): its last command is the read's statement, sent on another thread
// and stopped (not timed out nor finished), CONN is in no transaction and
// answers the next command, and the ROWS remarks are all there.
inline QString stoppedReadFault(db::Connection &conn, int rows)
{
    const auto sent = conn.commandLog();
    if (sent.isEmpty())
        return QStringLiteral("nothing sent");
    if (sent.last().ok || !sent.last().error.contains(QStringLiteral("The command was stopped.")))
        return QStringLiteral("last command not stopped: ") + sent.last().sql + QLatin1Char(' ') + sent.last().error;
    if (sent.last().thread == std::this_thread::get_id())
        return QStringLiteral("the read was sent on the window's thread");
    if (conn.inTransaction())
        return QStringLiteral("left in a transaction");
    const QString n = conn.execute("select count(*) as n from Billing..tbZevaSummaryOfAccounts_Remarks "
                                   "where Remarks = 'SLOW'")
                          .text(QStringLiteral("n"));
    return n == QString::number(rows) ? QString() : QStringLiteral("%1 remarks, not %2").arg(n).arg(rows);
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
// keeps each text its label shows and its title (and whether the window is
// wide enough for it), and presses Stop (or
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
            titleWhole = w->width() >= forms::titleWidth(w, title);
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
    bool titleWhole = false; // the window wide enough for its whole title
    bool pressed = false;

private:
    QTimer m_look;
};

} // namespace testsupport
