#pragma once
// The demo database fixture is built once in the test-support library.
#include "tests/support/DemoFixture.h"
