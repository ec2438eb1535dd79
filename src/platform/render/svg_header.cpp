/*
 * Reads an SVG's size, view box and nine-slice frame straight from its text, without an XML
 * parser, and rewrites the root tag so the same art comes out at another pixel size. These
 * functions cut out the root tag with RootTag, search it by name and parse numbers from a copy.
 * CountSvgWork instead scans the whole document, which lets Sprite::Load refuse costly art before
 * any rasterizing. No state is kept between calls, so their order is free.
 */
#include "platform/render/svg_header.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

// An attribute of a tag: where its name starts, and its quoted value (without the quotes).
struct Attribute {
  // Positions count from the start of the searched tag. value_end is the index of the closing
  // quote, so value_end + 1 - start spans the whole attribute when it is erased.
  size_t start = std::string_view::npos, value = 0, value_end = 0;
  bool found() const { return start != std::string_view::npos; }
};
Attribute FindAttribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // A whole attribute name: preceded by white space and followed by '='.
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
      ++p;
    // Searching for width in stroke-width="2" lands after a '-', so the hit is passed over and the
    // search goes on behind it.
    if (!starts || p >= tag.size() || tag[p] != '=') {
      at += name.size();
      continue;
    }
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
      ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
    const size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return {};
    return {at, p + 1, end};
  }
  return {};
}

// A length in an SVG attribute, in pixels at 96 dpi; 0 when it is missing or relative.
float SvgLength(std::string_view tag, std::string_view name) {
  const Attribute a = FindAttribute(tag, name);
  if (!a.found()) return 0;
  // strtof needs a terminated string, which a view into the document is not.
  const std::string value(tag.substr(a.value, a.value_end - a.value));
  char* rest = nullptr;
  const float v = std::strtof(value.c_str(), &rest);
  // Whatever follows the number is taken as the unit: "72pt" gives 96, while "50%" and "2em" fall
  // through to 0, which makes SvgSize turn to the view box.
  const std::string unit = rest ? std::string(rest) : std::string();
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96.f / 72.f;
  if (unit == "pc") return v * 16.f;
  if (unit == "in") return v * 96.f;
  if (unit == "cm") return v * 96.f / 2.54f;
  if (unit == "mm") return v * 96.f / 25.4f;
  return 0;
}

// The root element's attributes, between "<svg" and its '>'.
std::string_view RootTag(std::string_view data, size_t* open_at = nullptr,
                         size_t* close_at = nullptr) {
  const size_t open = data.find("<svg");
  const size_t close = open == std::string_view::npos ? open : data.find('>', open);
  // The out positions are written only on success. A bare "<svg>" also yields an empty view, so
  // callers cannot tell it from a document with no root.
  if (close == std::string_view::npos) return {};
  if (open_at) *open_at = open;
  if (close_at) *close_at = close;
  return data.substr(open + 4, close - open - 4);
}

}  // namespace

Vec2 SvgSize(std::string_view doc) {
  const std::string_view tag = RootTag(doc);
  Vec2 size{SvgLength(tag, "width"), SvgLength(tag, "height")};
  // Both lengths must be usable: width="100%" height="50" with viewBox="0 0 200 100" gives 200 x
  // 100, and the 50 is dropped.
  if (size.x > 0 && size.y > 0) return size;
  // No absolute size: the view box gives it.
  if (const size_t vb = tag.find("viewBox"); vb != std::string_view::npos) {
    const size_t q = tag.find_first_of("\"'", vb);
    if (q != std::string_view::npos) {
      std::istringstream in(std::string(tag.substr(q + 1)));
      float x = 0, y = 0, w = 0, h = 0;
      char sep;
      if (in >> x) {
        // Separators may be blanks or commas.
        auto next = [&](float& out) {
          if (in.peek() == ',') in >> sep;
          return static_cast<bool>(in >> out);
        };
        if (next(y) && next(w) && next(h)) return {w, h};
      }
    }
  }
  return {};
}

// False means a quoted value that does not start with four non-negative numbers; an absent
// attribute is true. The border is empty in both cases, since it is cleared first and set only
// after every check.
bool SvgSliceBorder(std::string_view doc, SliceBorder& out) {
  out = {};
  const std::string_view tag = RootTag(doc);
  constexpr std::string_view kName = "data-slice-border=";
  const size_t at = tag.find(kName);
  if (at == std::string_view::npos) return true;
  const size_t q = at + kName.size();
  if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return true;
  const size_t end = tag.find(tag[q], q + 1);
  if (end == std::string_view::npos) return true;
  std::istringstream in(std::string(tag.substr(q + 1, end - q - 1)));
  SliceBorder b;
  if (!(in >> b.left >> b.bottom >> b.right >> b.top) || b.left < 0 || b.bottom < 0 ||
      b.right < 0 || b.top < 0)
    return false;
  out = b;
  return true;
}

std::optional<std::array<float, 4>> SvgViewBox(std::string_view doc) {
  const std::string_view tag = RootTag(doc);
  const Attribute a = FindAttribute(tag, "viewBox");
  if (!a.found()) return std::nullopt;
  std::string text(tag.substr(a.value, a.value_end - a.value));
  // Blanks are all the stream skips between numbers, so "0,0,200,100" has to lose its commas
  // first.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  std::array<float, 4> box{};
  if (!(in >> box[0] >> box[1] >> box[2] >> box[3]) || box[2] <= 0 || box[3] <= 0)
    return std::nullopt;
  return box;
}

std::string SvgWithSize(std::string_view doc, int w, int h, Vec2 intrinsic,
                        const std::array<float, 4>* view) {
  size_t open = 0, close = 0;
  const std::string_view root = RootTag(doc, &open, &close);
  if (root.empty()) return std::string(doc);
  std::string tag(root);
  // Each name is looked up afresh because an erase shifts the positions behind it. The old sizes
  // must go, as a repeated attribute is not well-formed XML.
  for (const char* name : {"width", "height"})
    if (const Attribute a = FindAttribute(tag, name); a.found())
      tag.erase(a.start, a.value_end + 1 - a.start);
  // The given view replaces the root's own box, and "none" stretches it to fill w x h exactly.
  if (view)
    for (const char* name : {"viewBox", "preserveAspectRatio"})
      if (const Attribute a = FindAttribute(tag, name); a.found())
        tag.erase(a.start, a.value_end + 1 - a.start);
  std::string out(doc.substr(0, open));
  out += "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  std::ostringstream vb;
  // Nine digits carry a float through text unchanged; the default six would turn 1234.5678 into
  // 1234.57.
  vb.precision(9);
  if (view)
    vb << " viewBox=\"" << (*view)[0] << ' ' << (*view)[1] << ' ' << (*view)[2] << ' ' << (*view)[3]
       << "\" preserveAspectRatio=\"none\"";
  else if (tag.find("viewBox") == std::string::npos)
    vb << " viewBox=\"0 0 " << intrinsic.x << ' ' << intrinsic.y << '"';
  out += vb.str();
  out += tag;
  out += doc.substr(close);
  return out;
}

// Tells whether the art may be drawn through a different view box. Percentage lengths are measured
// against that box, so they would change with it, and SvgWithSize would drop the root's own
// preserveAspectRatio.
bool SvgBandable(std::string_view doc) {
  const std::string_view root = RootTag(doc);
  if (root.empty() || FindAttribute(root, "preserveAspectRatio").found()) return false;
  for (size_t at = doc.find('%'); at != std::string_view::npos; at = doc.find('%', at + 1)) {
    // Only a '%' that ends a quoted value counts, so one inside running text is ignored.
    if (at + 1 >= doc.size() || (doc[at + 1] != '"' && doc[at + 1] != '\'')) continue;
    const size_t tag = doc.rfind('<', at);
    if (tag == std::string_view::npos) return false;
    // Fourteen characters are just enough for the longest names compared here. A width="100%" on
    // the root itself finds "svg" and answers false.
    const std::string_view name = doc.substr(tag + 1, 14);
    if (!name.starts_with("linearGradient") && !name.starts_with("radialGradient") &&
        !name.starts_with("stop"))
      return false;
  }
  return true;
}

SvgWork CountSvgWork(std::string_view doc) {
  SvgWork work;
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i + 1 < doc.size(); ++i) {
    if (doc[i] != '<') continue;
    const char c = doc[i + 1];
    // A letter must follow the '<', so closing tags, comments and the XML declaration are not
    // counted.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++work.elements;
  }
  // Numbers inside d="…" and points="…": each run of digits that does not continue a number
  // (a second '.' starts one, as "1.5.5" is two).
  for (const std::string_view name : {std::string_view(" d="), std::string_view("points=")}) {
    // The blank in " d=" keeps id="..." from matching.
    for (size_t at = doc.find(name); at != std::string_view::npos; at = doc.find(name, at + 1)) {
      size_t i = at + name.size();
      if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) continue;
      const char quote = doc[i++];
      bool in_number = false, dotted = false;
      for (; i < doc.size() && doc[i] != quote; ++i) {
        const char ch = doc[i];
        if (is_digit(ch)) {
          if (!in_number) ++work.numbers;
          in_number = true;
        } else if (ch == '.') {
          // A '.' outside a number opens one, so ".5-3" counts two: one at the '.', one at the 3
          // after the '-' has ended the first.
          if (!in_number || dotted) {
            ++work.numbers;
            dotted = true;
            in_number = true;
          } else {
            dotted = true;
          }
          // An 'e' inside a number does not end it, so "1e5" stays one.
          continue;
        } else if (!(in_number && (ch == 'e' || ch == 'E'))) {
          in_number = false;
        }
        // Forgetting the point once a number ends keeps "1.5 2.5" at two; otherwise the second '.'
        // would count as a third.
        if (!in_number) dotted = false;
      }
    }
  }
  return work;
}

}  // namespace platform
