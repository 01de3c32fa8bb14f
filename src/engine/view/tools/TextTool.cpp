/*
 * Makes text layers from a click or a drag and edits them in an InPlaceTextEditor. press, move and
 * release keep a band in view coordinates; release() calls create(), which adds the layer outside
 * the history and opens the editor on it. The editor finds its layer by fGuid, not by index, so
 * editedIndex() finds it again after the stack changes. endEditing() reads the text, closes the
 * editor through dropEditor() and stores the text as one history step, or removes a new layer left
 * empty. The hooks hear of each layer made or selected and each editor opened or closing.
 */
#include "engine/view/tools/TextTool.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QPainter>

#include "engine/history/History.h"
#include "engine/layers/LayerGeometry.h"
#include "engine/layers/LayerStack.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

TextTool::TextTool() {
  look.cursor = crCrosshair;
  look.menus = ievLayerEditing | ievLayerSelection;
}

TextTool::~TextTool() {
  // The program that listens may be going too: the editor closes without a word.
  QObject::disconnect(viewMoved_);
  QObject::disconnect(escape_);
  editor_.reset();
}

LayerStack* TextTool::stack() const { return view() ? view()->layers() : nullptr; }

QSizeF TextTool::clickSize(double fontPixels) {
  // The font is taken as at least 1 pixel; a line gets 8 font heights across and 1.5 down, no less
  // than 40×20: 12 gives 96×20, 24 gives 192×36.
  const double px = std::max(1.0, fontPixels);
  return QSizeF(std::max(40.0, std::ceil(px * 8)), std::max(20.0, std::ceil(px * 1.5)));
}

// ---- Making a layer ----

void TextTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !stack()) return;
  if (editor_) {
    // The editor takes the clicks inside it: this one was outside.
    endEditing();
    return;
  }
  LayerStack& s = *stack();
  // A click on a text layer above index 0 only selects it; no band starts.
  if (const int hit = layerAt(s, input.image, false); hit >= 1 && layerAs<TextLayer>(&s.at(hit))) {
    s.selectOnly(hit);
    // The whole viewport is repainted, since the marks of the layer selected before may be
    // anywhere.
    view()->redrawOverlay(view()->viewport()->rect());
    if (hooks.creation.selected) hooks.creation.selected(hit);
    return;
  }
  // pressed_ starts a band; dragging_ waits for kDragDistance.
  pressed_ = true;
  dragging_ = false;
  pressImage_ = toImage_ = input.image;
  pressView_ = toView_ = input.view;
}

QRect TextTool::bandArea() const { return QRect(pressView_, toView_).normalized().adjusted(-2, -2, 2, 2); }

void TextTool::move(const ToolInput& input) {
  if (!pressed_) return;
  if (!(input.buttons & Qt::LeftButton)) {
    cancel();  // the release went elsewhere
    return;
  }
  const QRect before = bandArea();
  toImage_ = input.image;
  toView_ = input.view;
  // Once past the distance it stays a drag, even if the mouse comes back.
  dragging_ = dragging_ || (toView_ - pressView_).manhattanLength() >= LayerCreateTool::kDragDistance;
  // The old band goes with the new so its outline is erased.
  if (dragging_) view()->redrawOverlay(QRegion(before) + bandArea());
}

void TextTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !pressed_ || !stack()) return;
  toImage_ = input.image;
  const bool dragged = dragging_;
  const QRect band = bandArea();
  // Cleared before create(), so the band is erased and no press is pending while the editor opens.
  pressed_ = dragging_ = false;
  view()->redrawOverlay(band);
  if (dragged) {
    create(LayerCreateTool::dragRect(pressImage_, toImage_, input.modifiers.testFlag(Qt::ShiftModifier)));
  } else {
    // A click gives an empty rectangle at the press rounded to whole pixels; create() sizes it.
    create(QRectF(QPointF(std::round(pressImage_.x()), std::round(pressImage_.y())), QSizeF()));
  }
}

void TextTool::create(const QRectF& rect) {
  LayerStack& s = *stack();
  auto made = createLayer(LayerKind::ielkText);
  made->setRect(rect);
  const int index = s.add(std::move(made));
  if (hooks.creation.newLayer) hooks.creation.newLayer(index);
  Layer& layer = s.at(index);
  if (rect.isEmpty()) {
    // A click: room for a line of the layer's font.
    const auto& text = static_cast<const TextLayer&>(layer);
    // The font height is taken as an absolute value before it sizes the layer.
    layer.setRect(QRectF(rect.topLeft(), clickSize(std::abs(double(text.fFont.Height)))));
  }
  s.selectOnly(index);
  // No history step here: endEditing() makes the one that holds the new layer.
  if (hooks.changedWithoutStep) hooks.changedWithoutStep();
  else view()->updateImage();
  emit view()->layerNotify(index, LayerEvent::ielCreated);
  if (hooks.creation.created) hooks.creation.created(index);
  // Set after activateEditor(), which itself sets editedIsNew_ to false.
  if (activateEditor(index)) editedIsNew_ = true;
}

// ---- Editing ----

bool TextTool::activateEditor(int index) {
  // Any open editor stores its text first.
  endEditing();
  LayerStack* s = stack();
  if (!s || index < 0 || index >= s->count() || !layerAs<TextLayer>(&s->at(index))) return false;
  editor_ = std::make_unique<InPlaceTextEditor>(*view(), index, translate);
  // The editor may fail to make its widget: then none is kept.
  if (!editor_->editor()) {
    editor_.reset();
    return false;
  }
  editedGuid_ = s->at(index).fGuid;
  editedIsNew_ = false;
  // Both connections have the editor as context, so they end with it too; each lambda reads
  // editor_.
  viewMoved_ = QObject::connect(view(), &ImageView::viewChanged, editor_.get(), [this] { editor_->follow(); });
  escape_ = QObject::connect(editor_.get(), &InPlaceTextEditor::escapePressed, editor_.get(), [this] {
    // The view is read before endEditing(), then given the focus back.
    ImageView* v = view();
    endEditing();
    if (v) v->setFocus();
  });
  if (hooks.activated) hooks.activated(index, *editor_);
  return true;
}

int TextTool::editedIndex() const {
  const LayerStack* s = stack();
  if (!s) return -1;
  for (int i = 0; i < s->count(); ++i)
    if (s->at(i).fGuid == editedGuid_ && layerAs<TextLayer>(&s->at(i))) return i;
  return -1;
}

void TextTool::layersChanged() {
  if (!editor_) return;
  const int index = editedIndex();
  if (index < 0) {
    dropEditor();
    return;
  }
  editor_->follow(index);
}

void TextTool::dropEditor() {
  // Disconnected first, so no signal reaches the tool while the editor goes.
  if (!editor_) return;
  QObject::disconnect(viewMoved_);
  QObject::disconnect(escape_);
  // Moved out, so editor_ is null while the hook runs and the editor is destroyed on return.
  std::unique_ptr<InPlaceTextEditor> closing = std::move(editor_);
  if (hooks.deactivated) hooks.deactivated(closing->layer(), *closing);
}

void TextTool::endEditing() {
  if (!editor_) return;
  const int index = editedIndex();
  LayerStack* s = stack();
  if (index < 0 || !s || !editor_->editor()) {
    dropEditor();
    return;
  }
  // Read before dropEditor(), which destroys the editor.
  const QString plain = editor_->plainText();
  const QString rich = editor_->richText();
  const bool isNew = editedIsNew_, modified = editor_->isModified();
  dropEditor();

  auto& layer = static_cast<TextLayer&>(s->at(index));
  // Text of only white space counts as empty.
  const bool empty = plain.trimmed().isEmpty();
  if (isNew && empty) {
    // Nothing was typed into the new layer: it goes as it came, without a step.
    s->remove(index);
    if (hooks.changedWithoutStep) hooks.changedWithoutStep();
    else view()->updateImage();
    return;
  }
  // Text read and written again may be spelled otherwise: only an edit is stored.
  if (!isNew && (!modified || (layer.fText == plain && layer.fRichText == rich))) return;
  const QString caption = translated(translate, QStringLiteral("Edit Text"));
  History* history = view()->history();
  History::Transaction change;
  try {
    if (isNew && history) {
      // The layer was made outside the history: its step makes it and gives it its text,
      // so that undoing it takes the layer away.
      auto made = s->take(index);
      change = history->begin(caption, StepKind::Stack);
      s->insert(index, std::move(made));
      s->selectOnly(index);
    } else if (history) {
      // An existing layer gets a Properties step over its own index.
      change = history->begin(caption, StepKind::Properties, {index});
    }
  } catch (const std::logic_error&) {
    // Another change is under way: the text is kept all the same.
  }
  // Read again, since a new layer was taken out and put back.
  auto& stored = static_cast<TextLayer&>(s->at(index));
  stored.fText = plain;
  stored.fRichText = rich;
  stored.Changed = true;
  // Without a history, or when begin() threw, the layer is redrawn with no step.
  if (change.isOpen()) change.commit();
  else view()->updateLayer(index);
  emit view()->layerNotify(index, LayerEvent::ielEdited);
}

void TextTool::doubleClick(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !stack()) return;
  const int hit = layerAt(*stack(), input.image, false);
  if (hit >= 1 && layerAs<TextLayer>(&stack()->at(hit))) activateEditor(hit);
}

// Putting the tool away stores the text rather than losing it.
void TextTool::detaching() { endEditing(); }

// ---- Keys, cancelling and drawing ----

bool TextTool::wantsKey(int key, Qt::KeyboardModifiers) const { return key == Qt::Key_Escape && (pressed_ || editor_); }

bool TextTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  // Escape ends a band, otherwise editing, whose text is then stored, not dropped.
  if (pressed_) cancel();
  else endEditing();
  return true;
}

void TextTool::cancel() {
  // Only a band in progress needs erasing.
  if (pressed_ && view()) view()->redrawOverlay(bandArea());
  pressed_ = dragging_ = false;
}

void TextTool::paintOverlay(QPainter& painter) const {
  if (pressed_ && dragging_) drawInvertedOutline(painter, QPolygonF(QRectF(QRect(pressView_, toView_).normalized())));
}

}  // namespace lumo
