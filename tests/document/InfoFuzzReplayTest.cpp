// The seeds of the hidden-text and EXIF-row fuzz targets, and every input kept from
// fuzzing them, go through the targets on each test run.
#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>

#include "ExifRowsFuzz.h"
#include "HiddenTextFuzz.h"
#include "engine/effects/HiddenData.h"

namespace lumo {
namespace {

TEST(InfoFuzzReplay, HiddenTextSeedsCarryTheirTextAndSurviveDamage) {
  const auto seeds = makeSeedHiddenTexts();
  int carrying = 0;
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    fuzzHiddenText(bytes.data(), bytes.size());
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 37) fuzzHiddenText(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    // Flips start at index 2 and toggle only the lowest bit, so byte 0, which marks the 24-bit
    // seeds, and byte 1 are never changed.
    for (size_t i = 2; i < flipped.size(); i += 1 + flipped.size() / 29) {
      flipped[i] ^= 0x01;
      fuzzHiddenText(flipped.data(), flipped.size());
    }
    Bitmap picture(40, 30, PixelFormat::ie24RGB, 8);
    if (bytes[0] == 0) {  // the 24-bit seeds
      // The pixels follow those two bytes, so the seed must hold at least byteCount() + 2 bytes
      // for this 40 × 30 picture.
      std::memcpy(picture.mutableBits(), bytes.data() + 2, picture.byteCount());
      carrying += readHiddenData(picture).has_value();
    }
  }
  EXPECT_EQ(carrying, 4);  // three texts and a full space
}

TEST(InfoFuzzReplay, ExifRowSeedsWriteBackOrAreRefused) {
  for (const auto& [name, bytes] : makeSeedExifRows()) {
    SCOPED_TRACE(name);
    fuzzExifRows(bytes.data(), bytes.size());
  }
}

TEST(InfoFuzzReplay, KeptCorpus) {
  const std::pair<const char*, void (*)(const uint8_t*, size_t)> targets[] = {
      {LUMO_SOURCE_DIR "/fuzz/corpus/hidden_text", fuzzHiddenText},
      {LUMO_SOURCE_DIR "/fuzz/corpus/exif_rows", fuzzExifRows}};
  // A missing folder is not checked for here; it simply replays nothing.
  for (const auto& [folder, target] : targets)
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      QFile file(QDir(folder).filePath(name));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      // Traced by file name, so a failing input can be found in its folder.
      SCOPED_TRACE(name.toStdString());
      target(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}

}  // namespace
}  // namespace lumo
