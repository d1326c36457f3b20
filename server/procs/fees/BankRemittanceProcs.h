#pragma once

namespace srv {

void registerBankRemittanceProcs();

} // namespace srv
