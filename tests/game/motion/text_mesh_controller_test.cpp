#include "game/motion/text_mesh_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/render/text_mesh.h"

namespace game {
namespace {

using platform::GameObject;
using platform::TextMesh;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// A world text in the default font beside its wrapper; text is measured with the real font.
class TextMeshControllerTest : public ::testing::Test {
 protected:
  platform::Engine engine{platform::test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR)};
  GameObject* go = GameObject::Create("description");
  TextMesh* mesh = go->AddComponent<TextMesh>();
  TextMeshController* wrapper = go->AddComponent<TextMeshController>();
  // Measures without disturbing the wrapped mesh.
  TextMesh* ruler = GameObject::Create("ruler")->AddComponent<TextMesh>();

  float Width(const std::string& text) {
    ruler->text = text;
    return ruler->bounds().size.x;
  }
  // Shows `text` and lets one frame wrap it.
  std::string Wrapped(const std::string& text, float max_width) {
    wrapper->m_maxWidth = max_width;
    mesh->text = text;
    engine.RunFrame();
    return mesh->text;
  }
};

TEST_F(TextMeshControllerTest, FindsItsMeshAndMeasuresWithIt) {
  EXPECT_EQ(wrapper->m_textMesh.Get(), mesh);
  EXPECT_TRUE(wrapper->enabled());
  EXPECT_FLOAT_EQ(wrapper->GetWordWidth("Cocoa"), Width("Cocoa"));
  EXPECT_EQ(mesh->text, "Cocoa");
  EXPECT_FLOAT_EQ(wrapper->TextWidth(), Width("Cocoa"));
  EXPECT_FLOAT_EQ(wrapper->TextHeight(), ruler->bounds().size.y);
  EXPECT_NEAR(wrapper->GetSpaceWidth(), Width("x x") - Width("xx"), 1e-5f);
  EXPECT_GT(wrapper->GetSpaceWidth(), 0);
}

TEST_F(TextMeshControllerTest, EdgeCases) {
  const float wide = 100;
  // A line feed between two short words that fit together: one line.
  EXPECT_EQ(Wrapped("Hot\nTea", wide), "Hot Tea");
  EXPECT_EQ(Wrapped("Hot\tsweet\n\ntea", wide), "Hot sweet  tea");  // empty piece: two blanks
  // A first word wider than the maximum stands alone; the next starts a new line.
  const float narrow = Width("Strawberries") * 0.8f;
  ASSERT_GT(narrow, Width("are sweet"));
  EXPECT_EQ(Wrapped("Strawberries are sweet", narrow), "Strawberries\nare sweet");
  // Empty text: empty mesh text.
  EXPECT_EQ(Wrapped("", wide), "");
  EXPECT_EQ(wrapper->m_wrappedText, "");
}

TEST_F(TextMeshControllerTest, ReWrapsNextFrameWhenTheWidthOrTheTextChanges) {
  EXPECT_EQ(Wrapped("one two three", 100), "one two three");
  wrapper->m_maxWidth = (Width("one two") + Width("one two three")) / 2;
  EXPECT_EQ(mesh->text, "one two three");  // not before the frame
  engine.RunFrame();
  EXPECT_EQ(mesh->text, "one two\nthree");
  EXPECT_FLOAT_EQ(wrapper->m_lastMaxWidth, wrapper->m_maxWidth);
  EXPECT_EQ(wrapper->m_wrappedText, mesh->text);

  // Other code just sets the text.
  mesh->text = "one two three four";
  engine.RunFrame();
  EXPECT_EQ(mesh->text, "one two\nthree four");
  // Once wrapped it stays put.
  engine.RunFrames(3);
  EXPECT_EQ(mesh->text, "one two\nthree four");
}

TEST_F(TextMeshControllerTest, LinesAreFilledGreedilyWithinTheWidth) {
  const std::string text =
      "The bear orders a honey cake and a cup of warm milk, then waits patiently by the window";
  for (float max : {1.f, 2.5f, 4.f, 7.f}) {
    SCOPED_TRACE(max);
    const std::vector<std::string> lines = Lines(Wrapped(text, max));
    ASSERT_FALSE(lines.empty());
    // The fit test leaves out the blank before the word, so a line may overrun by one blank.
    const float blank = Width("x x") - Width("xx");
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      joined += (i ? " " : "") + lines[i];
      // Fits, unless it is a single word.
      if (lines[i].find(' ') != std::string::npos) {
        EXPECT_LE(Width(lines[i]), max + blank + 0.01f) << lines[i];
      }
      // The next line's first word would not have fit here.
      if (i + 1 < lines.size()) {
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(Width(lines[i]) + Width(next), max) << lines[i] << " + " << next;
      }
    }
    EXPECT_EQ(joined, text);
  }
}

}  // namespace
}  // namespace game
