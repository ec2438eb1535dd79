#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the text holds Japanese or Chinese script (kana, ideographs, CJK punctuation or
// full-width forms): such text needs a CJK face and breaks lines without spaces.
bool HasCjk(std::string_view text);

// Breaks `text` into lines no wider than `max_width` by `width_of`, joined with line feeds.
// Lines break at spaces (ASCII or ideographic, dropped at the break); a CJK word too long for a
// line, or CJK text without spaces, also breaks between two characters, but never before
// closing punctuation, a small kana or the long-vowel mark, nor after an opening bracket. A
// piece that cannot break stays whole on its own line. Line feeds in the text are kept.
std::string WrapLines(std::string_view text, float max_width,
                      const std::function<float(std::string_view)>& width_of);

// The pieces of `text` that no line break divides (words, and CJK characters with the marks
// held to them), for checking that each fits a line.
std::vector<std::string> UnbreakablePieces(std::string_view text);

}  // namespace platform
