/*
 * Runs BatchConverter on pictures written into a temporary "in" folder, with output going to an
 * "out" folder beside it, and checks the counts, the output files and the exact log text. The
 * BatchRun fixture collects log lines, overwrite questions and progress indices through the
 * converter's callbacks. It answers overwrite questions from a queue that falls back to No once it
 * is empty. The run helper keeps a pointer to the live converter, so a progress hook can cancel in
 * the middle of a run. Answers, hooks and settings must be set before run is called, and several
 * tests compare one worker with two.
 */
#include "batch/BatchConverter.h"

#include <deque>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BatchImages.h"
#include "batch/BatchOutput.h"
#include "batch/OperationChain.h"
#include "engine/effects/EffectsList.h"
#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using test::filesIn;
using test::patternPicture;
using test::readPicture;
using test::writePicture;

class BatchRun : public ::testing::Test {
 protected:
  // Every test starts with jpg output into out, which is not created here; tests that plant old
  // outputs create it themselves.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(in);
    settings.OutputFolder = out;
    settings.OutputType = batchOutputTypeOfExtension("jpg");
  }

  QString src(const QString& name) const { return in + '/' + name; }
  QString dst(const QString& name) const { return out + '/' + name; }

  // Sources are passed with their index in list order, the index that progress reports. self
  // points at the converter only while converter.run is executing, so onProgress may use it but
  // nothing may use it after run returns.
  BatchResult run(const QStringList& names, int workers = 2) {
    BatchCallbacks callbacks;
    callbacks.log = [&](const QString& line) { log << line; };
    // Every question is recorded. Answers are taken in order, and once the queue is empty every
    // further question gets No.
    callbacks.askOverwrite = [&](const QString& question, const QString&) {
      questions << question;
      if (answers.empty()) return OverwriteAnswer::No;
      const OverwriteAnswer a = answers.front();
      answers.pop_front();
      return a;
    };
    callbacks.progress = [&](int index) {
      progress.push_back(index);
      if (onProgress) onProgress(index);
    };
    BatchConverter converter(settings, callbacks);
    converter.setWorkers(workers);
    self = &converter;
    std::vector<BatchSource> files;
    for (const QString& name : names) files.push_back({src(name), int(files.size())});
    const BatchResult result = converter.run(in, files);
    self = nullptr;
    return result;
  }

  // The log lines of a converted file.
  QStringList savedLines(const QString& name, const QString& output, const QStringList& operations = {}) const {
    // A converted file logs its loading line, loaded line, each operation line, saving line, saved
    // line and a blank line. The two spaces after "Saving" are part of the expected text.
    return QStringList{"Loading " + src(name) + " ...", "Loaded image: " + src(name)} + operations +
           QStringList{"Saving  " + dst(output) + " ...", "File saved!", ""};
  }

  QTemporaryDir dir;
  // in and out are siblings under the temporary folder, so removing out never touches the sources.
  const QString in = dir.filePath("in"), out = dir.filePath("out");
  BatchSettings settings;
  QStringList log, questions;
  std::vector<int> progress;
  std::deque<OverwriteAnswer> answers;
  std::function<void(int)> onProgress;
  BatchConverter* self = nullptr;
};

TEST_F(BatchRun, ATiffBecomesAJpegUnderTheSameName) {
  writePicture(src("a.tif"), patternPicture(40, 30));
  const BatchResult r = run({"a.tif"});
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(filesIn(out), QStringList{"a.jpg"});
  IOParams found;
  const Bitmap b = readPicture(dst("a.jpg"), &found);
  EXPECT_EQ(found.FileType, FileTypeCode::JPEG);
  EXPECT_EQ(b.width(), 40);
  EXPECT_EQ(log, (savedLines("a.tif", "a.jpg") + QStringList{"Processing completed!"}));
  EXPECT_EQ(progress, std::vector<int>{0});
}

TEST_F(BatchRun, TheSourceFolderIsRefusedAsOutputBeforeAnythingIsWritten) {
  writePicture(src("a.png"), patternPicture(8, 8));
  ASSERT_TRUE(QFile::link(in, dir.filePath("link")));
  // The output folder is given as the input folder itself, with a trailing slash, with "/./", and
  // through a symbolic link. PNG output makes a.png collide with its source, and each spelling
  // must be refused with no log line and the source bytes unchanged.
  for (const QString& output : {in, in + "/", in + "/./", dir.filePath("link")}) {
    settings.OutputFolder = output;
    settings.OutputType = batchOutputTypeOfExtension("png");  // a.png would overwrite its source
    const QByteArray before = [&] {
      QFile f(src("a.png"));
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    const BatchResult r = run({"a.png"});
    EXPECT_EQ(r.error, "Input path and output path are the same!") << output.toStdString();
    EXPECT_TRUE(log.isEmpty());
    QFile f(src("a.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(filesIn(in), QStringList{"a.png"});
  }
  // A folder name of only spaces counts as none, and no output folder is created.
  settings.OutputFolder = "  ";
  EXPECT_EQ(run({"a.png"}).error, "Output path not specified!");
  EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(BatchRun, NonImagesAreSkippedAndALoadErrorDoesNotStopTheRun) {
  QFile text(src("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just words\n");
  text.close();
  QFile broken(src("broken.jpg"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\xFF\xD8\xFF\xE0 not really a JPEG");
  broken.close();
  writePicture(src("good.png"), patternPicture(10, 10));

  const BatchResult r = run({"notes.txt", "broken.jpg", "good.png"});
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.skipped, 1);
  // Eleven lines: one for the skipped text file, four for the failed JPEG (loading, error, reason,
  // blank), five for good.png, and the closing line.
  ASSERT_EQ(log.size(), 11);
  // The wording after the prefix comes from the decoder, so only the start of the reason is
  // checked before the line is removed.
  EXPECT_TRUE(log[3].startsWith("broken.jpg: Invalid JPEG data: ")) << log[3].toStdString();  // the reason
  log.removeAt(3);
  EXPECT_EQ(log, (QStringList{"Skipping non-image: " + src("notes.txt"), "Loading " + src("broken.jpg") + " ...",
                             "LOAD ERROR: " + src("broken.jpg"), ""} +
                     savedLines("good.png", "good.jpg") + QStringList{"Processing completed!"}));
  EXPECT_EQ(filesIn(out), QStringList{"good.jpg"});
  // Progress is reported for every file, including the skipped and the failed one.
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2}));
}

// The editor opens what was read of a photo cut short; the converter never writes such
// a picture as if it were whole.
TEST_F(BatchRun, APhotoCutShortIsRefusedWithTheReasonInTheLog) {
  QByteArray whole;
  ASSERT_TRUE(encodeImage("jpg", patternPicture(64, 64), IOParams{}, whole, nullptr));
  QFile cut(src("cut.jpg"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // Half of a valid encoded JPEG gives a file that starts correctly but ends early.
  cut.write(whole.left(whole.size() / 2));
  cut.close();
  const BatchResult r = run({"cut.jpg"});
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(log, (QStringList{"Loading " + src("cut.jpg") + " ...", "LOAD ERROR: " + src("cut.jpg"),
                             "cut.jpg: Invalid JPEG data: Premature end of JPEG file", "", "Processing completed!"}));
  EXPECT_TRUE(filesIn(out).isEmpty());
}

TEST_F(BatchRun, ExistingOutputsAreAskedForUntilYesToAll) {
  QDir().mkpath(out);
  for (const char* name : {"a", "b", "c", "d"}) {
    writePicture(src(QString(name) + ".png"), patternPicture(12, 12));
    QFile old(dst(QString(name) + ".jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Yes rewrites a.jpg, No keeps b.jpg, and YesToAll rewrites c.jpg and also d.jpg without a
  // fourth question. That gives three converted files and one skipped, and b.jpg keeps its 3
  // bytes.
  answers = {OverwriteAnswer::Yes, OverwriteAnswer::No, OverwriteAnswer::YesToAll};
  const BatchResult r = run({"a.png", "b.png", "c.png", "d.png"});
  EXPECT_EQ(questions, (QStringList{"The file a.jpg already exists in the output folder. Rewrite the file?",
                                    "The file b.jpg already exists in the output folder. Rewrite the file?",
                                    "The file c.jpg already exists in the output folder. Rewrite the file?"}));
  EXPECT_EQ(r.converted, 3);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(QFileInfo(dst("b.jpg")).size(), 3);  // No left it alone
  EXPECT_GT(QFileInfo(dst("d.jpg")).size(), 3);  // rewritten without asking
  EXPECT_EQ(log, (savedLines("a.png", "a.jpg") + savedLines("c.png", "c.jpg") + savedLines("d.png", "d.jpg") +
                     QStringList{"Processing completed!"}));
}

TEST_F(BatchRun, CancelToTheQuestionStopsBeforeTheNextFileIsWritten) {
  QDir().mkpath(out);
  for (const char* name : {"a", "b", "c"}) writePicture(src(QString(name) + ".png"), patternPicture(12, 12));
  QFile old(dst("b.jpg"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // Cancel at b.jpg keeps b's old file and converts nothing after it. Unlike a cancel from
  // progress, it logs no "Cancelled!" line.
  answers = {OverwriteAnswer::Cancel};
  const BatchResult r = run({"a.png", "b.png", "c.png"});
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(filesIn(out), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(QFileInfo(dst("b.jpg")).size(), 3);
  EXPECT_EQ(log, (savedLines("a.png", "a.jpg") + QStringList{"Processing completed!"}));
}

TEST_F(BatchRun, CancelDuringTheRunLogsAndStopsBeforeTheNextFile) {
  for (const char* name : {"a", "b", "c"}) writePicture(src(QString(name) + ".png"), patternPicture(12, 12));
  // The hook cancels at the first progress call, through the converter pointer that run sets.
  onProgress = [&](int) { self->cancel(); };
  const BatchResult r = run({"a.png", "b.png", "c.png"});
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(filesIn(out), QStringList{"a.jpg"});
  EXPECT_EQ(log, (savedLines("a.png", "a.jpg") + QStringList{"Cancelled!", "Processing completed!"}));
}

TEST_F(BatchRun, TwoSourcesOfOneNameMeetTheQuestionInFileOrder) {
  // a.png and a.tif both become a.jpg: the second finds the first's output, even when
  // both were worked on at once.
  writePicture(src("a.png"), patternPicture(10, 10, 1));
  writePicture(src("a.tif"), patternPicture(10, 10, 2));
  answers = {OverwriteAnswer::No};
  // Runs with two workers, so a.tif may be worked on alongside a.png. Still only one question is
  // asked, and No keeps a.png's output.
  run({"a.png", "a.tif"});
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(log, (savedLines("a.png", "a.jpg") + QStringList{"Processing completed!"}));
}

// Seven pictures, with widths cycling through 20, 110 and 200 and growing heights, are halved and
// given contrast, first with one worker and then with two. The log and every output's bytes must
// come out identical.
TEST_F(BatchRun, TwoAtOnceGiveTheLogAndFilesOfOneAfterAnother) {
  settings.Resizing = BatchResize::By;
  settings.ScaleValue = 50;
  settings.Contrast = 20;
  settings.OutputType = batchOutputTypeOfExtension("png");
  QStringList names;
  for (int i = 0; i < 7; ++i) {
    names << QString("p%1.png").arg(i);
    writePicture(src(names.back()), patternPicture(20 + 90 * (i % 3), 30 + 7 * i, i));
  }
  run(names, 1);
  const QStringList oneLog = log;
  std::vector<QByteArray> oneFiles;
  for (const QString& name : names) {
    QFile f(dst(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    oneFiles.push_back(f.readAll());
  }
  // The first run's outputs are removed so that the second run writes fresh files without meeting
  // overwrite questions.
  QDir(out).removeRecursively();
  log.clear();
  run(names, 2);
  EXPECT_EQ(log, oneLog);
  for (size_t i = 0; i < names.size(); ++i) {
    QFile f(dst(names[qsizetype(i)]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), oneFiles[i]) << names[qsizetype(i)].toStdString();
  }
  // The resize line appears once per file, seven times in all; 50 percent shows as width 50,
  // height 50.
  EXPECT_EQ(oneLog.count("Performing operation: Resize: width 50, height 50, keep aspect ratio, filter Fast Linear, "
                         "by percent"),
            7);
}

TEST_F(BatchRun, AutoRotateTurnsThePixelsAndSavesOrientationOne) {
  IOParams turned;
  turned.EXIF_HasEXIFData = true;
  turned.EXIF_Orientation = 6;  // stored sideways: shown turned right
  turned.EXIF_Make = "Camera";
  writePicture(src("cam.jpg"), patternPicture(40, 20), turned);
  // Rotation 0 keeps the pixels as stored, 40x20 with tag 6. Rotation 1 turns them to 20x40 and
  // writes orientation 1, so the turn is not applied a second time when the picture is shown.
  for (const int rotation : {0, 1}) {
    settings.Rotation = rotation;
    QDir(out).removeRecursively();
    run({"cam.jpg"});
    QFile f(dst("cam.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    int w = 0, h = 0, orientation = 0;
    ASSERT_TRUE(readJpegHeader(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), w, h,
                               orientation));
    if (rotation == 1) {
      EXPECT_EQ(QSize(w, h), QSize(20, 40));
      EXPECT_EQ(orientation, 1);
    } else {  // pixels as stored, and the tag that says how to show them
      EXPECT_EQ(QSize(w, h), QSize(40, 20));
      EXPECT_EQ(orientation, 6);
    }
  }
}

TEST_F(BatchRun, ColorsChoiceSetsTheSavedDepth) {
  settings.OutputType = batchOutputTypeOfExtension("png");
  // Choices 1 to 5 map onto saved formats. Choice 5 is saved as 24-bit RGB plus an alpha plane,
  // the only case that has alpha.
  const struct {
    int choice;
    const char* line;
    PixelFormat format;
    bool alpha;
  } cases[] = {
      {1, "Converted to black & white", PixelFormat::ie1g, false},
      {2, "Converted to 256 colors", PixelFormat::ie8p, false},
      {3, "Converted to gray-scale", PixelFormat::ie16g, false},
      {4, "Converted to 24 bit", PixelFormat::ie24RGB, false},
      {5, "Converted to 32 bit", PixelFormat::ie24RGB, true},
  };
  writePicture(src("a.png"), patternPicture(16, 16));
  for (const auto& c : cases) {
    settings.OutputColor = c.choice;
    QDir(out).removeRecursively();
    log.clear();
    run({"a.png"});
    EXPECT_TRUE(log.contains(c.line)) << c.choice;
    const Bitmap b = readPicture(dst("a.png"));
    EXPECT_EQ(b.format(), c.format) << c.choice;
    EXPECT_EQ(b.hasAlpha(), c.alpha) << c.choice;
  }
}

TEST_F(BatchRun, StripMetaDataLeavesTheExifOut) {
  IOParams tagged;
  tagged.EXIF_HasEXIFData = true;
  tagged.EXIF_Make = "Camera";
  writePicture(src("a.jpg"), patternPicture(16, 16), tagged);
  for (const bool strip : {false, true}) {
    settings.StripMetaData = strip;
    QDir(out).removeRecursively();
    run({"a.jpg"});
    IOParams found;
    readPicture(dst("a.jpg"), &found);
    // With stripping, the camera make is gone; without it, the make survives the conversion.
    EXPECT_EQ(found.EXIF_Make, strip ? QString() : QString("Camera"));
  }
}

TEST_F(BatchRun, DicomCompressionListMapsOntoTheStoredCodes) {
  settings.OutputType = batchOutputTypeOfExtension("dcm");
  // The dcm extension must resolve to a known output type before the loop relies on it.
  ASSERT_GE(settings.OutputType, 0);
  writePicture(src("a.png"), patternPicture(16, 16));
  const DicomCompression expected[] = {DicomCompression::Uncompressed, DicomCompression::RLE, DicomCompression::JPEG,
                                       DicomCompression::JPEG2000, DicomCompression::LosslessJPEG2000};
  // The index 0 to 4 is the setting, and the expected array gives the code each index must store.
  // The output is looked for as a.dicom.
  for (int index = 0; index < 5; ++index) {
    settings.DicomCompression = index;
    QDir(out).removeRecursively();
    run({"a.png"});
    IOParams found;
    readPicture(dst("a.dicom"), &found);
    EXPECT_EQ(found.DICOM_Compression, expected[index]) << index;
  }
}

TEST_F(BatchRun, AReducedJpegDecodeKeepsTheSizeAndTheLook) {
  // A resize to much smaller lets the JPEG decode at a fraction; the result matches the
  // chain run on the whole picture in size and closely in look.
  IOParams quality;
  quality.JPEG_Quality = 95;
  writePicture(src("big.jpg"), test::photoPicture(1203, 801), quality);
  const struct {
    BatchResize mode;
    int width, height, percent;
  } cases[] = {{BatchResize::To, 300, 100000, 0}, {BatchResize::By, 0, 0, 23}, {BatchResize::To, 140, 140, 0}};
  for (const auto& c : cases) {
    settings.Resizing = c.mode;
    settings.DimensionsWidth = c.width;
    settings.DimensionsHeight = c.height;
    settings.ScaleValue = c.percent;
    settings.Filter = 5;
    settings.OutputType = batchOutputTypeOfExtension("png");
    QDir(out).removeRecursively();
    run({"big.jpg"});
    const Bitmap fast = readPicture(dst("big.png"));
    // The reference applies the same operation chain to the fully decoded source.
    const Bitmap whole = operationChain(settings).apply(readPicture(src("big.jpg")));
    ASSERT_EQ(fast.width(), whole.width());
    ASSERT_EQ(fast.height(), whole.height());
    double difference = 0;
    for (int y = 0; y < fast.height(); ++y)
      for (int x = 0; x < fast.width() * 3; ++x) difference += std::abs(fast.scanline(y)[x] - whole.scanline(y)[x]);
    // The mean absolute difference per byte, over three bytes per pixel, must stay under 2.5.
    EXPECT_LT(difference / (fast.width() * fast.height() * 3.0), 2.5) << c.width << " " << c.percent;
  }
}

}  // namespace
}  // namespace lumo
