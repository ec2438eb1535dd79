#include "platform/render/svg_header.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(SvgHeader, SizeFromTheRootElement) {
  struct Case {
    const char* doc;
    Vec2 size;
  } cases[] = {
      {R"(<svg width="40" height="20"></svg>)", {40, 20}},
      {R"(<svg width="40px" height='20px'/>)", {40, 20}},
      {R"(<svg width="72pt" height="1in"/>)", {96, 96}},
      {R"(<svg width="2.54cm" height="25.4mm"/>)", {96, 96}},
      {R"(<svg width="1pc" height="3pc"/>)", {16, 48}},
      // Relative sizes fall back on the view box, with blanks or commas between its numbers.
      {R"(<svg width="100%" height="100%" viewBox="0 0 30 10"/>)", {30, 10}},
      {R"(<svg viewBox="5,5,12,8"/>)", {12, 8}},
      {R"(<svg viewBox="0, 0, 12, 8"/>)", {12, 8}},
      // Only whole attribute names count: "stroke-width" is not "width".
      {R"(<svg stroke-width="3" viewBox="0 0 7 9"/>)", {7, 9}},
      // The root's own attributes only, not a child's.
      {R"(<?xml version="1.0"?><svg viewBox="0 0 4 2"><rect width="99" height="99"/></svg>)",
       {4, 2}},
      {R"(<svg viewBox="0 0 4"/>)", {}},
      {R"(<svg width="40"/>)", {}},
      {R"(<svg width="40" height="20")", {}},  // never closed
      {"<png/>", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(SvgSize(c.doc), c.size);
  }
}

TEST(SvgHeader, ViewBoxIsReadWhenWhole) {
  const auto box = SvgViewBox(R"(<svg width="8" viewBox = '1,2 30 40'/>)");
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(*box, (std::array<float, 4>{1, 2, 30, 40}));
  for (const char* doc :
       {R"(<svg width="8"/>)", R"(<svg viewBox="0 0 0 4"/>)", R"(<svg viewBox="0 0 4"/>)",
        R"(<svg viewBox=0 0 4 4/>)", R"(<svg><g viewBox="0 0 4 4"/></svg>)"}) {
    SCOPED_TRACE(doc);
    EXPECT_FALSE(SvgViewBox(doc).has_value());
  }
}

TEST(SvgHeader, SliceBorderIsFourLengthsOfAtLeastZero) {
  struct Case {
    const char* doc;
    bool ok;
    SliceBorder border;
  } cases[] = {
      {R"(<svg data-slice-border="1 2 3 4"/>)", true, {1, 2, 3, 4}},
      {R"(<svg data-slice-border='0 0 8.5 0'/>)", true, {0, 0, 8.5f, 0}},
      {R"(<svg width="4"/>)", true, {}},
      {R"(<svg/><g data-slice-border="1 2 3 4"/>)", true, {}},  // not on the root
      {R"(<svg data-slice-border="1 2 3"/>)", false, {}},
      {R"(<svg data-slice-border="1 -2 3 4"/>)", false, {}},
      {R"(<svg data-slice-border="a b c d"/>)", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    SliceBorder out{9, 9, 9, 9};
    EXPECT_EQ(SvgSliceBorder(c.doc, out), c.ok);
    EXPECT_EQ(out, c.border);
  }
}

TEST(SvgHeader, SizedDocumentKeepsTheDrawingsCoordinates) {
  struct Case {
    const char* doc;
    const char* sized;
  } cases[] = {
      // The size is replaced (the old attributes leave their blanks); the view box stays.
      {R"(<svg width="40" height="20" viewBox="0 0 40 20"><rect/></svg>)",
       R"(<svg width="80" height="40"   viewBox="0 0 40 20"><rect/></svg>)"},
      // Without a view box, one is made from the intrinsic size.
      {R"(<?xml?><svg height="20" width="40"><rect/></svg>)",
       R"(<?xml?><svg width="80" height="40" viewBox="0 0 40 20"  ><rect/></svg>)"},
      // Not an SVG document: unchanged.
      {"<rect/>", "<rect/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(SvgWithSize(c.doc, 80, 40, {40, 20}), c.sized);
  }
  // A view of part of it replaces the view box and stretches to fill.
  const std::array<float, 4> strip{0, 5, 40, 2.5f};
  EXPECT_EQ(SvgWithSize(R"(<svg width="40" height="20" viewBox="0 0 40 20" )"
                        R"(preserveAspectRatio="xMidYMid"><rect/></svg>)",
                        80, 5, {40, 20}, &strip),
            R"(<svg width="80" height="5" viewBox="0 5 40 2.5" preserveAspectRatio="none")"
            R"(    ><rect/></svg>)");
}

TEST(SvgHeader, BandableUnlessItsPictureDependsOnTheViewport) {
  struct Case {
    const char* doc;
    bool bandable;
  } cases[] = {
      {R"(<svg viewBox="0 0 4 4"><rect width="4"/></svg>)", true},
      {R"(<svg width="4"><linearGradient x2="100%"><stop offset="50%"/></linearGradient></svg>)",
       true},
      {R"(<svg width="4"><radialGradient r="50%"/></svg>)", true},
      {R"(<svg width="4"><rect width="50%"/></svg>)", false},
      {R"(<svg preserveAspectRatio="xMidYMid slice"/>)", false},
      {"<rect/>", false},
      {R"(50%" <svg/>)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(SvgBandable(c.doc), c.bandable);
  }
}

}  // namespace
}  // namespace platform
