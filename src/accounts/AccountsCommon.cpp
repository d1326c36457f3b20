/*
 * Turns the text of masked boxes into dates and back, and resolves an account code into a code and
 * name pair. The date readers build on one another: BoxDateText asks BoxDate, which first asks
 * IsBlankDate, so a blank box and a half-typed one both end as an invalid QDate or "". A caller
 * that must tell the two apart has to call IsBlankDate itself.
 */
#include "accounts/AccountsCommon.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"

#include <QLineEdit>

namespace accounts {

void setupDateBox(QLineEdit *box)
{
    box->setInputMask(QStringLiteral("99/99/9999; "));
}

bool IsBlankDate(const QLineEdit *box)
{
    // With a mask set, QLineEdit::text() drops the blanks but keeps the slashes, so an empty box
    // reads "//"; without the slashes nothing is left.
    QString t = box->text();
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

QDate BoxDate(const QLineEdit *box)
{
    if (IsBlankDate(box))
        return {};
    // Only the full "mm/dd/yyyy" form counts: a box with a missing digit
    // holds no date.
    const QString t = box->text().trimmed();
    return ParseDateInForm(t, DateForm::Full).value_or(QDate());
}

QString BoxDateText(const QLineEdit *box)
{
    const QDate d = BoxDate(box);
    return d.isValid() ? DateText(d) : QString();
}

void setBoxDate(QLineEdit *box, const QDate &date)
{
    box->setText(date.isValid() ? DateText(date) : QString());
}

QDate Today()
{
    // CurDate is parsed at each call; if it holds no readable date, the workstation's clock
    // decides.
    if (const auto d = ParseDateText(CurDate))
        return *d;
    return QDate::currentDate();
}

bool IsAccountTakenAsTyped(const QString &code)
{
    // left(6) of a five-character code is the whole code: "12345" passes, "1234" is too short, and
    // "123456-A" passes because the rest is not tested.
    return code.size() > 4 && IsNumeric(code.left(6));
}

bool LookUpCompanyAccount(QLineEdit *code, QLineEdit *name, const QString &search, bool browse)
{
    using namespace forms;
    if (TrimmedLength(Text(code)) == 0 && !browse) {
        setText(name, QString());
        return true;
    }
    if (BillingServer && BillingServer->clsSearch.SearchCompany(search)) {
        setText(code, BillingServer->clsSearch.CompanyCode);
        setText(name, BillingServer->clsSearch.CompanyName);
        return true;
    }
    // Both boxes are emptied together, so a code is not left beside another company's name.
    setText(code, QString());
    setText(name, QString());
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    return false;
}

QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

} // namespace accounts
