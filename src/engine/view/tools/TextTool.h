#pragma once
// The text tool: dragging a rectangle on the picture makes a text layer of that size (a
// click makes one of a size that holds a line of its font), which opens in editing at
// once. A click on a text layer selects it; a double click edits it in place. Editing ends with Escape, with a click outside the editor, when the tool is put
// away, or when asked; the text is then stored in the layer as one "Edit Text" step. A
// new layer is made outside the history and its step made when its text is stored, so
// that one left empty goes again without a step.
#include <functional>
#include <memory>

#include <QMetaObject>
#include <QPoint>
#include <QPointF>

#include "engine/layers/LayerTypes.h"
#include "engine/view/TextEditors.h"
#include "engine/view/tools/LayerCreateTool.h"
#include "engine/view/ViewTool.h"

namespace lumo {

class LayerStack;

class TextTool : public ViewTool {
 public:
  // What the program hears of the tool's work.
  struct Hooks {
    // A layer made (newLayer: what every new layer gets), and a text layer chosen by a click.
    LayerCreation creation{};
    // Layers were added or removed outside the history.
    std::function<void()> changedWithoutStep{};
    // An editor opened over layer `index`, or is about to close.
    std::function<void(int index, InPlaceTextEditor& editor)> activated{}, deactivated{};
  };
  Hooks hooks;

  TextTool();
  ~TextTool() override;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  void doubleClick(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;

  // Opens the editor over text layer `index` of the view (ending any editing first);
  // false when there is no such layer.
  bool activateEditor(int index);
  // Stores the text of the open editor in its layer and closes it; nothing when none is open.
  void endEditing();
  // The open editor; null while none is.
  InPlaceTextEditor* editor() const { return editor_.get(); }
  bool isEditing() const { return editor_ != nullptr; }
  // The layers changed under the editor (undo, a command): it follows its layer, or closes
  // without storing anything when the layer went.
  void layersChanged();

  // The size a click gives a new layer whose font is `fontPixels` high.
  static QSizeF clickSize(double fontPixels);

 protected:
  void detaching() override;

 private:
  LayerStack* stack() const;
  int editedIndex() const;  // where the edited layer is now; -1 when it went
  void create(const QRectF& rect);
  void dropEditor();
  QRect bandArea() const;

  bool pressed_ = false;
  QPointF pressImage_, toImage_;
  QPoint pressView_, toView_;
  bool dragging_ = false;

  std::unique_ptr<InPlaceTextEditor> editor_;
  LayerGuid editedGuid_{};
  bool editedIsNew_ = false;
  QMetaObject::Connection viewMoved_, escape_;
};

}  // namespace lumo
