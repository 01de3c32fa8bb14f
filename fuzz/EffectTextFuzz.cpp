/*
 * Reads the first line of the input as an effect's text, in the C number format and in a German
 * one, and checks that each reading writes and reads back unchanged. It then applies the effect to
 * a small picture built from the remaining bytes, once whole and once through an effects list
 * under a selection, and aborts on a wrong result format or size. choose turns the trailing bytes
 * into a PictureChoice, which both makePicture and makeSelection read, so one byte sequence always
 * yields the same picture and mask. makeSeedEffectTexts builds starting inputs in the same layout
 * that fuzzEffectText splits: a line, a newline, then picture bytes.
 */
#include "EffectTextFuzz.h"

#include <QFile>
#include <QSize>
#include <cstdlib>
#include <stdexcept>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectParams.h"
#include "engine/effects/EffectsList.h"
#include "engine/effects/ImageEffect.h"
#include "engine/effects/OtherEffects.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

// The picture an input's trailing bytes choose; missing bytes read as 0.
struct PictureChoice {
  // Indexes kFormats in makePicture, 0 to 4; format 1 is made 24-bit there and gets its alpha
  // channel afterwards.
  int format = 0;          // 24-bit, with alpha, 8-bit grey, 48-bit, palette
  // This is the same byte that gives the format, so 0xF0 means 24-bit (240 % 5 = 0) and 0xF4 means
  // palette (244 % 5 = 4).
  bool allMethods = false; // an effect of the effects page runs every method
  int width = 1, height = 1;
  int shape = 0;           // of the selection: rectangle, ellipse, triangle, all but a rectangle
  // Raw bytes for the selection's two corner points, which makeSelection maps into -1 ... side.
  uint8_t corners[4] = {};
  // The starting value before choose folds in the trailing bytes; with no bytes after the line it
  // stays as written.
  uint32_t seed = 2166136261u;
};

// Each field reads a fixed byte index, so each side stays 1 ... 24 whatever the byte. An input
// with nothing after the line gives a 24-bit 1 x 1 picture and a rectangle from (-1,-1) to
// (-1,-1).
PictureChoice choose(const uint8_t* bytes, size_t size) {
  auto at = [&](size_t i) { return i < size ? bytes[i] : uint8_t(0); };
  PictureChoice c;
  c.format = at(0) % 5;
  c.allMethods = at(0) >= 0xF0;
  c.width = 1 + at(1) % 24;
  c.height = 1 + at(2) % 24;
  c.shape = at(3) % 4;
  for (int i = 0; i < 4; ++i) c.corners[i] = at(size_t(4 + i));
  // Every trailing byte, not only the first eight, changes the seed and so the pixels and the
  // palette.
  for (size_t i = 0; i < size; ++i) c.seed = (c.seed ^ bytes[i]) * 16777619u;
  return c;
}

Bitmap makePicture(const PictureChoice& c) {
  static constexpr PixelFormat kFormats[] = {PixelFormat::ie24RGB, PixelFormat::ie24RGB, PixelFormat::ie8g,
                                             PixelFormat::ie48RGB, PixelFormat::ie8p};
  Bitmap picture(c.width, c.height, kFormats[c.format]);
  // Or-ing in 1 keeps the state nonzero, because a shift-and-xor generator started at zero stays
  // at zero.
  uint32_t state = c.seed | 1;
  auto next = [&state] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return uint8_t(state >> 24);
  };
  int colours = 256;
  if (picture.format() == PixelFormat::ie8p) {
    std::vector<PaletteEntry> palette(256);
    for (PaletteEntry& p : palette) p = {next(), next(), next()};
    picture.setPalette(std::move(palette));
    // Only the first 1 ... 256 entries are used, and each pixel written below is taken modulo that
    // count, so no index points past them.
    colours = 1 + next();
    picture.info().paletteUsed = colours;
  }
  for (int y = 0; y < c.height; ++y) {
    uint8_t* row = picture.mutableScanline(y);
    // Fills every byte of the row's length, so 48-bit rows get random values in all their bytes.
    const size_t bytes = Bitmap::rowLength(c.width, picture.format(), 8);
    for (size_t x = 0; x < bytes; ++x) row[x] = picture.format() == PixelFormat::ie8p ? next() % colours : next();
  }
  // Format 1 was made 24-bit above; here it gets a random alpha channel that is marked as not
  // full.
  if (c.format == 1) {
    picture.addAlpha();
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) picture.mutableAlphaScanline(y)[x] = next();
    picture.setAlphaFull(false);
  }
  return picture;
}

SelectionMask makeSelection(const PictureChoice& c) {
  SelectionMask mask(c.width, c.height);
  // Taking the byte modulo side + 2 and subtracting 1 puts each corner in -1 ... side, so a
  // selection may reach one pixel past an edge; with width 8, a byte of 200 gives 200 % 10 - 1 =
  // -1.
  const int x0 = c.corners[0] % (c.width + 2) - 1, y0 = c.corners[1] % (c.height + 2) - 1;
  const int x1 = c.corners[2] % (c.width + 2) - 1, y1 = c.corners[3] % (c.height + 2) - 1;
  // normalized() swaps corners given in reverse order, so any pair of bytes makes a valid
  // rectangle.
  const QRect rect = QRect(QPoint(x0, y0), QPoint(x1, y1)).normalized();
  switch (c.shape) {
    case 0: mask.addRect(rect); break;
    // The fractional adjustments move the ellipse's edges off whole pixel boundaries.
    case 1: mask.addEllipse(QRectF(rect).adjusted(0.3, 0.3, 0.7, 0.7)); break;
    // The triangle uses the unsorted corners, so it may wind either way.
    case 2: mask.addPolygon({QPointF(x0, y0), QPointF(x1 + 0.5, y0), QPointF(x0 + 0.5, y1 + 0.5)}); break;
    default:
      // Shape 3 selects everything and then cuts the rectangle out, leaving a selection with a
      // hole.
      mask.selectAll();
      mask.addRect(rect, SelectionOp::Subtract);
  }
  return mask;
}

// Geometry kinds may ask for results far larger than the picture; the size checks run,
// but only results of a modest size are made, so that each input stays quick.
bool resultWithinBudget(const ImageEffect& e, int width, int height) {
  // At most 2^20 = 1,048,576 result pixels.
  constexpr int64_t kBudget = int64_t(1) << 20;
  try {
    if (e.kind == int(PreviewEffect::peResize)) {
      // A size computation that throws length_error counts as over budget, and the effect is
      // skipped.
      const QSize s = resizedSize(e, width, height);
      return int64_t(s.width()) * s.height() <= kBudget;
    }
    if (e.kind == int(PreviewEffect::peCrop)) {
      const CropMargins m = appliedCropMargins(e, width, height);
      // The width minus both margins; negative margins make the result larger than the picture.
      const int64_t w = int64_t(width) - m.left - m.right, h = int64_t(height) - m.top - m.bottom;
      return w * h <= kBudget;
    }
  } catch (const std::length_error&) {
    return false;
  }
  // Every other kind runs without a size check.
  return true;
}

// What the text form keeps of an effect: the dialog's own settings, which are read but
// never written, at their defaults.
ImageEffect written(ImageEffect e) {
  // Settings marked as not written are reset to their defaults, so the comparison does not fail on
  // values the text never carries.
  for (const EffectParam& p : effectParams(e.kind))
    if (!p.written) e.setInteger(p.key, int(p.def));
  return e;
}

// The check compares three ways: the text reread in its own locale, the same text read in the
// other locale, and a second writing of the reread effect, which must give identical text. Any
// difference aborts.
void checkRoundTrip(const ImageEffect& read, const QLocale& numbers, const QLocale& other) {
  const ImageEffect e = written(read);
  const QString text = e.toText(numbers);
  const ImageEffect again = ImageEffect::fromText(text, numbers);
  if (!(again == e) || !(ImageEffect::fromText(text, other) == e) || again.toText(numbers) != text) std::abort();
}

// The result keeps the picture's format, but for palette pictures, which become 24-bit,
// and grey ones, which do when the effect brings in colour (WorkingFormat.h).
void checkResult(const Bitmap& result, const ImageEffect& e, const Bitmap& source) {
  // Palette and grey sources may come back as 24-bit; every other format must be kept exactly.
  const bool toColour = source.format() == PixelFormat::ie8p || source.format() == PixelFormat::ie8g;
  if (result.isNull() ||
      (result.format() != source.format() && !(toColour && result.format() == PixelFormat::ie24RGB)))
    std::abort();
  // Only these four kinds may change the size; any other kind that returns a different width or
  // height aborts.
  const bool geometry = e.kind == int(PreviewEffect::peRotate) || e.kind == int(PreviewEffect::peResize) ||
                        e.kind == int(PreviewEffect::peSoftShadow) || e.kind == int(PreviewEffect::peCrop);
  if (!geometry && (result.width() != source.width() || result.height() != source.height())) std::abort();
}

void applyBoth(const ImageEffect& e, const Bitmap& picture, const SelectionMask& mask) {
  if (!resultWithinBudget(e, picture.width(), picture.height())) return;
  try {
    checkResult(applyEffect(e, picture), e, picture);
    ImageEffect on = e;
    // Enabled is forced true for the list, because the text may have read it as false.
    on.enabled = true;
    // The list applies the effect within the selection mask, and the result is checked against the
    // same source picture.
    checkResult(EffectsList{{on}}.apply(picture, &mask), e, picture);
  } catch (const std::length_error&) {
    // a result larger than the program handles: refused with a message
  }
}

}  // namespace

void fuzzEffectText(const uint8_t* data, size_t size) {
  // The line ends at the first newline or, if there is none, at the end of the input.
  size_t lineEnd = 0;
  while (lineEnd < size && data[lineEnd] != '\n') ++lineEnd;
  const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(lineEnd));
  // Skips the newline itself; without a newline nothing is left, and choose reads zero for every
  // field.
  const size_t rest = lineEnd < size ? lineEnd + 1 : size;
  const PictureChoice choice = choose(data + rest, size - rest);

  const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany);
  // The same bytes read in the two locales may give different effects wherever numbers are read
  // differently.
  const ImageEffect plain = ImageEffect::fromText(line, c), local = ImageEffect::fromText(line, german);
  checkRoundTrip(plain, c, german);
  checkRoundTrip(local, german, c);

  const Bitmap picture = makePicture(choice);
  const SelectionMask mask = makeSelection(choice);
  applyBoth(plain, picture, mask);
  // The German reading is applied only when it differs, so the same effect is not run twice.
  if (!(local == plain)) applyBoth(local, picture, mask);
  // Each method of otherEffects replaces OTHEREFFECT_METHOD in turn, keeping the read values, and
  // is applied to the whole picture only.
  if (choice.allMethods && plain.kind == int(PreviewEffect::peOtherEffects)) {
    ImageEffect each = plain;
    for (const OtherEffectInfo& info : otherEffects()) {
      each.setInteger("OTHEREFFECT_METHOD", info.method);
      checkResult(applyEffect(each, picture), each, picture);
    }
  }
}

namespace {

using Seed = std::pair<std::string, std::vector<uint8_t>>;

// The text, a line break and picture bytes: format, width, height, selection.
Seed seedOf(const std::string& name, const QString& text, int n) {
  // Lays out the text, a newline and the eight bytes that choose reads at indices 0 to 7. For n =
  // 3 that is format 3 (48-bit), width 1 + 22 % 24 = 23, height 1 + 20 % 24 = 21 and shape 3;
  // larger n wrap round through uint8_t.
  QByteArray bytes = text.toUtf8();
  bytes += '\n';
  const uint8_t picture[] = {uint8_t(n % 5), uint8_t(7 + n * 5), uint8_t(11 + n * 3), uint8_t(n),
                             uint8_t(n * 7), uint8_t(n * 3), uint8_t(20 + n), uint8_t(9 + n * 2)};
  bytes.append(reinterpret_cast<const char*>(picture), sizeof picture);
  return {name, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Values other than the defaults, a few for each kind.
ImageEffect changed(int kind) {
  // Starts from the kind's defaults and sets only the listed keys; kinds without a case keep their
  // default values.
  ImageEffect e{PreviewEffect(kind)};
  switch (PreviewEffect(kind)) {
    case PreviewEffect::peContrast: e.setInteger("CONTRAST_CONTRAST", 40), e.setInteger("CONTRAST_BRIGHTNESS", -25); break;
    case PreviewEffect::peHSV: e.setInteger("HSV_H", 90), e.setInteger("HSV_S", -50), e.setInteger("HSV_V", 30); break;
    case PreviewEffect::peHSL: e.setInteger("HSL_R", 1), e.setInteger("HSL_M", 300), e.setInteger("HSL_X", 40); break;
    case PreviewEffect::peRGB: e.setInteger("RGB_R", 200), e.setInteger("RGB_B", -255), e.setInteger("RGB_I", 2); break;
    case PreviewEffect::peUserFilt:
      e.setText("USERFILTER_KERNEL", QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,-24,1,1,1,1,1,1,1,1,1,1,1,1"));
      e.setInteger("USERFILTER_DIVISOR", 0), e.setInteger("USERFILTER_BIAS", 40);
      break;
    case PreviewEffect::peEqualize:
      e.setFlag("EQUALIZATION_AUTOEQUALIZE", false), e.setTriple("EQUALIZATION_THRESHOLDDOWN", {10, 20, 30});
      e.setTriple("EQUALIZATION_EQUP", {200, 220, 240});
      break;
    case PreviewEffect::peBumpMap:
      e.setFlag("BUMPMAP_AUTO", false), e.setInteger("BUMPMAP_LEFT", 3), e.setInteger("BUMPMAP_WIDTH", 5);
      e.setTriple("BUMPMAP_COL", {0, 128, 255});
      break;
    case PreviewEffect::peGradientMap: e.setColor("GRADIENTMAP_COL1", 0x336699), e.setInteger("GRADIENTMAP_COLORSNUM", 2); break;
    case PreviewEffect::peMorph: e.setInteger("MORPH_FILTER", 3), e.setInteger("MORPH_WINSIZE", 101); break;
    case PreviewEffect::peRotate:
      e.setReal("ROTATE_ANGLE", -33.25), e.setFlag("ROTATE_ANDCROP", true), e.setInteger("ROTATE_CROPALGORITHM", 1);
      e.setColor("ROTATE_BACKGROUNDCOLOR", clNone), e.setFlag("FLIP_VERT", true);
      break;
    case PreviewEffect::peGrayScaleBalance: e.setInteger("BW_R", -200), e.setInteger("BW_C", 300); break;
    case PreviewEffect::peGamma: e.setReal("GAMMACORRECTION_VALUE", 0.01), e.setFlag("GAMMACORRECTION_GREEN", false); break;
    case PreviewEffect::peSharpen: e.setFlag("SHARPEN_AUTOSHARP", true), e.setInteger("SHARPEN_SIZE", 20); break;
    case PreviewEffect::peResize:
      e.setReal("RESIZE_WIDTH", 37.5), e.setReal("RESIZE_HEIGHT", 0), e.setFlag("RESIZE_MAINTAINAR", false);
      e.setInteger("RESIZE_QUALITYFILTER", 5);
      break;
    case PreviewEffect::peSoftShadow: e.setInteger("SHADOW_RADIUS", 100), e.setInteger("SHADOW_POSITION", 4); break;
    case PreviewEffect::peAutoEnhance:
      e.setInteger("AUTOENHANCE_METHOD", 3), e.setReal("AUTOENHANCE3_GAMMA", 1.75), e.setInteger("AUTOENHANCE3_SATURATION", -100);
      break;
    case PreviewEffect::peCrop:
      e.setInteger("CROP_LEFT", -5), e.setInteger("CROP_TOP", 3), e.setInteger("CROP_RIGHT", 30);
      e.setColor("CROP_BACKGROUNDCOLOR", clNone);
      break;
    case PreviewEffect::peColorCurve:
      e.setInteger("COLORCURVE_CHANNEL", 2), e.setText("COLORCURVE_POINTS", QStringLiteral("0,255;100,20;255,0"));
      break;
    case PreviewEffect::peLevels: e.setInteger("LEVELS_SHADOW", 254), e.setInteger("LEVELS_HIGHLIGHT", 1), e.setInteger("LEVELS_MIDTONE", 999); break;
    case PreviewEffect::peSmoothing: e.setInteger("SMOOTH_METHOD", 3), e.setInteger("SMOOTH_STRENGTH", 100); break;
    case PreviewEffect::peReplaceColor: e.setInteger("REPLACECOLOR_TOLERANCE", 100), e.setFlag("REPLACECOLOR_KEEPSHADING", false); break;
    case PreviewEffect::peWhiteBlackRange: e.setInteger("WHITEBACKRANGE_WHITE", 1), e.setInteger("WHITEBACKRANGE_BLACK", 254); break;
    case PreviewEffect::peOtherEffects:
      e.setInteger("OTHEREFFECT_METHOD", 0), e.setReal("EF_VALUE1", -720), e.setReal("EF_VALUE2", 1e9);
      e.setColor("EF_COLOR", 0x0080FF);
      break;
    default: break;
  }
  // Even kinds are enabled and odd ones disabled, so both states reach the text form.
  e.enabled = kind % 2 == 0;
  return e;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedEffectTexts() {
  std::vector<Seed> seeds;
  const QLocale german(QLocale::German, QLocale::Germany);
  // Kind 0 is skipped. Every other kind gets a default seed in the C locale and a changed one,
  // written in German when the kind is a multiple of 3.
  for (int kind = 1; kind < kPreviewEffectCount; ++kind) {
    const std::string n = std::to_string(kind);
    seeds.push_back(seedOf("kind" + n + "-default", ImageEffect(PreviewEffect(kind)).toText(QLocale::c()), kind));
    seeds.push_back(seedOf("kind" + n + "-changed", changed(kind).toText(kind % 3 ? QLocale::c() : german), kind + 1));
  }
  for (const OtherEffectInfo& info : otherEffects()) {
    ImageEffect e(PreviewEffect::peOtherEffects);
    e.setInteger("OTHEREFFECT_METHOD", info.method);
    static constexpr const char* kValueKeys[] = {"EF_VALUE1", "EF_VALUE2", "EF_VALUE3"};
    for (int i = 0; i < 3; ++i)
      if (info.values[i].name) e.setReal(kValueKeys[i], info.values[i].max - (info.values[i].max - info.values[i].min) / 3);
    if (info.usesColor) e.setColor("EF_COLOR", 0x20A0E0);
    seeds.push_back(seedOf("method" + std::to_string(info.method), e.toText(QLocale::c()), info.method));
  }
  // Every method at once, on a 24-bit and a palette picture.
  for (const uint8_t format : {uint8_t(0xF0), uint8_t(0xF4)}) {
    Seed all = seedOf("all-methods-" + std::to_string(format & 7), changed(23).toText(QLocale::c()), 3);
    // The picture's first byte sits eight bytes from the end. 0xF0 and 0xF4 set allMethods with
    // format 0 or 4, and the seeds are named -0 and -4 by format & 7.
    all.second[all.second.size() - 8] = format;
    seeds.push_back(std::move(all));
  }
  // The preset file is optional; if it cannot be opened, no preset seeds are added.
  QFile presets(QStringLiteral(LUMO_SOURCE_DIR "/data/presetsdata.dt"));
  if (presets.open(QIODevice::ReadOnly)) {
    // n numbers the non-empty lines from 1 and also feeds the picture bytes that seedOf writes.
    int n = 0;
    for (const QByteArray& line : presets.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) ++n, seeds.push_back(seedOf("preset" + std::to_string(n), QString::fromUtf8(line.trimmed()), n));
  }
  return seeds;
}

}  // namespace lumo
