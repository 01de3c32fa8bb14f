/*
 * Tests the batch converter's INI settings. A missing file yields the read defaults, and every
 * field comes back unchanged through writeBatchSettings and readBatchSettings. Text from other
 * writers is clamped into range or replaced by defaults, and the file's path comes from the user
 * folders root. Raw QSettings reads check the stored form of the resize flags and colours.
 */
#include "batch/BatchSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "batch/BatchOutput.h"
#include "platform/UserFolders.h"

namespace lumo {
namespace {

// Writes the bytes exactly as given, so readBatchSettings can be handed text that
// writeBatchSettings would never produce; ASSERT_TRUE returns from this helper only.
void writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST(BatchSettings, AMissingFileGivesTheDefaultsOnRead) {
  QTemporaryDir dir;
  const BatchSettings s = readBatchSettings(dir.filePath("converter.ini"));
  // A default-constructed BatchSettings is the reference, so any field read from nothing must
  // equal its default.
  EXPECT_EQ(s, BatchSettings{});
  // Where the dialog's start values differ, the defaults on read win.
  EXPECT_EQ(s.JPEGQuality, 80);
  EXPECT_EQ(s.BorderWidth, 5);
  EXPECT_EQ(s.Filter, 9);
  EXPECT_EQ(s.Resizing, BatchResize::None);
  EXPECT_TRUE(s.AspectRatio);
  EXPECT_FALSE(s.Window.bounds.has_value());
}

TEST(BatchSettings, EveryValueComesBackAsWritten) {
  QTemporaryDir dir;
  // The sub/Lumora folders do not exist, so the write must create them or the round trip fails at
  // once.
  const QString path = dir.filePath("sub/Lumora/converter.ini");  // the folder is made
  BatchSettings s;
  s.Window = {QRect(-20, 30, 900, 700), true};
  s.OutputFolder = "/tmp/out, with a comma";
  s.OutputType = 2;
  s.DicomCompression = 4;
  s.PNGQuality = 9;
  s.JPEGQuality = 1;
  s.TIFFCompression = 10;
  s.Rotation = 6;
  s.Contrast = -100;
  s.Brightness = 100;
  s.Resizing = BatchResize::By;
  // Values sit at the edges of their ranges (width 100000, height 1, scale 1000, contrast -100),
  // so any clamping on read would show as a difference.
  s.DimensionsWidth = 100000;
  s.DimensionsHeight = 1;
  s.AspectRatio = false;
  s.ScaleValue = 1000;
  s.Filter = 0;
  s.AddBorder = true;
  s.BorderWidth = 33;
  s.BorderColor = 0x00336699;
  s.OutputColor = 5;
  // The six check boxes are kept as they are.
  s.AutoEnhanceTM = s.AutoEnhanceEC = s.AutoSharpen = s.Denoise = s.SoftShadow = s.StripMetaData = true;
  s.CustomEffect = true;
  // This text and the output folder both hold commas, which an INI value can read back as a list;
  // each must come back as one string.
  s.CustomEffectState = "14/1/33,5/50/1/9/1";
  ASSERT_TRUE(writeBatchSettings(path, s));
  EXPECT_EQ(readBatchSettings(path), s);

  s.Resizing = BatchResize::To;
  // An empty Window writes no bounds, so the bounds from the first write must still be read from
  // the file below.
  s.Window = {};
  s.AutoEnhanceTM = s.AutoEnhanceEC = s.AutoSharpen = s.Denoise = s.SoftShadow = s.StripMetaData = false;
  ASSERT_TRUE(writeBatchSettings(path, s));
  BatchSettings read = readBatchSettings(path);
  EXPECT_EQ(read.Resizing, BatchResize::To);
  EXPECT_FALSE(read.AutoEnhanceTM || read.AutoEnhanceEC || read.AutoSharpen || read.Denoise || read.SoftShadow ||
               read.StripMetaData);
  // Bounds once written stay in the file when a maximised window writes none.
  EXPECT_EQ(read.Window.bounds, QRect(-20, 30, 900, 700));

  // Flags and colours are written in the form other INI readers expect.
  QSettings raw(path, QSettings::IniFormat);
  // Resizing is stored as two flags: BatchResize::To gives Resize=1 and Scale=0.
  EXPECT_EQ(raw.value("Settings/Resize").toString(), "1");
  EXPECT_EQ(raw.value("Settings/Scale").toString(), "0");
  // Colours are stored as '$' and eight hex digits.
  EXPECT_EQ(raw.value("Settings/BorderColor").toString(), "$00336699");
}

TEST(BatchSettings, ReadsWhatOtherWritersLeaveAndKeepsValuesInRange) {
  QTemporaryDir dir;
  const QString path = dir.filePath("converter.ini");
  writeText(path,
            "[Window]\nLeft=10\nTop=20\nWidth=0\nHeight=300\nMaximized=true\n"
            "[Settings]\n"
            "OutputFolder=C:/Users/a,b/out\n"
            "CustomEffectState=12/1/1,5/1/0/1\n"
            "Resize=1\nScale=1\n"
            "DimensionsWidth=999999\nDimensionsHeight=-4\nScaleValue=0\n"
            "JPEGQuality=500\nContrast=-300\nBrightness=abc\n"
            "Filter=40\nOutputType=-3\nRotation=7\nOutputColor=6\nPNGQuality=10\n"
            "BorderWidth=0\nBorderColor=clRed\n"
            "AspectRatio=0\nAutoSharpen=2\nDenoise=yes\n");
  const BatchSettings s = readBatchSettings(path);
  EXPECT_FALSE(s.Window.bounds.has_value());  // a width of 0 is no window
  EXPECT_TRUE(s.Window.Maximized);
  EXPECT_EQ(s.OutputFolder, "C:/Users/a,b/out");
  EXPECT_EQ(s.CustomEffectState, "12/1/1,5/1/0/1");
  EXPECT_EQ(s.Resizing, BatchResize::To);  // Scale only counts without Resize
  // Each number is clamped into its range: 999999 gives 100000, -4 gives 1, a scale of 0 gives 1,
  // JPEG quality 500 gives 100 and contrast -300 gives -100.
  EXPECT_EQ(s.DimensionsWidth, 100000);
  EXPECT_EQ(s.DimensionsHeight, 1);
  EXPECT_EQ(s.ScaleValue, 1);
  EXPECT_EQ(s.JPEGQuality, 100);
  EXPECT_EQ(s.Contrast, -100);
  // Text that is not a number, such as abc, gives the default 0.
  EXPECT_EQ(s.Brightness, 0);
  // Filter 40 is not clamped but falls back to its default 9; OutputType -3, Rotation 7,
  // OutputColor 6 and PNGQuality 10 all fall back to 0.
  EXPECT_EQ(s.Filter, 9);
  EXPECT_EQ(s.OutputType, 0);
  EXPECT_EQ(s.Rotation, 0);
  EXPECT_EQ(s.OutputColor, 0);
  EXPECT_EQ(s.PNGQuality, 0);
  // A border width of 0 is raised to 1.
  EXPECT_EQ(s.BorderWidth, 1);
  EXPECT_EQ(s.BorderColor, TColor(0x0000FF));  // clRed
  EXPECT_FALSE(s.AspectRatio);
  // Any number other than 0 reads as true, so 2 sets AutoSharpen, while yes is no number and
  // leaves Denoise at its default.
  EXPECT_TRUE(s.AutoSharpen);
  EXPECT_FALSE(s.Denoise);  // not a number: the default

  writeText(path, "[Settings]\nResize=0\nScale=1\nBorderColor=no colour\n");
  const BatchSettings scaled = readBatchSettings(path);
  // With Resize off, Scale=1 selects resizing by percent.
  EXPECT_EQ(scaled.Resizing, BatchResize::By);
  // A colour that is neither a known name nor the '$' form gives clBlack.
  EXPECT_EQ(scaled.BorderColor, clBlack);
}

TEST(BatchSettings, LivesInTheApplicationDataFolder) {
  QTemporaryDir dir;
  setUserFoldersRoot(dir.path());
  // The expected path places converter.ini in appdata/Lumora below the chosen root.
  EXPECT_EQ(converterIniPath(), dir.path() + "/appdata/Lumora/converter.ini");
  setUserFoldersRoot(QString());
}

}  // namespace
}  // namespace lumo
