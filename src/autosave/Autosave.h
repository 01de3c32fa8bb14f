#pragma once
// Never lose work. While a document has unsaved changes, a recovery copy of it (every
// version with its layers, names and options, as a project file without history) is
// written into this run's recovery session: at most every few minutes (the setting
// AutosaveMinutes) and a few seconds after the user stopped working, never while a
// stroke, a drag or a command runs. The versions are taken as copy-on-write snapshots
// on the window's thread and written by the recovery writer's thread. A copy is
// deleted when its document is saved or closed, the session when the program ends
// normally; copies left by a run that did not end so are offered at the next start.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "autosave/AutosavePolicy.h"
#include "autosave/RecoveryWriter.h"

namespace lumo {

class Document;
class RecoverySession;
class VersionModel;
class Workspace;
struct LeftCopy;

class Autosave : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<qint64()>;  // milliseconds

  // Follows the documents of `workspace` and takes over its "Autosave" command.
  explicit Autosave(Workspace& workspace, QObject* parent = nullptr);
  ~Autosave() override;

  void setClock(Clock clock);
  void setTiming(const AutosaveTiming& timing);

  // Looks at the open documents: the copy of one that is due is taken and handed to
  // the writer, one copy at a time. The timer calls it every tick.
  void tick();
  // Offers the copies that earlier runs left behind (at the window's first showing).
  void offerRecovery();
  // The program ends normally: the copies of this run are deleted.
  void endOfRun();
  // "Autosave..." of the View menu: the minutes between copies, 0 for none.
  void ActionAutosaveExecute();

  RecoveryWriter& writer() { return writer_; }
  // The folder of this run's copies; empty until the first one.
  QString sessionFolder() const;

 signals:
  // The versions of `document` were taken for copy `job`, which is being written now.
  void snapshotTaken(Document* document, quint64 job);
  // Copy `job` is on disk, or could not be written.
  void copyWritten(quint64 job, bool ok);

 private:
  struct Tracked {
    int number = 0;           // of its copy in the session
    qint64 dirtySince = -1;   // the first change no copy holds yet; -1: none
    bool hasCopy = false;
    int generation = 0;       // counts the copies dropped, so a late write of one is not counted
  };
  struct InFlight {
    quint64 job = 0;
    Document* document = nullptr;
    int generation = 0;
    qint64 dirtySince = -1;
  };

  Tracked& follow(Document* document);
  void changed(Document* document);
  void dropCopy(Document* document);
  void forget(Document* document);
  bool userIsBusy() const;
  void writeCopy(Document* document, Tracked& tracked);
  void written(quint64 job, const QString& error);
  // Makes the session at once (for a restored copy, while the window starts).
  bool ensureSession();
  void reportSessionFailure();
  void reportFailure(const QString& text);
  // Restores one copy as a modified document, which takes the copy over.
  void restore(const LeftCopy& copy);
  void adoptCopy(Document* document, const LeftCopy& copy);

  Workspace& workspace_;
  Clock clock_;
  AutosaveTiming timing_;
  QString root_;
  std::unique_ptr<RecoverySession> session_;
  bool sessionAsked_ = false;  // the writer is making the session
  std::map<Document*, Tracked> tracked_;
  std::optional<InFlight> inFlight_;
  qint64 lastChange_ = 0;
  qint64 notBefore_ = 0;  // after a failure, no copy is tried before this
  int lastNumber_ = 0;
  quint64 lastJob_ = 0;
  bool failureReported_ = false;
  bool ended_ = false;
  QElapsedTimer steady_;
  QTimer timer_;
  RecoveryWriter writer_;  // last: it stops before the session goes
};

}  // namespace lumo
