/*
 * Picks one fee item of a doctor and loads it by id. SearchDocBill checks the doctor number,
 * passes it to the list window as the look-up type, and hands the chosen id to LoadDoctorBill,
 * which fills the properties. Database errors raised while loading go on to the caller.
 */
#include "lookup/clsDoctorBill.h"

#include "app/AppGlobals.h"
#include "app/modErrorHandling.h"
#include "lookup/frmLookupDocBill.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {
// Passes an AppError on unchanged and turns other standard exceptions into error 9999 with the
// accessor's name. It relies on RaiseAppError not returning, since no value follows it.
template <class F>
auto guardedAccessor(const char *source, F f) -> decltype(f())
{
    try {
        return f();
    } catch (const AppError &) {
        throw;
    } catch (const std::exception &) {
        RaiseAppError(9999, QString::fromLatin1(source));
    }
}
} // namespace

clsDoctorBill::clsDoctorBill()
{
    reset();
}

clsDoctorBill::~clsDoctorBill() = default;

void clsDoctorBill::reset()
{
    m_docCode = 0;
    m_docBillID = 0;
    m_description.clear();
    m_amount = Currency();
}

QString clsDoctorBill::Description() const
{
    return guardedAccessor("clsDoctorBill:Description Property Get", [this] { return m_description; });
}

void clsDoctorBill::setDescription(const QString &value)
{
    guardedAccessor("clsDoctorBill:Description Property Let", [&] { m_description = value; });
}

std::int16_t clsDoctorBill::DocCode() const
{
    return guardedAccessor("clsDoctorBill:DocCode Property Get", [this] { return m_docCode; });
}

std::int16_t clsDoctorBill::DocBillID() const
{
    return guardedAccessor("clsDoctorBill:DocBillID Property Get", [this] { return m_docBillID; });
}

bool clsDoctorBill::LoadDoctorBill(std::int16_t DoctorBillID)
{
    // The shortcut compares with m_docCode, which a load fills from the DoctorBillID column.
    if (DoctorBillID == m_docCode)
        return true;
    if (DoctorBillID == 0) {
        reset();
        return true;
    }
    db::Recordset rs = SharedConnection().execute(
        Statement("Select * From Build_File..tbCoDoctorBill Where DoctorBillID = ?", {int(DoctorBillID)}));
    if (rs.eof()) {
        reset();
        return false;
    }
    const auto id = NumberFromVariant(rs.value(QStringLiteral("DoctorBillID")));
    m_docCode = id ? ToInt16(*id) : std::int16_t(0);
    m_description = rs.text(QStringLiteral("Description"));
    // A missing amount reads as zero.
    m_amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    return true;
}

bool clsDoctorBill::SearchDocBill(const QString &DoctorID, const QString &SearchKey)
{
    // Five digits at most keep toInt within range, and the second test cuts at the 16-bit limit:
    // "32767" passes, "32768" and "12A" are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    if (!digits.match(DoctorID).hasMatch() || DoctorID.toInt() > 32767)
        return false;
    if (forms::get<frmLookupDocBill>().Choose(SearchKey, std::int16_t(DoctorID.toInt())).isEmpty())
        return false;
    std::int16_t id = 0;
    try {
        // Only the conversion is guarded: a number beyond 16 bits means no item.
        id = ToInt16(LeadingNumber(LookupValue));
    } catch (const std::out_of_range &) {
        return false; // no item id can be that large
    }
    return LoadDoctorBill(id);
}
