/*
 * Wraps LatestJob so that effects run off the GUI thread. start() captures copies of everything a
 * job reads, runs the compute function and reduces its result, and `finished` delivers the
 * outcome.
 */
#include "engine/widgets/PreviewWorker.h"

#include <stdexcept>

#include "engine/effects/ApplyEffect.h"
#include "engine/widgets/PreviewImages.h"

namespace lumo {

PreviewWorker::PreviewWorker(QObject* parent, Compute compute)
    : QObject(parent),
      compute_(compute ? std::move(compute) : Compute([](const ImageEffect& e, const Bitmap& source,
                                                         const SelectionMask* within, const std::atomic<bool>* cancel) {
        return applyEffect(e, source, within, cancel);
      })) {
}

PreviewWorker::~PreviewWorker() = default;

quint64 PreviewWorker::start(const ImageEffect& effect, const Bitmap& source,
                             std::shared_ptr<const SelectionMask> selection, QSize display) {
  return jobs_.start(
      [effect, source, selection = std::move(selection), display, compute = compute_](const std::atomic<bool>& cancel) {
        PreviewOutcome outcome;
        try {
          outcome.full = compute(effect, source, selection.get(), &cancel);
          // A null result counts as a failure.
          outcome.failed = outcome.full.isNull();
          // A cancelled job skips the reduction, since its result will be dropped.
          if (!outcome.failed && !cancel) outcome.display = reducedPicture(outcome.full, display);
        } catch (const std::exception&) {
          // Any std::exception turns into a failed outcome with empty pictures.
          outcome = PreviewOutcome{{}, {}, true};
        }
        return outcome;
      },
      [this](PreviewOutcome outcome) { emit finished(jobs_.job(), outcome); });
}

}  // namespace lumo
