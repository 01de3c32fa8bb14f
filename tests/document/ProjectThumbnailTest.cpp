/*
 * Tests how projectThumbnail takes the picture stored at the head of a layer stream's first block,
 * decodes it and scales it to fit a requested edge without enlarging it, and how it reports each
 * failure through the error string. Helpers build real streams from one-layer photo versions, or
 * hand-made blocks with a chosen stored picture and stream version. The tests then cut, forge or
 * damage those bytes and check the size, colours or error of the result.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include "document/ByteStream.h"
#include "document/ProjectThumbnail.h"
#include "document/Thumbnail.h"
#include "document/VersionBlock.h"
#include "engine/pixels/QImageBridge.h"

namespace lumo {
namespace {

// A photo whose left half is `left` and right half `right`.
Version photo(int w, int h, QColor left, QColor right = QColor()) {
  // The right half is w - w/2 wide so that odd widths are fully covered, and it is painted only
  // when a second colour is given.
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(left);
  if (right.isValid()) QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, right);
  Version v;
  auto bg = std::make_unique<ImageLayer>();
  bg->bitmap = fromQImage(image);
  bg->Width = w;
  bg->Height = h;
  v.Layers.add(std::move(bg));
  return v;
}

// Versions are written one after another into the same buffer, so the first block belongs to the
// first version.
std::vector<uint8_t> project(std::initializer_list<Version> versions) {
  std::vector<uint8_t> bytes;
  for (const Version& v : versions) LayersSaveToStream(bytes, v, BlockWriteOptions{});
  return bytes;
}

// A block of no layers whose stored picture is `picture`, as a stream of `version` writes it.
std::vector<uint8_t> blockWithPicture(const std::vector<uint8_t>& picture, int32_t version = kLayerStreamVersion) {
  // The head as written here is the magic, the version, four integers, an empty wide string and
  // two flags, then a length that counts four bytes more than the picture, then the picture
  // itself.
  std::vector<uint8_t> bytes;
  ByteWriter out(bytes);
  out.bytes(kLayerStreamMagic, kLayerStreamMagicSize);
  out.i32(version);
  out.i32(-1);
  out.i32(0);
  out.i32(10);
  out.i32(10);
  out.wide(QString());
  out.boolean(true);
  out.boolean(true);
  out.i32(int32_t(picture.size() + 4));
  out.bytes(picture.data(), picture.size());
  return bytes;
}

std::vector<uint8_t> encoded(const QImage& image, const char* format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return {buffer.data().begin(), buffer.data().end()};
}

// Scaling and JPEG coding shift colours, so each channel may differ by up to 24.
void expectNear(QColor actual, QColor expected) {
  EXPECT_NEAR(actual.red(), expected.red(), 24);
  EXPECT_NEAR(actual.green(), expected.green(), 24);
  EXPECT_NEAR(actual.blue(), expected.blue(), 24);
}

TEST(ProjectThumbnail, StoredPictureFitsTheSizeAndIsNeverEnlarged) {
  struct Case {
    int w, h, edge;
    QSize expected;  // the stored picture is 250 pixels on its short side, at most
  };
  const Case cases[] = {
      {1000, 400, 128, {128, 51}},   {400, 1000, 256, {102, 256}}, {1000, 400, 1024, {625, 250}},
      {1000, 200, 256, {256, 51}},   {300, 300, 250, {250, 250}},  {6, 6, 3, {3, 3}},
      {1000, 400, 1, {1, 1}},
  };
  // Sizes scale by the long side, and the stored copy is capped at 250 on its short side: 1000x400
  // at 128 gives 128x51 (400*128/1000 = 51.2), while at 1024 the stored 625x250 comes back as it
  // is; 1000x400 at 1 still gives 1x1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.edge);
    const std::vector<uint8_t> bytes = project({photo(c.w, c.h, Qt::red, Qt::blue)});
    QString error;
    const QImage image = projectThumbnail(bytes.data(), bytes.size(), c.edge, &error);
    ASSERT_EQ(image.size(), c.expected) << error.toStdString();
    // Below 8 pixels wide the two halves blur together, so colours are checked only on larger
    // results.
    if (c.expected.width() >= 8) {
      expectNear(image.pixelColor(image.width() / 4, image.height() / 2), Qt::red);
      expectNear(image.pixelColor(image.width() * 3 / 4, image.height() / 2), Qt::blue);
    }
  }
}

TEST(ProjectThumbnail, ReadsTheFirstBlockAndNothingAfterIt) {
  std::vector<uint8_t> bytes = project({photo(300, 200, Qt::green), photo(300, 200, Qt::blue)});
  ByteReader in(bytes.data(), bytes.size());
  BlockHead head;
  // readBlockHead leaves the reader just past the stored picture, so resizing the buffer to its
  // position keeps only the head.
  ASSERT_TRUE(readBlockHead(in, head, true, false));
  // Cut right after the stored picture: the layers and the second version are gone.
  bytes.resize(in.pos());
  QString error;
  const QImage image = projectThumbnail(bytes.data(), bytes.size(), 128, &error);
  // 300x200 fitted to 128 gives 128x85 (200*128/300 = 85.3).
  ASSERT_EQ(image.size(), QSize(128, 85)) << error.toStdString();
  expectNear(image.pixelColor(64, 42), Qt::green);

  // A first version too small for a thumbnail gives none, whatever follows it.
  const std::vector<uint8_t> tiny = project({photo(4, 4, Qt::red), photo(300, 200, Qt::blue)});
  EXPECT_TRUE(projectThumbnail(tiny.data(), tiny.size(), 128, &error).isNull());
  EXPECT_EQ(error, "the project stores no thumbnail");
}

TEST(ProjectThumbnail, ForgedOrDamagedBytesGiveNoPictureAndSayWhy) {
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::gray);
  const std::vector<uint8_t> jpeg = encodeThumbnailJpeg(small);
  // A JPEG whose header claims 20480 x 20480 pixels: refused before anything is decoded.
  std::vector<uint8_t> huge = jpeg;
  // In the JPEG standard, the bytes after an SOF0 marker (FF C0) hold the length and precision,
  // then the height and width as two big-endian bytes each; both dimensions are set to 0x5000
  // here.
  for (size_t i = 0; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 7] = 0x50;
      huge[i + 6] = huge[i + 8] = 0x00;
      break;
    }
  std::vector<uint8_t> farLength = blockWithPicture(jpeg);
  farLength[33 + 4 + 2] = 0xFF, farLength[33 + 4 + 2 + 1] = 0xFF, farLength[33 + 4 + 2 + 2] = 0xFF;  // 16 MB on
  std::vector<uint8_t> longDescription = blockWithPicture(jpeg);
  longDescription[33 + 3] = 0x7F;
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>";
  const std::string text = "This is a text file and no project at all.";

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    QString error;
  };
  // Both oversized-length cases fail as a corrupt stream rather than as a damaged picture, and
  // only stream version 9000 is read as PNG, so PNG in a current block and JPEG in version 9000
  // both count as damaged.
  const Case cases[] = {
      {"empty", {}, "File stream is corrupt"},
      {"text", {text.begin(), text.end()}, "not a project file"},
      {"huge picture", blockWithPicture(huge), "the stored thumbnail is too large"},
      {"length past the end", farLength, "File stream is corrupt"},
      {"description past the end", longDescription, "File stream is corrupt"},
      {"PNG where JPEG is stored", blockWithPicture(encoded(small, "PNG")), "the stored thumbnail is damaged"},
      {"SVG where JPEG is stored", blockWithPicture({svg.begin(), svg.end()}), "the stored thumbnail is damaged"},
      {"JPEG in an early stream", blockWithPicture(jpeg, 9000), "the stored thumbnail is damaged"},
      {"cut JPEG", blockWithPicture({jpeg.begin(), jpeg.begin() + 20}), "the stored thumbnail is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    EXPECT_TRUE(projectThumbnail(c.bytes.data(), c.bytes.size(), 128, &error).isNull());
    EXPECT_EQ(error, c.error);
  }
  // Early streams store PNG: read as such.
  const std::vector<uint8_t> early = blockWithPicture(encoded(small, "PNG"), 9000);
  // The early PNG comes back 8x8 for an edge of 128, because nothing is enlarged.
  EXPECT_EQ(projectThumbnail(early.data(), early.size(), 128).size(), QSize(8, 8));
}

TEST(ProjectThumbnail, OfFileTakesOnlyRegularFiles) {
  QTemporaryDir dir;
  QString error;
  // A directory and a missing path get the same error.
  EXPECT_TRUE(projectThumbnailOfFile(dir.path(), 128, &error).isNull());
  EXPECT_EQ(error, "not a regular file");
  EXPECT_TRUE(projectThumbnailOfFile(dir.filePath("missing.lmrd"), 128, &error).isNull());
  EXPECT_EQ(error, "not a regular file");

  const std::vector<uint8_t> bytes = project({photo(500, 250, Qt::red)});
  QFile file(dir.filePath("p.lmrd"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.close();
  // 500x250 at 256 gives 256x128, and an edge of 0 is refused with its own message.
  EXPECT_EQ(projectThumbnailOfFile(file.fileName(), 256, &error).size(), QSize(256, 128)) << error.toStdString();
  EXPECT_TRUE(projectThumbnailOfFile(file.fileName(), 0, &error).isNull());
  EXPECT_EQ(error, "the thumbnail size must be at least 1");
}

}  // namespace
}  // namespace lumo
