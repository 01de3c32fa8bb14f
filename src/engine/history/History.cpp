/*
 * Keeps the undo and redo lists and drives the transactions that add to them. begin() builds a
 * step of the requested kind that captures what the change may touch, marks the history as
 * changing, and decides whether the step will merge into the newest undo step. Transaction::commit
 * or cancel hands the step back, and History records, merges or exchanges it before reporting
 * through changed(). Every undo and redo goes through steps(), which exchanges entries one at a
 * time.
 */
#include "engine/history/History.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace lumo {

namespace {

// `total` with what `next` changed as well: the same layers' regions or layers grow,
// anything else redraws the whole stack.
void addChange(HistoryChange& total, const HistoryChange& next, bool& first) {
  if (first) {
    // The first change is taken whole except for its cause, which steps() has already set for the
    // whole batch.
    const HistoryChange::Cause cause = total.cause;
    total = next;
    total.cause = cause;
    first = false;
    return;
  }
  // Changes of different kinds, or stack changes, cannot be summed by layer, so the total widens
  // to a whole-stack redraw.
  if (total.kind != next.kind || total.kind == StepKind::Stack) {
    total.kind = StepKind::Stack;
    total.layers.clear();
    total.area = QRect();
    return;
  }
  // Regions of different layers cannot share one rectangle, so the total falls back to redrawing
  // those layers' whole pixels.
  if (total.kind == StepKind::Region && total.layers != next.layers) {
    total.kind = StepKind::LayerPixels;
    total.area = QRect();
  }
  for (int layer : next.layers)
    if (std::find(total.layers.begin(), total.layers.end(), layer) == total.layers.end()) total.layers.push_back(layer);
  if (total.kind == StepKind::Region) total.area |= next.area;
}

}  // namespace

// ---- Transactions ----

History::Transaction::Transaction(Transaction&& other) noexcept { *this = std::move(other); }

History::Transaction& History::Transaction::operator=(Transaction&& other) noexcept {
  if (this != &other) {
    // An open transaction that is overwritten is cancelled first, so the history is not left
    // changing with a step nobody can finish.
    if (isOpen()) cancel();
    history_ = std::exchange(other.history_, nullptr);
    caption_ = std::move(other.caption_);
    mergeKey_ = std::move(other.mergeKey_);
    merging_ = other.merging_;
    step_ = std::move(other.step_);
  }
  return *this;
}

History::Transaction::~Transaction() {
  if (isOpen()) cancel();
}

void History::Transaction::grow(const QRect& area) {
  if (!isOpen()) throw std::logic_error("the change is over");
  step_->capture(history_->stack_, area);
}

void History::Transaction::commit() {
  if (!isOpen()) throw std::logic_error("the change is over");
  // history_ is cleared before History::commit runs, so the transaction counts as closed even if
  // that call throws, and the destructor will not cancel it.
  History* history = std::exchange(history_, nullptr);
  history->commit(*this);
}

void History::Transaction::cancel() {
  if (!isOpen()) return;
  History* history = std::exchange(history_, nullptr);
  history->cancel(*this);
}

History::Transaction History::begin(const QString& caption, StepKind kind, const std::vector<int>& layers,
                                    const QRect& area, const QString& mergeKey) {
  if (changing_) throw std::logic_error("another change is under way");
  for (int layer : layers)
    if (layer < 0 || layer >= stack_.count()) throw std::out_of_range("no layer at this index");
  Transaction t;
  switch (kind) {
    case StepKind::Region:
      if (layers.size() != 1) throw std::invalid_argument("a region belongs to one layer");
      t.step_ = makeRegionStep(stack_, layers.front());
      t.step_->capture(stack_, area);
      break;
    case StepKind::LayerPixels: t.step_ = makeLayerPixelsStep(stack_, layers); break;
    case StepKind::Properties: t.step_ = makeLayerPropertiesStep(stack_, layers); break;
    case StepKind::Stack: t.step_ = makeStackStep(stack_); break;
  }
  t.history_ = this;
  t.caption_ = caption;
  t.mergeKey_ = mergeKey;
  // Merging needs an open run with the same non-empty key, a newest undo step of the same dynamic
  // type, and the same layer selection the run began with.
  t.merging_ = !mergeKey.isEmpty() && runOpen_ && runKey_ == mergeKey && !undo_.empty() &&
               typeid(*undo_.back().step) == typeid(*t.step_) && runSelection_ == stack_.selectedIndices();
  changing_ = true;
  return t;
}

void History::commit(Transaction& t) {
  // changing_ is cleared first, so a throw from settle or a callback does not leave begin()
  // refusing every later change.
  changing_ = false;
  HistoryChange change = t.step_->change();
  if (t.merging_) {
    HistoryStep& run = *undo_.back().step;
    // The run keeps its caption and its place in the list, and the redo list is left untouched.
    run.absorb(*t.step_);
    run.settle(stack_);
  } else {
    redo_.clear();
    t.step_->settle(stack_);
    undo_.push_back({t.caption_, std::move(t.step_)});
    while (undo_.size() > size_t(Limit)) undo_.pop_front();
    // Only the newest KeptUnpacked steps stay unpacked; with 5 entries, indices 0 and 1 are
    // packed.
    for (size_t i = 0; i + KeptUnpacked < undo_.size(); ++i) undo_[i].step->pack();
    runOpen_ = !t.mergeKey_.isEmpty();
    runKey_ = t.mergeKey_;
    runSelection_ = stack_.selectedIndices();
  }
  t.step_.reset();
  changed(change);
}

void History::cancel(Transaction& t) {
  changing_ = false;
  HistoryChange change = t.step_->change();
  change.cause = HistoryChange::Cancelled;
  // exchange swaps the captured state back into the stack, undoing whatever the change had written
  // so far.
  t.step_->exchange(stack_);
  t.step_.reset();
  changed(change);
}

// ---- The lists ----

QStringList History::undoCaptions() const {
  QStringList captions;
  for (const Entry& e : undo_) captions << e.caption;
  return captions;
}

QStringList History::redoCaptions() const {
  QStringList captions;
  for (auto it = redo_.rbegin(); it != redo_.rend(); ++it) captions << it->caption;
  return captions;
}

void History::steps(std::deque<Entry>& from, std::deque<Entry>& to, int count, HistoryChange::Cause cause) {
  if (changing_) throw std::logic_error("a change is under way");
  runOpen_ = false;
  HistoryChange total{.cause = cause};
  bool first = true;
  try {
    for (int i = 0; i < count; ++i) {
      // from is not checked for emptiness here; undo, redo, undoAt and redoAt check the count
      // before calling.
      Entry& entry = from.back();
      // exchange puts the stored state into the stack and keeps the replaced one, so the same
      // entry can later go back the other way.
      entry.step->exchange(stack_);
      entry.step->settle(stack_);
      addChange(total, entry.step->change(), first);
      to.push_back(std::move(entry));
      from.pop_back();
    }
  } catch (...) {
    // If first is still true, no step was exchanged and there is nothing to report.
    if (!first) changed(total);  // the steps done so far stay done
    throw;
  }
  changed(total);
}

void History::undo() {
  if (!undo_.empty()) steps(undo_, redo_, 1, HistoryChange::Undone);
}

void History::redo() {
  if (!redo_.empty()) steps(redo_, undo_, 1, HistoryChange::Redone);
}

void History::undoAt(int position) {
  if (position < 0 || position >= undoCount()) throw std::out_of_range("no undo step at this position");
  steps(undo_, redo_, position + 1, HistoryChange::Undone);
}

void History::redoAt(int position) {
  if (position < 0 || position >= redoCount()) throw std::out_of_range("no redo step at this position");
  steps(redo_, undo_, position + 1, HistoryChange::Redone);
}

void History::clear() {
  if (changing_) throw std::logic_error("a change is under way");
  runOpen_ = false;
  redo_.clear();
  undo_.clear();
  changed({.cause = HistoryChange::Cleared});
}

size_t History::bytes() const {
  size_t bytes = 0;
  for (const Entry& e : undo_) bytes += e.step->bytes();
  for (const Entry& e : redo_) bytes += e.step->bytes();
  return bytes;
}

void History::changed(const HistoryChange& change) {
  ++revision_;
  if (changed_) changed_(change);
}

}  // namespace lumo
