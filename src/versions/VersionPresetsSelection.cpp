/*
 * Lets the user tick preset names and choose a layer method before versions are made from presets.
 * A show resets Tag to 0, fills the check list from the names file and ticks the names remembered
 * in the selected-presets file. OK stores the ticked names there, sets Tag to 1 and accepts; the
 * caller then reads Tag, the ticks and the combo box. The preset editor can be opened in between,
 * after which the list is reread and the earlier ticks restored by name.
 */
#include "versions/VersionPresetsSelection.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "core/Prompter.h"
#include "settings/Translation.h"
#include "versions/PresetDialogLayout.h"
#include "versions/PresetStore.h"
#include "versions/VersionPresets.h"

namespace lumo {

TFormPresetSelection::TFormPresetSelection(TFormPresetEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName("FormPresetSelection");
  resize(544, 345);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  lbPresetNames = new QListWidget(this);
  lbPresetNames->setObjectName("lbPresetNames");
  lbPresetNames->setSpacing(1);
  // The style draws a check box's frame from the window colour, which is near black in
  // the dark look: a lighter one here lets the empty boxes show.
  QPalette boxes = lbPresetNames->palette();
  boxes.setColor(QPalette::Window, QColor(0x9A, 0x9A, 0x9A));
  lbPresetNames->setPalette(boxes);
  Panel4 = new QWidget(this);
  Panel4->setObjectName("Panel4");
  Label2 = new QLabel(Panel4);
  Label2->setObjectName("Label2");
  cmbMultilayersProcessingMethod = new QComboBox(Panel4);
  cmbMultilayersProcessingMethod->setObjectName("cmbMultilayersProcessingMethod");
  // Three blank entries whose texts translate fills in; their order gives the indices 0 to 2 read
  // as the layer method.
  cmbMultilayersProcessingMethod->addItems({QString(), QString(), QString()});
  // The long choices show whole in the drop-down list without widening the dialog.
  cmbMultilayersProcessingMethod->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbMultilayersProcessingMethod->setMinimumContentsLength(30);
  // FormShow never resets it, so the method chosen last stays chosen across shows.
  cmbMultilayersProcessingMethod->setCurrentIndex(0);
  Button1 = dialogButton(this, "Button1");
  Button3 = dialogButton(this, "Button3");
  Button4 = dialogButton(this, "Button4");
  Button2 = dialogButton(this, "Button2");
  Button5 = dialogButton(this, "Button5");
  // Enter means OK, though only while a tick keeps OK enabled.
  Button2->setDefault(true);

  auto* panel = new QVBoxLayout(Panel4);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(Label2);
  panel->addWidget(cmbMultilayersProcessingMethod);
  layOutListDialog(this, Label1, lbPresetNames, Panel4, {Button1, Button3, Button4}, {Button2, Button5});

  connect(Button1, &QPushButton::clicked, this, &TFormPresetSelection::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TFormPresetSelection::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFormPresetSelection::Button4Click);
  connect(Button2, &QPushButton::clicked, this, &TFormPresetSelection::Button2Click);
  connect(Button5, &QPushButton::clicked, this, &TFormPresetSelection::Button5Click);
  // Fires on each tick change, keeping the buttons in step; fillNames and tickNames block it and
  // update once themselves.
  connect(lbPresetNames, &QListWidget::itemChanged, this, &TFormPresetSelection::lbPresetNamesClickCheck);
  translate();
}

void TFormPresetSelection::translate() {
  setWindowTitle(TranslateText("New Variants with Presets"));
  Label1->setText(TranslateText("Choose presets to create new variant of the project:"));
  lbPresetNames->setAccessibleName(TranslateText("Variant Presets"));
  Label2->setText(TranslateText("How to process multiple layers?"));
  const char* methods[] = {"Merge all layers", "Apply preset to each layer separately (only image layers)",
                           "Apply preset to each layer separately (rasterize non-image layers)"};
  for (int i = 0; i < 3; ++i) cmbMultilayersProcessingMethod->setItemText(i, TranslateText(methods[i]));
  Button1->setText(TranslateText("Check All"));
  Button3->setText(TranslateText("Uncheck All"));
  Button4->setText(TranslateText("Presets Editor..."));
  Button2->setText(TranslateText("OK"));
  Button5->setText(TranslateText("Cancel"));
}

void TFormPresetSelection::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormPresetSelection::FormShow() {
  // Cancel or closing the window leaves Tag at 0, which the caller takes as no versions to make.
  Tag = 0;
  translate();
  // The names file decides here; the editor and the command go by the effects file.
  const QString folder = presetsReadFolder(kPresetNamesFile);
  fillNames(readPresetFile(folder, kPresetNamesFile).value_or(QStringList()));
  // Kept as read, including names no longer in the list; only the ticking ignores them.
  SelectedPresetsList = readPresetFile(folder, kSelectedPresetsFile).value_or(QStringList());
  tickNames(SelectedPresetsList);
}

bool TFormPresetSelection::isTicked(int row) const {
  const QListWidgetItem* item = lbPresetNames->item(row);
  // A row out of range has no item and counts as unticked.
  return item && item->checkState() == Qt::Checked;
}

void TFormPresetSelection::fillNames(const QStringList& names) {
  // Blocked so each new item's check state does not emit itemChanged; the buttons are left for the
  // caller to update.
  const QSignalBlocker quiet(lbPresetNames);
  lbPresetNames->clear();
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, lbPresetNames);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

QStringList TFormPresetSelection::names() const {
  QStringList all;
  for (int i = 0; i < lbPresetNames->count(); ++i) all << lbPresetNames->item(i)->text();
  return all;
}

QStringList TFormPresetSelection::tickedNames() const {
  QStringList names;
  for (int i = 0; i < lbPresetNames->count(); ++i)
    if (isTicked(i)) names << lbPresetNames->item(i)->text();
  return names;
}

void TFormPresetSelection::tickNames(const QStringList& names) {
  {
    const QSignalBlocker quiet(lbPresetNames);
    for (int i = 0; i < lbPresetNames->count(); ++i) {
      QListWidgetItem* item = lbPresetNames->item(i);
      // Example: a remembered "sepia" ticks an entry named "Sepia", and two entries of that name
      // are both ticked.
      item->setCheckState(names.contains(item->text(), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
  }
  // The blocker's scope has ended; the buttons are set once for the new ticks.
  lbPresetNamesClickCheck();
}

void TFormPresetSelection::lbPresetNamesClickCheck() {
  const bool any = lbPresetNames->count() > 0;
  Button1->setEnabled(any);
  Button3->setEnabled(any);
  // Check All and Uncheck All need at least one entry, OK at least one tick.
  Button2->setEnabled(!tickedNames().isEmpty());
}

void TFormPresetSelection::Button1Click() { tickNames(names()); }

void TFormPresetSelection::Button3Click() { tickNames({}); }

void TFormPresetSelection::Button4Click() {
  // Ticks are kept by name, since the editor may add, remove or rename rows.
  const QStringList ticked = tickedNames();
  prompter().execDialog(editor_);
  // The editor wrote its files; a renamed preset is a new name and comes back unticked.
  if (const std::optional<QStringList> names = readPresetFile(presetsReadFolder(kPresetsDataFile), kPresetNamesFile))
    fillNames(*names);
  tickNames(ticked);
}

void TFormPresetSelection::Button2Click() {
  // Set before accept so the caller sees it once exec returns.
  Tag = 1;
  SelectedPresetsList = tickedNames();
  // The next show ticks these names again.
  writePresetFile(kSelectedPresetsFile, SelectedPresetsList);
  accept();
}

// Tag stays 0 and the remembered ticks file is left as it was.
void TFormPresetSelection::Button5Click() { reject(); }

}  // namespace lumo
