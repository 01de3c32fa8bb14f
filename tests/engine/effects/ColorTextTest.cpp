/*
 * Checks that colours and their text forms convert both ways: named colours by name, other colours
 * as a dollar sign and eight hex digits, further spellings in one direction only, and malformed
 * text giving no colour.
 */
#include "engine/effects/ColorText.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ColorText, NamesAndHexadecimal) {
  // Colours keep red in the low byte, so 0x0000FF is clRed and 0xFF0000 is clBlue.
  struct Case {
    TColor color;
    const char* text;
  } cases[] = {
      {0x000000, "clBlack"},      {0x000080, "clMaroon"},    {0x008000, "clGreen"},   {0x008080, "clOlive"},
      {0x800000, "clNavy"},       {0x800080, "clPurple"},    {0x808000, "clTeal"},    {0x808080, "clGray"},
      {0xC0C0C0, "clSilver"},     {0x0000FF, "clRed"},       {0x00FF00, "clLime"},    {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},       {0xFF00FF, "clFuchsia"},   {0xFFFF00, "clAqua"},    {0xFFFFFF, "clWhite"},
      {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},   {0xF0FBFF, "clCream"},   {0xA4A0A0, "clMedGray"},
      {clNone, "clNone"},         {0x20000000, "clDefault"}, {0xFF00000F, "clBtnFace"},
      {0xFF00001E, "clMenuBar"},  {0x00336699, "$00336699"}, {0x000001, "$00000001"}, {0x00ABCDEF, "$00ABCDEF"},
      {0xFF000019, "$FF000019"},  // no desktop colour 25
  };
  // Each case must round-trip: the text made from the colour reads back as the same value.
  for (const Case& c : cases) {
    EXPECT_EQ(colorToText(c.color).toStdString(), c.text);
    EXPECT_EQ(textToColor(QString::fromLatin1(c.text)), c.color) << c.text;
  }
}

TEST(ColorText, ReadsOtherSpellings) {
  struct Case {
    const char* text;
    // Names are read in any case and with surrounding spaces, hex may be short, and decimal may be
    // signed: -16777201 is 0xFF00000F as a 32-bit two's complement value.
    std::optional<TColor> color;
  } cases[] = {
      {"CLRED", 0x0000FF},     {" clWhite ", 0xFFFFFF}, {"$ff", 0x0000FF},   {"$1FFFFFFF", clNone},
      {"255", 0x0000FF},       {"16777215", 0xFFFFFF},  {"-16777201", 0xFF00000F},  // clBtnFace as a signed value
      {"", std::nullopt},      {"$", std::nullopt},     {"$123456789", std::nullopt}, {"red", std::nullopt},
      {"12.5", std::nullopt},  {"$12G", std::nullopt},  {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(textToColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

}  // namespace
}  // namespace lumo
