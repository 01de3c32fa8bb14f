#pragma once
// Where recovery copies live: the folder "recovery" of the application-data folder,
// readable by its owner alone, with a session folder for each running editor. A session
// holds a lock of its owner for as long as the owner runs, and one copy of each
// document with unsaved changes ("<n>.lmrd", a project file) beside its info
// ("<n>.info"). Copies that cannot be read are kept aside in "damaged".
#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>

#include "autosave/RecoveryInfo.h"

class QLockFile;

namespace lumo {

// The recovery folder of the application-data folder.
QString recoveryFolder();
// Where copies that cannot be read are kept, inside `root`.
QString damagedFolder(const QString& root);

class RecoverySession {
 public:
  // A new session of this editor in `root`, made and locked; nullptr when the folder
  // cannot be made.
  static std::unique_ptr<RecoverySession> create(const QString& root);
  // Takes over the session folder `folder` of an editor that no longer runs; nullptr
  // while its owner runs, or when another editor took it over first.
  static std::unique_ptr<RecoverySession> adopt(const QString& folder);
  ~RecoverySession();  // lets go of the lock; the copies stay for a later run

  QString folder() const { return folder_; }
  QString copyPath(int number) const;
  QString infoPath(int number) const;
  // Deletes the folder with everything in it.
  void remove();

 private:
  RecoverySession(const QString& folder, std::unique_ptr<QLockFile> lock);

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
};

// A copy that an earlier run left behind, ready to be offered.
struct LeftCopy {
  QString copyPath, infoPath;
  RecoveryInfo info;
  QDateTime time;  // when the copy was written
  int versionCount = 0;
  bool fileIsNewer = false;  // the document's file changed on disk after the copy was written
};

struct LeftSession {
  std::unique_ptr<RecoverySession> session;  // taken over while its copies are decided on
  std::vector<LeftCopy> copies;
};

// A copy that could not be read, moved aside.
struct DamagedCopy {
  QString name;    // the document's file when its info could be read, else the copy's name
  QString keptAt;  // where the copy is now
};

// The sessions of `root` whose owners no longer run, each taken over, with the copies
// they offer. Copies that cannot be read are moved aside and listed in `damaged`; what a
// write cut short left behind (an info without its copy, a temporary file) is deleted,
// and a session left with nothing to offer is removed.
std::vector<LeftSession> findLeftCopies(const QString& root, std::vector<DamagedCopy>& damaged);

// Moves a copy and its info into the damaged folder of `root`; returns where the copy
// is now (its old path when it could not be moved).
QString keepAside(const QString& root, const QString& copyPath, const QString& infoPath);

// Makes `folder` (and its parents) when missing and leaves it to its owner alone.
bool makePrivateFolder(const QString& folder);

}  // namespace lumo
