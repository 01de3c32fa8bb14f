#pragma once
// Computes an effect on the full picture on a background thread, so that the previews
// dialog stays responsive while a slow effect runs.
#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QSize>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"
#include "engine/selection/SelectionMask.h"
#include "platform/LatestJob.h"

namespace lumo {

// What a job delivers: the effect on the full picture and that result reduced for
// display; `failed` when the effect could not be applied (a result too large).
struct PreviewOutcome {
  Bitmap full;
  Bitmap display;
  bool failed = false;
};

// One job at a time. Starting a job cancels the one before it, whose result, should it
// still arrive, is dropped: only the newest job reaches `finished`, on the GUI thread.
class PreviewWorker : public QObject {
  Q_OBJECT
 public:
  // The work of a job; applyEffect unless a test puts something else in.
  using Compute = std::function<Bitmap(const ImageEffect&, const Bitmap&, const SelectionMask*,
                                       const std::atomic<bool>*)>;

  explicit PreviewWorker(QObject* parent = nullptr, Compute compute = {});
  ~PreviewWorker() override;

  // Applies `effect` to `source` within `selection` (none: everywhere) and reduces the
  // result to fit `display`. Returns the job's number.
  quint64 start(const ImageEffect& effect, const Bitmap& source, std::shared_ptr<const SelectionMask> selection,
                QSize display);
  // Drops the job under way, if any.
  void cancel() { jobs_.cancel(); }
  // True while the newest job has not delivered its result.
  bool busy() const { return jobs_.busy(); }
  quint64 job() const { return jobs_.job(); }

 signals:
  void finished(quint64 job, const lumo::PreviewOutcome& outcome);

 private:
  Compute compute_;
  LatestJob jobs_;
};

}  // namespace lumo
