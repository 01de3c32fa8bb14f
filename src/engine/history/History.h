#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/history/HistoryStep.h"

namespace lumo {

// The undo and redo lists of one version. A command records a step before it changes
// the stack, choosing the smallest kind that covers the change; undo and redo then
// trade the stored state with the current one. At most `Limit` steps can be undone:
// recording one more drops the oldest, and recording any step drops the redo list.
class History {
 public:
  static constexpr int Limit = 20;
  // Steps older than the newest few keep their pixels packed.
  static constexpr int KeptUnpacked = 3;

  explicit History(LayerStack& stack) : stack_(stack) {}
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Before a change of the pixels of `area` of image layer `layer` (a stroke, a fill).
  void recordRegion(const QString& caption, int layer, const QRect& area);
  // Before a change of every pixel of image layer `layer` (an adjustment, a filter).
  void recordLayerPixels(const QString& caption, int layer);
  // Before a change of layer `layer`'s properties (position, opacity, effects, text ...).
  void recordLayerProperties(const QString& caption, int layer);
  // Before a change of the layers themselves: adding, removing, reordering, merging.
  void recordStack(const QString& caption);

  int undoCount() const { return int(undo_.size()); }
  int redoCount() const { return int(redo_.size()); }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // The captions of the undo steps, oldest first, and of the redo steps, the next one to
  // redo first.
  QStringList undoCaptions() const;
  QStringList redoCaptions() const;
  // The newest undo step's caption and the next redo step's; empty when there is none.
  QString undoCaption() const { return undo_.empty() ? QString() : undo_.back().caption; }
  QString redoCaption() const { return redo_.empty() ? QString() : redo_.back().caption; }

  // Undoes the newest step, which becomes the next to redo; nothing without one.
  void undo();
  void redo();
  // Undoes position + 1 steps (position 0 is the newest) and redoes position + 1 steps
  // (position 0 is the next to redo). Throws std::out_of_range for a position outside
  // the list, changing nothing.
  void undoAt(int position);
  void redoAt(int position);

  // Drops the redo steps, then the undo steps; the stack stays as it is.
  void clear();

  // Bytes held by the stored steps.
  size_t bytes() const;

  // Grows by one with every change of the lists or of the stack through them.
  uint64_t revision() const { return revision_; }
  // Grows with every step undone or redone: the stack changed, not only the lists.
  uint64_t stackRevision() const { return stackRevision_; }
  // Called after every such change, for the window to refresh its lists and commands.
  void setChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

 private:
  struct Entry {
    QString caption;
    std::unique_ptr<HistoryStep> step;
  };
  void record(const QString& caption, std::unique_ptr<HistoryStep> step);
  // Exchanges the newest entry of `from` and moves it to `to`.
  void move(std::deque<Entry>& from, std::deque<Entry>& to);
  void changed();

  LayerStack& stack_;
  std::deque<Entry> undo_;  // oldest first
  std::deque<Entry> redo_;  // the next to redo last
  uint64_t revision_ = 0;
  uint64_t stackRevision_ = 0;
  std::function<void()> changed_;
};

}  // namespace lumo
