#pragma once
// The question at start when earlier runs left recovery copies behind: each copy is
// listed with its document, its versions, when it was written and whether the
// document's file changed since; the checked ones are restored or discarded, and the
// rest wait for a later start.
#include <QDateTime>
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace lumo {

class RecoveryDialog : public QDialog {
  Q_OBJECT
 public:
  struct Entry {
    QString fileName;  // the document's file
    int versionCount = 0;
    QDateTime time;
    bool fileIsNewer = false;
  };
  enum class Choice { Later, Restore, Discard };

  explicit RecoveryDialog(const std::vector<Entry>& entries, QWidget* parent = nullptr);
  // What became of each entry, in the order given.
  const std::vector<Choice>& choices() const { return choices_; }

  QLabel* lblRecovery = nullptr;
  QTreeWidget* lvRecoveryCopies = nullptr;
  QPushButton* btnRestore = nullptr;
  QPushButton* btnDiscard = nullptr;
  QPushButton* btnLater = nullptr;

 private:
  void translate(const std::vector<Entry>& entries);
  void fitColumns();
  // Gives the checked entries `choice` and takes them off the list; closes the dialog
  // once none is left.
  void decide(Choice choice);
  void btnDiscardClick();
  void updateButtons();

  std::vector<Choice> choices_;
};

}  // namespace lumo
