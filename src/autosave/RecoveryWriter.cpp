#include "autosave/RecoveryWriter.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "autosave/RecoveryFolder.h"
#include "document/ProjectFile.h"

namespace lumo {

namespace {

// The copies are written behind the user's back: below the window and whatever the
// user runs, but not so low that a busy machine never gets to them. The threads of
// the project writer's compression inherit it.
void lowerThisThreadsPriority() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, pid_t(gettid()), 10);
#endif
}

QString writeInfo(const QString& path, const QByteArray& info) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(info) != info.size() || !file.commit()) return file.errorString();
  return {};
}

// The snapshot shares its pixel planes with the window until one side writes: a
// private copy made here spares the window the copy its next stroke would make.
void takeOwnCopy(Version& version, int layer) {
  if (layer < 0 || layer >= version.Layers.count()) return;
  if (auto* image = layerAs<ImageLayer>(&version.Layers.at(layer))) {
    (void)image->bitmap.mutableBits();
    if (image->bitmap.hasAlpha()) (void)image->bitmap.mutableAlphaBits();
  }
}

struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

}  // namespace

RecoveryWriter::RecoveryWriter(QObject* parent) : QObject(parent), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
  stop();
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RecoveryWriter::write(quint64 job, const QString& copyPath, const QString& infoPath, const QByteArray& info,
                           std::vector<Version> versions, int ownVersion, int ownLayer) {
  auto snapshot = std::make_shared<std::vector<Version>>(std::move(versions));
  add([this, job, copyPath, infoPath, info, snapshot, ownVersion, ownLayer](const std::atomic<bool>& stopping) {
    if (ownVersion >= 0 && ownVersion < int(snapshot->size())) takeOwnCopy((*snapshot)[size_t(ownVersion)], ownLayer);
    QString error = writeInfo(infoPath, info);
    if (error.isEmpty()) {
      std::vector<const Version*> versions;
      for (const Version& v : *snapshot) versions.push_back(&v);
      // The project writer asks before each layer; a stop ends the write there.
      error = saveProjectFile(copyPath, versions, [&stopping](int) {
        if (stopping) throw Stopped();
      });
    }
    snapshot->clear();  // the pixels the versions share with the window are let go at once
    if (stopping) return;
    QMetaObject::invokeMethod(this, [this, job, error] { emit written(job, error); }, Qt::QueuedConnection);
  });
}

void RecoveryWriter::createSession(const QString& root,
                                   std::function<void(std::unique_ptr<RecoverySession>)> made) {
  add([this, root, made](const std::atomic<bool>& stopping) {
    auto session = std::make_shared<std::unique_ptr<RecoverySession>>(RecoverySession::create(root));
    if (stopping) {
      if (*session) (*session)->remove();
      return;
    }
    QMetaObject::invokeMethod(this, [made, session] { made(std::move(*session)); }, Qt::QueuedConnection);
  });
}

void RecoveryWriter::remove(const QStringList& paths) {
  add([paths](const std::atomic<bool>&) {
    for (const QString& path : paths) QFile::remove(path);
  });
}

void RecoveryWriter::add(Job job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void RecoveryWriter::stop() {
  std::unique_lock lock(mutex_);
  jobs_.clear();
  stopping_ = true;
  idle_.wait(lock, [this] { return !busy_; });
  stopping_ = false;
}

void RecoveryWriter::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_ && jobs_.empty(); });
}

void RecoveryWriter::run() {
  lowerThisThreadsPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // quitting
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job(stopping_);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace lumo
