#include "reports/additional/frmReportDateEntry.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QPushButton>

using namespace forms;

namespace {

const QString kCaption = QStringLiteral("Report Date Entry");

QHash<QString, frmReportDateEntry::Printer> &printers()
{
    static QHash<QString, frmReportDateEntry::Printer> p;
    return p;
}

QDate today()
{
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

QString text(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

} // namespace

frmReportDateEntry::frmReportDateEntry() { setKeyRules(EnterAsTab | EscCloses); }

void frmReportDateEntry::registerReport(const QString &reportType, Printer printer)
{
    printers().insert(reportType, std::move(printer));
}

QString frmReportDateEntry::StartDate() const { return text(m_start); }
QString frmReportDateEntry::EndDate() const { return text(m_end); }

void frmReportDateEntry::build()
{
    setCaption(kCaption);
    setClientSize(5400, 2700);
    addShadowedTitle(kCaption, 120, 60, 5100, 420, 14);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Report Period"), 240, 600, 3000, 285)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    add<QLabel>(QStringLiteral("lblStart"), QStringLiteral("Start Date"), 360, 960, 1200, 285);
    auto *start = add<QDateEdit>(QStringLiteral("dtpStartDate"), 1620, 930, 1800, 315);
    add<QLabel>(QStringLiteral("lblEnd"), QStringLiteral("End Date"), 360, 1350, 1200, 285);
    auto *end = add<QDateEdit>(QStringLiteral("dtpEndDate"), 1620, 1320, 1800, 315);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    auto *cut = add<QCheckBox>(QStringLiteral("chkCutOff"), QStringLiteral("Cut-off"), 3600, 930, 1500, 285);
    cut->setVisible(false);
    add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 2640, 2040, 1260, 420);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3990, 2040, 1260, 420);
    setCausesValidation(cancel, false);
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmReportDateEntry::Form_Load()
{
    Cancelled = true;
    const QDate t = today();
    dtpStartDate->setDate(m_start.isValid() ? m_start : QDate(t.year(), t.month(), 1));
    dtpEndDate->setDate(m_end.isValid() ? m_end : t);
    if (!ReportType.isEmpty() && !printers().contains(ReportType)) {
        MsgBox(QStringLiteral("The report \"%1\" is not available in this installation.").arg(ReportType),
               Icon::Information);
        unload();
        return;
    }
    SetFocus(dtpStartDate);
}

void frmReportDateEntry::cmdOK_Click()
{
    const QDate start = dtpStartDate->date(), end = dtpEndDate->date();
    if (end < start) {
        MsgBox(QStringLiteral("The end date is before the start date."), Icon::Exclamation);
        SetFocus(dtpEndDate);
        return;
    }
    m_start = start;
    m_end = end;
    Cancelled = false;
    if (ReportType.isEmpty()) {
        if (Opener) {
            Opener->setProperty("StartDate", StartDate());
            Opener->setProperty("EndDate", EndDate());
        }
        Opener = nullptr;
        unload();
        return;
    }
    const Printer p = printers().value(ReportType);
    if (p)
        p(*this);
}

void registerReportDateForms() { forms::registerForm<frmReportDateEntry>(); }
