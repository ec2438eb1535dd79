#include "platform/render/line_breaks.h"

#include <algorithm>

namespace platform {

namespace {

// The code point at `i` (advancing it); a broken sequence reads as one byte.
char32_t Next(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b;
  }
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += extra + 1;
  return cp;
}

bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters that may not start a line (closing marks, small kana, the long-vowel mark).
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー」』）】〉》〕｝～…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      U",.!?:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line (opening brackets).
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（【〈《〔｛([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A piece that never breaks inside, and the spaces that stood before it.
struct Piece {
  std::string space;
  std::string text;
};

// The pieces of one line of text (no line feeds): broken at spaces, and with `cjk` also between
// CJK characters.
std::vector<Piece> Pieces(std::string_view line, bool cjk) {
  std::vector<Piece> pieces;
  std::string space;
  char32_t prev = 0;
  size_t i = 0;
  while (i < line.size()) {
    const size_t start = i;
    const char32_t c = Next(line, i);
    const std::string_view bytes = line.substr(start, i - start);
    if (IsSpace(c)) {
      space += bytes;
      prev = c;
      continue;
    }
    // A break before c: after spaces, or between CJK characters (either side), unless the
    // rules hold c to the character before it.
    const bool after_space = !space.empty();
    const bool cjk_edge = cjk && prev != 0 && (IsCjk(c) || IsCjk(prev));
    const bool can_break =
        pieces.empty() || after_space || (cjk_edge && !NoLineStart(c) && !NoLineEnd(prev));
    if (can_break) {
      pieces.push_back({space, std::string(bytes)});
    } else {
      pieces.back().text += space;  // spaces inside a piece stay (none when it cannot break)
      pieces.back().text += bytes;
    }
    space.clear();
    prev = c;
  }
  return pieces;
}

}  // namespace

std::vector<std::string> UnbreakablePieces(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    for (Piece& piece : Pieces(text.substr(start, end - start), true))
      out.push_back(std::move(piece.text));
    start = end + 1;
  }
  return out;
}

bool HasCjk(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (IsCjk(Next(text, i))) return true;
  return false;
}

std::string WrapLines(std::string_view text, float max_width,
                      const std::function<float(std::string_view)>& width_of) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Words first, as a child's book breaks its spaced kana; a word too long for a line breaks
    // between its characters.
    std::vector<Piece> pieces;
    for (Piece& word : Pieces(text.substr(start, end - start), false)) {
      if (!HasCjk(word.text) || width_of(word.text) <= max_width) {
        pieces.push_back(std::move(word));
        continue;
      }
      std::vector<Piece> parts = Pieces(word.text, true);
      parts.front().space = word.space;
      pieces.insert(pieces.end(), parts.begin(), parts.end());
    }
    std::string line;
    for (const Piece& piece : pieces) {
      if (line.empty()) {
        line = piece.text;
        continue;
      }
      std::string longer = line + piece.space + piece.text;
      if (width_of(longer) <= max_width) {
        line = std::move(longer);
      } else {
        out += line;
        out += '\n';
        line = piece.text;
      }
    }
    out += line;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace platform
