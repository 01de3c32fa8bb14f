#pragma once
// Editing a text layer in place: an editor laid exactly over the layer's box on the view,
// at the view's zoom and turned with the layer, showing the layer's font, colours and
// alignment. A headline edits as plain text (line breaks allowed); formatted text edits
// as rich text over a dark background, its formats those the layer stores as RTF.
//
// The editor is a child of the view: it goes when the view goes, and everything that
// keeps it holds it through a guard.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>

#include "engine/view/ImageView.h"
#include "engine/view/Translate.h"

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace lumo {

class TextLayer;

class InPlaceTextEditor : public QObject {
  Q_OBJECT
 public:
  static constexpr unsigned kRichBackground = 0x34312D;  // blue-green-red, dark grey

  // Opens over text layer `layer` of the view's layers: a rich-text editor when the layer
  // has formatting enabled, a plain one otherwise. The editor takes the keyboard focus.
  InPlaceTextEditor(ImageView& view, int layer, const Translate& translate = {});
  ~InPlaceTextEditor() override;
  InPlaceTextEditor(const InPlaceTextEditor&) = delete;
  InPlaceTextEditor& operator=(const InPlaceTextEditor&) = delete;

  bool isRich() const { return rich_; }
  int layer() const { return layer_; }
  // The editor widget; null once the view (and so the editor) went away.
  QTextEdit* editor() const { return editor_; }
  // Lays the editor over the layer again, after the view scrolled or zoomed or the layer
  // moved; the layer is `layer` now.
  void follow(int layer);
  void follow() { follow(layer_); }

  // Whether the text was changed since the editor opened.
  bool isModified() const { return editor_ && editor_->document()->isModified(); }
  // The text as the layer keeps it: lines joined by CR LF.
  QString plainText() const;
  // The formatted text as RTF; empty for a plain editor.
  QString richText() const;

 signals:
  // Escape was pressed in the editor.
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setUp(const TextLayer& layer);

  QPointer<ImageView> view_;
  int layer_;
  bool rich_ = false;
  QPointer<QGraphicsView> host_;
  QGraphicsScene* scene_ = nullptr;  // owned by host_
  QGraphicsProxyWidget* proxy_ = nullptr;
  QPointer<QTextEdit> editor_;
};

}  // namespace lumo
