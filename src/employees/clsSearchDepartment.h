#pragma once
// Looks a department up by its code; when the code names none exactly, or
// several, the department list (frmARSearcher) lets the user pick one.

#include <QString>

class clsSearchDepartment {
public:
    bool SearchDepartment(const QString &SearchText);
    const QString &code() const { return m_code; }
    const QString &Description() const { return m_description; }

private:
    QString m_code;
    QString m_description;
};
