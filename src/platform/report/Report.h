#pragma once
// An opened report: a template with its parameter values, table locations,
// the two report-level texts (the hospital's name and address), the user's
// employee code and its subreports. run() reads the data and lays out pages.

#include "platform/report/DataSource.h"
#include "platform/report/Document.h"
#include "platform/report/Template.h"

#include <QVariantList>
#include <memory>
#include <optional>

namespace report {

class Report {
public:
    explicit Report(std::shared_ptr<const Template> definition);
    // Opens a template file; throws Error when it is missing or faulty.
    static std::unique_ptr<Report> open(const QString &file);

    const Template &definition() const { return *m_def; }
    QString name() const { return m_def->name; }
    QString fileName() const { return m_def->file; }
    QString title() const { return m_def->title; }

    // Parameter fields in template order.
    int parameterCount() const { return int(m_def->params.size()); }
    QString parameterName(int index) const;
    ParamType parameterType(int index) const;
    // Fills fields by position: value i goes to field i; surplus values are
    // ignored, fields beyond the list keep their value. A value that does not
    // fit the field's type throws Error naming the field.
    void setParameterValues(const QVariantList &values);
    void setParameterValue(int index, const QVariant &value);
    void setParameterValue(const QString &name, const QVariant &value);
    bool hasParameterValue(int index) const;
    Value parameterValue(int index) const;
    void clearParameterValues();
    // What a value means for a field of `type`; throws Error when it does not fit.
    static Value convertParameter(const QVariant &value, ParamType type, const QString &field);

    // Table locations, this report's only.
    int tableCount() const { return int(m_locations.size()); }
    QString tableAlias(int index) const;
    QString tableLocation(int index) const;
    void setTableLocation(int index, const QString &location);
    // Re-points every table of this report and of its subreports to DATABASE.
    void setDatabase(const QString &database);

    // The two report-level texts every template can show (CompanyName,
    // CompanyAddress), the employee code for working tables ({@user}) and
    // the user's name (UserName).
    void setCompanyName(const QString &text) { m_company = text; }
    void setCompanyAddress(const QString &text) { m_address = text; }
    QString companyName() const { return m_company; }
    QString companyAddress() const { return m_address; }
    // The subreports read with the same user code (working tables keyed by it).
    void setUserCode(const QString &code)
    {
        m_user = code;
        for (auto &s : m_subreports)
            s->setUserCode(code);
    }
    QString userCode() const { return m_user; }
    // The logged-in user's name, for "Prepared by" lines.
    void setUserName(const QString &name) { m_userName = name; }
    QString userName() const { return m_userName; }

    QStringList subreportNames() const;
    // The subreport of that name (any letter case); throws Error when the
    // template has none of that name.
    Report &subreport(const QString &name);
    const Report *findSubreport(const QString &name) const;

    // Paper and margins; the template's unless set.
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    // The command sent for this report's data (empty when it has none).
    QString dataCommand() const;

    // Reads the data of the report and its subreports and lays out pages.
    // OnDemand: pages are broken and counted, but a page's items are only
    // formatted when the page is first asked for (the first page at once).
    enum class Pages { AtOnce, OnDemand };
    std::shared_ptr<Document> run(DataSource &source, Pages pages = Pages::AtOnce) const;

private:
    std::shared_ptr<const Template> m_def;
    std::vector<std::optional<Value>> m_params;
    std::vector<QString> m_locations;
    std::vector<std::unique_ptr<Report>> m_subreports;
    QString m_company, m_address, m_user, m_userName;
    std::optional<QPageLayout> m_layout;
    friend class Engine;
};

} // namespace report
