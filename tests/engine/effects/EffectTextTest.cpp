#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/effects/EffectParams.h"
#include "engine/effects/ImageEffect.h"

namespace lumo {
namespace {

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Texts in the written form: reading and writing them again gives them back.
TEST(EffectText, EveryKindRoundTrips) {
  const char* texts[] = {
      "0/1",
      "99/0",
      "1/1/20/-5",
      "2/1/30/-40/10",
      "3/1/-90/25/-10/1/330/30",
      "4/0/10/-20/30/2",
      "5/1/-1,-1,-1,-1,9,-1,-1,-1,-1/1/0",
      "6/1/10, 20, 30/200, 210, 220/0, 0, 0/255, 255, 255/0/1/1/0/1",
      "7/1/10/20/300/200/255, 128, 0/75/0",
      "8/1/clNavy/$0080C0FF/16",
      "9/1/2/5",
      "10/1/12.5/1/1/clNone/1/1/0",
      "11/1/40/60/20/80/70/50",
      "12/1/2.2/1/0/1",
      "13/1/150/3/0",
      "14/1/50.5/75/0/9/1",
      "15/1/5/10/2/clGray",
      "16/1/3/40/20/0/1.5/30",
      "17/1/10/-20/30/-40/clNone",
      "18/1/1/0,0;64,80;255,255",
      "19/1/10/120/240/5/250/2",
      "20/1/3/6",
      "21/1/clRed/$00336699/15/5/0",
      "22/1/240/16",
      "23/1/57/1.5/-2/300/clYellow",
  };
  for (const char* text : texts) {
    const ImageEffect e = ImageEffect::fromText(QString::fromLatin1(text), kC);
    EXPECT_EQ(e.toText(kC).toStdString(), text);
    EXPECT_EQ(ImageEffect::fromText(e.toText(kC), kC), e) << text;
  }
}

TEST(EffectText, ReadingRules) {
  struct Case {
    const char* read;
    const char* written;
  } cases[] = {
      {"abc/1/20", "1/1/20/0"},                       // no number first: contrast
      {"1/1", "1/1/0/0"},                             // missing fields keep defaults
      {"1/0/20", "1/0/20/0"},
      {"1/1/500/x", "1/1/100/0"},                     // out of range reads clamped; unreadable keeps default
      {"  1/1/20/-5  \r", "1/1/20/-5"},               // a line of a file
      {"0/1/5/6", "0/1"},                             // kinds without parameters ignore fields
      {"24/1/5", "24/1"},
      {"12/1/2,5/1/1/1", "12/1/2.5/1/1/1"},           // either decimal separator
      {"8/1/255/16711680/4", "8/1/clRed/clBlue/4"},   // colours as decimal numbers
      {"8/1/clred/$ff/4", "8/1/clRed/clRed/4"},
      {"6/1/1, 2/3, 4, 5", "6/1/0, 0, 0/3, 4, 5/0, 0, 0/255, 255, 255/1/0/1/1/1"},  // a bad triple keeps the default
      {"6/1/300, -5, 7", "6/1/255, 0, 7/255, 255, 255/0, 0, 0/255, 255, 255/1/0/1/1/1"},
      {"3/1/-90", "3/1/-90/0/0/0/0/359"},
      {"10/1/90.0/0/0/clWhite/2/0/0/extra", "10/1/90/0/0/clWhite/2/0/0"},
      {"18/1/0/0,0;10/0/200,255", "18/1/0/0,0;10"},   // a "/" ends a field
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageEffect::fromText(QString::fromLatin1(c.read), kC).toText(kC).toStdString(), c.written) << c.read;
}

// The lock of the crop page is read from a seventh field but never written.
TEST(EffectText, CropLockIsReadButNotWritten) {
  const ImageEffect e = ImageEffect::fromText("17/1/1/2/3/4/clRed/1", kC);
  EXPECT_TRUE(e.flag("CROP_LOCKASPECTRATIO"));
  EXPECT_EQ(e.toText(kC), "17/1/1/2/3/4/clRed");
}

// Resize and automatic enhancement write their reals as the user writes numbers; rotate
// and gamma always with a point. Either separator reads back.
TEST(EffectText, UserNumberFormat) {
  ImageEffect resize(PreviewEffect::peResize);
  resize.setReal("RESIZE_WIDTH", 1250.5);
  resize.setReal("RESIZE_HEIGHT", 0.25);
  EXPECT_EQ(resize.toText(kGerman), "14/1/1250,5/0,25/1/18/1");
  EXPECT_EQ(resize.toText(kC), "14/1/1250.5/0.25/1/18/1");
  EXPECT_EQ(ImageEffect::fromText("14/1/1250,5/0,25/1/18/1", kGerman), resize);
  EXPECT_EQ(ImageEffect::fromText("14/1/1250,5/0,25/1/18/1", kC), resize);
  EXPECT_EQ(ImageEffect::fromText("14/1/1250.5/0.25/1/18/1", kGerman), resize);

  ImageEffect rotate(PreviewEffect::peRotate);
  rotate.setReal("ROTATE_ANGLE", -12.75);
  EXPECT_EQ(rotate.toText(kGerman), "10/1/-12.75/0/0/clWhite/2/0/0");

  ImageEffect enhance = ImageEffect::fromText("16/1/3/50/10/1/0,75/20", kGerman);
  EXPECT_DOUBLE_EQ(enhance.real("AUTOENHANCE3_GAMMA"), 0.75);
  EXPECT_EQ(enhance.toText(kGerman), "16/1/3/50/10/1/0,75/20");
}

// Kernel, divisor and bias of the user filter, and the five values of colour replacement,
// come back from the text under their own keys.
TEST(EffectText, UserFilterAndReplaceColorReadBack) {
  const ImageEffect filter = ImageEffect::fromText("5/1/1,2,1,2,4,2,1,2,1/16/-3", kC);
  EXPECT_EQ(filter.text("USERFILTER_KERNEL"), "1,2,1,2,4,2,1,2,1");
  EXPECT_EQ(filter.integer("USERFILTER_DIVISOR"), 16);
  EXPECT_EQ(filter.integer("USERFILTER_BIAS"), -3);

  const ImageEffect replace = ImageEffect::fromText("21/1/clLime/$00102030/40/12/0", kC);
  EXPECT_EQ(replace.color("REPLACECOLOR_OLD"), 0x00FF00u);
  EXPECT_EQ(replace.color("REPLACECOLOR_NEW"), 0x102030u);
  EXPECT_EQ(replace.integer("REPLACECOLOR_TOLERANCE"), 40);
  EXPECT_EQ(replace.integer("REPLACECOLOR_SOFTNESS"), 12);
  EXPECT_FALSE(replace.flag("REPLACECOLOR_KEEPSHADING"));
}

TEST(ImageEffect, AccessorsGiveDefaultsAndClampToRange) {
  ImageEffect e(PreviewEffect::peLevels);
  EXPECT_EQ(e.integer("LEVELS_HIGHLIGHT"), 255);
  EXPECT_EQ(e.text("COLORCURVE_POINTS"), "0,0;255,255");
  EXPECT_EQ(e.triple("EQUALIZATION_THRESHOLDUP"), (RGB24{255, 255, 255}));
  EXPECT_DOUBLE_EQ(e.real("GAMMACORRECTION_VALUE"), 1.0);
  e.setInteger("LEVELS_MIDTONE", 5000);
  EXPECT_EQ(e.integer("LEVELS_MIDTONE"), 999);
  e.setReal("GAMMACORRECTION_VALUE", 0);
  EXPECT_DOUBLE_EQ(e.real("GAMMACORRECTION_VALUE"), 0.01);
  e.setText("COLORCURVE_POINTS", "0,0;1/28,200");
  EXPECT_EQ(e.text("COLORCURVE_POINTS"), "0,0;128,200");
  // The last field of a text loses its trailing spaces when read back, so none are kept.
  e = ImageEffect::fromText("18/1/0/0,0;255,0\t /5", QLocale::c());
  EXPECT_EQ(e.text("COLORCURVE_POINTS"), "0,0;255,0");
  EXPECT_EQ(ImageEffect::fromText(e.toText(QLocale::c()), QLocale::c()), e);
  EXPECT_THROW(e.integer("NO_SUCH_KEY"), std::invalid_argument);
  EXPECT_THROW(e.color("LEVELS_SHADOW"), std::invalid_argument);
  EXPECT_THROW(e.setReal("LEVELS_SHADOW", 1), std::invalid_argument);
}

// The table itself: keys unique, defaults inside their ranges, choices for every value.
TEST(EffectParams, TableIsConsistent) {
  std::set<std::string> keys;
  for (int kind = 1; kind < kPreviewEffectCount; ++kind) {
    EXPECT_FALSE(effectParams(kind).empty()) << kind;
    for (const EffectParam& p : effectParams(kind)) {
      EXPECT_TRUE(keys.insert(p.key).second) << p.key;
      EXPECT_EQ(findEffectParam(p.key), &p);
      if (p.type == ParamType::Int || p.type == ParamType::Flag || p.type == ParamType::RealDot ||
          p.type == ParamType::RealLocale) {
        EXPECT_LE(p.min, p.def) << p.key;
        EXPECT_LE(p.def, p.max) << p.key;
      }
      if (p.choices) {
        EXPECT_EQ(QString::fromLatin1(p.choices).split('|').size(), int(p.max - p.min + 1)) << p.key;
      }
    }
  }
  EXPECT_TRUE(effectParams(0).empty());
  EXPECT_TRUE(effectParams(24).empty());
}

TEST(EffectParams, PagesHaveTitlesAndOnlyColoursMayBeNone) {
  std::set<std::string> titles;
  for (int kind = 1; kind < kPreviewEffectCount; ++kind) {
    EXPECT_TRUE(titles.insert(effectKindTitle(kind)).second) << kind;
    for (const EffectParam& p : effectParams(kind)) {
      if (p.noneAllowed) {
        EXPECT_EQ(p.type, ParamType::Color) << p.key;
      }
    }
  }
  EXPECT_STREQ(effectKindTitle(1), "Contrast / Brightness");  // the menu's words, translated as such
  EXPECT_STREQ(effectKindTitle(0), "Effect");
  EXPECT_STREQ(effectKindTitle(24), "Effect");
  EXPECT_TRUE(findEffectParam("CROP_BACKGROUNDCOLOR")->noneAllowed);
  EXPECT_FALSE(findEffectParam("SHADOW_COLOR")->noneAllowed);
}

}  // namespace
}  // namespace lumo
