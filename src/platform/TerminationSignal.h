#pragma once
// Turns SIGTERM and SIGINT (the session ending, kill, Ctrl+C in a terminal) into a Qt
// signal on the GUI thread, so the program closes its window as if the user had asked:
// questions about unsaved work, settings and the recent list stored.
#include <QObject>

class QSocketNotifier;

namespace lumo {

class TerminationSignal : public QObject {
  Q_OBJECT
 public:
  explicit TerminationSignal(QObject* parent = nullptr);
  ~TerminationSignal() override;
 signals:
  void requested();

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lumo
