#pragma once
// A document: its file name and its versions in document order. Position 0 is the main
// ("default") version, written first and shown when the document opens; exactly one
// version is current, the one the editor shows and every tool and command works on.
#include <QObject>
#include <memory>
#include <vector>

#include "document/VersionModel.h"

namespace lumo {

class Document : public QObject {
  Q_OBJECT
 public:
  explicit Document(const QString& fileName, QObject* parent = nullptr);
  ~Document() override;

  QString TheFileName() const { return fileName_; }
  void setTheFileName(const QString& fileName);
  // False while the document does not hold its whole file (a new image or a copy, a file
  // that could not be read, or only in part): saving then asks for a name and the file is
  // never written over without the user choosing it.
  bool holdsWholeFile() const { return holdsWholeFile_; }
  void setHoldsWholeFile(bool whole) { holdsWholeFile_ = whole; }

  int count() const { return int(versions_.size()); }
  VersionModel* at(int index) const { return versions_.at(size_t(index)); }
  const std::vector<VersionModel*>& versions() const { return versions_; }
  int indexOf(const VersionModel* version) const;

  // The current version; null only while the document has none.
  VersionModel* current() const { return current_; }
  int currentIndex() const { return indexOf(current_); }
  void setCurrent(VersionModel* version);

  // Adds `version` as the last one (the first added becomes current). Returns it.
  VersionModel* append(Version version);
  // Removes and frees version `index` (never the last one left); the current version
  // moves to the one now at `index`, or to the last.
  void remove(int index);
  // Moves version `index` to position 0, the others keeping their order.
  void makeDefault(int index);

  // Whether any version is modified; setUnmodified clears every version's flag.
  bool isModified() const;
  void setUnmodified();

 signals:
  void versionAdded(VersionModel* version);
  void versionRemoved(VersionModel* version);  // before it is freed
  void orderChanged();
  void currentChanged();
  void fileNameChanged();
  void modifiedChanged();

 private:
  QString fileName_;
  bool holdsWholeFile_ = true;
  std::vector<VersionModel*> versions_;  // children of the document
  VersionModel* current_ = nullptr;
};

}  // namespace lumo
