/*
 * Describes three menu commands as data, each opening the same fee report window modally. What
 * sets them apart is the list of steps, which gives the window its property values.
 */
#include "fees/FeeReportCommands.h"

namespace fees {

namespace {

commands::Command modal(const QString &name, QList<commands::Step> steps)
{
    commands::Command c;
    c.name = name;
    c.variants = {commands::Variant{QString(), QStringLiteral("frmMedicalFeeCollection"), std::move(steps),
                                    commands::ShowMode::Modal}};
    return c;
}

commands::Step property(const QString &name, const QString &value)
{
    return {commands::StepKind::Property, name, value};
}

} // namespace

QList<commands::Command> additionalReportsFeeCommands()
{
    const QString type = QStringLiteral("ReportType");
    // Upper-cased, these ReportType texts equal names tested in MedicalFeeReports.cpp, so a change
    // of wording must be made in both places. Only the collection command also shows fraCategory
    // and sets ReportForm.
    return {modal(QStringLiteral("mnuMedicalFeeCollectionReport"),
                  {property(type, QStringLiteral("Medical Fee Collection")),
                   {commands::StepKind::Visible, QStringLiteral("fraCategory"), true},
                   property(QStringLiteral("ReportForm"), QStringLiteral("NEW"))}),
            modal(QStringLiteral("mnuPFARSummary"), {property(type, QStringLiteral("PF AR Report Aging"))}),
            modal(QStringLiteral("mnuPFARDetailed"), {property(type, QStringLiteral("PF AR Report Aging Detailed"))})};
}

} // namespace fees
