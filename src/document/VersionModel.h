#pragma once
// One version of a document as the editor holds it: the version itself (layers,
// selection, I/O parameters, names, modified flag) and its undo history. Every change of
// the layers is a transaction of the history; the model reports each change once, after
// it, with what changed, and keeps the version's modified flag and picture size in step.
#include <QObject>

#include "document/Version.h"
#include "engine/history/History.h"
#include "engine/io/ColorCountCache.h"

namespace lumo {

class Document;

class VersionModel : public QObject {
  Q_OBJECT
 public:
  explicit VersionModel(Version version, QObject* parent = nullptr);

  Version& version() { return version_; }
  const Version& version() const { return version_; }
  LayerStack& layers() { return version_.Layers; }
  const LayerStack& layers() const { return version_.Layers; }
  History& history() { return history_; }
  const History& history() const { return history_; }
  // The document the version belongs to (its parent); null while it belongs to none.
  Document* document() const;

  QString VersionName() const { return version_.VersionName; }
  void setVersionName(const QString& name);
  bool isModified() const { return version_.Modified; }
  void setModified(bool modified);

  // Begins a change of the layers (see History::begin).
  [[nodiscard]] History::Transaction begin(const QString& caption, StepKind kind, const std::vector<int>& layers = {},
                                           const QRect& area = {}, const QString& mergeKey = {}) {
    return history_.begin(caption, kind, layers, area, mergeKey);
  }
  // A change that no step records (layers nudged with the arrow keys): the version is
  // modified and the change reported as a committed one.
  void changedWithoutStep(const HistoryChange& change);
  // The selection the commands work within; reported through selectionChanged.
  void setSelection(SelectionMask selection);

  // Grows with every change reported: what the picture looks like has changed since.
  uint64_t revision() const { return revision_; }
  // The number of distinct colours of the picture, counted once per revision.
  ColorCountCache& colorCount() { return colorCount_; }

 signals:
  // After a step was committed, undone or redone, a change cancelled, the history
  // cleared, or a change made without a step.
  void changed(const HistoryChange& change);
  void selectionChanged();
  void nameChanged();
  void modifiedChanged();

 private:
  void historyChanged(const HistoryChange& change);
  // The picture's size in the I/O parameters follows the background layer.
  void syncImageSize();

  Version version_;
  History history_;
  uint64_t revision_ = 0;
  ColorCountCache colorCount_;
};

}  // namespace lumo
