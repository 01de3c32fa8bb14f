#pragma once
// The "Variants" page: the list of the versions of the active document, the commands
// that duplicate, remove, rename and promote them, and the choice of the shown version.
#include <QObject>
#include <QStringList>

class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace lumo {

class Document;
class VersionsList;
class Workspace;

class VersionsPanel : public QObject {
  Q_OBJECT
 public:
  // Fills `page` with the list, the in-place editor and the button bar.
  VersionsPanel(Workspace& workspace, QWidget* page);

  void lbVersionsUpdate();
  // `byUser`: a real click (or keyboard choice) in the list; only such a click on the
  // entry chosen before starts renaming in place.
  void lbVersionsClick(bool byUser);
  void btAddVersionClick();
  void btnRemoveVersionClick();
  void btnSetAsMainVersionClick();
  void miRenameVersionClick();

  int selectedIndex() const;  // -1 when no entry is selected
  void translate();

  // The list index chosen by the last click, in whatever tab; -1 at start.
  int PreviouslbVersionsItemIndex = -1;

 signals:
  // The preset commands, connected by the preset pieces.
  void btnCreateVersionsUsingPresetsClick();
  void btnPresetEditorClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Document* document() const;  // the active document
  QStringList entries() const;
  // Gives the entry `row` the name `name` unless another entry holds it already.
  void renameEntry(int row, const QString& name);
  void hideEditor();
  void showMenu(const QPoint& at);

  Workspace& workspace_;
  VersionsList* lbVersions = nullptr;
  QLineEdit* Edit1 = nullptr;
  QWidget* Panel3 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QToolButton* btAddVersion = nullptr;
  QToolButton* btnRemoveVersion = nullptr;
  QToolButton* btnCreateVersionsUsingPresets = nullptr;
  QToolButton* btnPresetEditor = nullptr;
  QToolButton* btnSetAsMainVersion = nullptr;
};

}  // namespace lumo
