/*
 * Edits the list of variant presets: names live in lbPresetNames and their effect texts in
 * PresetsData, matched by position. Each show by the program reloads both from the preset files,
 * and every end of the dialog, through done, writes both back. Add and Edit... get an effect from
 * chooseEffect, which reuses one PreviewsDialog made on first use. Remove drops a name and its
 * text together so the positions stay matched.
 */
#include "versions/VersionPresets.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "core/Forms.h"
#include "core/Workspace.h"
#include "core/Prompter.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"
#include "versions/PresetDialogLayout.h"
#include "versions/PresetStore.h"

namespace lumo {

TFormPresetEditor::TFormPresetEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("FormPresetEditor");
  resize(492, 277);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  lbPresetNames = new QListWidget(this);
  lbPresetNames->setObjectName("lbPresetNames");
  Button1 = dialogButton(this, "Button1");
  Button3 = dialogButton(this, "Button3");
  Button4 = dialogButton(this, "Button4");
  Button5 = dialogButton(this, "Button5");
  Button2 = dialogButton(this, "Button2");
  layOutListDialog(this, Label1, lbPresetNames, nullptr, {Button1, Button3, Button4, Button5}, {Button2});

  connect(Button1, &QPushButton::clicked, this, &TFormPresetEditor::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TFormPresetEditor::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFormPresetEditor::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TFormPresetEditor::Button5Click);
  // QDialog::reject ends in done, so Close also passes through FormClose and saves.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(lbPresetNames, &QListWidget::itemSelectionChanged, this, &TFormPresetEditor::lbPresetNamesClick);
  translate();
}

void TFormPresetEditor::translate() {
  setWindowTitle(TranslateText("Variant Presets"));
  Label1->setText(TranslateText("Variant Presets") + ":");
  lbPresetNames->setAccessibleName(TranslateText("Variant Presets"));
  Button1->setText(TranslateText("Add"));
  Button3->setText(TranslateText("Remove"));
  Button4->setText(TranslateText("Edit..."));
  Button5->setText(TranslateText("Rename..."));
  Button2->setText(TranslateText("Close"));
}

void TFormPresetEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as restoring a minimised window; only a
  // show by the program reloads the lists, so edits in progress survive those.
  if (!event->spontaneous()) FormShow();
}

void TFormPresetEditor::FormShow() {
  // Translated again on each show so a change of interface language made meanwhile appears.
  translate();
  // Names and effects both come from the folder that the effects file decides.
  const QString folder = presetsReadFolder(kPresetsDataFile);
  reloadPresetsData(PresetsData);
  lbPresetNames->clear();
  if (const std::optional<QStringList> names = readPresetFile(folder, kPresetNamesFile))
    lbPresetNames->addItems(*names);
  // Nothing is selected after the refill, so this disables Remove, Edit... and Rename....
  lbPresetNamesClick();
}

void TFormPresetEditor::done(int result) {
  // Runs before the base class ends the dialog, whatever the result, so the files are written on
  // every close.
  FormClose();
  QDialog::done(result);
}

void TFormPresetEditor::FormClose() {
  QStringList names;
  for (int i = 0; i < lbPresetNames->count(); ++i) names << lbPresetNames->item(i)->text();
  writePresetFile(kPresetsDataFile, PresetsData);
  writePresetFile(kPresetNamesFile, names);
}

int TFormPresetEditor::selectedRow() const {
  const int row = lbPresetNames->currentRow();
  // currentRow can name an item that is not selected; that still counts as no selection.
  return row >= 0 && lbPresetNames->item(row)->isSelected() ? row : -1;
}

void TFormPresetEditor::lbPresetNamesClick() {
  const bool chosen = selectedRow() >= 0;
  for (QPushButton* b : {Button3, Button4, Button5}) b->setEnabled(chosen);
}

QString& TFormPresetEditor::effectTextAt(int row) {
  while (PresetsData.size() <= row) PresetsData << QString();
  return PresetsData[row];
}

std::optional<ImageEffect> TFormPresetEditor::chooseEffect(std::optional<ImageEffect> start) {
  PreviewsRequest request;
  IOParams params;
  // Without a readable preview photo no dialog opens and the caller changes nothing.
  if (!loadImageFile(presetPreviewImage(), request.image, params, nullptr)) return std::nullopt;
  request.options |= prppDefaultLockPreview;
  request.showCopyToSource = false;  // a preset holds one effect
  request.start = std::move(start);
  if (!effectDialog_)
    effectDialog_ = new PreviewsDialog(TranslateText, [](TColor current) { return prompter().askColor(current); }, this);
  effectDialog_->setRequest(std::move(request));
  if (prompter().execDialog(*effectDialog_) != QDialog::Accepted) return std::nullopt;
  return effectDialog_->effect();
}

void TFormPresetEditor::Button1Click() {
  const std::optional<QString> name =
      prompter().inputText(TranslateText("New Variant Preset"), TranslateText("Specify the name of preset:"), QString());
  // Cancelling either the name or the effect adds nothing.
  if (name) {
    if (const std::optional<ImageEffect> effect = chooseEffect(std::nullopt)) {
      // Taken before the name is added, so it is the new name's row and its effect text lands at
      // the same position.
      const int row = lbPresetNames->count();
      lbPresetNames->addItem(*name);
      effectTextAt(row) = effect->toText();
    }
  }
  lbPresetNamesClick();
}

void TFormPresetEditor::Button3Click() {
  const int row = selectedRow();
  if (row < 0) return;
  delete lbPresetNames->takeItem(row);
  // The effect text goes with its name so each later name keeps its own text; a data list already
  // shorter than this row has nothing to remove.
  if (row < PresetsData.size()) PresetsData.removeAt(row);
  lbPresetNames->setCurrentRow(-1);  // nothing chosen: a second Remove needs a new choice
  lbPresetNamesClick();
}

void TFormPresetEditor::Button4Click() {
  const int row = selectedRow();
  if (row < 0) return;
  // A name beyond the end of the data list starts the dialog from an empty text.
  const QString text = row < PresetsData.size() ? PresetsData[row] : QString();
  if (const std::optional<ImageEffect> effect = chooseEffect(ImageEffect::fromText(text)))
    effectTextAt(row) = effect->toText();
  lbPresetNamesClick();
}

void TFormPresetEditor::Button5Click() {
  const int row = selectedRow();
  if (row < 0) return;
  QListWidgetItem* item = lbPresetNames->item(row);
  if (const std::optional<QString> name =
          prompter().inputText(TranslateText("Variant Preset"), TranslateText("Specify the name of preset:"), item->text()))
    item->setText(*name);
  lbPresetNamesClick();
}

void btnPresetEditorClick(Workspace& workspace) { prompter().execDialog(*workspace.forms().FormPresetEditor); }

}  // namespace lumo
