/*
 * Checks operationChain, which turns batch settings into a list of image effects, by comparing
 * each effect's text form with expected strings. One table covers each option on its own,
 * including values out of range and options that add nothing. A second test turns almost every
 * option on and checks the order of the effect kinds.
 */
#include "batch/OperationChain.h"

#include <functional>

#include <gtest/gtest.h>

#include <QStringList>

namespace lumo {
namespace {

// The chain in the effects' own text form, with "." for reals.
QStringList chainText(const BatchSettings& s) {
  // Writing with QLocale::c() fixes the decimal point, so an expected text such as 1.5 does not
  // depend on the system locale.
  QStringList texts;
  for (const ImageEffect& e : operationChain(s).entries) texts << e.toText(QLocale::c());
  return texts;
}

// One table row: a label shown on failure, a change made to default settings, and the effect texts
// expected from it.
struct Case {
  const char* name;
  std::function<void(BatchSettings&)> set;
  QStringList expected;
};

TEST(OperationChain, EachOptionAddsItsOperation) {
  // Resize: width, height, keep aspect, filter, by percent. Rotate: angle, crop, crop to,
  // background, anti-aliasing, horizontal and vertical flip.
  const Case cases[] = {
      {"nothing chosen", [](BatchSettings&) {}, {}},
      {"brightness and contrast both 0", [](BatchSettings& s) { s.Contrast = s.Brightness = 0; }, {}},
      {"sizes without Resize to", [](BatchSettings& s) { s.DimensionsWidth = 10; }, {}},
      {"resize to", [](BatchSettings& s) { s.Resizing = BatchResize::To; }, {"14/1/320/240/1/9/0"}},
      {"resize to, free aspect, Lanczos",
       [](BatchSettings& s) {
         s.Resizing = BatchResize::To;
         // Every value differs from the defaults seen in the resize to row (320, 240, aspect kept,
         // filter 9), so each field's place in the text shows.
         s.DimensionsWidth = 640, s.DimensionsHeight = 480, s.AspectRatio = false, s.Filter = 5;
       },
       {"14/1/640/480/0/5/0"}},
      {"resize to a width of 0", [](BatchSettings& s) { s.Resizing = BatchResize::To, s.DimensionsWidth = 0; }, {}},
      {"resize to beyond the control's range",
       [](BatchSettings& s) { s.Resizing = BatchResize::To, s.DimensionsWidth = 250000, s.DimensionsHeight = 100001; },
       {"14/1/100000/100000/1/9/0"}},
      {"resize by", [](BatchSettings& s) { s.Resizing = BatchResize::By; }, {"14/1/50/50/1/9/1"}},
      {"resize by beyond the control's range",
       [](BatchSettings& s) { s.Resizing = BatchResize::By, s.ScaleValue = 5000; },
       {"14/1/1000/1000/1/9/1"}},
      {"resize by 0 percent", [](BatchSettings& s) { s.Resizing = BatchResize::By, s.ScaleValue = 0; }, {}},
      {"auto rotate is the loader's", [](BatchSettings& s) { s.Rotation = 1; }, {}},
      {"rotate left", [](BatchSettings& s) { s.Rotation = 2; }, {"10/1/270/0/0/clBlack/1/0/0"}},
      {"rotate 180", [](BatchSettings& s) { s.Rotation = 3; }, {"10/1/180/0/0/clBlack/1/0/0"}},
      {"rotate right", [](BatchSettings& s) { s.Rotation = 4; }, {"10/1/90/0/0/clBlack/1/0/0"}},
      {"horizontal flip", [](BatchSettings& s) { s.Rotation = 5; }, {"10/1/0/0/0/clBlack/1/1/0"}},
      {"vertical flip", [](BatchSettings& s) { s.Rotation = 6; }, {"10/1/0/0/0/clBlack/1/0/1"}},
      {"contrast only", [](BatchSettings& s) { s.Contrast = 20; }, {"1/1/20/0"}},
      {"brightness only", [](BatchSettings& s) { s.Brightness = -30; }, {"1/1/0/-30"}},
      {"tone mapping", [](BatchSettings& s) { s.AutoEnhanceTM = true; }, {"16/1/1/50/10/1/1/20"}},
      {"enhance contrast", [](BatchSettings& s) { s.AutoEnhanceEC = true; }, {"16/1/3/50/10/1/1/20"}},
      {"auto-sharp", [](BatchSettings& s) { s.AutoSharpen = true; }, {"13/1/100/2/1"}},
      {"denoise", [](BatchSettings& s) { s.Denoise = true; }, {"20/1/3/6"}},
      {"soft shadow", [](BatchSettings& s) { s.SoftShadow = true; }, {"15/1/3/5/8/clBlack"}},
      {"custom", [](BatchSettings& s) { s.CustomEffect = true, s.CustomEffectState = "12/1/1.5/1/0/1"; },
       {"12/1/1.5/1/0/1"}},
      {"custom effect kept but not ticked", [](BatchSettings& s) { s.CustomEffectState = "12/1/1.5/1/0/1"; }, {}},
      {"custom ticked without an effect", [](BatchSettings& s) { s.CustomEffect = true; }, {}},
      {"border", [](BatchSettings& s) { s.AddBorder = true, s.BorderWidth = 7, s.BorderColor = 0x0000FF; },
       {"17/1/-7/-7/-7/-7/clRed"}},
      {"colours and metadata are not operations", [](BatchSettings& s) { s.OutputColor = 2, s.StripMetaData = true; },
       {}},
  };
  // Each row starts from default settings, so it shows what its option adds alone. Per the table,
  // a width of 0 or 0 percent adds nothing, sizes clamp to 100000 and percent to 1000, Rotation 1
  // adds nothing, and the custom effect needs both the tick and a non-empty text.
  for (const Case& c : cases) {
    BatchSettings s;
    c.set(s);
    EXPECT_EQ(chainText(s), c.expected) << c.name;
  }
}

TEST(OperationChain, KeepsTheOrderOfTheOptions) {
  BatchSettings s;
  s.Resizing = BatchResize::By;
  s.Rotation = 4;
  s.Contrast = 10;
  // AutoEnhanceEC is set before AutoEnhanceTM here, yet tone mapping still comes first, so the
  // order is the chain's own and not that of the assignments.
  s.AutoEnhanceEC = s.AutoEnhanceTM = s.AutoSharpen = s.Denoise = s.SoftShadow = s.CustomEffect = s.AddBorder = true;
  s.CustomEffectState = "12/1/2/1/1/1";
  QStringList kinds;
  for (const ImageEffect& e : operationChain(s).entries)
    kinds << QString::number(e.kind) + (e.kind == 16 ? ":" + QString::number(e.integer("AUTOENHANCE_METHOD")) : "");
  // Resize, rotate, contrast and brightness, tone mapping (method 1), enhance contrast (method 3),
  // sharpen, denoise, soft shadow, custom, border.
  EXPECT_EQ(kinds, (QStringList{"14", "10", "1", "16:1", "16:3", "13", "20", "15", "12", "17"}));
}

}  // namespace
}  // namespace lumo
