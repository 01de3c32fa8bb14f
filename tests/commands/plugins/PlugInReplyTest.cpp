// The editor's reading of what a helper answers: nothing of it is taken unchecked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "commands/plugins/PlugInReply.h"

namespace lumo {
namespace {

using namespace exchange;

// Zeroes the whole field before copying, so the name is followed by zeros. The name must be
// shorter than LUMORA_MAX_NAME to stay terminated.
void setName(char (&field)[LUMORA_MAX_NAME], const char* name) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name, std::strlen(name));
}

// A helper's answer describing a plug-in with an int, a real, a flag and a colour.
Header goodReply() {
  // Value-initialising zeroes every field not set below, including the unused parameter slots.
  Header h{};
  h.status = Done;
  setName(h.name, "Sample");
  h.paramCount = 4;
  // Records are positional, with the kind second and then minimum, maximum and default. For
  // example, Amount runs 0 to 100 with default 50. The flag spans 0 to 1 and the colour 0 to
  // 0xFFFFFF, the ranges the refusal cases below hold those kinds to.
  const ParamRecord records[] = {{"", LUMORA_PARAM_INT, 0, 0, 100, 50},
                                 {"", LUMORA_PARAM_REAL, 0, -1.5, 1.5, 0.25},
                                 {"", LUMORA_PARAM_BOOL, 0, 0, 1, 1},
                                 {"", LUMORA_PARAM_COLOR, 0, 0, 0xFFFFFF, 0x102030}};
  // Names are set separately because the records are built with empty ones.
  const char* names[] = {"Amount", "Ratio", "Smooth", "Colour"};
  for (int i = 0; i < 4; ++i) {
    h.params[i] = records[i];
    setName(h.params[i].name, names[i]);
  }
  return h;
}

// Hands over the header's raw bytes, sizeof h of them, as a helper's answer.
PlugInReply read(const Header& h) { return readReply(reinterpret_cast<const uint8_t*>(&h), sizeof h); }

TEST(PlugInReply, ReadsAWellFormedDescription) {
  const PlugInReply reply = read(goodReply());
  ASSERT_EQ(reply.status, Done);
  EXPECT_EQ(reply.description.name, "Sample");
  ASSERT_EQ(reply.description.params.size(), 4u);
  EXPECT_EQ(reply.description.params[1].name, "Ratio");
  EXPECT_EQ(reply.description.params[1].minimum, -1.5);
  // defaults() lists each parameter's default in order; the colour default comes out as the
  // integer 0x102030.
  EXPECT_EQ(reply.description.defaults(), (std::vector<double>{50, 0.25, 1, 0x102030}));
}

TEST(PlugInReply, RefusesDescriptionsThatBreakTheRules) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case spoils one field of an otherwise good reply. For example, Amount's minimum of 200
  // passes its maximum of 100, Ratio's default of 2 lies past 1.5, and a maximum of 99.5 is a
  // fraction on a whole-number kind.
  const std::pair<const char*, std::function<void(Header&)>> cases[] = {
      {"name without its zero", [](Header& h) { std::memset(h.name, 'x', sizeof h.name); }},
      {"empty name", [](Header& h) { setName(h.name, "   "); }},
      {"name not UTF-8", [](Header& h) { setName(h.name, "Bad \xC3("); }},
      {"control character", [](Header& h) { setName(h.params[0].name, "Tab\there"); }},
      {"too many parameters", [](Header& h) { h.paramCount = LUMORA_MAX_PARAMS + 1; }},
      {"huge count", [](Header& h) { h.paramCount = 0x7fffffff; }},
      {"unknown kind", [](Header& h) { h.params[0].kind = 9; }},
      {"minimum above maximum", [](Header& h) { h.params[0].minimum = 200; }},
      {"default outside", [](Header& h) { h.params[1].defaultValue = 2; }},
      {"not a number", [nan](Header& h) { h.params[1].maximum = nan; }},
      {"infinite", [](Header& h) { h.params[1].minimum = -std::numeric_limits<double>::infinity(); }},
      {"beyond the value limit", [](Header& h) { h.params[0].maximum = 2 * LUMORA_MAX_VALUE; }},
      {"whole-number kind with a fraction", [](Header& h) { h.params[0].maximum = 99.5; }},
      {"flag of another range", [](Header& h) { h.params[2].maximum = 2; }},
      {"colour of another range", [](Header& h) { h.params[3].maximum = 0xFFFFFFF; }},
  };
  // Every case must give BadDescription and keep no parameters, so no half-read description
  // reaches the editor.
  for (const auto& [what, spoil] : cases) {
    SCOPED_TRACE(what);
    // A fresh good reply each time, so the spoils do not add up.
    Header h = goodReply();
    spoil(h);
    const PlugInReply reply = read(h);
    EXPECT_EQ(reply.status, BadDescription);
    EXPECT_TRUE(reply.description.params.empty());
  }
}

// Statuses outside the known ones, such as 77 or -1, read as NotDone.
TEST(PlugInReply, UnknownStatusOrShortAnswerReadsAsNotDone) {
  Header h = goodReply();
  h.status = 77;
  EXPECT_EQ(read(h).status, NotDone);
  h.status = -1;
  EXPECT_EQ(read(h).status, NotDone);
  // Only the first bytes: the status lies beyond them and reads as zero.
  EXPECT_EQ(readReply(reinterpret_cast<const uint8_t*>(&h), 16).status, NotDone);
}

// For the whole-number kind, 7.6 rounds to 8, -3 clamps to the minimum 2, 1e6 clamps to the
// maximum 64, and NaN falls back to the default 4. The real kind keeps 0.125 but still clamps 3 to
// 1.
TEST(PlugInReply, WholeNumberKindsAreRoundedAndClamped) {
  PlugInParam amount{"Amount", LUMORA_PARAM_INT, 2, 64, 4};
  EXPECT_EQ(amount.clamp(7.6), 8);
  EXPECT_EQ(amount.clamp(-3), 2);
  EXPECT_EQ(amount.clamp(1e6), 64);
  EXPECT_EQ(amount.clamp(std::nan("")), 4);
  PlugInParam ratio{"Ratio", LUMORA_PARAM_REAL, 0, 1, 0.5};
  EXPECT_EQ(ratio.clamp(0.125), 0.125);
  EXPECT_EQ(ratio.clamp(3), 1);
}

// For each type, size and alpha choice, the rows must be at least width × bytesPerPixel long and a
// multiple of 4, and the pixels must start after the header. Each plane must end on a page
// boundary inside a block that is a whole number of pages long.
TEST(ExchangeLayout, PlanesEndOnAPageEndAndFitTheBlock) {
  const uint64_t page = 4096;
  for (const auto& [type, width, height, alpha] :
       {std::tuple{LUMORA_IMAGE_RGB24, 7, 5, false}, std::tuple{LUMORA_IMAGE_RGB24, 1000, 333, true},
        std::tuple{LUMORA_IMAGE_GREY8, 4096, 1, true}, std::tuple{LUMORA_IMAGE_GREY8, 3, 3, false}}) {
    SCOPED_TRACE(testing::Message() << type << " " << width << "x" << height);
    const std::optional<Layout> layout = layoutFor(type, width, height, alpha, page);
    ASSERT_TRUE(layout);
    // For example, RGB24 at width 7 needs 21 bytes, so rowBytes is at least 24.
    EXPECT_GE(layout->rowBytes, uint64_t(width) * bytesPerPixel(type));
    EXPECT_EQ(layout->rowBytes % 4, 0u);
    EXPECT_GE(layout->pixelOffset, kHeaderBytes);
    EXPECT_EQ((layout->pixelOffset + layout->rowBytes * height) % page, 0u);
    if (alpha) {
      EXPECT_EQ((layout->alphaOffset + layout->alphaRowBytes * height) % page, 0u);
    }
    EXPECT_EQ(layout->size % page, 0u);
    // The header is filled from the layout, so rowsFit can be checked against the exact size.
    Header h{};
    h.type = type;
    h.width = width;
    h.height = height;
    h.pixelOffset = layout->pixelOffset;
    h.rowBytes = layout->rowBytes;
    h.alphaOffset = layout->alphaOffset;
    h.alphaRowBytes = layout->alphaRowBytes;
    EXPECT_TRUE(rowsFit(h, layout->size));
    // One byte short must fail: the last plane reaches exactly to the block's end.
    EXPECT_FALSE(rowsFit(h, layout->size - 1));
    // Rows one byte shorter than a pixel row are refused even when the block is big enough.
    h.rowBytes = uint64_t(width) * bytesPerPixel(type) - 1;
    EXPECT_FALSE(rowsFit(h, layout->size));
  }
  // layoutFor yields nothing for type code 2, for zero width and for a width of 1 << 21 (2,097,152
  // pixels).
  EXPECT_FALSE(layoutFor(2, 10, 10, false, page));
  EXPECT_FALSE(layoutFor(LUMORA_IMAGE_RGB24, 0, 10, false, page));
  EXPECT_FALSE(layoutFor(LUMORA_IMAGE_RGB24, 1 << 21, 10, false, page));
}

// rowsFit must refuse pixels that overlap the header, an offset that overflows once rows are
// added, and a rows × height product that passes 64 bits.
TEST(ExchangeLayout, HeadersPointingOutsideTheBlockDoNotFit) {
  Header h{};
  h.type = LUMORA_IMAGE_RGB24;
  h.width = 10;
  h.height = 10;
  h.rowBytes = 32;
  h.pixelOffset = 0;  // over the header
  EXPECT_FALSE(rowsFit(h, 1 << 20));
  h.pixelOffset = UINT64_MAX - 8;
  EXPECT_FALSE(rowsFit(h, 1 << 20));
  h.pixelOffset = kHeaderBytes;
  h.rowBytes = UINT64_MAX / 2;  // rows times height overflows
  EXPECT_FALSE(rowsFit(h, 1 << 20));
  h.rowBytes = 32;
  EXPECT_TRUE(rowsFit(h, 1 << 20));
  // The alpha plane starts right after ten 32-byte rows, so only its row length of 9, under the
  // width of 10, makes it fail.
  h.alphaOffset = kHeaderBytes + 320;
  h.alphaRowBytes = 9;  // shorter than the width
  EXPECT_FALSE(rowsFit(h, 1 << 20));
}

}  // namespace
}  // namespace lumo
