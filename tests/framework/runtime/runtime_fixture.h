#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace framework {

// A fresh engine context per test with a fixed frame time, reading scenes from the fixtures.
template <int FramesPerSecond>
class RuntimeTestAt : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR;
    o.persistent_prefs = false;
    o.seed = 7;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / FramesPerSecond);
    return o;
  }

  int LogLines(platform::LogLevel level, std::string_view text) const {
    return log.Count(level, text);
  }

  platform::Engine engine{Options()};
  platform::LogCapture log;  // after the engine: it attaches to the current one
};

using RuntimeTest = RuntimeTestAt<60>;

}  // namespace framework
