#pragma once
// The account status of one admission or out-patient visit: debit, credit
// and balance with and without the doctors' fees, the fees alone, payments,
// deposits and the Medicare share, totalled from the visit's lines. The
// commission run keeps one object and asks it, admission by admission,
// whether the account is fully paid.
//
//   clsAccountStatus status;
//   if (status.ComputeDebitCreditAndBalance(idNum) && status.BalanceWithMedicalFees() <= Currency())
//       ...fully paid...
//
// A false answer means no line was read: nothing is known about the
// account, and it must not count as fully paid. Amounts are exact money.

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <QVariantList>

class clsAccountStatus {
public:
    // Sets nothing but the shared record set's readiness; every figure 0.
    clsAccountStatus() = default;
    // Lets go of the shared search record set (the next user opens anew).
    ~clsAccountStatus();
    clsAccountStatus(const clsAccountStatus &) = delete;
    clsAccountStatus &operator=(const clsAccountStatus &) = delete;

    // Reads the visit's lines and recomputes the eighteen figures. True
    // when at least one line was read; false (figures untouched) when none
    // was. The search record set must be closed on entry and is closed on
    // return, whatever happens; errors reach the caller as db::Error.
    bool ComputeDebitCreditAndBalance(const QString &AdmissionNumber);
    // The same figures from lines already read: each {DrCr, RevenueID,
    // Amount}, in the order the server returned them.
    bool ComputeFromLines(const QList<QVariantList> &lines);

    // The old connection stub: does nothing, answers false.
    bool EstablishedConnection(const QString &ServerName, const QString &Databasename) const;

    const QString &IDNum() const { return m_IDNum; }
    void setIDNum(const QString &vData) { m_IDNum = vData; }

#define ZEVA_ACCOUNT_FIGURE(Name)                                                                                    \
    Currency Name() const { return m_##Name; }                                                                       \
    void set##Name(Currency vData) { m_##Name = vData; }

    ZEVA_ACCOUNT_FIGURE(CreditWithMedicalFees)
    ZEVA_ACCOUNT_FIGURE(CreditWithoutMedicalFees)
    ZEVA_ACCOUNT_FIGURE(DebitWithMedicalFees)
    ZEVA_ACCOUNT_FIGURE(DebitWithoutMedicalFees)
    ZEVA_ACCOUNT_FIGURE(BalanceWithMedicalFees)
    ZEVA_ACCOUNT_FIGURE(BalanceWithoutMedicalFees)
    ZEVA_ACCOUNT_FIGURE(MedicalFeeDebit)
    ZEVA_ACCOUNT_FIGURE(MedicalFeeCredit)
    ZEVA_ACCOUNT_FIGURE(MedicalFeeTotal)
    ZEVA_ACCOUNT_FIGURE(Payment)
    ZEVA_ACCOUNT_FIGURE(Deposit)
    ZEVA_ACCOUNT_FIGURE(DebitWithoutPaymentAndDeposit)
    ZEVA_ACCOUNT_FIGURE(CreditWithoutPaymentAndDeposit)
    ZEVA_ACCOUNT_FIGURE(TotalCreditMemoAndDeposit)
    ZEVA_ACCOUNT_FIGURE(Medicare)
    ZEVA_ACCOUNT_FIGURE(CreditWithoutMedicalFeesAndMedicare)
    ZEVA_ACCOUNT_FIGURE(DebitWithoutMedicalFeesAndMedicare)
    ZEVA_ACCOUNT_FIGURE(BalanceWithoutMedicalFeesAndMedicare)
    ZEVA_ACCOUNT_FIGURE(ReceivableHospitalBill)
    ZEVA_ACCOUNT_FIGURE(ReceivableProfFee)
    ZEVA_ACCOUNT_FIGURE(ReceivableLateCharges)
    ZEVA_ACCOUNT_FIGURE(ReceivableLateAdjustment)
#undef ZEVA_ACCOUNT_FIGURE

private:
    QString m_IDNum;
    Currency m_CreditWithMedicalFees, m_CreditWithoutMedicalFees, m_DebitWithMedicalFees, m_DebitWithoutMedicalFees,
        m_BalanceWithMedicalFees, m_BalanceWithoutMedicalFees, m_MedicalFeeDebit, m_MedicalFeeCredit,
        m_MedicalFeeTotal, m_Payment, m_Deposit, m_DebitWithoutPaymentAndDeposit, m_CreditWithoutPaymentAndDeposit,
        m_TotalCreditMemoAndDeposit, m_Medicare, m_CreditWithoutMedicalFeesAndMedicare,
        m_DebitWithoutMedicalFeesAndMedicare, m_BalanceWithoutMedicalFeesAndMedicare, m_ReceivableHospitalBill,
        m_ReceivableProfFee, m_ReceivableLateCharges, m_ReceivableLateAdjustment;
};
