#pragma once
// The program's name lives with the runtime now; this name stays for the
// code that includes it.
#include "platform/runtime/AppInfo.h"
