#pragma once

#include "framework/runtime/runtime_fixture.h"

namespace framework {

// The panels' tests use the same fresh context per test as the runtime's.
using PanelsTest = RuntimeTest;

}  // namespace framework
