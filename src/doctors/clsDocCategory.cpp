#include "doctors/clsDocCategory.h"

#include "app/ModFunctionsBasic.h"
#include "app/SharedConnection.h"
#include "lookup/frmLookUpNew.h"

#include <exception>

namespace {
constexpr std::int16_t CategoryLookup = 3;
}

clsDocCategory::clsDocCategory()
{
    clear();
}

void clsDocCategory::clear()
{
    m_code.clear();
    m_description.clear();
}

bool clsDocCategory::LoadDoctorCategory(const QString &CategoryCode)
{
    if (CategoryCode == m_code)
        return true;
    if (CategoryCode.isEmpty()) {
        clear();
        return true;
    }
    try {
        db::Recordset rs = SharedConnection().execute(
            QStringLiteral("Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = '")
            + SqlQuote(CategoryCode.trimmed()) + QStringLiteral("'"));
        if (rs.eof()) {
            clear();
            return false;
        }
        m_code = rs.text(QStringLiteral("CategoryID"));
        m_description = rs.text(QStringLiteral("Category"));
        return true;
    } catch (const std::exception &) {
        return false; // the caller sees no category
    }
}

bool clsDocCategory::SearchDoctorCategory(const QString &SearchText)
{
    const QString chosen = forms::get<frmLookUpNew>().Choose(SearchText, CategoryLookup);
    return !chosen.isEmpty() && LoadDoctorCategory(chosen);
}
