/*
 * Draws the local mediation's test ads as UI objects on the framework's service canvas.
 * InstallAdCards must run first: it hooks the drawing functions into the mediation, which then
 * calls them when it has a card to present or its banner changes. The banner and card on screen
 * are remembered in one shared state, so a new one replaces its predecessor. Control returns to
 * the mediation when a card ends, through Close, which is told whether the ad was watched to its
 * end.
 */
#include "app/ad_cards.h"

#include <algorithm>
#include <string>

#include "framework/rateme/parental_gate.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/service_container.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace app {

namespace {
using platform::Color;
using platform::GameObject;
using platform::Vec2;

// The house palette: warm cream panels, plum text, a coral close button.
constexpr Color kDim{0.16f, 0.12f, 0.35f, 0.85f};
constexpr Color kCream{1.f, 0.96f, 0.88f, 1.f};
constexpr Color kPlum{0.35f, 0.2f, 0.45f, 1.f};
constexpr Color kCoral{0.96f, 0.45f, 0.4f, 1.f};
constexpr Color kMint{0.55f, 0.85f, 0.75f, 1.f};
constexpr const char* kLearnMoreUrl = "https://rollercafe.example/test-ad";

// Callbacks reach this through S() instead of capturing it. The tap count sits beside the handles,
// not on the banner, so hiding or replacing the banner keeps it.
struct CardsState {
  int banner_taps = 0;
  platform::Handle<GameObject> banner;
  platform::Handle<GameObject> card;
};
CardsState& S() {
  return platform::Statics<CardsState>();
}

// The pivot is the box's middle, so position places its centre relative to the anchors. With equal
// anchors size is the box's own size; with anchors {0, 0} to {1, 1} it is added to the parent's,
// so a zero size fills the parent. A null color adds no image, leaving a bare container.
GameObject* Box(const char* name, GameObject* parent, Vec2 anchor_min, Vec2 anchor_max,
                Vec2 position, Vec2 size, const Color* color) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rect = platform::RectTransform::Of(go);
  rect->SetAnchorMin(anchor_min);
  rect->SetAnchorMax(anchor_max);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  if (color) go->AddComponent<platform::Image>()->color = *color;
  return go;
}
GameObject* Centered(const char* name, GameObject* parent, Vec2 position, Vec2 size,
                     const Color* color) {
  return Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, color);
}
// Fills the parent and is no raycast target, so a tap on the words reaches the button beneath
// them.
platform::Text* Label(GameObject* parent, const std::string& text, int size, Color color) {
  GameObject* go = Box("Label", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}, nullptr);
  auto* label = go->AddComponent<platform::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = platform::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}
platform::Button* MakeButton(GameObject* go) {
  return go->AddComponent<platform::Button>();
}

void LearnMore() {
  framework::ParentalGate::Ask([](bool passed) {
    if (passed) platform::Application::OpenURL(kLearnMoreUrl);
  });
}

// The old banner goes first even when a new one is to be shown, so there is at most one; with
// shown false that removal is all that happens.
void ShowBanner(bool shown, platform::MediationBannerPosition position, float width, float height) {
  CardsState& s = S();
  if (s.banner) platform::Object::Destroy(s.banner.Get());
  s.banner = {};
  if (!shown) return;
  // Relies on the enum's order: values 0 to 2 go to the top edge, higher ones to the bottom.
  const bool top = static_cast<int>(position) <= 2;
  GameObject* canvas = framework::ServiceContainer::canvas();
  // The service canvas draws in screen pixels of its reference; the banner keeps its pixel size.
  const Vec2 anchor{0.5f, top ? 1.f : 0.f};
  // Shifting the centre by half the height keeps the bar flush inside its edge: 90 high at the
  // top, the centre is 45 below the edge.
  GameObject* bar = Box("TestAdBanner", canvas, anchor, anchor, {0, (top ? -0.5f : 0.5f) * height},
                        {width, height}, &kCream);
  // A tap on the banner's body does nothing but count.
  MakeButton(bar)->onClick.AddListener([] {
    ++S().banner_taps;
    platform::Log::Info("Test ad banner tapped");
  });
  Label(bar, "Advertisement - test banner", static_cast<int>(height * 0.4f), kPlum);
  s.banner = bar;
}

void ShowCard(platform::LocalMediation* mediation, const platform::LocalAdCard& ad) {
  CardsState& s = S();
  if (s.card) platform::Object::Destroy(s.card.Get());
  GameObject* canvas = framework::ServiceContainer::canvas();
  // The dim layer takes every tap on the card's body, so those do nothing.
  GameObject* root = Box("TestAdCard", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}, &kDim);
  MakeButton(root);
  s.card = root;
  GameObject* panel = Centered("Panel", root, {0, 0}, {1300, 760}, &kCream);
  GameObject* tag = Centered("Tag", panel, {-430, 320}, {380, 80}, &kMint);
  Label(tag, "ADVERTISEMENT", 40, kPlum);
  GameObject* body = Centered("Body", panel, {0, 60}, {1100, 380}, nullptr);
  const bool rewarded = ad.type == platform::MediationAdType::Rewarded;
  Label(body,
        std::string(rewarded ? "Test video ad" : "Test ad") + "\nA friendly card from " +
            ad.network + " (" + ad.creative_id + ")",
        56, kPlum);
  GameObject* more = Centered("LearnMore", panel, {0, -280}, {460, 110}, &kMint);
  Label(more, "Learn more (grown-ups)", 38, kPlum);
  MakeButton(more)->onClick.AddListener(&LearnMore);
  // The big close button: an interstitial's works after a short wait (never more than 5 s); a
  // video's works at once and ends it early.
  GameObject* close = Centered("CloseAd", panel, {560, 290}, {200, 200}, &kCoral);
  platform::Text* x = Label(close, "X", 110, kCream);
  auto* button = MakeButton(close);
  // A negative setting becomes 0, which makes the button work at once.
  const float wait = rewarded ? 0.f : std::clamp(mediation->options().close_after, 0.f, 5.f);
  button->interactable = wait <= 0;
  if (wait > 0) {
    // Rounds up to whole seconds: 2.3 shows 3, and 5 stays 5. The number does not count down; it
    // stands until the X replaces it.
    x->text = std::to_string(static_cast<int>(wait + 0.999f));
    platform::Handle<platform::Button> weak_button = button;
    platform::Handle<platform::Text> weak_x = x;
    framework::DelayedCallHandler::DelayedCall(
        [weak_button, weak_x] {
          if (weak_button) weak_button->interactable = true;
          if (weak_x) weak_x->text.assign(1, 'X');
        },
        wait);
  }
  // The card is destroyed and its handle cleared before Close, so a card presented during Close
  // would not be wiped out here.
  auto finish = [mediation](bool watched) {
    if (S().card) platform::Object::Destroy(S().card.Get());
    S().card = {};
    mediation->Close(watched);
  };
  button->onClick.AddListener([finish] { finish(false); });
  if (rewarded) {
    framework::DelayedCallHandler::DelayedCall(
        [finish, mediation] {
          if (mediation->showing()) finish(true);
        },
        mediation->options().video_seconds);
  }
}
}  // namespace

void InstallAdCards(const std::shared_ptr<platform::LocalMediation>& mediation) {
  // The callback is stored in the mediation itself, so capturing the shared pointer would make the
  // object own itself and never be freed.
  platform::LocalMediation* raw = mediation.get();
  mediation->present = [raw](const platform::LocalAdCard& card) { ShowCard(raw, card); };
  mediation->banner_changed = &ShowBanner;
}

int BannerTaps() {
  return S().banner_taps;
}

}  // namespace app
