/*
 * Runs jobs on a one-thread pool and posts each result back through the event loop. A shared
 * cancel flag and the job counter decide whether a result still counts.
 */
#include "platform/LatestJob.h"

#include <QMetaObject>

namespace lumo {

// With a single thread, a new job queues behind a running one instead of competing with it.
LatestJob::LatestJob(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

LatestJob::~LatestJob() {
  // No job may post to this object once it is gone.
  cancel();
  pool_.waitForDone();
}

quint64 LatestJob::launch(std::function<std::function<void()>(const std::atomic<bool>&)> work) {
  cancel();
  const quint64 job = ++job_;
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancelled;
  busy_ = true;
  pool_.start([this, job, cancelled, work = std::move(work)] {
    // A job cancelled while still queued never runs its work.
    if (*cancelled) return;
    std::function<void()> done = work(*cancelled);
    if (*cancelled) return;  // nobody waits for it any more
    QMetaObject::invokeMethod(
        this,
        [this, job, done = std::move(done)] {
          // A newer launch or a cancel between posting and delivery makes this result stale.
          if (job != job_ || !busy_) return;
          busy_ = false;
          cancel_.reset();
          done();
        },
        Qt::QueuedConnection);
  });
  return job;
}

void LatestJob::cancel() {
  if (cancel_) *cancel_ = true;
  cancel_.reset();
  // clear drops queued jobs. One already running finishes, but its flag is set.
  pool_.clear();
  busy_ = false;
}

}  // namespace lumo
