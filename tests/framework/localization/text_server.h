#pragma once

#include <string>

#include "support/https_test_server.h"

namespace framework::test {

// text_server.py, which serves the game's own text tables next to the test routes.
class TextServer : public rc_test::HttpsTestServer {
 public:
  TextServer()
      : HttpsTestServer(std::string(RC_FIXTURES_DIR) + "/../framework/localization/text_server.py",
                        std::string(RC_FIXTURES_DIR) + "/../../assets/resources/LanguageText") {}

  // The root of a table path for one route kind: Root("ok") + "english" + ".json" is served.
  std::string Root(const std::string& kind) const {
    return "https://127.0.0.1:" + std::to_string(port) + "/t/" + kind + "/Text";
  }
};

}  // namespace framework::test
