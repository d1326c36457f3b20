#pragma once
// A visit's figures, summed exactly from its lines wherever they lie.
#include "server/procs/store/Visits.h"

namespace srv::store {

// What the visit still owes the hospital (bill part 'H'), from its lines.
Money openHospitalBill(ProcContext &ctx, const Visit &visit);
// What the visit still owes one doctor (bill part 'P' with the doctor in
// ItemID), from its lines.
Money openDoctorFee(ProcContext &ctx, const Visit &visit, const QString &doctor);
// What the visit still owes all its doctors (bill part 'P'), from its lines.
Money openDoctorFees(ProcContext &ctx, const Visit &visit);

struct Figures {
    Money hospitalBill = 0, profFee = 0, medicare = 0, totalPayment = 0, balance = 0;
};
// The figures of a visit, summed exactly from its lines (those moved to the
// archive of its kind included); with BEFORE (a stored date-time, exclusive)
// from the lines posted before it.
Figures visitFigures(ProcContext &ctx, const Visit &visit, const QString &before = QString());
// Adds one line (its LGRP and NetAmount columns) to F.
void addToFigures(Figures &f, const QVariant &lgrp, const QVariant &netAmount);

} // namespace srv::store
