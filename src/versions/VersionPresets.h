#pragma once
// The preset editor "Variant Presets": the list of presets with Add, Remove, Edit... and
// Rename...; a preset's effect is chosen in the previews dialog on the preview photo.
// Every close writes both preset files to the user's application-data folder.
#include <optional>

#include <QDialog>
#include <QStringList>

#include "engine/effects/ImageEffect.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lumo {

class Workspace;
class PreviewsDialog;

class TFormPresetEditor : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPresetEditor(QWidget* parent = nullptr);

  // The effect texts of the presets, at the positions of their names in lbPresetNames.
  // Reloaded each time the editor is shown and each time versions are made from presets.
  QStringList PresetsData;

  QLabel* Label1 = nullptr;
  QListWidget* lbPresetNames = nullptr;
  QPushButton* Button1 = nullptr;  // Add
  QPushButton* Button3 = nullptr;  // Remove
  QPushButton* Button4 = nullptr;  // Edit...
  QPushButton* Button5 = nullptr;  // Rename...
  QPushButton* Button2 = nullptr;  // Close

  void Button1Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void lbPresetNamesClick();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void translate();
  int selectedRow() const;  // -1 when no name is selected
  // The effect chosen in the previews dialog on the preview photo, starting from `start`
  // (defaults when none); nothing when cancelled or when the photo cannot be read.
  std::optional<ImageEffect> chooseEffect(std::optional<ImageEffect> start);
  // The effect text of the preset at `row`; a data file shorter than the names file
  // gets empty texts up to it, so that later presets keep their own.
  QString& effectTextAt(int row);

  PreviewsDialog* effectDialog_ = nullptr;  // made when first needed
};

// "Edit Presets..." of the versions page: the preset editor, modally.
void btnPresetEditorClick(Workspace& workspace);

}  // namespace lumo
