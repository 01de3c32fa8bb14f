#pragma once
// "Printer Setup..." and "Printer Preview...": the active version, flattened, on the
// page. One printer is kept for the run, so its choice, margins and page set-up stay
// from one print to the next.
#include <QObject>
#include <memory>
#include <optional>

class QPrinter;

namespace lumo {

struct PrintedPicture;
class Workspace;

class PrintCommands : public QObject {
  Q_OBJECT
 public:
  PrintCommands(Workspace& workspace, QObject* parent);
  ~PrintCommands() override;

  QPrinter& printer() { return *PrintDialog1; }

  // The print dialog; printing when the user confirms it.
  void ActionPrinterSetupExecute();
  // The preview of the page, from which the user may print.
  void ActionPrinterPreviewExecute();

 private:
  // The active version flattened, with its resolution; nothing without a document.
  std::optional<PrintedPicture> activePicture() const;

  Workspace& workspace_;
  std::unique_ptr<QPrinter> PrintDialog1;
};

}  // namespace lumo
