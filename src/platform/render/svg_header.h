#pragma once

// What an SVG document's root element says, read from the text without a parser: its size, its
// view box, its nine-slice frame and whether it can be drawn in bands; and the document made to
// rasterize at a given pixel size. Pure functions of the text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/slice_border.h"

namespace platform {

// The intrinsic size the rasterizer will give the document (width and height in absolute units,
// else the view box's size); zero when neither can be read.
Vec2 SvgSize(std::string_view doc);
// The root's view box (x, y, width, height), or none when it has none or it cannot be read.
std::optional<std::array<float, 4>> SvgViewBox(std::string_view doc);
// data-slice-border="left bottom right top" on the root element into `out` (empty when absent).
// False when the attribute is there but is not four lengths of at least 0; `out` is then empty.
bool SvgSliceBorder(std::string_view doc, SliceBorder& out);
// The document with its root's size set to `w` x `h` pixels, so the rasterizer's own rounding
// (a uniform scale, rounded up) lands on exactly that size. The view box keeps the drawing's
// coordinates; one is added from the intrinsic size when the document has none. `view` (x, y,
// width, height, in the drawing's units) replaces it to draw only that part, stretched to fill.
std::string SvgWithSize(std::string_view doc, int w, int h, Vec2 intrinsic,
                        const std::array<float, 4>* view = nullptr);
// Whether the document can be drawn in horizontal bands that join seamlessly: its picture
// depends only on the view box's scale, not on the view box itself. Lengths in percent of the
// viewport (outside gradients, whose percentages are their own) and a root that stretches or
// crops (preserveAspectRatio) would change with each band.
bool SvgBandable(std::string_view doc);

// What rasterizing the document costs, counted from the text: its elements and the numbers in
// its path data and point lists (two to a point). Beyond kMaxSvgElements or kMaxSvgNumbers
// the art is refused, so one damaged picture cannot stall every frame that draws it.
struct SvgWork {
  size_t elements = 0;
  size_t numbers = 0;
};
inline constexpr size_t kMaxSvgElements = 10000;
inline constexpr size_t kMaxSvgNumbers = 40000;
inline constexpr size_t kMaxSvgBytes = size_t{4} << 20;
SvgWork CountSvgWork(std::string_view doc);

}  // namespace platform
