/*
 * Decides when each open document gets a recovery copy and hands the copy to the writer. Edits,
 * added and removed versions, renames and reorders all reach changed(), which stamps the time and
 * the document's first uncopied change. tick() polls every document and, while the user is idle,
 * writes the first modified document that copyIsDue accepts. Only one job is in flight at a time;
 * written() matches the reply by job number and by the document's generation, so a copy dropped by
 * a save during the write is not counted. The session folder is made through the writer on first
 * need, and endOfRun removes it.
 */
#include "autosave/Autosave.h"

#include <QApplication>
#include <QFileInfo>

#include "autosave/RecoveryFolder.h"
#include "autosave/RecoveryInfo.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"

namespace lumo {

namespace {

// What a project file keeps of a version. The selection stays out: files do not keep
// it, and copying its mask would cost the window time.
Version projectPart(const Version& v) {
  Version copy;
  copy.VersionName = v.VersionName;
  copy.Layers = v.Layers;  // the pixel planes are shared, copy-on-write
  copy.IO = v.IO;
  copy.LayersResizeAspectRatio = v.LayersResizeAspectRatio;
  copy.LayersSnapToGrid = v.LayersSnapToGrid;
  copy.LayersSnapDist = v.LayersSnapDist;
  copy.Modified = v.Modified;
  return copy;
}

QString documentName(const Document* document) { return QFileInfo(document->TheFileName()).fileName(); }

}  // namespace

Autosave::Autosave(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace), root_(recoveryFolder()) {
  // The steady timer must be running before the default clock is installed, because that clock
  // reads its elapsed time; lastChange_ then starts at construction, so quiet time counts from
  // startup.
  steady_.start();
  setClock({});
  lastChange_ = clock_();
  connect(&workspace.events(), &WorkspaceEvents::edited, this,
          [this](VersionModel* version, const HistoryChange&) { changed(version->document()); });
  connect(&writer_, &RecoveryWriter::written, this, &Autosave::written);
  workspace.actions().setHandler("ActionAutosave", [this] { ActionAutosaveExecute(); });
  connect(&timer_, &QTimer::timeout, this, &Autosave::tick);
  timer_.start(timing_.tickMs);
}

Autosave::~Autosave() { writer_.stop(); }

void Autosave::setClock(Clock clock) {
  // An empty clock selects the steady timer's elapsed milliseconds; a caller may pass a different
  // clock instead.
  clock_ = clock ? std::move(clock) : Clock([this] { return steady_.elapsed(); });
}

void Autosave::setTiming(const AutosaveTiming& timing) {
  timing_ = timing;
  // The running timer takes the new tick length at once; the other timing values are read afresh
  // wherever they are used.
  timer_.setInterval(timing_.tickMs);
}

QString Autosave::sessionFolder() const { return session_ ? session_->folder() : QString(); }

Autosave::Tracked& Autosave::follow(Document* document) {
  // A document that is already known returns its entry without a second set of connections, which
  // is why tick can call this for every document on every tick.
  if (const auto it = tracked_.find(document); it != tracked_.end()) return it->second;
  Tracked& tracked = tracked_[document];
  // Numbers start at 1 and are never reused in a run, so a closed document's copy path is never
  // given to a later document.
  tracked.number = ++lastNumber_;
  // Opened with changes already (a restored copy, a duplicate): they are not in a copy.
  if (document->isModified()) tracked.dirtySince = clock_();
  connect(document, &Document::modifiedChanged, this, [this, document] {
    // Only becoming unmodified (saved) deletes the copy; the edits themselves arrive through
    // changed.
    if (!document->isModified()) dropCopy(document);
  });
  auto changedHere = [this, document] { changed(document); };
  // A new version counts as a change, and its renames are followed like those of the versions
  // already present.
  connect(document, &Document::versionAdded, this, [this, changedHere](VersionModel* version) {
    changedHere();
    connect(version, &VersionModel::nameChanged, this, changedHere);
  });
  for (VersionModel* version : document->versions())
    connect(version, &VersionModel::nameChanged, this, changedHere);
  connect(document, &Document::versionRemoved, this, changedHere);
  connect(document, &Document::orderChanged, this, changedHere);
  connect(document, &QObject::destroyed, this, [this, document] { forget(document); });
  return tracked;
}

void Autosave::changed(Document* document) {
  if (!document) return;
  lastChange_ = clock_();
  Tracked& tracked = follow(document);
  // Only the first uncopied change is kept, so later ones do not postpone the copy: with 1 minute,
  // changes at 10 s and 50 s make it due at 70 s.
  if (tracked.dirtySince < 0) tracked.dirtySince = lastChange_;
}

void Autosave::dropCopy(Document* document) {
  const auto it = tracked_.find(document);
  if (it == tracked_.end()) return;
  Tracked& tracked = it->second;
  tracked.dirtySince = -1;
  // Bumping the generation makes written ignore a copy of this document that is still being
  // written; its files are removed here even though hasCopy is still false.
  ++tracked.generation;
  const bool writing = inFlight_ && inFlight_->document == document;
  if (session_ && (tracked.hasCopy || writing))
    writer_.remove({session_->copyPath(tracked.number), session_->infoPath(tracked.number)});
  tracked.hasCopy = false;
}

void Autosave::forget(Document* document) {
  dropCopy(document);
  tracked_.erase(document);
  // The job stays in flight, so no other copy starts before its reply; clearing the pointer keeps
  // written from looking up a destroyed document.
  if (inFlight_ && inFlight_->document == document) inFlight_->document = nullptr;
}

bool Autosave::userIsBusy() const {
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;  // a stroke or a drag
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return true;  // a question, a menu
  for (int i = 0; i < workspace_.documentCount(); ++i)
    for (const VersionModel* version : workspace_.document(i)->versions())
      if (version->history().isChanging()) return true;  // a tool's gesture or a command
  return false;
}

void Autosave::tick() {
  if (ended_) return;
  const qint64 now = clock_();
  for (int i = 0; i < workspace_.documentCount(); ++i) follow(workspace_.document(i));
  // Documents are followed before this early return, so documents opened since the last tick get
  // their entries (and a dirtySince if they are already modified) even on ticks that write
  // nothing.
  if (inFlight_ || now < notBefore_ || userIsBusy()) return;
  const int minutes = workspace_.settings().fAutosaveMinutes;
  for (int i = 0; i < workspace_.documentCount(); ++i) {
    Document* document = workspace_.document(i);
    Tracked& tracked = tracked_.at(document);
    // Documents are checked in workspace order and at most one copy starts per tick; any others
    // that are due wait for later ticks.
    if (document->isModified() && copyIsDue(tracked.dirtySince, lastChange_, now, minutes, timing_)) {
      writeCopy(document, tracked);
      return;
    }
  }
}

bool Autosave::ensureSession() {
  if (!session_) session_ = RecoverySession::create(root_);
  if (!session_) reportSessionFailure();
  return session_ != nullptr;
}

void Autosave::reportSessionFailure() {
  reportFailure(formatText(TranslateText("Recovery copies cannot be written to \"%s\"."), {root_}));
}

void Autosave::writeCopy(Document* document, Tracked& tracked) {
  // The first copy waits for the session, which the writer makes; the next tick takes it.
  if (!session_) {
    // Only one session request is outstanding at a time. The callback clears the flag and keeps
    // the session unless the run has ended, in which case it deletes the new folder. On failure it
    // holds off the next try for retryMs.
    if (sessionAsked_) return;
    sessionAsked_ = true;
    writer_.createSession(root_, [this](std::unique_ptr<RecoverySession> made) {
      sessionAsked_ = false;
      if (ended_ && made) made->remove();  // the run ended meanwhile
      if (!session_ && !ended_) session_ = std::move(made);
      if (!session_ && !ended_) {
        notBefore_ = clock_() + timing_.retryMs;
        reportSessionFailure();
      }
    });
    return;
  }
  std::vector<Version> versions;
  for (const VersionModel* version : document->versions()) versions.push_back(projectPart(version->version()));
  const quint64 job = ++lastJob_;
  inFlight_ = InFlight{job, document, tracked.generation, tracked.dirtySince};
  // Cleared once the snapshot is taken, so changes made during the write set a fresh dirtySince; a
  // failed write puts the older one back.
  tracked.dirtySince = -1;
  const VersionModel* current = document->current();
  writer_.write(job, session_->copyPath(tracked.number), session_->infoPath(tracked.number),
                writeRecoveryInfo({document->TheFileName(), document->holdsWholeFile()}), std::move(versions),
                document->currentIndex(), current ? current->layers().currentIndex() : -1);
  emit snapshotTaken(document, job);
}

void Autosave::written(quint64 job, const QString& error) {
  if (!inFlight_ || inFlight_->job != job) return;
  const InFlight done = *inFlight_;
  inFlight_.reset();
  const auto it = done.document ? tracked_.find(done.document) : tracked_.end();
  // A copy dropped while it was written (its document saved) no longer counts.
  Tracked* tracked = it != tracked_.end() && it->second.generation == done.generation ? &it->second : nullptr;
  if (error.isEmpty()) {
    if (tracked) tracked->hasCopy = true;
    // A success re-arms the warning, so the next failure is shown again.
    failureReported_ = false;
  } else {
    // The snapshot's start time is restored unless an older one is already pending, e.g. snapshot
    // at 10 s and a new change at 40 s gives back 10 s.
    if (tracked && (tracked->dirtySince < 0 || done.dirtySince < tracked->dirtySince))
      tracked->dirtySince = done.dirtySince;
    notBefore_ = clock_() + timing_.retryMs;
    const QString name = done.document ? documentName(done.document) : QString();
    reportFailure(formatText(TranslateText("The recovery copy of \"%s\" could not be written:"), {name}) + "\n" +
                  error);
  }
  emit copyWritten(job, error.isEmpty());
}

// Told once, not at every try: the user goes on working either way.
void Autosave::reportFailure(const QString& text) {
  if (failureReported_) return;
  failureReported_ = true;
  ShowTranslatedMessage(text, MessageKind::Warning, mbOK);
}

void Autosave::endOfRun() {
  ended_ = true;
  timer_.stop();
  writer_.stop();
  // A reply that still arrives then finds no job in flight and is ignored.
  inFlight_.reset();
  if (session_) session_->remove();
  session_.reset();
}

void Autosave::ActionAutosaveExecute() {
  MainSettings& settings = workspace_.settings();
  const std::optional<QString> typed = prompter().inputText(
      TranslateText("Autosave"), TranslateText("Minutes between recovery copies (0 turns autosave off):"),
      QString::number(settings.fAutosaveMinutes));
  if (!typed) return;
  bool number = false;
  const int minutes = typed->trimmed().toInt(&number);
  // Accepts 0 (off) up to kMaxAutosaveMinutes; text such as "5 min" fails toInt and is refused
  // with a warning, and the setting stays unchanged.
  if (!number || minutes < 0 || minutes > kMaxAutosaveMinutes) {
    ShowTranslatedMessage(formatText(TranslateText("Please enter a whole number of minutes from 0 to %s."),
                                     {QString::number(kMaxAutosaveMinutes)}),
                          MessageKind::Warning, mbOK);
    return;
  }
  settings.fAutosaveMinutes = minutes;
  workspace_.SaveSettingsInRegistry();
}

}  // namespace lumo
