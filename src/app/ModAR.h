#pragma once
// Number series, posting calls and small look-ups on the shared connection.
// The selected-patient and account checks are in ModZEVA.h (included).

#include "app/ModZEVA.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Collection signatories, loaded just before a report fills its parameters.
inline QString FirstCollector;
inline QString SecondCollector;
inline QString ThirdCollector;
inline QString FourthCollector;
inline QString FifthCollector;
inline QString CollectionHead;
inline QString CollectionHeadTitle;
inline QString HeadName;

// --- Number series -------------------------------------------------------------
// Statement and share numbers: the server advances the counter and the
// program reads it back; both steps run in one transaction (unless the
// caller's is open) so two workstations never read the same number. 8 digits
// at least (6 for client "RKQB"'s GetNewBSNum); "" when the counter row is
// missing. Database errors throw db::Error to the caller.
QString GetNewBSNum();
QString GetNewBSNumByType(const QString &PatientType);
// A statement number typed in digits as the counter writes it: padded with
// leading zeros to the counter's width (8; 6 for client "RKQB"), so "96"
// finds statement "00000096". Other text comes back trimmed, unchanged.
QString StatementNumberAsIssued(const QString &typed);
QString GetNewOBShareNum();
QString GetNewERShareNum();
QString GetNewBSNum(db::Connection &connection);
QString GetNewBSNumByType(const QString &PatientType, db::Connection &connection);
QString GetNewOBShareNum(db::Connection &connection);
QString GetNewERShareNum(db::Connection &connection);

// Admission-office numbers; "" after the failure message (title "Error").
QString GetNewHospNum();
QString GetNewOPDNumber(); // "P" + the number
QString GetTempAdmissionNumber();

// "C<n>AR"; for client "TQZWNK" "B<n>" (Kind 0, charge entry) or "PK<n>"
// (package entry). Read and write back of the counter run in one
// transaction (unless the caller's is open).
QString GetNextChargeSlipNumber(std::int16_t Kind);
QString GetNextChargeSlipNumber(std::int16_t Kind, db::Connection &connection);

// --- Posting calls -------------------------------------------------------------
// Each sends one procedure call; on an error it shows the error's text
// (critical icon, title "Error!") and returns false.
bool SaveManualPosting(const QString &HospNum, const QString &IDNum, const QString &DcrDate,
                       const QString &BillingDate, const QString &AccountNum, const QString &DueDate,
                       const QString &GuarantorName, const QString &GuarantorAddress, const QString &Employer,
                       const QString &TelNum, const QString &EmployerAddress, const QString &EmployeeCode,
                       const QString &AdmissionDate, const QString &Age);
bool UpdateMasterFile(const QString &HospNum, const QString &LastName, const QString &FirstName,
                      const QString &MiddleName, const QString &HouseStreet, const QString &Barangay,
                      const QString &ZipCode, const QString &Sex, const QString &BirthDate, const QString &Age,
                      const QString &CivilStatus, const QString &SSSNumber);
bool SaveCharges(const QString &PatientType, const QString &IDNum, const QString &HospNum, const QString &RefNum,
                 const QString &RevenueID, const QString &ItemID, const QString &Quantity, const QString &Amount,
                 const QString &UserID, const QString &RoomID, const QString &DrCr, const QString &ARCode);

// --- Look-ups ----------------------------------------------------------------
// Whether a last (or middle) name may be kept: the fallback for a blank
// name; false with a message for a name holding JR, SR or a word starting
// II / IV; true when the admission office knows it; else the user decides.
bool ValidateLastName(const QString &Name, bool AcceptEmpty, bool IsLastName);
// The company's business class, or "".
QVariant GetCompanyClass(const QString &AccountNum);
// The clerk's name; "" when unknown or on any error.
QString GetClerkName(const QString &ClerkCode);
// "Town, Province" of an address: either may be missing, never a lone comma.
QString TownProvince(const QString &town, const QString &province);
// The zip code's "Town, Province", or "".
QString GetZipCodeDesc(const QString &ZipCode);
void LoadCollectors();
// Keeps the previous values when the head row is missing.
void LoadCollectionHead();

// GetSelectedPatient, OpenLedgerForSelected and OpenManualPostingForSelected
// belong to the search list (lookup/search/frmSearcher.h).
