/*
 * Runs the versions side panel: a list of the shown document's versions, a button bar and a pop-up
 * menu sharing the same slots, and an in-place line edit for renaming. lbVersionsUpdate rebuilds
 * the list from the document, and a choice makes the chosen row the current version by position,
 * so list rows and versions must stay in the same order. A second click on the chosen row opens
 * Edit1 over it; Return renames through renameEntry and Escape abandons.
 */
#include "versions/VersionsPanel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "core/PanelList.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "settings/Translation.h"
#include "versions/VersionCopy.h"
#include "versions/VersionNames.h"
#include "versions/VersionsList.h"

namespace lumo {
namespace {

// The text is left empty here and set by translate, which finds each item again by this object
// name.
QAction* menuItem(QMenu* menu, const char* name) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(name);
  return item;
}

}  // namespace

VersionsPanel::VersionsPanel(Workspace& workspace, QWidget* page) : QObject(page), workspace_(workspace) {
  setObjectName("VersionsPanel");
  QBoxLayout* layout = panelPageLayout(page);

  lbVersions = new VersionsList(page);
  lbVersions->setObjectName("lbVersions");
  // The main version (entry 0) is drawn bold.
  applyPanelListLook(
      lbVersions, [this] { return workspace_.activeVersion() != nullptr; },
      [](int row) { return PanelEntryLook{.bold = row == 0}; });
  lbVersions->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(lbVersions, 1);

  // A child of the viewport so that its geometry shares the coordinates of visualItemRect; hidden
  // until a second click on the same entry, and watched by eventFilter for Return and Escape.
  Edit1 = new QLineEdit(lbVersions->viewport());
  Edit1->setObjectName("Edit1");
  // A fixed height lets lbVersionsClick centre it in an entry.
  Edit1->setFixedHeight(Edit1->sizeHint().height());
  Edit1->hide();
  Edit1->installEventFilter(this);

  Panel3 = addButtonBar(page, "Panel3");
  btAddVersion = addBarButton(Panel3, "btAddVersion", QStringLiteral("+"));
  btnRemoveVersion = addBarButton(Panel3, "btnRemoveVersion", QStringLiteral("\u2212"));
  btnCreateVersionsUsingPresets = addBarButton(Panel3, "btnCreateVersionsUsingPresets", QStringLiteral("\u2726"));
  btnPresetEditor = addBarButton(Panel3, "btnPresetEditor", QStringLiteral("\u270E"));
  btnSetAsMainVersion = addBarButton(Panel3, "btnSetAsMainVersion", QStringLiteral("\u2605"));
  static_cast<QBoxLayout*>(Panel3->layout())->addStretch();

  PopupMenu1 = new QMenu(lbVersions);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* duplicate = menuItem(PopupMenu1, "miDuplicateVersion");
  QAction* presets = menuItem(PopupMenu1, "miAddVersionswithPresets");
  QAction* setDefault = menuItem(PopupMenu1, "miSetAsDefault");
  QAction* remove = menuItem(PopupMenu1, "miRemoveVersion");
  PopupMenu1->addSeparator();
  QAction* rename = menuItem(PopupMenu1, "miRenameVersion");

  connect(btAddVersion, &QToolButton::clicked, this, &VersionsPanel::btAddVersionClick);
  connect(duplicate, &QAction::triggered, this, &VersionsPanel::btAddVersionClick);
  connect(btnRemoveVersion, &QToolButton::clicked, this, &VersionsPanel::btnRemoveVersionClick);
  connect(remove, &QAction::triggered, this, &VersionsPanel::btnRemoveVersionClick);
  connect(btnSetAsMainVersion, &QToolButton::clicked, this, &VersionsPanel::btnSetAsMainVersionClick);
  connect(setDefault, &QAction::triggered, this, &VersionsPanel::btnSetAsMainVersionClick);
  connect(btnCreateVersionsUsingPresets, &QToolButton::clicked, this, &VersionsPanel::btnCreateVersionsUsingPresetsClick);
  connect(presets, &QAction::triggered, this, &VersionsPanel::btnCreateVersionsUsingPresetsClick);
  connect(btnPresetEditor, &QToolButton::clicked, this, &VersionsPanel::btnPresetEditorClick);
  connect(rename, &QAction::triggered, this, &VersionsPanel::miRenameVersionClick);
  // Mouse and keyboard choices both count as made by the user, so either can open the in-place
  // editor.
  connect(lbVersions, &QListWidget::clicked, this, [this] { lbVersionsClick(true); });
  connect(lbVersions, &VersionsList::keyboardChoice, this, [this] { lbVersionsClick(true); });
  connect(lbVersions, &QWidget::customContextMenuRequested, this, &VersionsPanel::showMenu);
  translate();
}

void VersionsPanel::translate() {
  const QString duplicate = TranslateText("Duplicate as Variant");
  const QString remove = TranslateText("Remove Variant");
  const QString presets = TranslateText("Add Variants Using Presets... ");
  const QString setDefault = TranslateText("Set As Default");
  lbVersions->setAccessibleName(TranslateText("Variants"));
  btAddVersion->setToolTip(duplicate);
  btnRemoveVersion->setToolTip(remove);
  btnCreateVersionsUsingPresets->setToolTip(presets);
  btnPresetEditor->setToolTip(TranslateText("Edit Presets..."));
  btnSetAsMainVersion->setToolTip(setDefault);
  PopupMenu1->findChild<QAction*>("miDuplicateVersion")->setText(duplicate);
  PopupMenu1->findChild<QAction*>("miAddVersionswithPresets")->setText(presets);
  PopupMenu1->findChild<QAction*>("miSetAsDefault")->setText(setDefault);
  PopupMenu1->findChild<QAction*>("miRemoveVersion")->setText(remove);
  PopupMenu1->findChild<QAction*>("miRenameVersion")->setText(TranslateText("Rename..."));
}

Document* VersionsPanel::document() const { return workspace_.activeDocument(); }

QStringList VersionsPanel::entries() const {
  QStringList names;
  for (int i = 0; i < lbVersions->count(); ++i) names << lbVersions->item(i)->text();
  return names;
}

int VersionsPanel::selectedIndex() const {
  const int row = lbVersions->currentRow();
  return row >= 0 && lbVersions->item(row)->isSelected() ? row : -1;
}

void VersionsPanel::lbVersionsUpdate() {
  const Document* shown = document();
  if (!shown) {
    lbVersions->clear();
    lbVersions->update();
  } else {
    // Repainting is paused and signals blocked while the list is rebuilt, so the refill neither
    // flickers nor reaches lbVersionsClick; the document's current version is then chosen again.
    lbVersions->setUpdatesEnabled(false);
    {
      const QSignalBlocker quiet(lbVersions);
      lbVersions->clear();
      for (const VersionModel* version : shown->versions()) lbVersions->addItem(version->VersionName());
      lbVersions->setCurrentRow(shown->currentIndex());
    }
    lbVersions->setUpdatesEnabled(true);
  }
  // The version buttons follow the list's selection.
  workspace_.UpdateButtonStatus();
}

void VersionsPanel::lbVersionsClick(bool byUser) {
  const int row = selectedIndex();
  Document* shown = document();
  if (!shown || row < 0 || row >= shown->count()) return;
  // By position rather than by name: names read from a file need not be unique, and
  // exactly one version is shown.
  shown->setCurrent(shown->at(row));

  // Only a user's second choice of the same row opens the editor; after Remove (byUser false) the
  // remembered row is updated without opening it.
  if (row == PreviouslbVersionsItemIndex && byUser && row < lbVersions->count()) {
    const QRect entry = lbVersions->visualItemRect(lbVersions->item(row));
    // Centres Edit1 vertically: for example an entry 34 high and an edit 21 high give round(6.5) =
    // 6 pixels below the entry's top.
    Edit1->setGeometry(entry.left(), entry.top() + roundHalfEven((entry.height() - Edit1->height()) / 2.0),
                       entry.width(), Edit1->height());
    Edit1->setText(lbVersions->item(row)->text());
    Edit1->selectAll();
    Edit1->show();
    Edit1->setFocus();
  } else {
    Edit1->hide();
  }
  PreviouslbVersionsItemIndex = row;
}

void VersionsPanel::btAddVersionClick() {
  Document* shown = document();
  const VersionModel* active = workspace_.activeVersion();
  if (!shown || !active) return;
  Version copy = copyOfVersion(*active);
  // Checked against the list's names, which lbVersionsUpdate takes from the document.
  copy.VersionName = duplicateName(active->VersionName(), entries());
  shown->append(std::move(copy));

  workspace_.UpdateStatusCaption(false);
  workspace_.UpdateActiveTabAndRewriteMenuItem();
  lbVersionsUpdate();
}

void VersionsPanel::btnRemoveVersionClick() {
  const int row = selectedIndex();
  if (row < 0 || lbVersions->count() <= 1) return;
  const QString name = lbVersions->item(row)->text();
  if (ShowTranslatedMessage(formatText(TranslateText("Remove the variant \"%s\"?"), {name}), MessageKind::Confirmation,
                            mbYes | mbCancel) != mbYes)
    return;
  // List entry and document version are removed at the same row, keeping the two in order.
  delete lbVersions->takeItem(row);
  if (Document* shown = document()) shown->remove(row);
  // The entry that took the removed one's place, or the new last one: removing row 2 of three
  // leaves two entries and chooses min(2, 1) = 1.
  lbVersions->setCurrentRow(std::min(row, lbVersions->count() - 1));
  // Makes the newly chosen row the current version without opening the editor; the version then
  // shown is marked modified.
  lbVersionsClick(false);
  if (VersionModel* shown = workspace_.activeVersion()) shown->setModified(true);
  workspace_.UpdateActiveTabAndRewriteMenuItem();
}

void VersionsPanel::btnSetAsMainVersionClick() {
  Document* shown = document();
  VersionModel* active = workspace_.activeVersion();
  if (!shown || !active) return;
  // The list is rebuilt afterwards from the document's versions and current index.
  shown->makeDefault(shown->indexOf(active));
  active->setModified(true);
  workspace_.UpdateActiveTabAndRewriteMenuItem();
  lbVersionsUpdate();
}

void VersionsPanel::miRenameVersionClick() {
  const int row = selectedIndex();
  if (row < 0) return;
  const QString old = lbVersions->item(row)->text();
  const std::optional<QString> typed =
      prompter().inputText(TranslateText("New Name"), TranslateText("Specify new name:"), old);
  if (!typed || *typed == old) return;
  renameEntry(row, *typed);
  workspace_.UpdateActiveTabAndRewriteMenuItem();
}

void VersionsPanel::renameEntry(int row, const QString& name) {
  const Document* shown = document();
  if (!shown || row < 0 || row >= shown->count()) return;
  // An empty name would leave an invisible entry, and a project file gives a version
  // without a name the name "Original" again when it is opened.
  if (name.trimmed().isEmpty()) {
    ShowTranslatedMessage(TranslateText("Please enter a name for the variant."), MessageKind::Warning, mbOK);
    return;
  }
  // Compared without regard to letter case against every entry, the renamed one included, so
  // changing only the case of a name is refused.
  if (nameInUse(name, entries())) {
    ShowTranslatedMessage(TranslateText("Variant with the same name already exists. Please enter another name."),
                          MessageKind::Warning, mbOK);
    return;
  }
  lbVersions->item(row)->setText(name);
  // List entry and version get the same name, keeping entries() equal to the document's names.
  shown->at(row)->setVersionName(name);
  shown->at(row)->setModified(true);
}

void VersionsPanel::hideEditor() {
  Edit1->hide();
  lbVersions->setFocus();
}

bool VersionsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in Edit1 are handled; everything else takes the normal route.
  if (watched != Edit1 || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    hideEditor();
    return true;
  }
  // Other keys go on to the line edit as typing.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  const int row = selectedIndex();
  // Unchanged text, or no chosen row, just closes the editor.
  if (row < 0 || Edit1->text() == lbVersions->item(row)->text()) {
    hideEditor();
    return true;
  }
  // A rejected name shows renameEntry's warning and the editor still closes.
  renameEntry(row, Edit1->text());
  hideEditor();
  workspace_.UpdateActiveTabAndRewriteMenuItem();
  return true;
}

// The position arrives in viewport coordinates, so it is mapped from the viewport to the screen.
void VersionsPanel::showMenu(const QPoint& at) { PopupMenu1->popup(lbVersions->viewport()->mapToGlobal(at)); }

}  // namespace lumo
