#pragma once
// The shared text and number helpers live with the runtime now; this name
// stays for the windows that include it.
#include "platform/runtime/TextFunctions.h"
