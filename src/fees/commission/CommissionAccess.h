#pragma once
// The access code of the exam commission run, held as an Argon2id hash: the
// settings row's CommissionPassword, else the hash of the program's default.

#include <QString>

inline const char *const DefaultCommissionPassword =
    "$argon2id$v=19$m=65536,t=2,p=1$IRwlyOZtNc4RSFRdUiGhGw$uCdVjfwSzgW7/wM0np2Bpw/Ji9Klb7fOmd+aeSAQ9V4";
inline QString CommissionPassword = QString::fromLatin1(DefaultCommissionPassword);
