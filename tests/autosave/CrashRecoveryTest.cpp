// The real editor, started as a process of its own, is killed outright at random
// moments (some of them while a copy is being written) a few dozen times, and started
// again each time. What it leaves behind must read whole and equal, layer by layer, a
// copy whose write completed, and the next start must restore exactly that.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "autosave/RecoveryFixtures.h"
#include "autosave/RecoveryFolder.h"
#include "document/ProjectFile.h"
#include "support/PrivateUser.h"

namespace lumo {
namespace {

struct EditorLog {
  QByteArray start;                 // "opened" or "restored", and the digest
  std::map<QByteArray, QByteArray> pending;  // job -> digest
  std::vector<QByteArray> done;     // jobs, in order
  QStringList messages;
  bool ready = false;
};

EditorLog parse(const QByteArray& text) {
  EditorLog run;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words[0] == "ready") run.ready = true;
    else if (words[0] == "opened" || words[0] == "restored") run.start = line;
    else if (words[0] == "pending" && words.size() == 3) run.pending[words[1]] = words[2];
    else if (words[0] == "done") run.done.push_back(words.value(1));
    else if (words[0] == "message" || words[0] == "failed") run.messages << QString::fromUtf8(line);
  }
  return run;
}

class CrashRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { env_ = privateUserEnvironment(QDir(root_.path())); }
  QByteArray logSince(qint64 offset) const {
    QFile f(root_.filePath("log.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(offset);
    return f.readAll();
  }
  qint64 logSize() const { return QFileInfo(root_.filePath("log.txt")).size(); }

  QTemporaryDir root_;
  QProcessEnvironment env_;
};

// Waits for `done` to hold, with a deadline far beyond what a busy machine needs.
template <typename Done>
bool waitFor(Done done, int deadlineMs = 60000) {
  QElapsedTimer waiting;
  waiting.start();
  while (!done()) {
    if (waiting.elapsed() > deadlineMs) return false;
    QThread::msleep(1);
  }
  return true;
}

TEST_F(CrashRecoveryTest, WhatAKilledEditorLeavesIsTheLastCopyWrittenWholeAndTheNextStartRestoresIt) {
  const QString recovery = root_.filePath("data/Lumora/recovery");
  QRandomGenerator random(20261213);
  constexpr int kKills = 24;
  std::optional<QByteArray> onDisk;  // the digest of the copy the last kill left, if any
  int killsWhileWriting = 0, copiesFound = 0;
  for (int kills = 1; kills <= kKills; ++kills) {
    SCOPED_TRACE(kills);
    const qint64 offset = logSize();
    QProcess editor;
    editor.setProcessEnvironment(env_);
    editor.start(QStringLiteral(LUMO_CRASH_EDITOR), {root_.filePath("log.txt"), QString::number(random.generate())});
    ASSERT_TRUE(editor.waitForStarted(60000));
    ASSERT_TRUE(waitFor([&] { return parse(logSince(offset)).ready; })) << logSince(offset).toStdString();

    // The moment of the kill follows what the editor does, not the clock: a third of
    // the kills at a random moment, a third as soon as a copy was taken (its write is
    // under way), a third a moment after a copy was written.
    switch (kills % 3) {
      case 0: QThread::msleep(random.bounded(400)); break;
      case 1: {
        const size_t before = parse(logSince(offset)).pending.size();
        ASSERT_TRUE(waitFor([&] { return parse(logSince(offset)).pending.size() > before; }));
        break;
      }
      case 2: {
        const size_t before = parse(logSince(offset)).done.size();
        ASSERT_TRUE(waitFor([&] { return parse(logSince(offset)).done.size() > before; }));
        QThread::msleep(random.bounded(50));
        break;
      }
    }
    editor.kill();
    ASSERT_TRUE(editor.waitForFinished(60000));

    const EditorLog run = parse(logSince(offset));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
    // The start restored exactly what the previous kill left.
    if (onDisk) {
      EXPECT_EQ(run.start, "restored " + *onDisk);
    } else {
      EXPECT_TRUE(run.start.startsWith("opened ")) << run.start.toStdString();
    }
    // What may be on disk now: the newest copy whose completion was logged (or, before
    // any, the restored one), or the copy taken after it if its write got that far.
    std::optional<QByteArray> completed = onDisk;
    if (!run.done.empty()) completed = run.pending.at(run.done.back());
    std::optional<QByteArray> inFlight;
    for (const auto& [job, digest] : run.pending)
      if (run.done.empty() || job.toULongLong() > run.done.back().toULongLong()) inFlight = digest;
    killsWhileWriting += inFlight ? 1 : 0;

    std::vector<DamagedCopy> damaged;
    std::vector<LeftSession> left = findLeftCopies(recovery, damaged);
    EXPECT_TRUE(damaged.empty());
    std::vector<const LeftCopy*> copies;
    for (const LeftSession& s : left)
      for (const LeftCopy& c : s.copies) copies.push_back(&c);
    ASSERT_LE(copies.size(), 1u);
    if (copies.empty()) {
      EXPECT_FALSE(completed) << "a completed copy is missing";
      onDisk.reset();
      continue;
    }
    ++copiesFound;
    EXPECT_EQ(copies[0]->info.fileName, "/crash/test.lmrd");
    const ProjectLoadResult read = loadProjectFile(copies[0]->copyPath);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const QByteArray digest = testing_recovery::versionsDigest(read.versions);
    EXPECT_TRUE(digest == completed || digest == inFlight) << "the copy matches no completed write";
    onDisk = digest;
  }  // the sessions taken over for the look are let go for the next start
  // A kill as soon as a copy was taken lands in its write but for a rare one.
  EXPECT_GE(killsWhileWriting, 1);
  EXPECT_GE(copiesFound, kKills / 3);
  std::printf("%d kills, %d while a copy was being written, %d copies found\n", kKills, killsWhileWriting, copiesFound);
}

}  // namespace
}  // namespace lumo
