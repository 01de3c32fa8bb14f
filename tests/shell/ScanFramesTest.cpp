// The scanner's frames put together: colour in one frame or three, every sample depth,
// padded lines, rows split across reads, unknown heights, frames no driver may send, and
// the fuzz seeds cut and flipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ScanFramesFuzz.h"
#include "shell/ScanFrames.h"

namespace lumo {
namespace {

// One mebibyte is enough for every picture in these tests, so only the limit test below reaches
// its limit.
constexpr qint64 kLimit = 1 << 20;

// Feeds `data` in blocks of `block` bytes; false when a block was refused.
bool feed(ScanFrames& frames, const QByteArray& data, int block) {
  // The last block may be shorter than the others. Feeding stops at the first refused block.
  for (qsizetype at = 0; at < data.size(); at += block)
    if (!frames.add(data.constData() + at, std::min<qsizetype>(block, data.size() - at))) return false;
  return true;
}

TEST(ScanFramesTest, OneFrameOfColourAndThreePassesGiveTheSamePicture) {
  // Each plane holds distinct values, so a channel put in the wrong place changes the picture.
  constexpr int w = 9, h = 5;
  QByteArray planes[3], interleaved;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < w * h; ++i) planes[c] += char(i * 5 + c * 70);
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) interleaved += planes[c][i];

  ScanFrames onePass(kLimit);
  // The fields used are kind, bits per sample, pixels per line, bytes per line and number of
  // lines.
  ASSERT_TRUE(onePass.beginFrame({FrameKind::Rgb, 8, w, w * 3, h}));
  ASSERT_TRUE(feed(onePass, interleaved, 4));
  const QImage picture = onePass.picture();
  ASSERT_EQ(picture.size(), QSize(w, h));
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
  // Pixel (3, 2) is sample 2 × 9 + 3 = 21 in each plane.
  EXPECT_EQ(picture.pixel(3, 2), qRgb(uchar(planes[0][21]), uchar(planes[1][21]), uchar(planes[2][21])));

  ScanFrames threePass(kLimit);
  // The passes arrive blue, red, green, and each must still land in its own channel.
  const std::pair<FrameKind, int> order[] = {{FrameKind::Blue, 2}, {FrameKind::Red, 0}, {FrameKind::Green, 1}};
  for (int n = 0; n < 3; ++n) {
    const auto [kind, plane] = order[n];
    ASSERT_TRUE(threePass.beginFrame({kind, 8, w, w, h}));
    // Progress counts whole passes: n / 3 before pass n and (n + 1) / 3 after it. Blocks of 7
    // bytes split the rows of 9.
    EXPECT_NEAR(threePass.progress(), n / 3.0, 1e-9);
    ASSERT_TRUE(feed(threePass, planes[plane], 7));
    EXPECT_NEAR(threePass.progress(), (n + 1) / 3.0, 1e-9);
  }
  EXPECT_EQ(threePass.picture(), picture);
}

TEST(ScanFramesTest, EverySampleDepthBecomesEightBits) {
  struct Case {
    int depth;
    QByteArray line;  // one line of four grey pixels
    QList<int> grey;
  };
  const uint16_t words[4] = {0x0000, 0x12FF, 0x8000, 0xFFFF};
  const Case cases[] = {
      {1, QByteArray("\xA0", 1), {0, 255, 0, 255}},  // a set bit is black
      {8, QByteArray("\x00\x40\x80\xFF", 4), {0x00, 0x40, 0x80, 0xFF}},
      {16, QByteArray(reinterpret_cast<const char*>(words), 8), {0x00, 0x12, 0x80, 0xFF}},
  };
  for (const Case& c : cases) {
    ScanFrames frames(kLimit);
    ASSERT_TRUE(frames.beginFrame({FrameKind::Gray, c.depth, 4, int(c.line.size()), 1}));
    ASSERT_TRUE(feed(frames, c.line, 1));
    const QImage picture = frames.picture();
    ASSERT_EQ(picture.format(), QImage::Format_Grayscale8) << c.depth;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qGray(picture.pixel(x, 0)), c.grey[x]) << c.depth << " " << x;
  }
}

TEST(ScanFramesTest, PaddedLinesAndUnknownHeightsKeepWholeRows) {
  ScanFrames frames(kLimit);
  // An unknown height is given as -1 lines, which makes the progress negative.
  ASSERT_TRUE(frames.beginFrame({FrameKind::Gray, 8, 3, 5, -1}));  // two bytes of padding a line
  EXPECT_LT(frames.progress(), 0);
  // Each row is 5 bytes. The 11 bytes make two whole rows plus one byte that is dropped, and
  // blocks of 3 cut across the rows.
  ASSERT_TRUE(feed(frames, QByteArray("\x01\x02\x03..\x04\x05\x06..\x07", 11), 3));  // the last row is cut short
  const QImage picture = frames.picture();
  ASSERT_EQ(picture.size(), QSize(3, 2));
  EXPECT_EQ(qGray(picture.pixel(0, 1)), 4);
  EXPECT_EQ(qGray(picture.pixel(2, 1)), 6);
}

TEST(ScanFramesTest, FramesNoDriverMaySendAreRefused) {
  struct Case {
    const char* what;
    std::vector<FrameFormat> frames;
  };
  // The second case is short because 10 RGB pixels need 30 bytes a line and only 29 are given. The
  // later cases are refused at their last frame because it does not fit the frames before it.
  const Case cases[] = {
      {"depth 4", {{FrameKind::Gray, 4, 10, 10, 1}}},
      {"short lines", {{FrameKind::Rgb, 8, 10, 29, 1}}},
      {"no pixels", {{FrameKind::Gray, 8, 0, 10, 1}}},
      {"line art in colour", {{FrameKind::Rgb, 1, 8, 3, 1}}},
      {"wider than the limit", {{FrameKind::Gray, 8, int(kLimit) + 1, int(kLimit) + 1, 1}}},
      {"a second grey frame", {{FrameKind::Gray, 8, 4, 4, 1}, {FrameKind::Gray, 8, 4, 4, 1}}},
      {"grey after red", {{FrameKind::Red, 8, 4, 4, 1}, {FrameKind::Gray, 8, 4, 4, 1}}},
      {"another width", {{FrameKind::Red, 8, 4, 4, 1}, {FrameKind::Green, 8, 5, 5, 1}}},
      {"a fourth pass",
       {{FrameKind::Red, 8, 4, 4, 1}, {FrameKind::Green, 8, 4, 4, 1}, {FrameKind::Blue, 8, 4, 4, 1},
        {FrameKind::Red, 8, 4, 4, 1}}},
  };
  for (const Case& c : cases) {
    ScanFrames frames(kLimit);
    bool taken = true;
    // Only the result of the last beginFrame is kept, so each case is judged by its final frame.
    for (const FrameFormat& f : c.frames) taken = frames.beginFrame(f);
    EXPECT_FALSE(taken) << c.what;
  }
  ScanFrames frames(kLimit);
  EXPECT_FALSE(frames.add("x", 1));  // data before any frame
}

TEST(ScanFramesTest, APictureStopsAtTheLimitAndAMissingColourGivesNone) {
  // With a limit of 100 bytes, ten rows of 10 grey pixels are accepted in blocks of 64 and 36. Any
  // byte more is refused.
  ScanFrames limited(100);
  ASSERT_TRUE(limited.beginFrame({FrameKind::Gray, 8, 10, 10, -1}));
  EXPECT_TRUE(feed(limited, QByteArray(100, 'a'), 64));
  EXPECT_FALSE(feed(limited, QByteArray(10, 'a'), 64));

  ScanFrames twoPasses(kLimit);
  for (FrameKind kind : {FrameKind::Red, FrameKind::Green}) {
    ASSERT_TRUE(twoPasses.beginFrame({kind, 8, 2, 2, 2}));
    ASSERT_TRUE(feed(twoPasses, "abcd", 4));
  }
  // Red and green without blue give no picture, and so does an object that was never fed.
  EXPECT_TRUE(twoPasses.picture().isNull());
  EXPECT_TRUE(ScanFrames(kLimit).picture().isNull());
}

TEST(ScanFramesTest, FuzzSeedsAndKeptInputsStaySafeWhenCutOrFlipped) {
  // The test only requires fuzzScanFrames to return for every whole seed, for every cut at a
  // multiple of 3 bytes and for every flipped copy.
  const auto seeds = makeSeedScans();
  ASSERT_GE(seeds.size(), 8u);
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    fuzzScanFrames(bytes.data(), bytes.size());
    for (size_t cut = 0; cut < bytes.size(); cut += 3) fuzzScanFrames(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    // The flips are not undone, so each run adds one more changed byte. The step of 1 + size / 41
    // gives about 41 flips for any seed.
    for (size_t i = 0; i < flipped.size(); i += 1 + flipped.size() / 41) {
      flipped[i] ^= 0x5A;
      fuzzScanFrames(flipped.data(), flipped.size());
    }
  }
  // Inputs kept in the source tree are replayed as they are. A missing folder simply has no
  // entries.
  const QDir kept(QStringLiteral(LUMO_SOURCE_DIR "/fuzz/corpus/scan_frames"));
  for (const QString& entry : kept.entryList(QDir::Files)) {
    QFile f(kept.filePath(entry));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    fuzzScanFrames(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  }
}

}  // namespace
}  // namespace lumo
