/*
 * Checks the RAW decoding path from two sides: how the IOParams settings reach LibRaw's output
 * options through applyRawSettings for each engine, and what decodeImage and loadImageFileAs
 * produce from DNG files built by makeDng. The engine choice is process-wide state, so the fixture
 * restores it to Auto after every test, and the `error` member carries the message of the last
 * decode. Colour checks go through meanOf over regions of the decoded 24-bit image, relying on the
 * test DNG being red in its upper half and blue in its lower half.
 */
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <functional>
#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "engine/io/DngWriter.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageFile.h"
#include "engine/io/RawSettings.h"

namespace lumo {
namespace {

using test::DngOptions;
using test::makeDng;

// LibRaw's options as a fresh decoder has them, with `p` applied for `engine`.
libraw_output_params_t optionsFor(const IOParams& p, RawEngine engine = RawEngine::LibRaw) {
  // A fresh LibRaw for each call, so every case starts from the constructor's defaults and no
  // option carries over from an earlier case.
  auto raw = std::make_unique<LibRaw>();
  applyRawSettings(p, engine, raw->imgdata.params);
  return raw->imgdata.params;
}

// Channel means on the 0..255 scale of an 8-bit sample.
struct Mean {
  double r = 0, g = 0, b = 0;
};

// Mean colour of rows [y0, y1) and columns [x0, x1) of a 24-bit image (all columns
// when x1 is 0).
Mean meanOf(const Bitmap& image, int y0, int y1, int x0 = 0, int x1 = 0) {
  Mean m;
  // Counts the pixels visited; an empty range leaves it at 0, and the divisions then give NaN.
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < (x1 ? x1 : image.width()); ++x, ++n) {
      // Three bytes per pixel, read as blue, green, red; column 10 starts at byte 30 of the row.
      const uint8_t* p = image.scanline(y) + x * 3;
      m.b += p[0];
      m.g += p[1];
      m.r += p[2];
    }
  m.r /= double(n);
  m.g /= double(n);
  m.b /= double(n);
  return m;
}

class RawCodecTest : public ::testing::Test {
 protected:
  // setRawEngine changes a global, so without this reset a test that picks WIC would leave the
  // next test on WIC, and EngineChoiceIsGlobalAndAutoMeansLibRaw expects Auto at its start.
  void TearDown() override { setRawEngine(RawEngine::Auto); }

  bool decode(const QByteArray& bytes, IOParams& params, Bitmap& out, const QString& name = "shot.dng") {
    // Cleared first so that a message from an earlier call cannot satisfy a later check on
    // `error`.
    error.clear();
    return decodeImage(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), name, out, params,
                       &error);
  }
  // Takes the params by value because decoding writes into them, and the caller's copy stays
  // untouched; on failure it records the error and returns a null bitmap, so the test runs on.
  Bitmap decodeOrFail(const QByteArray& bytes, IOParams params = {}) {
    Bitmap out;
    EXPECT_TRUE(decode(bytes, params, out)) << error.toStdString();
    return out;
  }

  QString error;
};

TEST_F(RawCodecTest, DefaultsGiveLibRawTheDialogsDefaults) {
  // Default-constructed IOParams, with no setting changed.
  const libraw_output_params_t o = optionsFor(IOParams{});
  EXPECT_EQ(o.half_size, 0);
  EXPECT_EQ(o.four_color_rgb, 0);
  EXPECT_EQ(o.user_qual, 0);  // linear
  EXPECT_EQ(o.use_auto_wb, 1);
  EXPECT_EQ(o.use_camera_wb, 1);
  EXPECT_FLOAT_EQ(o.adjust_maximum_thr, 0.0f);
  // The curve's power is stored as a reciprocal, so a gamma of 2.222 appears as about 0.45.
  EXPECT_DOUBLE_EQ(o.gamm[0], 1.0 / 2.222);
  EXPECT_DOUBLE_EQ(o.gamm[1], 4.5);
  EXPECT_EQ(o.no_auto_bright, 1);
  EXPECT_FLOAT_EQ(o.bright, 1.0f);
  EXPECT_EQ(o.output_color, 1);  // sRGB
  EXPECT_EQ(o.highlight, 0);
  EXPECT_EQ(o.output_bps, 8);
  EXPECT_EQ(o.user_flip, -1);  // the file's own orientation
}

// Each setting and the LibRaw option it lands in.
struct SettingCase {
  // The IOParams field name, compared by text with wicIgnores and with "RAW_AutoBright" in
  // EnginesHonourOnlyTheirSettings.
  const char* setting;
  // Used only in the trace label.
  const char* value;
  std::function<void(IOParams&)> set;
  std::function<bool(const libraw_output_params_t&)> check;
  // Needed where the default already passes the check: user_qual defaults to 0, so the
  // quick-interpolation case first sets AHD (3) to make the check fail before the setting turns it
  // back to 0.
  std::function<void(IOParams&)> base = [](IOParams&) {};  // what the setting is compared against
};

// Every check must be false after `base` and true after `set`; for example RAW_Bright 0 must come
// out as a brightness strictly between 0 and 0.1.
const SettingCase kSettings[] = {
    {"RAW_HalfSize", "on", [](IOParams& p) { p.RAW_HalfSize = true; }, [](auto& o) { return o.half_size == 1; }},
    {"RAW_FourColorRGB", "on", [](IOParams& p) { p.RAW_FourColorRGB = true; },
     [](auto& o) { return o.four_color_rgb == 1; }},
    {"RAW_Interpolation", "AHD", [](IOParams& p) { p.RAW_Interpolation = 3; }, [](auto& o) { return o.user_qual == 3; }},
    {"RAW_Interpolation", "DCB", [](IOParams& p) { p.RAW_Interpolation = 4; }, [](auto& o) { return o.user_qual == 4; }},
    {"RAW_QuickInterpolate", "on, overruling AHD", [](IOParams& p) { p.RAW_QuickInterpolate = true; },
     [](auto& o) { return o.user_qual == 0; }, [](IOParams& p) { p.RAW_Interpolation = 3; }},
    {"RAW_UseAutoWB", "off", [](IOParams& p) { p.RAW_UseAutoWB = false; }, [](auto& o) { return o.use_auto_wb == 0; }},
    {"RAW_UseCameraWB", "off", [](IOParams& p) { p.RAW_UseCameraWB = false; },
     [](auto& o) { return o.use_camera_wb == 0; }},
    {"RAW_AutoAdjustColors", "on", [](IOParams& p) { p.RAW_AutoAdjustColors = true; },
     [](auto& o) { return o.adjust_maximum_thr == 0.75f; }},
    {"RAW_Gamma", "1", [](IOParams& p) { p.RAW_Gamma = 1.0; }, [](auto& o) { return o.gamm[0] == 1.0; }},
    {"RAW_Gamma", "0, below the range", [](IOParams& p) { p.RAW_Gamma = 0.0; }, [](auto& o) { return o.gamm[0] == 1.0; }},
    {"RAW_GammaToeSlope", "7.5", [](IOParams& p) { p.RAW_GammaToeSlope = 7.5; }, [](auto& o) { return o.gamm[1] == 7.5; }},
    {"RAW_AutoBright", "on", [](IOParams& p) { p.RAW_AutoBright = true; }, [](auto& o) { return o.no_auto_bright == 0; }},
    {"RAW_Bright", "1.5", [](IOParams& p) { p.RAW_Bright = 1.5; }, [](auto& o) { return o.bright == 1.5f; }},
    {"RAW_Bright", "0, never a division by zero", [](IOParams& p) { p.RAW_Bright = 0.0; },
     [](auto& o) { return o.bright > 0.0f && o.bright < 0.1f; }},
    {"RAW_OutputColorSpace", "ProPhoto", [](IOParams& p) { p.RAW_OutputColorSpace = 4; },
     [](auto& o) { return o.output_color == 4; }},
    {"RAW_OutputColorSpace", "Raw", [](IOParams& p) { p.RAW_OutputColorSpace = 0; },
     [](auto& o) { return o.output_color == 0; }},
    {"RAW_Highlight", "Rebuild3", [](IOParams& p) { p.RAW_Highlight = 5; }, [](auto& o) { return o.highlight == 5; }},
    {"EnableAdjustOrientation", "off", [](IOParams& p) { p.EnableAdjustOrientation = false; },
     [](auto& o) { return o.user_flip == 0; }},
};

TEST_F(RawCodecTest, EachSettingSetsItsLibRawOption) {
  for (const SettingCase& c : kSettings) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.value);
    IOParams p;
    c.base(p);
    // Guards against a check that the defaults already satisfy, which would prove nothing about
    // the setting.
    EXPECT_FALSE(c.check(optionsFor(p))) << "passes without the setting";
    c.set(p);
    EXPECT_TRUE(c.check(optionsFor(p)));
  }
}

// The dialog disables these controls for the WIC engine (and automatic brightness for
// every engine but LibRaw); a disabled setting decodes at its default.
TEST_F(RawCodecTest, EnginesHonourOnlyTheirSettings) {
  // For these names the WIC engine leaves the option at its default, so the check fails; RAW_Gamma
  // is listed, so both gamma cases expect gamm[0] to stay at 1/2.222 under WIC.
  const QStringList wicIgnores = {"RAW_FourColorRGB",     "RAW_QuickInterpolate", "RAW_UseAutoWB",
                                  "RAW_UseCameraWB",      "RAW_AutoAdjustColors", "RAW_Gamma",
                                  "RAW_AutoBright",       "RAW_OutputColorSpace"};
  for (const SettingCase& c : kSettings) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.value);
    IOParams p;
    c.base(p);
    c.set(p);
    EXPECT_EQ(c.check(optionsFor(p, RawEngine::WIC)), !wicIgnores.contains(c.setting));
    // The Legacy engine ignores only automatic brightness, and Auto behaves as LibRaw for every
    // case.
    EXPECT_EQ(c.check(optionsFor(p, RawEngine::Legacy)), QString(c.setting) != "RAW_AutoBright");
    EXPECT_TRUE(c.check(optionsFor(p, RawEngine::Auto)));
  }
}

TEST_F(RawCodecTest, EngineChoiceIsGlobalAndAutoMeansLibRaw) {
  EXPECT_EQ(rawEngine(), RawEngine::Auto);
  // rawEngineInUse resolves Auto to the concrete engine.
  EXPECT_EQ(rawEngineInUse(RawEngine::Auto), RawEngine::LibRaw);
  // The dialog's list: item i is engine i + 2.
  EXPECT_EQ(int(RawEngine::LibRaw), 2);
  EXPECT_EQ(int(RawEngine::WIC), 3);
  EXPECT_EQ(int(RawEngine::Legacy), 4);
  // Left set on purpose; TearDown puts Auto back.
  setRawEngine(RawEngine::WIC);
  EXPECT_EQ(rawEngine(), RawEngine::WIC);
  EXPECT_EQ(rawEngineInUse(rawEngine()), RawEngine::WIC);
}

TEST_F(RawCodecTest, DngGoesToTheRawReaderAndDecodes) {
  // The default test file: 64 by 48, red above, blue below.
  const QByteArray dng = makeDng();
  IOParams p;
  Bitmap image;
  ASSERT_TRUE(decode(dng, p, image)) << error.toStdString();
  EXPECT_EQ(p.FileType, FileTypeCode::RAW);
  EXPECT_EQ(image.format(), PixelFormat::ie24RGB);
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(image.height(), 48);
  EXPECT_EQ(p.BitsPerSample, 8);
  EXPECT_EQ(p.SamplesPerPixel, 3);
  // Top half red, bottom half blue, as shot.
  const Mean top = meanOf(image, 2, 20), bottom = meanOf(image, 28, 46);
  EXPECT_GT(top.r, top.b + 100);
  EXPECT_GT(bottom.b, bottom.r + 100);
}

// Reading as a chosen type ignores the name; type 0 goes by the signature alone.
TEST_F(RawCodecTest, LoadingAsATypeIgnoresTheName) {
  // The directory and the files written into it are removed when `dir` goes out of scope.
  QTemporaryDir dir;
  const QString misnamed = dir.filePath("shot.tif");
  QFile file(misnamed);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(makeDng());
  file.close();
  IOParams p;
  Bitmap image;
  // The forced type sends the bytes to the RAW reader even though the name ends in .tif.
  ASSERT_TRUE(loadImageFileAs(misnamed, FileTypeCode::RAW, image, p, &error)) << error.toStdString();
  EXPECT_EQ(p.FileType, FileTypeCode::RAW);
  EXPECT_EQ(p.FileName, misnamed);
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(p.RAW_Camera, "Lumora Test Camera");

  const QString png = dir.filePath("picture.nef");
  Bitmap small(5, 4, PixelFormat::ie24RGB);
  QByteArray bytes;
  // PNG bytes saved under a RAW camera extension.
  ASSERT_TRUE(encodeImage("png", small, IOParams{}, bytes, &error));
  QFile pngFile(png);
  ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
  pngFile.write(bytes);
  pngFile.close();
  IOParams q;
  // Forcing RAW on PNG bytes fails with a message, while type 0 recognises the PNG signature
  // despite the .nef name.
  EXPECT_FALSE(loadImageFileAs(png, FileTypeCode::RAW, image, q, &error));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(loadImageFileAs(png, 0, image, q, &error)) << error.toStdString();
  EXPECT_EQ(q.FileType, FileTypeCode::PNG);
  EXPECT_EQ(image.width(), 5);

  const QString text = dir.filePath("notes.dng");
  QFile textFile(text);
  ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
  textFile.write("no picture in here");
  textFile.close();
  // Neither the .dng name nor the signature makes this text readable.
  EXPECT_FALSE(loadImageFileAs(text, 0, image, q, &error));
  EXPECT_TRUE(error.contains("not an image file")) << error.toStdString();
}

TEST_F(RawCodecTest, CameraAndExifFacts) {
  IOParams p;
  // Stale values show that a decode overwrites the camera name and clears a lens the file does not
  // name.
  p.RAW_Camera = "stale";
  p.EXIF_LensModel = "stale";
  Bitmap image;
  ASSERT_TRUE(decode(makeDng(), p, image)) << error.toStdString();
  EXPECT_EQ(p.RAW_Camera, "Lumora Test Camera");
  EXPECT_EQ(p.EXIF_DateTimeOriginal, "2024:05:06 07:08:09");
  EXPECT_NEAR(p.EXIF_FNumber, 2.8, 1e-4);
  EXPECT_NEAR(p.EXIF_ExposureTime, 1.0 / 125, 1e-6);
  EXPECT_NEAR(p.EXIF_FocalLength, 50.0, 1e-4);
  EXPECT_EQ(p.EXIF_LensModel, "");  // the file names no lens
  // A file without an ISO value reports kNoExifInt, not 0.
  EXPECT_EQ(p.EXIF_ISOSpeedRatings, kNoExifInt);
}

TEST_F(RawCodecTest, HalfSizeHalvesTheImage) {
  IOParams half;
  half.RAW_HalfSize = true;
  // 64 by 48 halves to 32 by 24, and rows 1..9 cover the same red band as rows 2..19 of the full
  // image.
  const Bitmap image = decodeOrFail(makeDng(), half);
  EXPECT_EQ(image.width(), 32);
  EXPECT_EQ(image.height(), 24);
  const Mean top = meanOf(image, 1, 10);
  EXPECT_GT(top.r, top.b + 100);
}

// Settings that change the pixels LibRaw delivers, each against the default decoding.
TEST_F(RawCodecTest, SettingsChangeTheDecodedPixels) {
  const QByteArray dng = makeDng();
  const Bitmap reference = decodeOrFail(dng);
  const Mean refTop = meanOf(reference, 2, 20), refBottom = meanOf(reference, 28, 46);

  IOParams redder;
  // Scaling red by 2 must raise red in the blue half while leaving blue within 3 levels.
  redder.RAW_RedScale = 2.0;
  const Mean redBottom = meanOf(decodeOrFail(dng, redder), 28, 46);
  EXPECT_GT(redBottom.r, refBottom.r + 10);  // more red where there was little
  EXPECT_NEAR(redBottom.b, refBottom.b, 3);

  IOParams bluer;
  bluer.RAW_BlueScale = 0.5;
  EXPECT_LT(meanOf(decodeOrFail(dng, bluer), 28, 46).b, refBottom.b - 10);

  // A gamma of 1 with a toe slope of 1 gives linear output, which is darker in the mid-tones than
  // the default curve.
  IOParams linear;
  linear.RAW_Gamma = 1.0;
  linear.RAW_GammaToeSlope = 1.0;
  EXPECT_LT(meanOf(decodeOrFail(dng, linear), 2, 20).g, refTop.g - 20);  // no gamma lift of the mid-tones

  IOParams brighter;
  brighter.RAW_Bright = 2.0;
  EXPECT_GT(meanOf(decodeOrFail(dng, brighter), 2, 20).g, refTop.g + 10);
}

TEST_F(RawCodecTest, WicEngineIgnoresGammaButNotBrightness) {
  const QByteArray dng = makeDng();
  const Bitmap reference = decodeOrFail(dng);
  // Under WIC, gamma 1 must give exactly the default pixels, while brightness still changes them.
  setRawEngine(RawEngine::WIC);
  IOParams linear;
  linear.RAW_Gamma = 1.0;
  EXPECT_TRUE(decodeOrFail(dng, linear).samePixels(reference));
  IOParams brighter;
  brighter.RAW_Bright = 2.0;
  EXPECT_FALSE(decodeOrFail(dng, brighter).samePixels(reference));
}

TEST_F(RawCodecTest, ThumbnailAndEmbeddedPreview) {
  struct Case {
    const char* name;
    DngOptions dng;
    bool thumbnail;  // else the embedded preview
    int width, height;
  };
  // The last DngOptions flag adds a 40 by 30 image that serves as both thumbnail and largest
  // preview; without it both requests return the 16 by 12 one.
  const Case cases[] = {
      {"bitmap thumbnail", {64, 48, true, false}, true, 16, 12},
      {"JPEG thumbnail", {64, 48, true, true}, true, 40, 30},
      {"largest preview", {64, 48, true, true}, false, 40, 30},
      {"only a plain preview", {64, 48, true, false}, false, 16, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IOParams p;
    (c.thumbnail ? p.GetThumbnail : p.RAW_GetEmbeddedJpeg) = true;
    Bitmap image;
    ASSERT_TRUE(decode(makeDng(c.dng), p, image)) << error.toStdString();
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(p.RAW_Camera, "Lumora Test Camera");
    // The top third is used because the thumbnails have only 12 or 30 rows.
    const Mean top = meanOf(image, 0, image.height() / 3);
    EXPECT_GT(top.r, top.b + 100);
  }
}

TEST_F(RawCodecTest, OrientationTurnsImageAndThumbnail) {
  DngOptions turned;
  // With orientation 6 an adjusted 64 by 48 image comes out 48 by 64, and the thumbnail 12 by 16.
  turned.orientation = 6;  // the camera was held turned clockwise
  const QByteArray dng = makeDng(turned);
  for (const bool thumbnail : {false, true}) {
    for (const bool adjust : {true, false}) {
      SCOPED_TRACE(std::string(thumbnail ? "thumbnail" : "image") + (adjust ? " turned" : " as stored"));
      IOParams p;
      p.GetThumbnail = thumbnail;
      p.EnableAdjustOrientation = adjust;
      Bitmap image;
      ASSERT_TRUE(decode(dng, p, image)) << error.toStdString();
      // The file's orientation is reported whether or not the image is turned.
      EXPECT_EQ(p.Orientation, 6);
      const int w = thumbnail ? 16 : 64, h = thumbnail ? 12 : 48;
      EXPECT_EQ(image.width(), adjust ? h : w);
      EXPECT_EQ(image.height(), adjust ? w : h);
      // The stored top (red) ends up on the right when turned.
      const Mean red = adjust ? meanOf(image, 0, image.height(), image.width() * 3 / 4, image.width())
                              : meanOf(image, 0, image.height() / 4);
      EXPECT_GT(red.r, red.b + 100);
    }
  }
}

// The mosaic claims 20000 x 20000 pixels (800 MB of samples) in a file of a few KB: the
// decoder refuses before LibRaw allocates for it.
TEST_F(RawCodecTest, DeclaredSizeBeyondTheFileIsRefused) {
  DngOptions lying;
  // At two bytes per sample, 20000 × 20000 samples give the 800 MB.
  lying.declaredWidth = lying.declaredHeight = 20000;
  IOParams p;
  Bitmap image;
  EXPECT_FALSE(decode(makeDng(lying), p, image));
  // The message names the file as too short for the size it declares.
  EXPECT_TRUE(error.contains("too short")) << error.toStdString();
  EXPECT_TRUE(image.isNull());
}

TEST_F(RawCodecTest, MissingThumbnailOrPreviewIsAnError) {
  // Neither a thumbnail nor a preview is in this file.
  const QByteArray bare = makeDng({64, 48, false, false});
  for (const bool thumbnail : {true, false}) {
    IOParams p;
    (thumbnail ? p.GetThumbnail : p.RAW_GetEmbeddedJpeg) = true;
    Bitmap image;
    EXPECT_FALSE(decode(bare, p, image));
    // The message names the piece that was asked for.
    EXPECT_TRUE(error.contains(thumbnail ? "thumbnail" : "preview")) << error.toStdString();
    EXPECT_TRUE(image.isNull());
  }
  // The mosaic itself still decodes.
  EXPECT_EQ(decodeOrFail(bare).width(), 64);
}

TEST_F(RawCodecTest, DamagedFilesFailCleanly) {
  const QByteArray dng = makeDng({64, 48, true, true});
  // Cut inside the mosaic, which sits after the thumbnail's pixels.
  for (const qsizetype keep : {qsizetype(0), qsizetype(8), qsizetype(200), dng.size() / 2, dng.size() - 4000}) {
    SCOPED_TRACE(keep);
    Bitmap image;
    IOParams p;
    // A failed decode must leave the params as they were.
    p.RAW_Camera = "unchanged";
    EXPECT_FALSE(decode(dng.left(keep), p, image));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(p.RAW_Camera, "unchanged");
  }
  // Flipped bytes anywhere: an error or some image, never a crash.
  for (qsizetype i = 0; i < dng.size(); i += 1 + dng.size() / 40) {
    QByteArray damaged = dng;
    // XOR with 0x5A flips four bits, so the chosen byte always changes.
    damaged[i] = char(damaged[i] ^ 0x5A);
    for (const int what : {0, 1, 2}) {  // the mosaic, the thumbnail, the largest preview
      IOParams p;
      p.GetThumbnail = what == 1;
      p.RAW_GetEmbeddedJpeg = what == 2;
      Bitmap image;
      // Success with wrong pixels is allowed here; only a failure must come with a message.
      if (!decode(damaged, p, image)) {
        EXPECT_FALSE(error.isEmpty());
      }
    }
  }
  // A file that is not RAW at all.
  Bitmap image;
  IOParams p;
  // Begins with the little-endian TIFF signature; the explicit length of 28 keeps the embedded
  // zero byte, which would otherwise end the string after 3 bytes.
  EXPECT_FALSE(decode(QByteArray("II*\0 this is no camera file", 28), p, image));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace lumo
