#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace framework {

// A fresh engine context per test, reading scenes from the test fixtures.
class PanelsTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR;
    o.persistent_prefs = false;
    return o;
  }

  int LogLines(platform::LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : log.entries())
      if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
  }

  platform::Engine engine{Options()};
  platform::LogCapture log;  // after the engine: it attaches to the current one
};

}  // namespace framework
