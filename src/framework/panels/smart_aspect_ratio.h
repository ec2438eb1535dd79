#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace framework {

// Fits scenes authored for 16:9 to other screens: when the camera's object is created, and again
// from the authored size whenever the screen changes size (a window resized, as a phone of that
// shape would start), it widens or narrows the camera's orthographic size.
class SmartAspectRatio : public platform::Component {
  RC_COMPONENT(SmartAspectRatio)
 public:
  // A screen shape and how far to go for it: 0 keeps the authored height, 2 keeps the
  // authored width, 1 goes half way between.
  struct Aspect {
    float x = 16, y = 9;
    int type = 0;
    void Fields(platform::FieldVisitor& f);
  };

  float defaultAspectX = 16;
  float defaultAspectY = 9;
  // The first one the screen is at least as wide as wins.
  std::vector<Aspect> aspects = {{13, 6, 1},  {37, 18, 1}, {18, 9, 1}, {16, 9, 0},
                                 {17, 10, 2}, {16, 10, 2}, {3, 2, 1},  {4, 3, 1}};

  static float SizeForAspect(float size, float aspect, float fraction, float defaultAspect);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnScreenResized() override;
  bool FitsViewToScreen() const override { return true; }

 private:
  void Apply();
  float authored_size_ = -1;  // the camera's size before the first fit
};

}  // namespace framework
