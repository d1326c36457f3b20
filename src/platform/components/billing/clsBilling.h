#pragma once
// Billing component: bill totals of a visit, the modal pickers of clsSearch
// and the revenue-code checks of clsRevenueCode. A picker returns true when
// a row was chosen (or the text named exactly one), after which its members
// hold the choice.

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <memory>

namespace billing {

using ConnectionRef = std::shared_ptr<db::Connection>;

// What a window showing one of the figures below says it is (as the box's
// tip), so a clerk never takes the charges for what is owed.
inline constexpr const char *HospitalChargesTip =
    "The hospital charges of the visit, before Medicare, discounts and payments";
inline constexpr const char *FeesChargedTip =
    "The doctors' fees of the visit, before Medicare, discounts and payments";
inline constexpr const char *OpenHospitalBillTip =
    "What the visit still owes the hospital: its charges less Medicare, discounts and payments";
inline constexpr const char *OpenFeesTip =
    "What the visit still owes its doctors: their fees less Medicare, discounts and payments";

// Totals of one visit, summed from its ledger lines.
class clsAR {
public:
    explicit clsAR(const ConnectionRef *connection) : m_connection(connection) {}
    // Hospital charges and interest, before anything paid or taken off.
    Currency HospitalBill(const QString &IDNum);
    // Doctors' professional fees charged.
    Currency MedicalFee(const QString &IDNum);
    // What the visit still owes the hospital: its charges less the Medicare
    // share, discounts and payments on the hospital side.
    Currency OpenHospitalBill(const QString &IDNum);
    // What it still owes its doctors, likewise.
    Currency OpenMedicalFee(const QString &IDNum);

private:
    // PART: "H" the hospital charges, "F" the doctors' fees; "OH", "OF"
    // what is open of each.
    Currency sum(const QString &IDNum, const QString &part);
    const ConnectionRef *m_connection;
};

class clsSearch {
public:
    explicit clsSearch(const ConnectionRef *connection) : m_connection(connection) {}

    bool SearchCompany(const QString &Code);
    QString CompanyCode;
    QString CompanyName;

    bool SearchBusinessClass(const QString &Text);
    QString BusinessClassCode;
    QString BusinessClass;

    // Section heads: ResultCode, SectionHead, SectionHeadTitle.
    bool SearchSectionHead(const QString &Text);
    QString SectionHead;
    QString SectionHeadTitle;

    // Zones with their barangay and collector.
    bool SearchBarangay(const QString &Text);
    QString Zone;
    QString Barangay;
    QString CollectorID;

    bool SearchCollector(const QString &Code);
    QString CollectorName;

    bool SearchCoMaker(const QString &SearchText);
    QString CoMakerCode;
    QString CoMakerDesc;

    // Guarantors of the master file: ResultCode.
    bool SearchGuarantor(const QString &Text);

    // The users who may approve: ApprovedBy (code), ApproveByName.
    bool SearchApprovedBy(const QString &Code);
    QString ApprovedBy;
    QString ApproveByName;

    // The patient's consultations that are not consolidated yet: IDNum.
    bool SearchOPDForConsolidation(const QString &HospNum);
    QString IDNum;

    // The code of the last choice of SearchSectionHead and SearchGuarantor.
    QString ResultCode;

private:
    db::Connection &connection();
    const ConnectionRef *m_connection;
};

class clsRevenueCode {
public:
    explicit clsRevenueCode(const ConnectionRef *connection) : m_connection(connection) {}

    // Each looks the code up in the revenue-code file; true when it is there
    // (and active). The members keep the last checked code's values.
    bool ValidateRevenue(const QString &Code);
    bool ValidateZEVARevenue(const QString &Code);
    bool ValidateBillingRevenue(const QString &Code);
    QString RevenueID;
    QString Revenue;
    QString WithItems;
    bool SearchInventory = false;
    QString LocationID;
    QString DrCr;
    QString LGRP;
    QString ARCode;
    QString ARAdjustCode;

    // The newest posted line of the code on the visit (PatientType "I" or
    // "O"); an empty code takes any line; a document number and item given
    // take that posted line. Then ItemID, Quantity, Amount, RefNum and
    // AccountNum describe what stands of it.
    bool ValidatePostedTransactions(const QString &PatientType, const QString &Code, const QString &IDNum,
                                    const QString &refNum = QString(), const QString &itemId = QString());
    // The command listing what stands of every posted line of the code on
    // the visit, newest first: RefNum, ItemID, Posted (the last posting),
    // Quantity and Amount.
    static db::Command PostedTransactionsCommand(const QString &PatientType, const QString &Code, const QString &IDNum);
    QString ItemID;
    Currency Quantity;
    Currency Amount;
    QString RefNum;
    QString AccountNum;

private:
    const ConnectionRef *m_connection;
};

} // namespace billing

class clsBilling {
public:
    clsBilling();
    clsBilling(const clsBilling &) = delete;
    clsBilling &operator=(const clsBilling &) = delete;
    virtual ~clsBilling() = default;

    // Connects to the database named by the connection string: the shared
    // connection when it names the same file, else one of its own. Throws
    // db::Error when it cannot.
    virtual void InitConnection(const QString &ConnectionString);

    Currency HospitalBill(const QString &IDNum) { return clsAR.HospitalBill(IDNum); }
    Currency MedicalFee(const QString &IDNum) { return clsAR.MedicalFee(IDNum); }
    Currency OpenHospitalBill(const QString &IDNum) { return clsAR.OpenHospitalBill(IDNum); }
    Currency OpenMedicalFee(const QString &IDNum) { return clsAR.OpenMedicalFee(IDNum); }

    billing::clsAR clsAR;
    billing::clsSearch clsSearch;
    billing::clsRevenueCode clsRevenueCode;

    std::shared_ptr<db::Connection> connection() const { return m_connection; }

private:
    std::shared_ptr<db::Connection> m_connection;
};
