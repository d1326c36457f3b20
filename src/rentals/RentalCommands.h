#pragma once
// The commands of the rental windows that need no widget: one assessment
// line posted, the assessment number of a doctor's month, a receipt
// allocated to an assessment's open lines. The windows and the
// operation-sequence test send exactly these texts.

#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

#include <QDate>
#include <QString>
#include <optional>

namespace rentals {

struct Line {
    QString hospNum, idNum, occupant, refNum, revenue;
    QDate period;
    Currency amount;
    std::optional<Currency> quantity; // sent only when set
};
// PROCEDURE '<hosp>', '<adm>', '<occupant>', '<ref>', '<revenue>',
// '<mm/dd/yyyy>', '<user>', <amount>[, <quantity>].
ProcCall saveCommand(const QString &procedure, const Line &line, const QString &user);

// The assessment number of doctor DOCTOR for the month of PERIOD: the code,
// the month in two digits, the year in two digits and "R". The month's two
// digits keep two doctors' numbers apart (doctor 12 in December and doctor
// 121 in February).
QString referenceNumber(const QString &doctor, const QDate &period);

// Receipt RECEIPT allocated to the open lines of REVENUE of ASSESSMENT ("28"
// takes its withholding along), only while the receipt is on file: a line
// paid or revoked meanwhile from another workstation is left alone.
Statement paymentCommand(const QString &receipt, const QString &assessment, const QString &revenue);

} // namespace rentals
