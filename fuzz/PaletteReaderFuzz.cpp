/*
 * Reads the input as a Jasc palette and aborts when it yields more than kMaxPaletteColors colours.
 * It then writes what was read and checks that writing and reading agree both ways. The seed maker
 * builds palettes as the writer makes them, hand-made variants in line ends, spacing and damage,
 * and every .pal file in the source tree's data/colors folder.
 */
#include "PaletteReaderFuzz.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "dialogs/PaletteFile.h"

namespace lumo {

void fuzzPaletteReader(const uint8_t* data, size_t size) {
  // fromRawData wraps the fuzzer's bytes without copying them, and they stay valid for the whole
  // call.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::vector<TColor> colors = readJascPalette(bytes);
  if (colors.size() > kMaxPaletteColors) std::abort();
  const QByteArray written = writeJascPalette(colors);
  // The written form must be a fixed point: reading it gives the same colours, and writing those
  // colours again gives the same bytes.
  if (readJascPalette(written) != colors || writeJascPalette(readJascPalette(written)) != written) std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedPalettes() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  auto add = [&seeds](const std::string& name, const QByteArray& bytes) {
    seeds.emplace_back(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  };
  std::vector<TColor> ramp;
  // Forty colours that differ from one another; for example, i = 1 gives (6, 249, 97).
  for (int i = 0; i < 40; ++i) ramp.push_back(rgbColor(uint8_t(i * 6), uint8_t(255 - i * 6), uint8_t(i * 97 % 256)));
  const QByteArray written = writeJascPalette(ramp);
  add("written", written);
  add("written-empty", writeJascPalette({}));
  add("lf", QByteArray(written).replace("\r\n", "\n"));
  add("cr", QByteArray(written).replace("\r\n", "\r"));
  add("bom-tabs-alpha", "\xEF\xBB\xBFJASC-PAL\n0100\n3\n1\t2\t3\n4 5 6 255\n  7   8   9  \n");
  add("damaged", "JASC-PAL\r\n0100\r\n999999999\r\n1 2\r\n256 0 0\r\n-1 2 3\r\n1 2 3x\r\n10 20 30");
  add("new-category", QByteArray());
  // LUMO_SOURCE_DIR is a macro naming the source tree; a palette file that fails to open adds no
  // seed.
  const QDir delivered(QStringLiteral(LUMO_SOURCE_DIR "/data/colors"));
  for (const QString& name : delivered.entryList({QStringLiteral("*.pal")}, QDir::Files)) {
    QFile file(delivered.filePath(name));
    if (file.open(QIODevice::ReadOnly)) add("delivered-" + name.toStdString(), file.readAll());
  }
  return seeds;
}

}  // namespace lumo
