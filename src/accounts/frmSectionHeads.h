#pragma once
// The section heads: code, name, title and the active flag.

#include "accounts/SectionHeadsDesign.h"

class frmSectionHeads : public SectionHeadsDesign {
    Q_OBJECT
public:
    frmSectionHeads();
};
