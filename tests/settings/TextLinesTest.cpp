/*
 * Tests readTextLines and writeTextLines, which read and write UTF-8 text files as lists of lines.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/TextLines.h"

namespace lumo {
namespace {

TEST(TextLines, EveryLineCountsButTheBreakAfterTheLast) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // Only one break after the last line is dropped. A file holding just a line break is one empty
  // line, "Warm\n\n" still ends in an empty line, and a leading byte order mark is stripped.
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"Warm\nCool", {"Warm", "Cool"}},
      {"Warm\nCool\n", {"Warm", "Cool"}},
      {"Warm\r\n\r\nCool\r\n", {"Warm", "", "Cool"}},
      {"\xEF\xBB\xBF\xC3\x89t\xC3\xA9\r\n", {QString::fromUtf8("\xC3\x89t\xC3\xA9")}},
      {"Warm\n\n", {"Warm", ""}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    QFile file(dir.filePath("lines.dt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(readTextLines(file.fileName()), c.lines) << c.bytes.toStdString();
  }
  // A missing file gives std::nullopt, unlike an empty file, which gives an empty list.
  EXPECT_EQ(readTextLines(dir.filePath("missing.dt")), std::nullopt);
}

TEST(TextLines, WhatIsWrittenReadsBackLineForLine) {
  QTemporaryDir dir;
  const QString file = dir.filePath("new/folder/presetsnames.dt");
  const QStringList lines{"Warm", "", QString::fromUtf8("S\xC3\xA9pia"), " spaced "};
  ASSERT_TRUE(writeTextLines(file, lines));
  EXPECT_EQ(readTextLines(file), lines);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Written files start with a byte order mark and end each line with CRLF. Spaces at the edges of
  // a line are kept.
  EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBFWarm\r\n\r\nS\xC3\xA9pia\r\n spaced \r\n"));
  // Writing to a path where a folder exists returns false.
  EXPECT_FALSE(writeTextLines(dir.filePath("new"), lines)) << "a folder is no file";
}

}  // namespace
}  // namespace lumo
