/*
 * Keeps the version list and the current version in step, and sends a signal after each change.
 * The VersionModels are QObject children of the document, freed by remove or along with the
 * document.
 */
#include "document/Document.h"

#include <algorithm>

namespace lumo {

Document::Document(const QString& fileName, QObject* parent) : QObject(parent), fileName_(fileName) {}

Document::~Document() = default;  // the versions are children

void Document::setTheFileName(const QString& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  emit fileNameChanged();
}

int Document::indexOf(const VersionModel* version) const {
  const auto at = std::find(versions_.begin(), versions_.end(), version);
  return at == versions_.end() ? -1 : int(at - versions_.begin());
}

void Document::setCurrent(VersionModel* version) {
  // A null version, or one that is not in this document, is ignored.
  if (version == current_ || indexOf(version) < 0) return;
  current_ = version;
  emit currentChanged();
}

VersionModel* Document::append(Version version) {
  auto* model = new VersionModel(std::move(version), this);
  versions_.push_back(model);
  // The document relays each version's modified signal as its own.
  connect(model, &VersionModel::modifiedChanged, this, &Document::modifiedChanged);
  emit versionAdded(model);
  if (!current_) setCurrent(model);
  return model;
}

void Document::remove(int index) {
  if (index < 0 || index >= count() || count() <= 1) return;
  VersionModel* removed = versions_[size_t(index)];
  versions_.erase(versions_.begin() + index);
  const bool wasCurrent = removed == current_;
  // For example, removing the current version at index 2 of three leaves two, and index 1 becomes
  // current.
  if (wasCurrent) current_ = versions_[size_t(std::min(index, count() - 1))];
  emit versionRemoved(removed);
  // versionRemoved is sent while the model still exists, so receivers can drop their references to
  // it first.
  delete removed;
  emit orderChanged();
  if (wasCurrent) emit currentChanged();
}

void Document::makeDefault(int index) {
  if (index <= 0 || index >= count()) return;
  // For example, [A, B, C, D] with index 2 becomes [C, A, B, D]. The current version does not
  // change.
  std::rotate(versions_.begin(), versions_.begin() + index, versions_.begin() + index + 1);
  emit orderChanged();
}

bool Document::isModified() const {
  return std::any_of(versions_.begin(), versions_.end(), [](const VersionModel* v) { return v->isModified(); });
}

void Document::setUnmodified() {
  for (VersionModel* version : versions_) version->setModified(false);
}

}  // namespace lumo
