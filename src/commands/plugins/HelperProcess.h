#pragma once
// A helper program started with one shared descriptor, in a process group of its own so
// that ending it also ends whatever it started. The end is noticed through a process
// descriptor: by the event loop (finished()) or by waiting.
#include <QObject>
#include <QStringList>
#include <sys/types.h>

class QSocketNotifier;

namespace lumo {

class HelperProcess : public QObject {
  Q_OBJECT
 public:
  struct End {
    bool signalled = false;  // ended by a signal (a crash, or kill())
    int code = 0;            // the exit code, or the signal
  };

  explicit HelperProcess(QObject* parent = nullptr);
  ~HelperProcess() override;  // ends a helper still running

  // Starts `program` with `arguments`; `shared` becomes its descriptor 3, its standard
  // input and output are /dev/null, nothing else of this process is passed on. Returns 0
  // or the errno of the failure.
  int start(const QString& program, const QStringList& arguments, int shared);
  bool isRunning() const { return pid_ > 0 && !ended_; }
  // Blocks until the helper ended (msecs < 0: however long); false on time-out.
  bool waitForFinished(int msecs = -1);
  // Ends the helper and its process group at once and collects it; no finished().
  void kill();
  const End& end() const { return end_; }

 signals:
  void finished();

 private:
  // Collects the helper once its descriptor says it ended; true when it did.
  bool collect();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  bool ended_ = false;
  End end_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lumo
