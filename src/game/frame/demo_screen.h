#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Button;
class SpriteRenderer;
class Text;
class TextMesh;
class Toggle;
}  // namespace platform

namespace game {

// The demo shown until the real screens exist: a button that recolours the guest, a switch
// for the cocoa's steam and a guest who answers a tap. Each reaction writes a log line, so
// scripts can wait for it.
class DemoScreen : public platform::Component {
  RC_COMPONENT(DemoScreen)
 public:
  platform::Handle<platform::Button> button;
  platform::Handle<platform::Text> buttonLabel;
  platform::Handle<platform::Toggle> toggle;
  platform::Handle<platform::SpriteRenderer> guest;
  platform::Handle<platform::TextMesh> bubble;
  platform::Handle<platform::GameObject> steam;
  std::vector<platform::Color> guestColors = {{1, 1, 1, 1},
                                              {1, 0.72f, 0.82f, 1},
                                              {0.62f, 0.92f, 0.8f, 1},
                                              {0.66f, 0.85f, 1, 1},
                                              {1, 0.93f, 0.55f, 1}};
  // Shown when no text table has the key.
  std::vector<std::string> greetings = {"Hello!", "Yummy!", "Thank you!"};
  std::vector<std::string> greetingKeys = {"greeting_hello", "greeting_yummy",
                                           "greeting_thank_you"};
  std::string clicksKey = "menu_clicks";  // "{0}" stands for the count
  std::string music = "Music - Menu";
  std::string voice = "Hello";  // the guest's welcome, in the player's language

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnButtonClicked();
  void OnToggleChanged(bool on);
  void OnGuestTapped();
  std::string Greeting(int index) const;

  int clicks_ = 0;
  int guest_taps_ = 0;
  int button_listener_ = 0;
  int toggle_listener_ = 0;
};

}  // namespace game
