/*
 * Manages the private recovery root on disk, which holds one folder per session, each guarded by a
 * lock file that its owner keeps. create makes a new randomly named session folder and locks it.
 * adopt locks an existing folder, and Qt's QLockFile lets that succeed only when no running
 * process holds the lock. findLeftCopies walks the root at start and adopts every abandoned
 * session. It checks each numbered copy against its info, moves unreadable copies aside with
 * keepAside, deletes stray files and removes sessions left with nothing. The sessions it returns
 * stay locked until they are destroyed or removed.
 */
#include "autosave/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include "document/ProjectFile.h"
#include "platform/UserFolders.h"

namespace lumo {

namespace {

constexpr char kLockName[] = "owner.lock";
constexpr char kDamaged[] = "damaged";

// Returns a held lock on the folder's lock file, or nullptr when another process holds it;
// tryLock(0) never waits, so a folder in use is passed over at once.
std::unique_ptr<QLockFile> lockOf(const QString& folder) {
  auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
  lock->setStaleLockTime(0);  // only a live owner counts, however old its lock
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

// Reads one byte more than readRecoveryInfo accepts, so an oversized file is still seen as too
// long and refused without being read whole; a file that cannot be opened counts as damaged.
std::optional<RecoveryInfo> readInfoFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return readRecoveryInfo(file.read(64 * 1024 + 1));
}

// Reads the copy's versions without their pixels; nothing when it is damaged.
std::optional<int> versionCountOf(const QString& copyPath) {
  // Skipping pixels keeps the check cheap at start; a copy that loads but holds no version counts
  // as damaged too.
  ProjectLoadOptions options;
  options.loadPixels = false;
  const ProjectLoadResult loaded = loadProjectFile(copyPath, options);
  if (!loaded.ok() || loaded.versions.empty()) return std::nullopt;
  return int(loaded.versions.size());
}

// The copies of one session folder; the rest of what it holds is deleted.
std::vector<LeftCopy> copiesOf(const QString& root, const QDir& folder, std::vector<DamagedCopy>& damaged) {
  std::vector<LeftCopy> copies;
  // Hidden and system files are listed as well, so leftovers of any kind are either offered or
  // deleted.
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    const QString name = entry.fileName();
    // The lock this run now holds, and any file named after it, is neither offered nor deleted.
    if (name.startsWith(QLatin1String(kLockName))) continue;
    bool numbered = false;
    // Only files whose base name is an integer are the session's own: "3.lmrd" is a copy and
    // "3.info" its info, while "notes.lmrd" is deleted below.
    entry.completeBaseName().toInt(&numbered);
    if (numbered && entry.suffix() == QLatin1String("lmrd")) {
      LeftCopy copy;
      copy.copyPath = entry.filePath();
      copy.infoPath = folder.filePath(entry.completeBaseName() + ".info");
      // The copy's modification time is taken as when it was written and is compared below with
      // the document's file.
      copy.time = entry.lastModified();
      const std::optional<RecoveryInfo> info = readInfoFile(copy.infoPath);
      const std::optional<int> versions = versionCountOf(copy.copyPath);
      // If either half fails, the copy goes aside; its listed name is the document's when the info
      // was readable, else the copy's own file name.
      if (!info || !versions) {
        damaged.push_back({info ? info->fileName : name, keepAside(root, copy.copyPath, copy.infoPath)});
        continue;
      }
      copy.info = *info;
      copy.versionCount = *versions;
      const QFileInfo original(info->fileName);
      // A name that is not an absolute path, such as a new image's, never counts as newer.
      copy.fileIsNewer = original.isAbsolute() && original.exists() && original.lastModified() > copy.time;
      copies.push_back(std::move(copy));
    } else if (!(numbered && entry.suffix() == QLatin1String("info") &&
                 folder.exists(entry.completeBaseName() + ".lmrd"))) {
      // An info whose copy was never written, or a write cut short.
      QFile::remove(entry.filePath());
    }
  }
  return copies;
}

}  // namespace

QString recoveryFolder() { return applicationDataFolder() + "/Lumora/recovery"; }

QString damagedFolder(const QString& root) { return QDir(root).filePath(kDamaged); }

// mkpath also succeeds for an existing folder, so the owner-only permissions are applied again
// each time; the call fails when either step fails.
bool makePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

RecoverySession::RecoverySession(const QString& folder, std::unique_ptr<QLockFile> lock)
    : folder_(folder), lock_(std::move(lock)) {}

RecoverySession::~RecoverySession() = default;

std::unique_ptr<RecoverySession> RecoverySession::create(const QString& root) {
  if (!makePrivateFolder(root)) return nullptr;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // A name joins the process id and eight hex digits of a random number, e.g. pid 4120 and
    // 0x1a2b give "4120-00001a2b"; up to 16 names are tried.
    const QString folder = QDir(root).filePath(QStringLiteral("%1-%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
    // An existing name is skipped, never taken over, so another run's session is not reused.
    if (QFileInfo::exists(folder) || !makePrivateFolder(folder)) continue;
    if (auto lock = lockOf(folder)) return std::unique_ptr<RecoverySession>(new RecoverySession(folder, std::move(lock)));
  }
  return nullptr;
}

std::unique_ptr<RecoverySession> RecoverySession::adopt(const QString& folder) {
  auto lock = lockOf(folder);
  if (!lock) return nullptr;
  return std::unique_ptr<RecoverySession>(new RecoverySession(folder, std::move(lock)));
}

QString RecoverySession::copyPath(int number) const { return QDir(folder_).filePath(QString::number(number) + ".lmrd"); }

QString RecoverySession::infoPath(int number) const { return QDir(folder_).filePath(QString::number(number) + ".info"); }

// The lock is released before the folder, lock file included, is deleted.
void RecoverySession::remove() {
  lock_->unlock();
  QDir(folder_).removeRecursively();
}

std::vector<LeftSession> findLeftCopies(const QString& root, std::vector<DamagedCopy>& damaged) {
  std::vector<LeftSession> sessions;
  const QDir folder(root);
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    // A symbolic link is never adopted, so removing a session never deletes through a link.
    if (entry.fileName() == QLatin1String(kDamaged) || entry.isSymLink()) continue;
    LeftSession left;
    left.session = RecoverySession::adopt(entry.filePath());
    if (!left.session) continue;  // its owner still runs
    const QDir sessionFolder(entry.filePath());
    left.copies = copiesOf(root, sessionFolder, damaged);
    // A session with readable copies is returned still locked; one with none is removed only when
    // no copy file remains in it.
    if (!left.copies.empty())
      sessions.push_back(std::move(left));
    else if (sessionFolder.entryList({"*.lmrd"}, QDir::Files | QDir::Hidden).isEmpty())
      left.session->remove();  // a damaged copy that could not be moved keeps its session
  }
  return sessions;
}

// When the damaged folder cannot be made or the copy cannot be moved, the copy stays and its old
// path is returned; a failed move of the info is not reported.
QString keepAside(const QString& root, const QString& copyPath, const QString& infoPath) {
  const QString aside = damagedFolder(root);
  if (!makePrivateFolder(aside)) return copyPath;
  // Named after the session and the copy, and the moment, so nothing kept earlier is replaced.
  const QFileInfo copy(copyPath);
  // e.g. copy "3.lmrd" of session "4120-00001a2b" becomes "4120-00001a2b-3-<milliseconds>.lmrd".
  const QString stem = QDir(aside).filePath(QStringLiteral("%1-%2-%3")
                                                .arg(copy.dir().dirName(), copy.completeBaseName())
                                                .arg(QDateTime::currentMSecsSinceEpoch()));
  if (!QFile::rename(copyPath, stem + ".lmrd")) return copyPath;
  QFile::rename(infoPath, stem + ".info");
  return stem + ".lmrd";
}

}  // namespace lumo
