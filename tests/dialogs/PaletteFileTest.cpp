// The palette files of the colour categories: read whatever their line ends, written as
// the program always wrote them, and safe with damaged or huge files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PaletteReaderFuzz.h"
#include "dialogs/PaletteFile.h"

namespace lumo {
namespace {

// Three colours, one per written line "0 0 0", "255 128 7" and "10 200 30"; six of the read cases
// below expect exactly these, in this order.
const std::vector<TColor> kThree = {rgbColor(0, 0, 0), rgbColor(255, 128, 7), rgbColor(10, 200, 30)};

TEST(PaletteFile, WrittenWithCrLfAnd256OnTheThirdLineWhateverTheCount) {
  // The third line reads 256 for three colours and for none, and every line ends in CR LF, the
  // last one included; an empty list gives the three header lines alone.
  EXPECT_EQ(writeJascPalette(kThree), "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n255 128 7\r\n10 200 30\r\n");
  EXPECT_EQ(writeJascPalette({}), "JASC-PAL\r\n0100\r\n256\r\n");
}

TEST(PaletteFile, ReadWhateverTheLineEnds) {
  struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<TColor> colors;
  };
  // The count line is ignored, so "1" and "9" still yield every good colour. A leading byte-order
  // mark, tabs, runs of spaces and a fourth (alpha) number are accepted. A line with two numbers,
  // a component above 255 or below 0, a trailing letter, a blank line or an overflowing number is
  // dropped by itself, and the lines after it are still read. No JASC header, or nothing after it,
  // gives an empty list.
  const ReadCase cases[] = {
      {"crlf", "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n255 128 7\r\n10 200 30\r\n", kThree},
      {"lf", "JASC-PAL\n0100\n3\n0 0 0\n255 128 7\n10 200 30\n", kThree},
      {"cr", "JASC-PAL\r0100\r3\r0 0 0\r255 128 7\r10 200 30", kThree},
      {"mixed, no last line end", "JASC-PAL\n0100\r\n3\r0 0 0\n255 128 7\r\n10 200 30", kThree},
      {"byte-order mark, tabs, alpha", "\xEF\xBB\xBFJASC-PAL\n0100\n2\n0\t0\t0\n  255  128  7  255\n", {kThree[0], kThree[1]}},
      {"count on line 3 not trusted", "JASC-PAL\n0100\n1\n0 0 0\n255 128 7\n10 200 30\n", kThree},
      {"damaged lines skipped",
       "JASC-PAL\n0100\n9\n0 0 0\n1 2\n256 0 0\n-1 2 3\n1 2 3x\n\n255 128 7\n99999999999 1 1\n10 200 30\n", kThree},
      {"new category: empty file", "", {}},
      {"not a palette", "GIMP Palette\nName: x\n#\n0 0 0\n", {}},
      {"header only", "JASC-PAL", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readJascPalette(c.bytes), c.colors);
  }
}

TEST(PaletteFile, AHugeFileIsReadOnlyAsFarAsACategoryHolds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("huge.pal");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("JASC-PAL\r\n0100\r\n256\r\n");
    const QByteArray line = "1 2 3\r\n";
    const QByteArray block = line.repeated(4096);
    // 40 blocks of 4096 seven-byte lines make 163 840 colours in 1 146 880 bytes, far more than
    // kMaxPaletteColors. The result must stop at that limit, and its last entry must still be a
    // real colour.
    for (int i = 0; i < 40; ++i) file.write(block);  // 163 840 colours, about 1 MB
  }
  const std::vector<TColor> colors = loadPaletteFile(path);
  EXPECT_EQ(colors.size(), kMaxPaletteColors);
  EXPECT_EQ(colors.back(), rgbColor(1, 2, 3));
  // One endless line costs no more than the bytes read.
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("JASC-PAL\n0100\n256\n");
    // 8 << 20 is 8 388 608 digits with no line end, which never form three components, so no
    // colour comes back.
    file.write(QByteArray(8 << 20, '7'));
  }
  EXPECT_TRUE(loadPaletteFile(path).empty());
  // A missing file reads as an empty list, not as a failure.
  EXPECT_TRUE(loadPaletteFile(dir.filePath("missing.pal")).empty());
}

TEST(PaletteFile, SavingReplacesTheFileWholeOrLeavesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Basic.pal");
  ASSERT_TRUE(savePaletteFile(path, kThree));
  EXPECT_EQ(loadPaletteFile(path), kThree);
  // The one-colour save must drop all three old lines, not just overwrite the start of the file.
  ASSERT_TRUE(savePaletteFile(path, {kThree[1]}));
  EXPECT_EQ(loadPaletteFile(path), std::vector<TColor>{kThree[1]});
  EXPECT_FALSE(savePaletteFile(dir.filePath("no/such/folder/x.pal"), kThree));
  // Neither the replacing saves nor the failed one may leave a temporary or second file in the
  // folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Basic.pal"});  // nothing left beside it
}

TEST(PaletteFile, TheDeliveredCategoriesRead) {
  const QDir delivered(QStringLiteral(LUMO_SOURCE_DIR "/data/colors"));
  const QStringList files = delivered.entryList({"*.pal"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile file(delivered.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_GE(readJascPalette(bytes).size(), 10u);
    // Reading and then writing again must reproduce each shipped file byte for byte, so those
    // files keep the writer's CR LF and 256 form.
    EXPECT_EQ(writeJascPalette(readJascPalette(bytes)), bytes);  // written by the program's own writer
  }
}

TEST(PaletteFile, FuzzSeedsAndKeptInputsStaySafeWhenCutOrFlipped) {
  const auto seeds = makeSeedPalettes();
  ASSERT_GE(seeds.size(), 7u);
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    fuzzPaletteReader(bytes.data(), bytes.size());
    // Every prefix, from the empty input up to one byte short of whole.
    for (size_t cut = 0; cut < bytes.size(); ++cut) fuzzPaletteReader(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    // Flips build on each other. With 100 bytes the step is 1 + 100 / 37 = 3, so the call after
    // the flip at index 6 sees indexes 0, 3 and 6 changed.
    for (size_t i = 0; i < flipped.size(); i += 1 + flipped.size() / 37) {
      flipped[i] ^= 0x5A;
      fuzzPaletteReader(flipped.data(), flipped.size());
    }
  }
  const QDir kept(QStringLiteral(LUMO_SOURCE_DIR "/fuzz/corpus/palette_reader"));
  for (const QString& entry : kept.entryList(QDir::Files)) {
    QFile f(kept.filePath(entry));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    fuzzPaletteReader(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  }
}

}  // namespace
}  // namespace lumo
