// lumo-batch, run as scripts run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BatchImages.h"
#include "batch/BatchOutput.h"
#include "batch/BatchSettings.h"

namespace lumo {
namespace {

using test::filesIn;
using test::patternPicture;
using test::readPicture;
using test::writePicture;

// Result of one tool run: the exit code (-1 when the process did not end normally), standard
// output split into lines, and standard error as one string.
struct ToolRun {
  int exitCode;
  QStringList out;
  QString err;
};

class BatchTool : public ::testing::Test {
 protected:
  // Every test starts with two pictures of different types and sizes; the 60 by 40 a.tif gives the
  // resize checks a known width. The out folder is left for the tool to make.
  void SetUp() override {
    QDir().mkpath(in);
    writePicture(in + "/a.tif", patternPicture(60, 40));
    writePicture(in + "/b.png", patternPicture(30, 30));
  }

  ToolRun tool(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Setting XDG_DATA_HOME inside the temporary folder keeps the tool away from the real user's
    // converter.ini and lets a test place its own one there.
    env.insert("XDG_DATA_HOME", dir.filePath("data"));  // the user's own converter.ini lives there
    p.setProcessEnvironment(env);
    // LUMO_BATCH_TOOL is a macro holding the path of the tool's executable.
    p.start(QStringLiteral(LUMO_BATCH_TOOL), arguments);
    // A run that does not finish within 60 seconds fails the test, but whatever output was read is
    // still returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Dropping the final newline keeps split from adding an empty last entry, so out.last() is the
    // last message printed.
    if (out.endsWith('\n')) out.chop(1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out.split('\n'),
            QString::fromUtf8(p.readAllStandardError())};
  }

  // Every call rewrites the same s.ini, so the file always holds the settings passed last.
  QString settingsFile(const BatchSettings& s) {
    const QString path = dir.filePath("s.ini");
    EXPECT_TRUE(writeBatchSettings(path, s));
    return path;
  }

  QTemporaryDir dir;
  // out is never made by the fixture; the start failure cases rely on it staying absent.
  const QString in = dir.filePath("in"), out = dir.filePath("out");
};

TEST_F(BatchTool, ConvertsEveryImageWithTheSettingsAndExitsZero) {
  BatchSettings s;
  s.Resizing = BatchResize::By;
  s.ScaleValue = 50;
  s.OutputType = batchOutputTypeOfExtension("bmp");
  // Options come first, then the input folder, then the output folder.
  const ToolRun r = tool({"--settings", settingsFile(s), in, out});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(filesIn(out), (QStringList{"a.bmp", "b.bmp"}));
  // Scaling by 50 percent takes the 60-pixel width of a.tif to 30.
  EXPECT_EQ(readPicture(out + "/a.bmp").width(), 30);
  EXPECT_EQ(r.out.first(), "Loading " + in + "/a.tif ...");
  EXPECT_EQ(r.out.last(), "Processing completed!");
  EXPECT_EQ(r.out.count("File saved!"), 2);

  // --type chooses the type over the settings.
  EXPECT_EQ(tool({"--settings", settingsFile(s), "--type", "png", in, out}).exitCode, 0);
  EXPECT_TRUE(QFileInfo::exists(out + "/a.png"));
}

TEST_F(BatchTool, WithoutSettingsUsesTheUsersOwnConverterIni) {
  BatchSettings s;
  s.Resizing = BatchResize::To;
  s.DimensionsWidth = s.DimensionsHeight = 12;
  // This path is XDG_DATA_HOME from tool() followed by Lumora/converter.ini, where the tool looks
  // when no --settings is given.
  ASSERT_TRUE(writeBatchSettings(dir.filePath("data/Lumora/converter.ini"), s));
  EXPECT_EQ(tool({"--type", "jpg", in, out}).exitCode, 0);
  // Resizing to 12 by 12 with the aspect ratio kept by default makes the 60 by 40 picture 12 wide.
  EXPECT_EQ(readPicture(out + "/a.jpg").width(), 12);
}

TEST_F(BatchTool, SkipsExistingFilesUnlessToldToOverwrite) {
  ASSERT_EQ(tool({"--type", "png", in, out}).exitCode, 0);
  // b.png is replaced by three bytes, so its size afterwards shows whether a later run rewrote it.
  QFile marker(out + "/b.png");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.write("old");
  marker.close();

  ToolRun r = tool({"--type", "png", in, out});
  EXPECT_EQ(r.exitCode, 0);
  // Without --overwrite both outputs are skipped and nothing else is printed apart from the
  // closing line.
  EXPECT_EQ(r.out, (QStringList{"Skipping existing file: " + out + "/a.png", "Skipping existing file: " + out + "/b.png",
                                "Processing completed!"}));
  EXPECT_EQ(QFileInfo(out + "/b.png").size(), 3);

  r = tool({"--overwrite", "--type", "png", in, out});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.count("File saved!"), 2);
  EXPECT_GT(QFileInfo(out + "/b.png").size(), 3);
}

TEST_F(BatchTool, ExitsOneWhenAFileFailedAfterTheWholeRun) {
  // A file with a .jpg name that does not load; its name sorts before a.tif and b.png.
  QFile broken(in + "/0broken.jpg");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\xFF\xD8\xFF\xE0 not really a JPEG");
  broken.close();
  const ToolRun r = tool({"--type", "jpg", in, out});
  // One failed file gives exit code 1, yet the other two files are still saved and the run still
  // prints its closing line.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains("LOAD ERROR: " + in + "/0broken.jpg"));
  EXPECT_EQ(r.out.count("File saved!"), 2);
  EXPECT_EQ(r.out.last(), "Processing completed!");
}

TEST_F(BatchTool, ExitsTwoWhenTheRunCannotStart) {
  const struct {
    QStringList arguments;
    QString message;
  } cases[] = {
      {{in, in + "/"}, "Input path and output path are the same!\n"},
      {{"--type", "jpg", in, ""}, "Output path not specified!\n"},
      {{"--type", "heic", in, out}, "Cannot write files of the type heic\n"},
      {{"--settings", dir.filePath("missing.ini"), in, out}, "Cannot read the settings file " + dir.filePath("missing.ini") + "\n"},
      {{dir.filePath("nowhere"), out}, "No such folder: " + dir.filePath("nowhere") + "\n"},
      {{in}, ""},
      {{"--sideways", in, out}, ""},
  };
  // Each case must fail before any work: exit code 2, the exact error text where one is given, the
  // input folder untouched and no output folder made. The cases with a missing output argument or
  // an unknown option check only the exit code.
  for (const auto& c : cases) {
    const ToolRun r = tool(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
    if (!c.message.isEmpty()) EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(filesIn(in), (QStringList{"a.tif", "b.png"}));
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

}  // namespace
}  // namespace lumo
