/*
 * Builds an in-place editor for a text layer. A frameless QGraphicsView, a child of the view's
 * viewport, hosts a scene whose proxy widget wraps a QTextEdit. The constructor configures the
 * host and editor, setUp fills the editor from the layer's text, font, colours, alignment and
 * margins, and follow() maps the editor's own rectangle onto the layer's corners in view
 * coordinates and masks the host to that shape. plainText and richText turn the document back into
 * the forms the layer stores, and the event filter turns Escape into a signal.
 */
#include "engine/view/TextEditors.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include "engine/layers/LayerGeometry.h"
#include "engine/render/VectorPaint.h"
#include "engine/text/RtfReader.h"
#include "engine/text/RtfWriter.h"
#include "engine/view/ImageView.h"

namespace lumo {

namespace {

// Widgets cannot be larger; a layer wider than this is edited in its first part.
constexpr int kMaxEditorSide = 30000;

QColor colourOr(TColor colour, const QColor& fallback) {
  const QColor c = vector::toQColor(colour);
  return c.isValid() ? c : fallback;
}

Qt::Alignment alignmentOf(const TextLayer& layer) {
  const Qt::Alignment horz[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
  // fAlignment 0 to 3 selects left, right, centre or justify; any larger value falls back to left.
  return layer.fAlignment < 4 ? horz[layer.fAlignment] : Qt::AlignLeft;
}

// The layer's font as formatted text states it: its name and point size.
QTextCharFormat layerCharFormat(const TextLayer& layer) {
  QTextCharFormat f;
  f.setFontFamilies({layer.fFont.Name});
  f.setFontPointSize(std::max(1, fontSizeFromHeight(layer.fFont.Height)));
  f.setFontWeight(layer.fFont.Style & fsBold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(layer.fFont.Style & fsItalic);
  f.setFontUnderline(layer.fFont.Style & fsUnderline);
  f.setFontStrikeOut(layer.fFont.Style & fsStrikeOut);
  if (const QColor c = vector::toQColor(layer.fFont.Color); c.isValid()) f.setForeground(c);
  return f;
}

}  // namespace

InPlaceTextEditor::InPlaceTextEditor(ImageView& view, int layer, const Translate& translate) : view_(&view), layer_(layer) {
  const auto* text = view.layers() ? layerAs<TextLayer>(&view.layers()->at(layer)) : nullptr;
  // For a missing or non-text layer no widgets are made and host_ and editor_ stay null, so
  // follow, plainText, richText and the destructor do nothing.
  if (!text) return;
  rich_ = text->fEnableFormatting;

  host_ = new QGraphicsView(view.viewport());
  host_->setObjectName(QStringLiteral("TextEditorHost"));
  host_->setFrameShape(QFrame::NoFrame);
  host_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  host_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  host_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The editor covers the layer's box with its own background: nothing under it needs
  // painting while it is open.
  host_->setAttribute(Qt::WA_OpaquePaintEvent);
  host_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  host_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  scene_ = new QGraphicsScene(host_);
  host_->setScene(scene_);

  editor_ = new QTextEdit;
  editor_->setObjectName(rich_ ? QStringLiteral("CurrentRichEdit") : QStringLiteral("CurrentPlainEdit"));
  editor_->setAccessibleName(rich_ ? translated(translate, QStringLiteral("Formatted Text"))
                                  : translated(translate, QStringLiteral("Headline")));
  editor_->setFrameShape(QFrame::NoFrame);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->setAcceptRichText(rich_);
  editor_->installEventFilter(this);
  setUp(*text);
  // proxy_ must exist before follow runs, because follow sets its transform without checking it.
  proxy_ = scene_->addWidget(editor_);
  follow(layer);
  host_->show();
  host_->setFocus();
  scene_->setFocusItem(proxy_);
  editor_->setFocus();
}

InPlaceTextEditor::~InPlaceTextEditor() {
  // Deleting the host also deletes its scene, and with it the proxy; the guard skips this when the
  // viewport has already deleted the host.
  if (host_) delete host_.data();  // the editor with it
}

void InPlaceTextEditor::setUp(const TextLayer& layer) {
  QTextDocument* doc = editor_->document();
  editor_->setLineWrapMode(layer.fWordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);

  QPalette palette = editor_->palette();
  const QColor dark = vector::toQColor(kRichBackground);
  // A headline shows over its box's fill where it has one, formatted text always over dark grey.
  const QColor box = layer.fFillOpacity > 0 ? colourOr(layer.fFillColor, dark) : dark;
  palette.setColor(QPalette::Base, rich_ ? dark : box);
  palette.setColor(QPalette::Window, rich_ ? dark : box);
  palette.setColor(QPalette::Text, colourOr(layer.fFont.Color, Qt::black));
  editor_->setPalette(palette);
  host_->setBackgroundBrush(palette.color(QPalette::Base));  // the edges the turned editor leaves
  editor_->setAutoFillBackground(true);
  editor_->viewport()->setAutoFillBackground(true);

  if (!rich_) {
    QFont font = vector::toQFont(layer.fFont);
    editor_->setFont(font);
    doc->setDefaultFont(font);
    QTextOption option = doc->defaultTextOption();
    option.setAlignment(alignmentOf(layer));
    doc->setDefaultTextOption(option);
    QString shown = layer.fText;
    // Stored CR LF and lone CR line breaks become LF for the editor; plainText turns every LF back
    // into CR LF.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    editor_->setPlainText(shown);
  } else {
    const QTextCharFormat base = layerCharFormat(layer);
    doc->setDefaultFont(base.font());
    // Stored RTF is used only when it reads successfully and yields some text; otherwise the plain
    // text is shown with the layer's font and alignment applied to all of it.
    const bool read = !layer.fRichText.isEmpty() && text::readRtf(layer.fRichText, *doc) && !doc->isEmpty();
    if (!read) {
      QString shown = layer.fText;
      shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
      editor_->setPlainText(shown);
      QTextCursor all(doc);
      all.select(QTextCursor::Document);
      all.mergeCharFormat(base);
      QTextBlockFormat block;
      block.setAlignment(alignmentOf(layer));
      all.mergeBlockFormat(block);
      all.mergeBlockCharFormat(base);
    }
  }
  // The text keeps inside the box's border and margins, moved by its offset.
  const double bw = layer.fBorderColor == clNone ? 0.0 : std::max(0, layer.fBorderWidth);
  const double offX = std::isfinite(layer.fTextOffsetX) ? layer.fTextOffsetX : 0;
  const double offY = std::isfinite(layer.fTextOffsetY) ? layer.fTextOffsetY : 0;
  QTextFrameFormat frame = doc->rootFrame()->frameFormat();
  frame.setMargin(0);
  // The offset shifts the opposite margins in opposite directions: with border 2, margin 5 and X
  // offset 3, the left margin is 10 and the right 4; a negative result is clamped to 0.
  frame.setLeftMargin(std::max(0.0, bw + layer.fHorzMargin + offX));
  frame.setRightMargin(std::max(0.0, bw + layer.fHorzMargin - offX));
  frame.setTopMargin(std::max(0.0, bw + layer.fVertMargin + offY));
  frame.setBottomMargin(std::max(0.0, bw + layer.fVertMargin - offY));
  doc->rootFrame()->setFrameFormat(frame);
  editor_->moveCursor(QTextCursor::End);
  // New formatted text is typed in the layer's font.
  if (rich_ && doc->isEmpty()) editor_->setCurrentCharFormat(layerCharFormat(layer));
  // The editor's own undo starts with the text as it was.
  doc->clearUndoRedoStacks();
  // Without this, isModified would report the text loaded above as a user change.
  doc->setModified(false);
}

void InPlaceTextEditor::follow(int layer) {
  layer_ = layer;
  if (!view_ || !host_ || !editor_ || !view_->layers() || layer < 0 || layer >= view_->layers()->count()) return;
  const Layer& l = view_->layers()->at(layer);
  // The editor's untransformed size is the layer's box in picture units, clamped to
  // 1..kMaxEditorSide; the transform then scales and turns it into view coordinates.
  const QSize size(std::clamp(int(std::lround(l.Width)), 1, kMaxEditorSide),
                   std::clamp(int(std::lround(l.Height)), 1, kMaxEditorSide));
  if (editor_->size() != size) editor_->resize(size);
  const auto corners = layerCorners(l);
  QPolygonF shown, own;
  for (const QPointF& c : corners) shown << view_->imageToView(c);
  own << QPointF(0, 0) << QPointF(l.Width, 0) << QPointF(l.Width, l.Height) << QPointF(0, l.Height);
  QTransform placed;
  // When no transform maps the box onto its shown corners, for example when the box has zero size,
  // the editor is hidden.
  if (!QTransform::quadToQuad(own, shown, placed)) {
    host_->hide();
    return;
  }
  const QRect area = view_->viewport()->rect();
  // The host covers the whole viewport, and its scene rect matches it, so scene coordinates equal
  // viewport coordinates and the transform alone places the editor; the mask then shows only the
  // layer's shape.
  host_->setGeometry(area);
  host_->setSceneRect(QRectF(area));
  proxy_->setTransform(placed);
  host_->setMask(QRegion(shown.toPolygon()).intersected(area));
  // The host is hidden when the layer's shape lies wholly outside the viewport.
  host_->setVisible(!shown.boundingRect().toAlignedRect().intersected(area).isEmpty());
}

QString InPlaceTextEditor::plainText() const {
  if (!editor_) return {};
  QString text = editor_->toPlainText();
  return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString InPlaceTextEditor::richText() const {
  if (!rich_ || !editor_) return {};
  return text::writeRtf(*editor_->document());
}

bool InPlaceTextEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    if (event->type() == QEvent::KeyPress) emit escapePressed();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lumo
