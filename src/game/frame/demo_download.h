#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace game {

class DemoDownloadLoadable;

// Until the game has real content to fetch, the demo pretends that the way into the cafe
// needs a download, so the fade screen's loading bar, percentage and byte counts show.
// Each start of its scene attaches a fresh pretend download to the target scene.
class DemoDownload : public platform::Component {
  RC_COMPONENT(DemoDownload)
 public:
  std::string target_scene = "PlayGround";
  float seconds = 1.5f;
  int64_t bytes = 3 * 1024 * 1024;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;

 private:
  std::shared_ptr<DemoDownloadLoadable> loadable_;
};

}  // namespace game
