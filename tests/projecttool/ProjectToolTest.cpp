/*
 * Runs the project tool as a separate process on projects built in the test and checks its info,
 * extract, pack and thumbnail commands. Each check covers the tool's standard output, its error
 * text, its exit code and the files it writes or leaves unwritten. Projects are written with
 * saveProjectFile, and the results are read back with loadProjectFile or the image loaders. In
 * these tests exit code 2 goes with refused arguments or formats, and 1 with files that cannot be
 * read, are damaged or cannot be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "document/ProjectFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

struct ToolRun {
  int exitCode;
  QString out, err;
};

// Runs the tool for up to 30 s and decodes both streams in the local encoding.
ToolRun tool(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(LUMO_PROJECT_TOOL), arguments);
  p.waitForFinished(30000);
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

ToolRun info(const QString& file) { return tool({QStringLiteral("info"), file}); }

// A version with the given name and one 24-bit RGB image layer of w x h pixels, its Width and
// Height set to match the bitmap.
Version version(const QString& name, int w, int h) {
  Version v;
  v.VersionName = name;
  auto bg = std::make_unique<ImageLayer>();
  bg->bitmap = Bitmap(w, h, PixelFormat::ie24RGB);
  bg->Width = w;
  bg->Height = h;
  v.Layers.add(std::move(bg));
  return v;
}

TEST(InfoCommand, ListsEveryVersionAndReportsDamage) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.lmrd"));
  Version a = version(QStringLiteral("Original"), 500, 300), b = version(QStringLiteral("Warm"), 4, 4);
  // A text layer in the second version makes its listing "2 layers (image, text)".
  b.Layers.add(createLayer(LayerKind::ielkText));
  ASSERT_EQ(saveProjectFile(file, {&a, &b}), QString());

  ToolRun r = info(file);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The 500 x 300 version stores a 416 x 250 thumbnail of about the same shape; the 4 x 4 one
  // stores none.
  EXPECT_EQ(r.out, file + QStringLiteral(": 2 versions\n"
                                         "1. \"Original\": 500 x 300, 1 layer (image), thumbnail 416 x 250\n"
                                         "2. \"Warm\": 4 x 4, 2 layers (image, text), thumbnail none\n"));

  QFile f(file);
  // Bytes appended after the last block make info exit with 1. Both versions are still listed
  // before the error is reported.
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("junk after the last block");
  f.close();
  r = info(file);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains(QStringLiteral("2. \"Warm\"")));
  EXPECT_EQ(r.err, QStringLiteral("error: File stream is corrupt\n"));
}

TEST(ExtractCommand, WritesEveryVersionFlattenedUnderASafeName) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("trip.lmrd"));
  // Two versions share the name "Original", and one name holds "/", ":" and "?", which cannot
  // stand in a file name.
  Version a = version(QStringLiteral("Original"), 6, 4), b = version(QStringLiteral("a/b: c?"), 6, 4),
          c = version(QStringLiteral("Original"), 3, 2);
  // The filled second version must read 200 in each channel after extraction.
  layerAs<ImageLayer>(&b.Layers.at(0))->bitmap.fill(200);
  ASSERT_EQ(saveProjectFile(file, {&a, &b, &c}), QString());

  const QString out = dir.filePath(QStringLiteral("out"));
  const ToolRun r = tool({QStringLiteral("extract"), file, out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList names = QDir(out).entryList(QDir::Files, QDir::Name);
  // Each name is the project's base name, an underscore and the version name. "/", ":" and "?"
  // become "_", and the second "Original" gets " 2". The list is sorted by name.
  EXPECT_EQ(names, (QStringList{"trip_Original 2.png", "trip_Original.png", "trip_a_b_ c_.png"}));
  const QImage second(QDir(out).filePath(QStringLiteral("trip_a_b_ c_.png")));
  ASSERT_EQ(second.size(), QSize(6, 4));
  EXPECT_EQ(second.pixelColor(2, 2), QColor(200, 200, 200));
  // The 3 x 2 image is the later "Original", so the " 2" suffix goes to the later duplicate.
  EXPECT_EQ(QImage(QDir(out).filePath(QStringLiteral("trip_Original 2.png"))).size(), QSize(3, 2));

}

// Each type the registry writes as one image comes out of that type's own writer; the
// others are refused before anything is written.
TEST(ExtractCommand, WritesEveryWritableTypeAndRefusesTheRest) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("trip.lmrd"));
  Version a = version(QStringLiteral("Original"), 6, 4);
  layerAs<ImageLayer>(&a.Layers.at(0))->bitmap.fill(200);
  ASSERT_EQ(saveProjectFile(file, {&a}), QString());

  for (const FileTypeInfo& type : fileTypes()) {
    // Only writable types are tried here; the project's own type is refused below.
    if (!type.writes || type.code == FileTypeCode::LMRD) continue;
    // The first extension, lowercased, serves both as the --format value and as the output suffix.
    const QString ext = type.extensions.first().toLower();
    const QString out = dir.filePath(ext);
    const ToolRun r = tool({QStringLiteral("extract"), file, out, QStringLiteral("--format"), ext});
    ASSERT_EQ(r.exitCode, 0) << ext.toStdString() << ": " << r.err.toStdString();
    const QString target = QDir(out).filePath(QStringLiteral("trip_Original.") + ext);
    // On success the tool prints the written file's path on one line.
    EXPECT_EQ(r.out, target + QLatin1Char('\n'));
    // Content detection must agree with the type, so output written by another type's writer under
    // this extension fails.
    EXPECT_EQ(detectFileTypeOfFile(target), type.code) << ext.toStdString();
    // Types that cannot be read back are checked only by detection.
    if (!type.reads) continue;
    Bitmap back;
    IOParams params;
    QString error;
    ASSERT_TRUE(loadImageFile(target, back, params, &error)) << ext.toStdString() << ": " << error.toStdString();
    ASSERT_EQ(back.width(), 6) << ext.toStdString();
    ASSERT_EQ(back.height(), 4) << ext.toStdString();
    const Bitmap rgb = convertToRGB24(back);
    // Pixel (2, 2) of the RGB copy: row 2, byte offset 2 * 3.
    const uint8_t* pixel = rgb.scanline(2) + 2 * 3;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], 200, 3) << ext.toStdString();  // JPEG within a few levels
  }

  // Each refused format must give exit code 2, this exact message and no output folder.
  struct Refusal {
    const char* format;
    const char* reason;
  } refusals[] = {{"nope", "it is not a known image file type"},
                  {"cr2", "saving Camera RAW files is not supported"},
                  {"lmrd", "a project holds versions, not one image"}};
  for (const auto& [format, reason] : refusals) {
    const QString out = dir.filePath(QStringLiteral("refused"));
    const ToolRun r = tool({QStringLiteral("extract"), file, out, QStringLiteral("--format"), QString::fromLatin1(format)});
    EXPECT_EQ(r.exitCode, 2) << format;
    EXPECT_EQ(r.err, QStringLiteral("error: cannot write the format \"%1\": %2\n").arg(format, reason));
    EXPECT_FALSE(QDir(out).exists()) << format;
  }
}

TEST(PackCommand, OneVersionPerImageNamedAfterItsFile) {
  QTemporaryDir dir;
  QImage red(8, 6, QImage::Format_RGB32), blue(5, 5, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  // The same file name in two folders, with a semicolon in it.
  const QString a = dir.filePath(QStringLiteral("beach;sunset.png")), b = dir.filePath(QStringLiteral("x/beach;sunset.png"));
  QDir(dir.path()).mkpath(QStringLiteral("x"));
  ASSERT_TRUE(red.save(a));
  ASSERT_TRUE(blue.save(b));
  const QString out = dir.filePath(QStringLiteral("packed.lmrd"));
  const ToolRun r = tool({QStringLiteral("pack"), out, a, b});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  const ProjectLoadResult p = loadProjectFile(out);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  ASSERT_EQ(p.versions.size(), 2u);
  // Version names come from the base name: ";" becomes "," and the duplicate gets " 2".
  EXPECT_EQ(p.versions[0].VersionName, QStringLiteral("beach,sunset"));
  EXPECT_EQ(p.versions[1].VersionName, QStringLiteral("beach,sunset 2"));
  EXPECT_EQ(p.versions[1].Layers.count(), 1);
  // Width 5 shows that the second version is the 5 x 5 image, kept in argument order.
  EXPECT_EQ(p.versions[1].IO.Width, 5);
  EXPECT_EQ(info(out).exitCode, 0);

  // Packing a missing picture to the same path fails with exit code 1.
  EXPECT_EQ(tool({QStringLiteral("pack"), out, dir.filePath(QStringLiteral("missing.png"))}).exitCode, 1);
  EXPECT_TRUE(loadProjectFile(out).ok());  // a failed pack leaves the earlier file
}

TEST(PackCommand, APictureCutShortIsRefusedWithTheReason) {
  QTemporaryDir dir;
  QByteArray whole;
  ASSERT_TRUE(encodeImage(QStringLiteral("png"), Bitmap(60, 40, PixelFormat::ie24RGB), IOParams{}, whole, nullptr));
  const QString cut = dir.filePath(QStringLiteral("cut.png"));
  QFile f(cut);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Cutting 20 bytes from the encoded PNG leaves a file the decoder refuses.
  f.write(whole.left(whole.size() - 20));  // the end of the data and the end chunk are missing
  f.close();
  const QString out = dir.filePath(QStringLiteral("packed.lmrd"));
  const ToolRun r = tool({QStringLiteral("pack"), out, cut});
  EXPECT_EQ(r.exitCode, 1);
  // The message gives the full path, then the file name, then the decoder's reason.
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("error: %1: cut.png: Invalid PNG data: ").arg(cut))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// What a file manager's thumbnailer run sees: a PNG that fits the size, or a failure
// with nothing written.
TEST(ThumbnailCommand, WritesTheStoredPictureAsPngOrNothing) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.lmrd"));
  Version a = version(QStringLiteral("Original"), 600, 300), b = version(QStringLiteral("Second"), 600, 300);
  // Only the first version is filled; the second stays as made.
  layerAs<ImageLayer>(&a.Layers.at(0))->bitmap.fill(230);
  ASSERT_EQ(saveProjectFile(file, {&a, &b}), QString());
  const QString out = dir.filePath(QStringLiteral("thumb.png"));

  ToolRun r = tool({QStringLiteral("thumbnail"), file, out, QStringLiteral("256")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QImage png;
  ASSERT_TRUE(png.load(out, "PNG"));
  // 600 x 300 fitted into 256 gives 256 x 128.
  EXPECT_EQ(png.size(), QSize(256, 128));
  EXPECT_NEAR(png.pixelColor(128, 64).red(), 230, 4);  // the first version's, not the black second

  const QString tiny = dir.filePath(QStringLiteral("tiny.lmrd")), none = dir.filePath(QStringLiteral("none.png"));
  Version c = version(QStringLiteral("Original"), 4, 4);
  ASSERT_EQ(saveProjectFile(tiny, {&c}), QString());
  // A 4 x 4 project stores no thumbnail, so the command fails with exit code 1 and writes nothing.
  r = tool({QStringLiteral("thumbnail"), tiny, none, QStringLiteral("128")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, QStringLiteral("error: %1: the project stores no thumbnail\n").arg(tiny));
  EXPECT_FALSE(QFile::exists(none));

  // A missing size, zero or a non-number each give the usage text and exit code 2.
  for (const QStringList& arguments : {QStringList{file, out}, QStringList{file, out, QStringLiteral("0")},
                                       QStringList{file, out, QStringLiteral("big")}}) {
    r = tool(QStringList{QStringLiteral("thumbnail")} + arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: lumo-project thumbnail")));
  }
  // An output folder that does not exist gives exit code 1, not the usage text.
  r = tool({QStringLiteral("thumbnail"), file, dir.filePath(QStringLiteral("no/such/folder.png")), QStringLiteral("64")});
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace lumo
