#pragma once
// A doctor's professional-fee item: SearchDocBill picks one of the doctor's
// items (through frmLookupDocBill, unseen when one item matches) and
// LoadDoctorBill loads it by id.

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>
#include <memory>

class clsDoctorBill {
public:
    clsDoctorBill();
    ~clsDoctorBill();

    Currency Amount() const { return m_amount; }
    void setAmount(Currency value) { m_amount = value; }
    // Kept until the instance ends; reads go through the shared connection.
    void setActiveConnection(std::shared_ptr<db::Connection> connection) { m_connection = std::move(connection); }
    // Accessor failures reach the caller as application error 9999.
    QString Description() const;
    void setDescription(const QString &value);
    std::int16_t DocCode() const;
    void setDocCode(std::int16_t value) { m_docCode = value; }
    std::int16_t DocBillID() const;
    void setDocBillID(std::int16_t value) { m_docBillID = value; }

    // True when the item is loaded (or already held, or the id is 0);
    // false when no item has that id (the properties are then reset).
    bool LoadDoctorBill(std::int16_t DoctorBillID);
    // True when an item of the doctor was chosen (or matched alone) and
    // loaded. DoctorID must be a whole number 0..32767 in digits; anything
    // else is refused with false before any look-up.
    bool SearchDocBill(const QString &DoctorID, const QString &SearchKey);

private:
    void reset();

    Currency m_amount;
    std::shared_ptr<db::Connection> m_connection;
    QString m_description;
    std::int16_t m_docCode = 0;
    std::int16_t m_docBillID = 0;
};
