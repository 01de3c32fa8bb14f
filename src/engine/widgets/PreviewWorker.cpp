#include "engine/widgets/PreviewWorker.h"

#include <stdexcept>

#include <QMetaObject>

#include "engine/effects/ApplyEffect.h"
#include "engine/widgets/PreviewImages.h"

namespace lumo {

PreviewWorker::PreviewWorker(QObject* parent, Compute compute)
    : QObject(parent),
      compute_(compute ? std::move(compute) : Compute([](const ImageEffect& e, const Bitmap& source,
                                                         const SelectionMask* within, const std::atomic<bool>* cancel) {
        return applyEffect(e, source, within, cancel);
      })) {
  pool_.setMaxThreadCount(1);
}

PreviewWorker::~PreviewWorker() {
  // No job may post to this object once it is gone.
  cancel();
  pool_.waitForDone();
}

quint64 PreviewWorker::start(const ImageEffect& effect, const Bitmap& source,
                             std::shared_ptr<const SelectionMask> selection, QSize display) {
  cancel();
  const quint64 job = ++job_;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  busy_ = true;
  pool_.start([this, job, effect, source, selection = std::move(selection), display, cancel, compute = compute_] {
    if (*cancel) return;
    PreviewOutcome outcome;
    try {
      outcome.full = compute(effect, source, selection.get(), cancel.get());
      if (*cancel) return;  // nobody waits for it any more
      outcome.failed = outcome.full.isNull();
      if (!outcome.failed) outcome.display = reducedPicture(outcome.full, display);
    } catch (const std::exception&) {
      outcome = PreviewOutcome{{}, {}, true};
    }
    QMetaObject::invokeMethod(this, [this, job, outcome] { deliver(job, outcome); }, Qt::QueuedConnection);
  });
  return job;
}

void PreviewWorker::cancel() {
  if (cancel_) *cancel_ = true;
  cancel_.reset();
  pool_.clear();
  busy_ = false;
}

void PreviewWorker::deliver(quint64 job, const PreviewOutcome& outcome) {
  if (job != job_ || !busy_) return;
  busy_ = false;
  cancel_.reset();
  emit finished(job, outcome);
}

}  // namespace lumo
