#pragma once
// The one background thread that writes recovery copies, at a low priority, one job
// after another in the order they were given: a copy that is deleted later is deleted
// after its write, never before. Each file replaces the previous one in one rename, so
// a copy on disk is always a whole one.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "document/Version.h"

namespace lumo {

class RecoverySession;

class RecoveryWriter : public QObject {
  Q_OBJECT
 public:
  explicit RecoveryWriter(QObject* parent = nullptr);
  ~RecoveryWriter() override;  // stops the job under way and waits for the thread

  // Writes `info` to `infoPath`, then `versions` as a project to `copyPath`; `written`
  // tells the outcome of job `job`. The pixels of layer `ownLayer` of version
  // `ownVersion` (the one the user paints on next, most likely) are first copied here,
  // so the window's next stroke on it need not copy the whole layer.
  void write(quint64 job, const QString& copyPath, const QString& infoPath, const QByteArray& info,
             std::vector<Version> versions, int ownVersion = -1, int ownLayer = -1);
  // Makes a new session in `root` (its folders and lock cost the window nothing);
  // `made` receives it, or nullptr when it cannot be made, on the owner's thread.
  void createSession(const QString& root, std::function<void(std::unique_ptr<RecoverySession>)> made);
  // Deletes the files once the jobs given before are done.
  void remove(const QStringList& paths);
  // Drops the jobs that have not started and stops the one under way (a copy cut
  // short leaves the previous copy as it was); returns once nothing runs.
  void stop();
  // Returns once every job given so far is done.
  void waitUntilIdle();

 signals:
  // On the thread of the writer's owner; `error` is empty when the copy was written.
  void written(quint64 job, const QString& error);

 private:
  using Job = std::function<void(const std::atomic<bool>& stopping)>;
  void add(Job job);
  void run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false, quit_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace lumo
