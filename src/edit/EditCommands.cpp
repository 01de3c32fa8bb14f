#include "edit/EditCommands.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "edit/ClipboardPicture.h"
#include "edit/SelectionCommands.h"
#include "engine/render/LayerFromSelection.h"
#include "engine/selection/CropToSelection.h"
#include "engine/selection/DetectObject.h"
#include "engine/selection/SelectionFill.h"
#include "settings/Translation.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// The current layer when it is an image layer with pixels.
ImageLayer* currentPixels(VersionModel& version) {
  auto* layer = layerAs<ImageLayer>(version.layers().current());
  return layer && !layer->bitmap.isNull() ? layer : nullptr;
}

// The current layer made an image layer first when it is not one; null when the user
// declined or there is none.
ImageLayer* currentAsImage(VersionModel& version) {
  const Layer* current = version.layers().current();
  if (!current) return nullptr;
  if (!current->isImage() && !RasterizeBeforeProcessing(version, true)) return nullptr;
  return currentPixels(version);
}

// The picture of a copy: the selected part of `layer` with the selection's coverage in
// its alpha, or the whole layer.
Bitmap copiedPicture(ImageLayer layer, const SelectionMask& selection) {
  if (selection.isEmpty()) return layer.bitmap;
  std::unique_ptr<ImageLayer> part = layerFromSelection(layer, selection, false);
  return part ? part->bitmap : Bitmap();
}

}  // namespace

bool viewOrLayersFocused(const QWidget* view, const QWidget* window) {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus || !view) return false;
  const QWidget* layers = window ? window->findChild<QWidget*>("ImageEnLayerMView1") : nullptr;
  return focus == view || view->isAncestorOf(focus) || (layers && (focus == layers || layers->isAncestorOf(focus)));
}

EditCommands::EditCommands(Workspace& workspace, ToolPalette& palette, QObject* parent)
    : QObject(parent), workspace_(workspace), palette_(palette) {}

void EditCommands::bindActions(MainActions& a) {
  a.setHandler("ActionCut", [this] { ActionCutExecute(); });
  a.setHandler("ActionCopy", [this] { ActionCopyExecute(); });
  a.setHandler("ActionPaste", [this] { ActionPasteExecute(); });
  a.setHandler("ActionClear", [this] { ActionClearExecute(); });
  a.setHandler("ActionSelectAll", [this] { ActionSelectAllExecute(); });
  a.setHandler("ActionDeselect", [this] { ActionDeselectExecute(); });
  a.setHandler("ActionInvertSelection", [this] { ActionInvertSelectionExecute(); });
  a.setHandler("ActionCropToSelection", [this] { ActionCropToSelectionExecute(); });
  a.setHandler("ActionDetectObject", [this] { ActionDetectObjectExecute(); });
}

VersionView* EditCommands::focusedView() const {
  VersionView* view = workspace_.ActiveImageEnView();
  return view && viewOrLayersFocused(view, workspace_.window()) ? view : nullptr;
}

bool EditCommands::copyCurrentLayer(VersionModel& version) {
  const ImageLayer* layer = currentPixels(version);
  if (!layer) return false;
  // The pixels are shared until they change, the selection copied: the picture itself is
  // made when it is first asked for.
  auto picture = new ClipboardPicture([layer = *layer, selection = version.version().Selection] {
    return copiedPicture(layer, selection);
  });
  QGuiApplication::clipboard()->setMimeData(picture);
  return true;
}

void EditCommands::clearCurrentLayer(VersionModel& version, const QString& caption) {
  ImageLayer* layer = currentPixels(version);
  if (!layer) return;
  SelectionFill transparent;
  transparent.kind = SelectionFillKind::Alpha;
  transparent.alpha = 0;
  fillSelectionAsStep(version, *layer, transparent, caption);
}

void EditCommands::ActionCutExecute() {
  VersionView* view = focusedView();
  if (!view) return;
  VersionModel& version = view->model();
  if (!currentAsImage(version) || !copyCurrentLayer(version)) return;
  clearCurrentLayer(version, TranslateText("Cut"));
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionCopyExecute() {
  VersionView* view = focusedView();
  if (!view) return;
  copyCurrentLayer(view->model());
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionPasteExecute() {
  VersionView* view = focusedView();
  if (!view || !view->model().layers().background()) return;
  VersionModel& version = view->model();
  QStringList unreadable;
  bool damaged = false;
  std::vector<Bitmap> pictures = clipboardPictures(QGuiApplication::clipboard()->mimeData(), &unreadable, &damaged);
  for (const QString& file : unreadable) ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + file);
  if (damaged)
    ShowTranslatedMessage(TranslateText("The picture on the clipboard cannot be read."), MessageKind::Error, mbOK);
  if (pictures.empty()) return;
  removeSelection(version);
  // The pasted layers are told from those that were there by what they are, never by a
  // mark written into them: a layer's tag is the user's and goes into project files.
  const QPointF centre = QRectF(view->visibleImageRect()).center();
  History::Transaction step = version.begin(TranslateText("Paste"), StepKind::Stack);
  LayerStack& layers = version.layers();
  std::vector<const Layer*> pasted;
  for (Bitmap& picture : pictures) {
    auto layer = std::make_unique<ImageLayer>();
    layer->newGuid();
    layer->setRect(QRectF(std::round(centre.x() - picture.width() / 2.0), std::round(centre.y() - picture.height() / 2.0),
                          picture.width(), picture.height()));
    layer->bitmap = std::move(picture);
    pasted.push_back(layer.get());
    const int index = layers.add(std::move(layer));
    emit workspace_.seams().ImageEnViewNewLayer(&version, index);
    CheckAndCorrectPixelFormatOfLayer(layers, index);
  }
  for (int i = 0; i < layers.count(); ++i) {
    Layer& layer = layers.at(i);
    layer.fSelected = std::find(pasted.begin(), pasted.end(), &layer) != pasted.end();
    if (layer.fSelected) layers.setCurrentIndex(i);
  }
  step.commit();
  emit workspace_.seams().UpdateOperationAndOpacityControls();
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionClearExecute() {
  VersionView* view = focusedView();
  if (!view) return;
  VersionModel& version = view->model();
  if (version.version().Selection.isEmpty()) {
    workspace_.actions().action("ActionLayerRemove")->trigger();
    return;
  }
  if (!currentAsImage(version)) return;
  clearCurrentLayer(version, TranslateText("Clear"));
  removeSelection(version);
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionSelectAllExecute() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  VersionModel& version = view->model();
  const Layer* current = version.layers().current();
  if (!version.version().Selection.isEmpty() || (current && current->isImage())) {
    palette_.chooseTool(ToolId::Select);
    const ImageLayer* background = version.layers().background();
    if (background) {
      // The whole picture, however much of it the view shows.
      SelectionMask all(int(std::lround(background->Width)), int(std::lround(background->Height)), 255);
      version.setSelection(std::move(all));
    }
  } else {
    palette_.chooseTool(ToolId::Cursor);
    workspace_.actions().action("ActionLayerSelectAll")->trigger();
  }
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionDeselectExecute() {
  if (leaveFullScreen) leaveFullScreen();
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  VersionModel& version = view->model();
  if (!version.version().Selection.isEmpty()) removeSelection(version);
  else workspace_.actions().action("ActionLayerDeselectAll")->trigger();
  view->setShowHint(false);
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionInvertSelectionExecute() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view || view->version().Selection.isEmpty()) return;
  SelectionMask inverted = view->version().Selection;
  inverted.invert();
  view->model().setSelection(inverted.isEmpty() ? SelectionMask() : std::move(inverted));
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionCropToSelectionExecute() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view || view->version().Selection.isEmpty()) return;
  VersionModel& version = view->model();
  const SelectionMask selection = version.version().Selection;
  History::Transaction step = version.begin(TranslateText("Crop to Selection"), StepKind::Stack);
  bool cropped = false;
  if (!tryPixelWork([&] { cropped = cropToSelection(version.layers(), selection); }) || !cropped) {
    step.cancel();
    return;
  }
  step.commit();
  removeSelection(version);
  workspace_.UpdateStatusCaption(false);
  workspace_.UpdateButtonStatus();
}

void EditCommands::ActionDetectObjectExecute() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  VersionModel& version = view->model();
  const SelectionMask& selection = version.version().Selection;
  DetectFailure failure = DetectFailure::None;
  SelectionMask found;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    found = detectObject(version.layers(), selection.boundingBox(), &failure);
    QGuiApplication::restoreOverrideCursor();
  }
  switch (failure) {
    case DetectFailure::None: break;
    case DetectFailure::TooSmall:
      ShowTranslatedMessage(TranslateText("The selection is too small to detect an object in it."), MessageKind::Warning,
                            mbOK);
      return;
    case DetectFailure::NothingFound:
      ShowTranslatedMessage(TranslateText("No object was found in the selection."), MessageKind::Information, mbOK);
      return;
    case DetectFailure::Failed:
      ShowTranslatedMessage(TranslateText("The object could not be detected."), MessageKind::Error, mbOK);
      return;
  }
  version.setSelection(std::move(found));
  workspace_.UpdateButtonStatus();
}

}  // namespace lumo
