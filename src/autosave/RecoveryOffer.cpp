// At the first showing of the window: the copies that earlier runs left behind are
// offered for restoring, and the chosen ones opened as modified documents.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "autosave/Autosave.h"
#include "autosave/RecoveryDialog.h"
#include "autosave/RecoveryFolder.h"
#include "autosave/RecoveryInfo.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "settings/Translation.h"

namespace lumo {

namespace {

void reportDamaged(const QString& root, const std::vector<DamagedCopy>& damaged) {
  QStringList names;
  for (const DamagedCopy& copy : damaged) names << QFileInfo(copy.name).fileName();
  ShowTranslatedMessage(formatText(TranslateText("These recovery copies are damaged and cannot be restored. "
                                                 "They were kept in \"%s\":"),
                                   {damagedFolder(root)}) +
                            "\n" + names.join('\n'),
                        MessageKind::Warning, mbOK);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

void Autosave::offerRecovery() {
  std::vector<DamagedCopy> damaged;
  std::vector<LeftSession> sessions = findLeftCopies(root_, damaged);
  if (!damaged.empty()) reportDamaged(root_, damaged);
  std::vector<const LeftCopy*> copies;
  std::vector<RecoveryDialog::Entry> entries;
  for (const LeftSession& session : sessions)
    for (const LeftCopy& copy : session.copies) {
      copies.push_back(&copy);
      entries.push_back({copy.info.fileName, copy.versionCount, copy.time, copy.fileIsNewer});
    }
  if (copies.empty()) return;
  RecoveryDialog dialog(entries, workspace_.window());
  prompter().execDialog(dialog);
  for (size_t i = 0; i < copies.size(); ++i) {
    switch (dialog.choices()[i]) {
      case RecoveryDialog::Choice::Restore: restore(*copies[i]); break;
      case RecoveryDialog::Choice::Discard:
        QFile::remove(copies[i]->copyPath);
        QFile::remove(copies[i]->infoPath);
        break;
      case RecoveryDialog::Choice::Later: break;
    }
  }
  // A session whose copies were all dealt with goes; the others wait for a later start.
  for (LeftSession& session : sessions)
    if (QDir(session.session->folder()).entryList({"*.lmrd"}, QDir::Files | QDir::Hidden).isEmpty())
      session.session->remove();
}

void Autosave::restore(const LeftCopy& copy) {
  ProjectLoadResult loaded = loadProjectFile(copy.copyPath);
  const QString name = QFileInfo(copy.info.fileName).fileName();
  if (!loaded.ok()) {
    const QString kept = keepAside(root_, copy.copyPath, copy.infoPath);
    const QString text =
        loaded.versions.empty()
            ? TranslateText("The recovery copy of \"%s\" is damaged and could not be restored. It was kept in \"%s\".")
            : TranslateText("The recovery copy of \"%s\" is damaged; the variants that could be read were restored. "
                            "It was kept in \"%s\".");
    ShowTranslatedMessage(formatText(text, {name, kept}), MessageKind::Warning, mbOK);
    if (loaded.versions.empty()) return;
  }
  const FileTypeInfo* type = fileTypeOfFileName(copy.info.fileName);
  for (Version& version : loaded.versions) {
    version.Modified = true;
    version.IO.FileName = copy.info.fileName;
    if (type) version.IO.FileType = type->code;
  }
  const VersionView* last = workspace_.openDocument(copy.info.fileName, std::move(loaded.versions));
  Document* document = last ? last->model().document() : nullptr;
  if (!document) return;
  // A document restored in part never writes over its file unasked.
  document->setHoldsWholeFile(copy.info.holdsWholeFile && loaded.ok());
  if (loaded.ok()) adoptCopy(document, copy);
}

// The restored document's copy moves into this run's session, so it stays safe until
// the document's next copy: the info is written anew first, then the copy moved, so a
// run cut short in between leaves one whole copy behind, never a copy without its info.
void Autosave::adoptCopy(Document* document, const LeftCopy& copy) {
  Tracked& tracked = follow(document);
  if (!ensureSession()) return;
  const QByteArray info = writeRecoveryInfo({document->TheFileName(), document->holdsWholeFile()});
  if (!writeFile(session_->infoPath(tracked.number), info)) return;
  if (!QFile::rename(copy.copyPath, session_->copyPath(tracked.number))) {
    QFile::remove(session_->infoPath(tracked.number));
    return;
  }
  QFile::remove(copy.infoPath);
  tracked.hasCopy = true;
  tracked.dirtySince = -1;
}

}  // namespace lumo
