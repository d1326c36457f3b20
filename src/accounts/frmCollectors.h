#pragma once
// The collectors: code, name, short name and the active flag.

#include "accounts/SectionHeadsDesign.h"

class frmCollectors : public SectionHeadsDesign {
    Q_OBJECT
public:
    frmCollectors();
};
