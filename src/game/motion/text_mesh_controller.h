#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/render/text_mesh.h"

namespace game {

// Wraps the text of the world text mesh beside it to m_maxWidth, measuring words with the mesh
// itself. Other code just sets the mesh's text; it is re-wrapped on the next frame.
class TextMeshController : public platform::Component {
  RC_COMPONENT(TextMeshController)
 public:
  float m_maxWidth = 0;  // world units
  platform::Handle<platform::TextMesh> m_textMesh;
  float m_lastMaxWidth = 0;
  std::string m_wrappedText;

  // Wraps `m_text` and shows the result in the mesh.
  void WrapText(std::string m_text);
  float TextWidth() const;
  float TextHeight() const;
  float MaxWidth() const { return m_maxWidth; }
  // Puts `word` into the mesh and measures it.
  float GetWordWidth(const std::string& word);
  float GetSpaceWidth();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
