#include "engine/history/History.h"

#include <stdexcept>

namespace lumo {

void History::recordRegion(const QString& caption, int layer, const QRect& area) {
  record(caption, makeRegionStep(stack_, layer, area));
}

void History::recordLayerPixels(const QString& caption, int layer) {
  record(caption, makeLayerPixelsStep(stack_, layer));
}

void History::recordLayerProperties(const QString& caption, int layer) {
  record(caption, makeLayerPropertiesStep(stack_, layer));
}

void History::recordStack(const QString& caption) { record(caption, makeStackStep(stack_)); }

void History::record(const QString& caption, std::unique_ptr<HistoryStep> step) {
  // The change the newest step guards is done by now.
  if (!undo_.empty()) undo_.back().step->settle(stack_);
  redo_.clear();
  undo_.push_back({caption, std::move(step)});
  while (undo_.size() > size_t(Limit)) undo_.pop_front();
  for (size_t i = 0; i + KeptUnpacked < undo_.size(); ++i) undo_[i].step->pack();
  changed();
}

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

void History::move(std::deque<Entry>& from, std::deque<Entry>& to) {
  Entry& entry = from.back();
  entry.step->exchange(stack_);
  ++stackRevision_;
  entry.step->settle(stack_);
  to.push_back(std::move(entry));
  from.pop_back();
}

void History::undo() {
  if (undo_.empty()) return;
  move(undo_, redo_);
  changed();
}

void History::redo() {
  if (redo_.empty()) return;
  move(redo_, undo_);
  changed();
}

void History::undoAt(int position) {
  if (position < 0 || position >= undoCount()) throw std::out_of_range("no undo step at this position");
  try {
    for (int i = 0; i <= position; ++i) move(undo_, redo_);
  } catch (...) {
    changed();  // the steps done so far stay done
    throw;
  }
  changed();
}

void History::redoAt(int position) {
  if (position < 0 || position >= redoCount()) throw std::out_of_range("no redo step at this position");
  try {
    for (int i = 0; i <= position; ++i) move(redo_, undo_);
  } catch (...) {
    changed();  // the steps done so far stay done
    throw;
  }
  changed();
}

void History::clear() {
  redo_.clear();
  undo_.clear();
  changed();
}

size_t History::bytes() const {
  size_t bytes = 0;
  for (const Entry& e : undo_) bytes += e.step->bytes();
  for (const Entry& e : redo_) bytes += e.step->bytes();
  return bytes;
}

void History::changed() {
  ++revision_;
  if (changed_) changed_();
}

}  // namespace lumo
