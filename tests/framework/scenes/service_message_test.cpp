/*
 * Checks the loader's message line: where it is anchored, how a timed hide works and is cancelled,
 * that one instance is reused, and that a missing template leaves a harmless bare component.
 */
#include "framework/scenes/service_message.h"

#include <gtest/gtest.h>

#include "framework/runtime/service_container.h"
#include "framework/scenes/scenes_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace framework {
namespace {

// The loader's progress line, from the game's own template.
class ServiceMessageTest : public ScenesTest {
 public:
  using ScenesTest::Options;
};

TEST_F(ServiceMessageTest, PositionsAndTimedHide) {
  ServiceMessage* m = ServiceMessage::Show("12 / 40 KB");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->message->text, "12 / 40 KB");
  struct Case {
    int anchor;
    platform::Vec2 pivot;
  };
  // Anchor numbers run row by row from the upper left: 0 is the upper left corner, 4 the center, 7
  // the lower center and 8 the lower right. Pivot and anchors take the same point.
  for (const Case& c :
       {Case{0, {0, 1}}, Case{4, {0.5f, 0.5f}}, Case{7, {0.5f, 0}}, Case{8, {1, 0}}}) {
    SCOPED_TRACE(c.anchor);
    auto* box = m->SetPosition(c.anchor)->gameObject()->GetComponent<platform::RectTransform>();
    EXPECT_EQ(box->pivot().x, c.pivot.x);
    EXPECT_EQ(box->pivot().y, c.pivot.y);
    EXPECT_EQ(box->anchorMin().x, c.pivot.x);
    EXPECT_EQ(box->anchorMax().y, c.pivot.y);
  }
  m->SetAlligment(7);
  EXPECT_EQ(m->message->alignment, platform::TextAnchor::LowerCenter);

  ServiceMessage::Show("done", 1);
  // The hide is due after 1 second. Without the cancel, the 0.5 seconds after "again" would reach
  // 1.4 and find the message hidden.
  Seconds(0.9f);
  EXPECT_TRUE(m->gameObject()->activeSelf());
  ServiceMessage::Show("again");  // cancels the pending hide
  Seconds(0.5f);
  EXPECT_TRUE(m->gameObject()->activeSelf());
  ServiceMessage::Hide();
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_EQ(ServiceMessage::Show("back"), m);  // made once, then reused
}

// Without its template the message is a bare component that shows nothing.
TEST(BareServiceMessage, MissingTemplateGivesABareComponent) {
  RegisterFrameworkComponents();
  // Uses the fixtures as assets root, where the template is missing.
  platform::Engine engine(ServiceMessageTest::Options(RC_FIXTURES_DIR));
  platform::LogCapture log;
  ServiceMessage* m = ServiceMessage::Show("y");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->is_empty_prefab);
  ServiceMessage::Hide();
  // Hiding the bare component must not switch off the service object shared with others.
  EXPECT_TRUE(ServiceContainer::gameObject()->activeSelf());
}

}  // namespace
}  // namespace framework
