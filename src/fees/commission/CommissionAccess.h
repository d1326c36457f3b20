#pragma once
// The access code of the exam commission run, held as an Argon2id hash: the
// settings row's CommissionPassword; empty when none is set.

#include <QString>

inline QString CommissionPassword;
