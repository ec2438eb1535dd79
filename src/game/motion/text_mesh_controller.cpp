/*
 * Wraps a mesh's text greedily, word by word, with the mesh as the ruler. Update compares the
 * mesh's text and the width limit with those of the last wrap and calls WrapText on a difference.
 * Measuring overwrites the mesh, so WrapText must end by writing the result back; that text then
 * equals m_wrappedText, which keeps the next Update quiet.
 */
#include "game/motion/text_mesh_controller.h"

#include <string_view>
#include <vector>

#include "platform/core/scene_file.h"
#include "platform/render/line_breaks.h"

namespace game {

namespace {

bool IsBreak(char c) {
  return c == ' ' || c == '\n' || c == '\t';
}

std::string Trimmed(std::string_view s) {
  constexpr std::string_view kWhite = " \t\n\r\f\v";
  const size_t first = s.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kWhite);
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

void TextMeshController::Fields(platform::FieldVisitor& f) {
  f.Field("m_maxWidth", m_maxWidth);
  f.Field("m_textMesh", m_textMesh);
}

void TextMeshController::Awake() {
  if (!m_textMesh) m_textMesh = gameObject()->GetComponent<platform::TextMesh>();
  SetEnabled(true);
}

void TextMeshController::Update() {
  platform::TextMesh* mesh = m_textMesh.Get();
  if (!mesh) return;
  if (mesh->text != m_wrappedText || m_maxWidth != m_lastMaxWidth) WrapText(mesh->text);
}

float TextMeshController::TextWidth() const {
  const platform::TextMesh* mesh = m_textMesh.Get();
  return mesh ? mesh->bounds().extents().x * 2 : 0.f;
}

float TextMeshController::TextHeight() const {
  const platform::TextMesh* mesh = m_textMesh.Get();
  return mesh ? mesh->bounds().extents().y * 2 : 0.f;
}

float TextMeshController::GetWordWidth(const std::string& word) {
  platform::TextMesh* mesh = m_textMesh.Get();
  if (!mesh) return 0;
  mesh->text = word;
  return TextWidth();
}

float TextMeshController::GetSpaceWidth() {
  // The blank is measured by what it adds between two letters: 1.3 for "x x" and 1.0 for "xx" give
  // 0.3.
  return GetWordWidth("x x") - GetWordWidth("xx");
}

// The copy is needed: Update passes the mesh's own text, which measuring overwrites while the
// pieces still point into m_text.
void TextMeshController::WrapText(std::string m_text) {
  m_wrappedText.clear();
  if (platform::HasCjk(m_text)) {
    // Japanese breaks between characters too, by the engine's line rules.
    m_wrappedText = platform::WrapLines(m_text, m_maxWidth, [this](std::string_view piece) {
      return GetWordWidth(std::string(piece));
    });
    if (platform::TextMesh* mesh = m_textMesh.Get()) mesh->text = m_wrappedText;
    m_lastMaxWidth = m_maxWidth;
    return;
  }
  // Every blank, line feed and tab splits; empty pieces count.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // Running up to size() itself closes the last piece. Old line feeds split too, so text wrapped
  // for one width can be wrapped afresh for another.
  for (size_t i = 0; i <= m_text.size(); ++i)
    if (i == m_text.size() || IsBreak(m_text[i])) {
      pieces.emplace_back(m_text.data() + start, i - start);
      start = i + 1;
    }

  auto emit = [this](const std::string& line) {
    if (!m_wrappedText.empty()) m_wrappedText += '\n';
    m_wrappedText += line;
  };
  std::string line;
  float lineWidth = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string word = Trimmed(pieces[i]);
    const float width = GetWordWidth(word);
    if (i == 0) {
      line = word;
      lineWidth = width;
    } else if (lineWidth + width <= m_maxWidth) {
      if (lineWidth > 0) {
        line += ' ';
        lineWidth += GetSpaceWidth();
      }
      line += word;
      lineWidth += width;
    } else {
      // With a limit of 10, a line of 8 and a word of 3 make 11, so the word starts a new line. A
      // word wider than the limit stays whole.
      emit(line);
      line = word;
      lineWidth = width;
    }
  }
  // The last line is still pending here; text of blanks alone has no width and ends up empty.
  if (lineWidth > 0) emit(line);

  if (platform::TextMesh* mesh = m_textMesh.Get()) mesh->text = m_wrappedText;
  m_lastMaxWidth = m_maxWidth;
}

}  // namespace game
