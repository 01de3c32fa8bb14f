/*
 * Keeps a per-thread chain of progress scopes, each linked to the one it hides, and turns a
 * codec's count of finished rows into whole-percent reports to the innermost scope's listener.
 */
#include "engine/io/ImageProgress.h"

#include <algorithm>
#include <limits>

namespace lumo {

namespace {

thread_local ImageProgressScope* innermost = nullptr;

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

}  // namespace

ImageProgressScope::ImageProgressScope(ImageProgressFn progress) : progress_(std::move(progress)), outer_(innermost) {
  innermost = this;
}

ImageProgressScope::~ImageProgressScope() { innermost = outer_; }

// With no listener, or with no rows, next_ stays kNever, so at() never calls report() and never
// divides by zero.
RowProgress::RowProgress(int64_t rows)
    : listener_(innermost && innermost->progress_ ? &innermost->progress_ : nullptr),
      rows_(rows),
      next_(listener_ && rows > 0 ? 0 : kNever) {}

bool RowProgress::report(int64_t done) {
  if (stopped_) return false;
  // Example: with rows_ 300 and done 7, percent is 2 and next_ becomes (3*300+99)/100 = 9, so rows
  // 8 skip the report.
  const int percent = int(std::min(done, rows_) * 100 / rows_);
  // The first row that reaches the next whole percent.
  next_ = percent >= 100 ? kNever : ((percent + 1) * rows_ + 99) / 100;
  if (!(*listener_)(percent)) {
    stopped_ = true;
    next_ = 0;  // every later call answers "stop" at once
    return false;
  }
  return true;
}

QString stoppedMessage() { return QStringLiteral("stopped before the end of the picture"); }

}  // namespace lumo
