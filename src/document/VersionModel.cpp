#include "document/VersionModel.h"

#include <cmath>

#include "document/Document.h"

namespace lumo {

VersionModel::VersionModel(Version version, QObject* parent)
    : QObject(parent), version_(std::move(version)), history_(version_.Layers) {
  history_.setChangedCallback([this](const HistoryChange& change) { historyChanged(change); });
}

Document* VersionModel::document() const { return qobject_cast<Document*>(parent()); }

void VersionModel::setVersionName(const QString& name) {
  if (name == version_.VersionName) return;
  version_.VersionName = name;
  emit nameChanged();
}

void VersionModel::setModified(bool modified) {
  if (modified == version_.Modified) return;
  version_.Modified = modified;
  emit modifiedChanged();
}

void VersionModel::historyChanged(const HistoryChange& change) {
  const bool layersChanged = change.cause == HistoryChange::Committed || change.cause == HistoryChange::Undone ||
                             change.cause == HistoryChange::Redone;
  syncImageSize();
  // Before the report, so that those refreshing on it see the version modified.
  if (layersChanged) setModified(true);
  ++revision_;
  emit changed(change);
}

void VersionModel::changedWithoutStep(const HistoryChange& change) {
  HistoryChange reported = change;
  reported.cause = HistoryChange::Committed;
  syncImageSize();
  setModified(true);
  ++revision_;
  emit changed(reported);
}

void VersionModel::setSelection(SelectionMask selection) {
  version_.Selection = std::move(selection);
  emit selectionChanged();
}

void VersionModel::syncImageSize() {
  if (const ImageLayer* background = version_.Layers.background()) {
    version_.IO.Width = int(std::lround(background->Width));
    version_.IO.Height = int(std::lround(background->Height));
  }
}

}  // namespace lumo
