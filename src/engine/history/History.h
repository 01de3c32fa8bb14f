#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/history/HistoryStep.h"

namespace lumo {

// The undo and redo lists of one version. A change is a transaction: begin() keeps what
// the change may touch, the change is made, commit() records the step and reports once
// what changed; cancel() (or a transaction dropped without commit) puts the stack back
// and leaves no step. Undo and redo trade the stored state with the current one. At most
// `Limit` steps can be undone: recording one more drops the oldest, and recording any
// step drops the redo list.
//
// Runs of edits (a slider dragged, properties typed one after another) merge: a change
// begun with the merge key of the open run becomes part of its step. A run ends when
// another step is recorded, on undo, redo and clear, when the selection of layers
// differs from the one the run began with, and on endRun() (the window calls it when
// another version becomes active).
class History {
 public:
  static constexpr int Limit = 20;
  // Steps older than the newest few keep their pixels packed.
  static constexpr int KeptUnpacked = 3;

  class Transaction {
   public:
    Transaction() = default;
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    ~Transaction();  // an open transaction is cancelled
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isOpen() const { return history_ != nullptr; }
    // Region steps: keeps `area` of the layer's bitmap before the change writes there.
    void grow(const QRect& area);
    // Records the step, or adds it to the run it continues, and reports the change.
    void commit();
    // Puts back what the change did so far and reports it; no step is left.
    void cancel();

   private:
    friend class History;
    History* history_ = nullptr;
    QString caption_, mergeKey_;
    bool merging_ = false;
    std::unique_ptr<HistoryStep> step_;
  };

  explicit History(LayerStack& stack) : stack_(stack) {}
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Begins a change of `kind`. `layers` are what a Region (one layer), LayerPixels or
  // Properties step guards; a Region step keeps `area` of it at once and more through
  // grow(). Throws std::invalid_argument for a pixel step of a layer without pixels,
  // std::out_of_range for a layer that is not there, and std::logic_error while
  // another transaction is open.
  [[nodiscard]] Transaction begin(const QString& caption, StepKind kind, const std::vector<int>& layers = {},
                                  const QRect& area = {}, const QString& mergeKey = {});
  bool isChanging() const { return changing_; }
  // Ends the run of edits: the next change makes a step of its own.
  void endRun() { runOpen_ = false; }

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
  // Called once after every such change, with what changed.
  void setChangedCallback(std::function<void(const HistoryChange&)> callback) { changed_ = std::move(callback); }

 private:
  struct Entry {
    QString caption;
    std::unique_ptr<HistoryStep> step;
  };
  void commit(Transaction& t);
  void cancel(Transaction& t);
  // Exchanges the newest `count` entries of `from` one by one, moving each to `to`, and
  // reports what they changed together, also when one of them fails.
  void steps(std::deque<Entry>& from, std::deque<Entry>& to, int count, HistoryChange::Cause cause);
  void changed(const HistoryChange& change);

  LayerStack& stack_;
  std::deque<Entry> undo_;  // oldest first
  std::deque<Entry> redo_;  // the next to redo last
  bool changing_ = false;
  // The run the newest undo step belongs to.
  bool runOpen_ = false;
  QString runKey_;
  std::vector<int> runSelection_;
  uint64_t revision_ = 0;
  std::function<void(const HistoryChange&)> changed_;
};

}  // namespace lumo
