// Two real processes of the program: a later start hands its file or a wake-up to the
// running one and ends without a window; a first instance killed outright leaves
// nothing behind that would stop the next start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace lumo {
namespace {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"home", "config", "data", "runtime", "cache"}) QDir().mkpath(root_.filePath(sub));
    QFile::setPermissions(root_.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("HOME", root_.filePath("home"));
    env_.insert("XDG_CONFIG_HOME", root_.filePath("config"));
    env_.insert("XDG_DATA_HOME", root_.filePath("data"));
    env_.insert("XDG_CACHE_HOME", root_.filePath("cache"));
    env_.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
    env_.insert("TMPDIR", root_.path());
  }
  void TearDown() override {
    for (QProcess* p : started_) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
      delete p;
    }
  }

  QProcess* start(const QStringList& arguments, const QString& workingFolder = QString()) {
    auto* p = new QProcess;
    p->setProcessEnvironment(env_);
    p->setWorkingDirectory(workingFolder);
    p->start(QStringLiteral(LUMO_PROGRAM), arguments);
    EXPECT_TRUE(p->waitForStarted(10000));
    started_.push_back(p);
    return p;
  }
  // The first instance is ready once its socket answers a wake-up: a later start then
  // ends at once.
  QProcess* startFirst(const QStringList& arguments = {}, const QString& workingFolder = QString()) {
    QProcess* first = start(arguments, workingFolder);
    for (int attempt = 0; attempt < 100; ++attempt) {
      QThread::msleep(100);
      // The lock file and the socket beside it.
      if (QDir(root_.filePath("runtime")).entryList(QDir::System | QDir::Files | QDir::Hidden).size() >= 2) break;
    }
    QThread::msleep(500);  // the window is shown and listening
    return first;
  }
  // Closes the first instance as the session would, and waits for it to store its files.
  void terminate(QProcess* p) {
    ::kill(pid_t(p->processId()), SIGTERM);
    ASSERT_TRUE(p->waitForFinished(20000));
    EXPECT_EQ(p->exitCode(), 0);
  }
  QString recentText() const {
    QFile f(root_.filePath("data/Lumora/recent.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString picture(const QString& name) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = root_.filePath(name);
    image.save(path, "PNG");
    return path;
  }

  QTemporaryDir root_;
  QProcessEnvironment env_;
  std::vector<QProcess*> started_;
};

TEST_F(InstanceTest, ALaterStartHandsItsFileToTheRunningInstance) {
  QProcess* first = startFirst();
  const QString file = picture("handed.png");
  QProcess* second = start({file});
  ASSERT_TRUE(second->waitForFinished(15000));
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(first->state(), QProcess::Running);
  terminate(first);
  EXPECT_TRUE(recentText().contains(file)) << recentText().toStdString();
}

TEST_F(InstanceTest, ALaterStartWithoutAFileOnlyWakesTheRunningInstance) {
  QProcess* first = startFirst();
  for (const QStringList& arguments : {QStringList{}, QStringList{""}}) {
    QProcess* second = start(arguments);
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
  }
  EXPECT_EQ(first->state(), QProcess::Running);
  terminate(first);
  EXPECT_FALSE(recentText().contains(".png"));
}

TEST_F(InstanceTest, AfterTheFirstInstanceIsKilledTheNextStartIsTheFirst) {
  QProcess* first = startFirst();
  first->kill();  // SIGKILL: no chance to tidy up
  ASSERT_TRUE(first->waitForFinished(10000));
  QProcess* next = start({picture("after.png")});
  // A later instance would end within about a second; the first one keeps running.
  EXPECT_FALSE(next->waitForFinished(3000));
  EXPECT_EQ(next->state(), QProcess::Running);
  terminate(next);
  EXPECT_TRUE(recentText().contains("after.png"));
}

TEST_F(InstanceTest, AnInstanceThatCannotListenSaysWhyAndEndsWithAnError) {
  // The socket's path has room for about a hundred bytes.
  const QString deep = root_.filePath("runtime/" + QString(120, 'r'));
  ASSERT_TRUE(QDir().mkpath(deep));
  QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env_.insert("XDG_RUNTIME_DIR", deep);
  QProcess* p = start({picture("photo.png")});
  ASSERT_TRUE(p->waitForFinished(15000));
  EXPECT_NE(p->exitCode(), 0);
  EXPECT_TRUE(p->readAllStandardError().contains("Unable to start Lumora: "));
  EXPECT_FALSE(recentText().contains("photo.png"));
}

TEST_F(InstanceTest, AFirstInstanceRemembersItsRelativeFileByItsWholePath) {
  const QString file = picture("relative.png");
  QProcess* first = startFirst({"relative.png"}, root_.path());
  // A wake-up is answered from the event loop: the first instance is fully up by then.
  QProcess* wake = start({});
  ASSERT_TRUE(wake->waitForFinished(15000));
  terminate(first);
  EXPECT_EQ(recentText().trimmed(), file) << recentText().toStdString();
}

}  // namespace
}  // namespace lumo
