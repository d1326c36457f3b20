#pragma once
// What the clerk's operations share (OperationHelpers.cpp), and the groups of
// operations kept in files of their own, which operations() joins.

#include "tests/opsequence/OpSequence.h"
#include "platform/runtime/ProcCall.h"

#include <vector>

namespace opseq::ops {

// 'TEXT' with its apostrophes doubled.
QString q(const QString &s);
QString mdy(const QDate &d);
// A day written MM/dd/yyyy.
QDate dayOf(const QString &mdyText);
// "I" for an admission number (all digits), else "O".
QString patientType(const QString &idNum);

extern const QStringList kCompanies; // the demo's companies and HMOs
extern const QStringList kAccounts;  // those and "PERSONAL"
// Both line tables and their archives as one, for the choosers.
extern const QString kLines;
// A consultation its patient's admission could take in by consolidation:
// IDNum, HospNum, AccountNum.
extern const QString kMergeable;

// A receivable visit: IDNum, HospNum, AccountNum.
QStringList anyVisit(World &w, const QString &where = QString());
// A receivable visit, or now and then a consultation a consolidation could
// take in, so that what is saved beside its lines is there to move.
QStringList visitOrMergeable(World &w);
// Σ NetAmount of a visit's lines (live and archived) that pass FILTER.
Currency sumOf(World &w, const QString &idNum, const QString &filter);
// A month as From and To.
QStringList anyMonth(World &w);
// The month of a day as the database gives it, as From and To.
QStringList monthOf(World &w, const QString &day);
// What the windows do after a save: the receivable record follows the ledger.
void refresh(World &w, const QString &idNum);
QString refreshCommand(World &w, const QString &idNum);
// A doctor with a fee still open on the visit: ItemID, RevenueID, the fee.
QStringList doctorWithFee(World &w, const QString &idNum);
// Part of AMOUNT in whole cents: 1 to 100 percent of it.
Currency partOf(World &w, Currency amount);
// Sends COMMANDS in one transaction, as a window's save does; none is the
// window's refusal NOTHING.
void sendInOneTransaction(World &w, const QStringList &commands, const char *nothing);
void sendInOneTransaction(World &w, const ProcCalls &calls, const char *nothing);
// The command that takes back what stands under a reference (STANDING, of
// CODE in group LGRP): the discount window's reversal of a type, or charge
// entry's correction of interest ('I').
QString takeBack(World &w, const QString &idNum, const QString &hospNum, const QString &ref, const QString &code,
                 const QString &lgrp, Currency standing);

// The groups of operations in files of their own.
std::vector<Operation> paymentOperations();
std::vector<Operation> feeOperations();
std::vector<Operation> rentalOperations();
std::vector<Operation> chargeOperations();
std::vector<Operation> takeBackOperations();

} // namespace opseq::ops
