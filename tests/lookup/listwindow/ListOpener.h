#pragma once
// Stand-in for the report option windows that open the list window: the
// text boxes a pick writes into and the list buttons, following the
// openers' contract (search, check, bind, close, list type, show).

#include "dataaccess/clsSearchProcedures.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"

#include <QLineEdit>
#include <QPushButton>

namespace listtest {

// Fixture of the list tests: seven companies and three business classes.
inline const char *const Companies = R"SQL(
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES
  ('C001', 'ALPHA TRADING', 'CORP', 'A'), ('C002', 'BETA FOODS', 'CORP', 'A'),
  ('C003', 'DELTA CORP', 'CORP', 'A'), ('C004', 'SAN MIGUEL CORP ', 'CORP', 'A'),
  ('C005', 'SANTOS HARDWARE', 'CORP', 'A'), ('C006', 'SMART TELECOM', 'CORP', 'A'),
  ('C007', 'ZETA FOODS', 'GOV', 'A');
INSERT INTO Build_File__tbCoBusinessClass (Code, Classification) VALUES
  ('G', 'GOVERNMENT'), ('C', 'CORPORATE'), ('P', 'PERSONAL');
)SQL";

// Thirty companies, COMPANY 01 to COMPANY 30, for the paging keys.
inline const char *const ManyCompanies = R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Status)
  SELECT printf('K%03d', i), printf('COMPANY %02d', i), 'A' FROM n;
)SQL";

class ListOpener : public forms::Form {
public:
    forms::Ctl<QLineEdit> txtFirstCompany{this, "txtFirstCompany"};
    forms::Ctl<QLineEdit> txtClassification{this, "txtClassification"};

    // The company button of the aging window (14000) or of the movement
    // window (20005, searching by its own company box).
    void cmdHelp1_Click(std::int16_t listType)
    {
        const QString criterion = listType == 20005 ? Text(txtFirstCompany).trimmed() : QString();
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Accounts"), {criterion, 3});
        if (rs.recordCount() < 1) {
            rs.close();
            forms::MsgBox(QStringLiteral("The company build file has no record. You may contact your local EDP for support."),
                          forms::MsgStyle(), QStringLiteral("Notification"));
            return;
        }
        frmUtilities::ShowRows(listType);
    }
    // The business-class button of the aging window (14200).
    void cmdHelp3_Click()
    {
        SearchProcedures().Rows(QStringLiteral("Business_Class"), {QString(), QStringLiteral("1")});
        frmUtilities::ShowRows(14200);
    }

protected:
    void build() override
    {
        setCaption(QStringLiteral("Options"));
        setClientSize(5000, 1500);
        add<QLineEdit>("txtFirstCompany", 120, 120, 3000, 315);
        add<QLineEdit>("txtClassification", 120, 600, 3000, 315);
    }
};

// Registers the stand-in under both openers' names.
inline void registerOpeners()
{
    forms::registerForm(QStringLiteral("frmAgingOptions"), [] { return new ListOpener; });
    forms::registerForm(QStringLiteral("frmMovementOptions"), [] { return new ListOpener; });
}

inline ListOpener &opener(const char *name)
{
    return *static_cast<ListOpener *>(forms::form(QString::fromLatin1(name)));
}

} // namespace listtest
