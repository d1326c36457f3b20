// Shows one additional report window on the receivable fixture and saves a
// picture of the screen (not a test): additional_shot <window> <file.png>
// window: aging (the aging options), unpaid (unpaid bills per invoice),
// hub, hub-commission, income, quarter, month, fiscal, date, date-typed,
// viewer (the monthly performance collection report), posted, refund, meds,
// transaction

#include "../receivables/ReceivableFixture.h"
#include "tests/support/WindowShot.h"

#include "platform/forms/Controls.h"
#include "program/ProgramWindows.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmEmployeesMeds.h"
#include "reports/additional/frmListOfPostedTransactions.h"
#include "reports/additional/frmRepPeriod.h"
#include "reports/additional/frmReportDate.h"
#include "reports/additional/frmReportMonth.h"
#include "reports/additional/frmSelectQuarter.h"
#include "reports/additional/frmTransactionReport.h"
#include "reports/additional/frmUnpaidbyInvoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// Builds a fresh fixture database, brings the window named by the first argument into a state
// worth a picture, and has it saved under the second argument. The chain of branches hands its
// window on through one pointer; a name that matches none leaves it null and ends with code 2, as
// too few arguments do. The viewer choice goes its own way: it plans its grab beforehand and runs
// the event loop itself. Menu openings and typed input wait in single-shot timers, which fire only
// once events are processed, so they act on a window already shown.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // Declared after the application object and therefore destroyed before it; it lives until main
    // returns, so the data stays there for as long as the window is on the screen.
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
    InstallTopServices();
    registerAdditionalReportForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    forms::Form *shown = nullptr;
    if (which == QLatin1String("aging")) {
        auto &f = forms::get<frmAgingOptions>();
        forms::setText(f.txtFirstCompany, QStringLiteral("C001"));
        shown = &f;
    } else if (which == QLatin1String("unpaid")) {
        auto &f = forms::get<frmUnpaidbyInvoice>();
        // Events are suppressed for both boxes, so the company name is written here along with its
        // code instead of being left to the window's change handling.
        forms::setText(f.txtAccountNum, QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccountName, QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    }
    else if (which == QLatin1String("hub-commission")) {
        // "Doctors Commision" open: "Laboratory Dept" has nothing behind it.
        auto &f = forms::get<frmAdditionalReports>();
        f.show();
        auto *bar = f.window()->findChild<QMenuBar *>();
        // The wait lets the window appear before a menu opens over it. With the bar as context
        // object, the timer is dropped if the bar is destroyed first.
        QTimer::singleShot(300, bar, [bar] {
            // value(0) answers null for a bar without actions, so an empty bar ends here instead
            // of reading past the list.
            QAction *first = bar->actions().value(0);
            if (!first || !first->menu())
                return;
            bar->setActiveAction(first);
            for (QAction *a : first->menu()->actions())
                if (a->text() == QLatin1String("Doctors Commision"))
                    first->menu()->setActiveAction(a);
            // The second wait gives the opened menu time to be laid out, as the entry's rectangle
            // is needed next. The menu pointer is copied into the capture because the local it
            // comes from is gone when this timer fires.
            QTimer::singleShot(200, first->menu(), [m = first->menu()] {
                // Without an entry of the text looked for, no submenu opens. Otherwise it is
                // placed at the entry's top right corner, translated to screen coordinates;
                // popup() returns at once, where exec() would block.
                if (QAction *a = m->activeAction(); a && a->menu())
                    a->menu()->popup(m->mapToGlobal(m->actionGeometry(a).topRight()));
            });
        });
        shown = &f;
    } else if (which == QLatin1String("date-typed")) {
        // A click into the day part of 12/01/2026, then "08/01/2026" typed.
        auto &f = forms::get<frmReportDate>();
        f.ReportType = QStringLiteral("Daily Collection Report");
        f.show();
        // Set after show(), because the window comes up with a date of its own that would take the
        // place of an earlier one.
        f.dtpReportDate->setDate(QDate(2026, 12, 1));
        QDateEdit *box = f.dtpReportDate;
        QTimer::singleShot(300, box, [box] {
            auto *text = box->findChild<QLineEdit *>();
            // The width of "12/0" plus a few pixels falls on the "1" of the "01" in "12/01/2026",
            // so the click lands in the day part whatever the font; half the height keeps it on
            // the text line.
            const QPoint onDay(4 + text->fontMetrics().horizontalAdvance(QStringLiteral("12/0")), text->height() / 2);
            // sendEvent delivers at once, so the click is handled before the first key, and the
            // event may live on the stack.
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(t, onDay, text->mapToGlobal(onDay), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(text, &e);
            }
            for (QChar c : QStringLiteral("08/01/2026")) {
                // The digit key codes follow one another: "8" gives Key_0 + 8, which is Key_8. The
                // only other character in the text is the slash.
                const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &release);
            }
        });
        shown = &f;
    } else if (which == QLatin1String("viewer")) {
        // The month window's OK opens the report in the modal viewer.
        auto &f = forms::get<frmReportMonth>();
        f.ReportType = QStringLiteral("Monthly Performance Collection Report");
        f.show();
        f.dtpReportDate->setDate(QDate(2024, 3, 15));
        // Planned before the click, since the modal viewer keeps the click from returning until it
        // closes. Timers still fire inside the viewer's own loop; 2500 ms against the click's 300
        // leaves about 2.2 seconds for the report to appear.
        testsupport::grabScreenLater(file, 2500);
        QTimer::singleShot(300, &f, [&f] { f.cmdOptions(0)->click(); });
        return QApplication::exec();
    }
    else if (which == QLatin1String("hub")) {
        // The first menu opened down to its first submenu.
        auto &f = forms::get<frmAdditionalReports>();
        f.show();
        auto *bar = f.window()->findChild<QMenuBar *>();
        QTimer::singleShot(300, bar, [bar] {
            if (QAction *first = bar->actions().value(0)) {
                bar->setActiveAction(first);
            }
        });
        shown = &f;
    } else if (which == QLatin1String("income")) {
        // Code "8" is the detailed company payment report, which takes a company or class filter;
        // hence the frame made visible below and option 1, the company choice, with its code and
        // name.
        PeriodReportCode = QStringLiteral("8");
        auto &f = forms::get<frmRepPeriod>();
        forms::setVisible(f.Frame1, true);
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtAccount(3), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(2), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("quarter")) {
        shown = &forms::get<frmSelectQuarter>();
    } else if (which == QLatin1String("month") || which == QLatin1String("fiscal")) {
        auto &f = forms::get<frmReportMonth>();
        if (which == QLatin1String("month")) {
            f.ReportType = QStringLiteral("Monthly Performance Collection Report");
        } else {
            // The year-end reports take an ending date and the cut-off and PF flags, so this
            // choice relabels the date, shows it down to the day and brings out both tick boxes.
            // The plain month report needs none of them.
            f.ReportType = QStringLiteral("YEAR-END COMPARATIVE REPORT CALENDAR YEAR");
            forms::setCaption(f.Label1, QStringLiteral("Ending Date"));
            f.dtpReportDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            forms::setVisible(f.chkCutOff, true);
            forms::setVisible(f.chkPF, true);
        }
        shown = &f;
    } else if (which == QLatin1String("date")) {
        auto &f = forms::get<frmReportDate>();
        f.ReportType = QStringLiteral("Daily Collection Report");
        shown = &f;
    } else if (which == QLatin1String("posted") || which == QLatin1String("refund")) {
        auto &f = forms::get<frmListOfPostedTransactions>();
        f.ReportType = which == QLatin1String("posted") ? QStringLiteral("List of Posted Transactions")
                                                         : QStringLiteral("Refund Voucher");
        f.show();
        // The boxes are filled after show(), so nothing the window sets up while loading can
        // replace these values.
        forms::setText(f.txtRevenueID, QStringLiteral("LB"), forms::Events::Suppress);
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtUserID, QStringLiteral("E100"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("meds")) {
        auto &f = forms::get<frmEmployeesMeds>();
        f.show();
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtAccount(0), QStringLiteral("E001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(1), QStringLiteral("HOSPITAL EMPLOYEES"), forms::Events::Suppress);
        forms::setText(f.txtCollector(0), QStringLiteral("S01"), forms::Events::Suppress);
        forms::setText(f.txtCollector(1), QStringLiteral("ANA REYES"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("transaction")) {
        auto &f = forms::get<frmTransactionReport>();
        f.show();
        forms::setValue(f.optOption(2), 1);
        forms::setText(f.txtClass(0), QStringLiteral("CORP"), forms::Events::Suppress);
        forms::setText(f.txtClass(1), QStringLiteral("CORPORATE"), forms::Events::Suppress);
        shown = &f;
    }
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
