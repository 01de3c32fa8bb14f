/*
 * Fuzzes data hidden in pixels. pictureOf builds a picture directly from the input's bytes.
 * fuzzHiddenText checks that any hidden data found fits the reported space and can be rewritten
 * without changing a pixel, then that the input itself, cut to the space, writes and reads back.
 * makeSeedHiddenTexts makes carriers in every listed format with texts already hidden, laid out as
 * pictureOf reads them.
 */
#include "HiddenTextFuzz.h"

#include <cstdlib>
#include <cstring>

#include "engine/effects/HiddenData.h"
#include "engine/text/AnsiText.h"

namespace lumo {
namespace {

constexpr PixelFormat kFormats[] = {PixelFormat::ie24RGB, PixelFormat::ie32RGB, PixelFormat::ie8g,
                                    PixelFormat::ie16g,   PixelFormat::ie48RGB, PixelFormat::ieCMYK,
                                    PixelFormat::ie8p,    PixelFormat::ie32f};
constexpr size_t kFormatCount = sizeof kFormats / sizeof kFormats[0];

// The picture the input describes; null when it holds no whole row.
Bitmap pictureOf(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  // The first byte indexes kFormats modulo its count, and the second gives a width of 1 ... 64.
  const PixelFormat format = kFormats[data[0] % kFormatCount];
  const int width = 1 + data[1] % 64;
  const size_t rowBytes = size_t(width) * size_t(bitsPerPixel(format)) / 8;
  // Only whole rows count, up to 4096. At 3 bytes per pixel and width 3, a row takes 9 bytes, so
  // 20 remaining bytes give 2 rows.
  const int height = int(std::min<size_t>((size - 2) / rowBytes, 4096));
  if (height == 0) return {};
  // Rows padded to 64 bits, so that the padding is there to be left alone.
  Bitmap picture(width, height, format, 64);
  // Copies only each row's pixel bytes; the 64-bit padding after them is left as the constructor
  // made it.
  for (int y = 0; y < height; ++y) std::memcpy(picture.mutableScanline(y), data + 2 + rowBytes * size_t(y), rowBytes);
  return picture;
}

}  // namespace

void fuzzHiddenText(const uint8_t* data, size_t size) {
  Bitmap picture = pictureOf(data, size);
  if (picture.isNull()) return;
  const size_t space = hiddenDataSpace(picture);
  if (const auto found = readHiddenData(picture)) {
    // Found data longer than the reported space aborts.
    if (size_t(found->size()) > space) std::abort();
    (void)text::decodeAnsiOrMarked(*found);
    Bitmap again = picture;
    // Rewriting what was found must succeed, read back the same and leave every pixel as it was.
    if (!writeHiddenData(again, *found) || readHiddenData(again) != found || !again.samePixels(picture)) std::abort();
  }
  // The input's own bytes, as much as fits.
  const QByteArray own(reinterpret_cast<const char*>(data), qsizetype(std::min(size, space)));
  Bitmap written = picture;
  // Writing must succeed exactly when there is space, and fail when there is none.
  if (writeHiddenData(written, own) != (space > 0)) std::abort();
  if (space > 0 && readHiddenData(written) != own) std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedHiddenTexts() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  const QByteArray texts[] = {text::ansiOrUtf8(QString::fromUtf8("Two lines\r\nof text, 5 €\r\n"), true),
                              text::ansiOrUtf8(QString::fromUtf8("Скрытый текст\r\n"), true), QByteArray()};
  for (size_t f = 0; f < kFormatCount; ++f) {
    const int width = 40, height = 30;
    Bitmap picture(width, height, kFormats[f], 8);
    uint32_t state = 2463534242u + uint32_t(f);
    for (size_t i = 0; i < picture.byteCount(); ++i) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      picture.mutableBits()[i] = uint8_t(state);
    }
    // t runs one past the text list; that extra round fills the whole space with 'x'.
    for (size_t t = 0; t <= std::size(texts); ++t) {
      Bitmap carrier = picture;
      // The last seed of each format fills the whole space.
      const QByteArray hidden = t < std::size(texts) ? texts[t] : QByteArray(qsizetype(hiddenDataSpace(picture)), 'x');
      writeHiddenData(carrier, hidden);
      // A width byte of 39 reads back in pictureOf as 1 + 39 % 64 = 40.
      std::vector<uint8_t> bytes = {uint8_t(f), uint8_t(width - 1)};
      bytes.insert(bytes.end(), carrier.bits(), carrier.bits() + carrier.byteCount());
      seeds.emplace_back(std::string(pixelFormatName(kFormats[f])) + "-" + std::to_string(t), std::move(bytes));
    }
  }
  return seeds;
}

}  // namespace lumo
