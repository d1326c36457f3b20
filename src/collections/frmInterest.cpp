/*
 * Shows the shell user's unpaid bills with the interest due at the given rate, and posts that
 * interest for the rows marked "Y". Interest has to be set before Form_Load, which resets the grid
 * and then fills it from the query. The grid holds the marks and the display texts, m_bills the
 * amounts behind them, and one loop fills both so that they stay in step. Charging collects the
 * marked rows first and posts them afterwards; printing hands the employee code and the rate to a
 * report and takes nothing from the grid.
 */
#include "collections/frmInterest.h"
#include "collections/InterestCharging.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "lookup/ctlGrid.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace forms;

namespace {

const QString kPostDate = QStringLiteral("MM/dd/yyyy");

} // namespace

// Esc closes the list without charging, as the close box does.
frmInterest::frmInterest() { setKeyRules(EscCloses); }

void frmInterest::build()
{
    setCaption(QStringLiteral("Interest Charging"));
    setClientSize(12600, 6600);

    add<QLabel>(QStringLiteral("lblDate"), QStringLiteral("Interest Period"), 240, 210, 1500, 285);
    auto *date = add<QDateEdit>(QStringLiteral("dtpDate"), 1800, 180, 1560, 315);
    date->setDisplayFormat(kPostDate);
    date->setCalendarPopup(true);

    auto *frame = add<QGroupBox>(QStringLiteral("fraPatients"), 240, 660, 12120, 5040);
    frame->setTitle(QStringLiteral("Patients With Balances"));
    add<ctlGrid>(QStringLiteral("grdCharges"), 120, 300, 11880, 4620, frame);

    auto *assess = add<QPushButton>(QStringLiteral("fltAssess"), QStringLiteral("Charge Interest"), 8520, 5940, 1800, 480);
    auto *print = add<QPushButton>(QStringLiteral("cmdPrint"), QStringLiteral("Print List"), 10560, 5940, 1800, 480);
    onClick(assess, [this] { fltAssess_Click(); });
    onClick(print, [this] { cmdPrint_Click(); });
}

void frmInterest::Form_Load()
{
    dtpDate->setDate(QDate::currentDate());
    // Comes before LoadInterest, which appends to m_bills and numbers its rows from 1.
    InitializeGrid();
    try {
        // The object ends with the try block, so it is gone before the catch shows its message.
        Hourglass busy;
        LoadInterest();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmInterest::InitializeGrid()
{
    // LoadInterest and fltAssess_Click address these columns by position, 1 to 6, so a new order
    // here has to be carried into both.
    static const ctlGrid::ColumnSpec columns[] = {
        {"", 0, true, -1},
        {"Hosp. #", 1500, true, -1},
        {"Adm. #", 1500, true, -1},
        {"Patient Name", 4500, true, -1},
        {"Balance", 1500, true, -1},
        {"Interest", 1500, true, -1},
        {"INCLUDE?", 1200, false, ctlGrid::FilterUpper},
    };
    ctlGrid *g = grdCharges;
    g->setCols(7);
    // Heading row 0 plus one blank line; LoadInterest adds rows from the second bill on.
    g->setRows(2);
    g->SetColumns(columns, 7);
    for (int c = 1; c < 7; ++c)
        g->SetText(1, c, QString());
    g->grid()->setColAlignment(1, FlexGrid::AlignLeftCenter);
    g->grid()->setColAlignment(2, FlexGrid::AlignLeftCenter);
    g->grid()->setColAlignment(4, FlexGrid::AlignRightCenter);
    g->grid()->setColAlignment(5, FlexGrid::AlignRightCenter);
    g->grid()->setColAlignment(6, FlexGrid::AlignCenterCenter);
    // Emptied together with the grid, since row n and m_bills[n - 1] have to describe the same
    // bill.
    m_bills.clear();
}

void frmInterest::LoadInterest()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        collections::unpaidBillsCommand(shellUser().employeecode(), Interest));
    ctlGrid *g = grdCharges;
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        // The first bill fits in the blank row 1; for the second, n = 2 reaches Rows() and the
        // grid grows to 3 rows.
        if (n >= g->Rows())
            g->setRows(n + 1);
        const Bill b{Currency::fromVariant(rs.value(QStringLiteral("Amount"))),
                     Currency::fromVariant(rs.value(QStringLiteral("Interest")))};
        m_bills << b;
        g->SetText(n, 1, rs.text(QStringLiteral("HospNum")));
        g->SetText(n, 2, rs.text(QStringLiteral("IDNum")));
        g->SetText(n, 3, rs.text(QStringLiteral("PxName")));
        g->SetText(n, 4, AmountText(b.balance));
        g->SetText(n, 5, AmountText(b.interest));
        g->SetText(n, 6, rs.text(QStringLiteral("Include")));
    }
}

void frmInterest::fltAssess_Click()
{
    ctlGrid *g = grdCharges;
    struct Posting {
        QString hospNum, idNum;
        Bill bill;
    };
    QList<Posting> postings;
    // An empty list still has its blank row 1, so the size of m_bills bounds the loop too and
    // keeps at(row - 1) in range.
    for (int row = 1; row < g->Rows() && row <= m_bills.size(); ++row) {
        if (g->GetText(row, 6).trimmed().toUpper() != QLatin1String("Y"))
            continue;
        const Bill &b = m_bills.at(row - 1);
        const QString idNum = g->GetText(row, 2);
        // Marked rows without interest or without an admission number are passed over silently; if
        // no other row is marked, the notice below appears.
        if (b.interest.isZero() || idNum.isEmpty())
            continue;
        postings << Posting{g->GetText(row, 1), idNum, b};
    }
    if (postings.isEmpty()) {
        MsgBox(QStringLiteral("No patient is marked \"Y\" with an interest to charge. Nothing was posted."),
               Icon::Information, QStringLiteral("Information"));
        return;
    }
    db::Connection &c = shellUser().SQLCONNECTION();
    const QString emp = shellUser().employeecode();
    const QDate date = dtpDate->date();
    bool charged = false;
    {
        Hourglass busy;
        const forms::SaveFailure failure{QStringLiteral("The interest was not charged; nothing was posted."),
                                         QStringLiteral("Information"), Icon::Critical, true, QStringLiteral("\n")};
        // The marked rows share one transaction: if the third of five fails, the first two are not
        // kept. The form then stays open with its marks.
        charged = forms::SaveInTransaction(c, failure, [&] {
            for (const Posting &p : postings)
                c.execute(collections::chargeInterestCommand(p.hospNum, p.idNum, p.bill.interest, emp, date, Interest,
                                                             p.bill.balance));
        });
    }
    if (!charged)
        return;
    MsgBox(QStringLiteral("Data was successfully saved."), Icon::Information, QStringLiteral("Information"));
    unload();
}

void frmInterest::cmdPrint_Click()
{
    ReportRunner runner;
    try {
        runner.open(ReportFolder + QStringLiteral("\\SubjectforInterestCharging.rpt"),
                    {shellUser().employeecode(), Interest.toString(), Company, Address1, AccountNum, AccountName,
                     StartDate, EndDate, Interest.toString()});
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // The report has its parameters by now, and from here on the code uses the local runner and no
    // member of the form.
    unload();
    Hourglass::clear();
    try {
        runner.show(false, QStringLiteral("List of Patients Subject for Interest Charging"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
