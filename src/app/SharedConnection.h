#pragma once
// The shared connection lives with the connection layer now; this name stays
// for the code that includes it.
#include "platform/db/SharedConnection.h"
