#pragma once
// The commands of the disbursement window's card and check lists, built in
// one place for the window and the operation-sequence test: the list of a
// period's undisbursed card (check) fee payments, the check that its posting
// key is free and the posting of exactly the lines listed.

#include <QString>
#include <QStringList>
#include "platform/runtime/ProcCall.h"

namespace fees {

// "CD" for the card list, "CH" for the check list: the posting key's type.
QString listTypeCode(bool card);

// The period's undisbursed card (check) payments of in- or out-patients
// (sp_Bill_DoctorsReport_Card / _Check).
ProcCall feePaymentListCommand(bool card, const QString &from, const QString &to, bool outPatient);

// The posted key of a period, if any (sp_Zeva_CheckDocPosted).
ProcCall postedKeyCommand(const QString &from, const QString &to, const QString &employee, const QString &type,
                         const QString &patient);

// The posting of the lines listed, by their numbers
// (sp_ZEVA_Update_DocPostingDate_Card / sp_ZEVA_Update_DocPostingDate).
ProcCall listPostingCommand(bool card, const QString &from, const QString &to, const QString &employee,
                           const QString &patient, const QStringList &lines);

} // namespace fees
