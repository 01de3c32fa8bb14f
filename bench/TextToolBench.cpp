// Editing formatted text in place over a 6000 x 4000 picture of five layers (four image
// layers and a formatted text layer of 2000 characters) in a 1920 x 1080 view: opening
// the editor over the text layer until its frame is drawn, and each keystroke typed into
// it until the view's frame shows it, with the whole editor drawn again (95th percentile
// of 60 keystrokes), at 100 % and fitted, once the glyphs at that scale were drawn before;
// fitted also the first time at that zoom. The baseline of the same run is one plain
// composition of the visible 1920 x 1080 region of the five layers.
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/render/Compositor.h"
#include "engine/text/RtfWriter.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/TextTool.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kCharacters = 2000, kKeystrokes = 60;
const QSize kViewSize(1920, 1080);

using bench::report;

// 2000 characters of words in paragraphs, every third word bold, a bulleted list at the end.
QString formattedText() {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat plain, bold;
  plain.setFontPointSize(24);
  bold.setFontPointSize(24);
  bold.setFontWeight(QFont::Bold);
  int written = 0, word = 0;
  while (written < kCharacters) {
    const QString w = QStringLiteral("word%1 ").arg(word % 97);
    c.insertText(w, word % 3 == 0 ? bold : plain);
    written += int(w.size());
    if (++word % 40 == 0) {
      c.insertBlock();
      ++written;
    }
  }
  QTextListFormat list;
  list.setStyle(QTextListFormat::ListDisc);
  c.insertList(list);
  c.insertText(QStringLiteral("the last item"), plain);
  return text::writeRtf(doc);
}

// The view drawn and at rest: its pass with the chosen filter is done.
void settle(ImageView& view, QImage& frame) {
  view.viewport()->render(&frame);
  QThread::msleep(ImageView::kRestMilliseconds + 50);
  QCoreApplication::processEvents();
  view.viewport()->render(&frame);
}

// What the editor changed painted into the window: the scene tells the view, which asks
// the window to paint, each in an event of its own.
void shown() {
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

double percentile95(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(values.size() * 0.95))];
}

struct Figures {
  double open = 0, keystroke = 0;
};

Figures typing(ImageView& view, TextTool& tool, int textLayer, QImage& frame) {
  Figures f;
  QElapsedTimer clock;
  clock.start();
  if (!tool.activateEditor(textLayer)) bench::die("the editor did not open");
  auto* host = view.viewport()->findChild<QGraphicsView*>();
  if (!host) bench::die("no editor on the view");
  shown();
  host->viewport()->repaint();
  f.open = clock.nsecsElapsed() / 1e9;
  QTextEdit* editor = tool.editor()->editor();
  editor->moveCursor(QTextCursor::End);
  std::vector<double> keys;
  for (int i = 0; i < kKeystrokes; ++i) {
    clock.restart();
    QTest::keyClick(editor, i % 10 == 9 ? ' ' : char('a' + i % 26));
    shown();
    // The whole editor drawn again with it: more than a keystroke changes, so that the
    // figure holds whatever part the window repaints.
    host->viewport()->repaint();
    keys.push_back(clock.nsecsElapsed() / 1e9);
  }
  f.keystroke = percentile95(keys);
  // The text typed goes again, so that each run edits the same text.
  for (int i = 0; i < kKeystrokes; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
  tool.endEditing();
  settle(view, frame);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LayerStack stack;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = bench::benchPhoto(kWidth, kHeight, seed);
    layer->setRect(QRectF(0, 0, kWidth, kHeight));
    if (seed > 1) layer->fOpacity = 0.4;
    stack.add(std::move(layer));
  }
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(kWidth / 2 - 900, kHeight / 2 - 500, 1800, 1000));
  text->fEnableFormatting = true;
  text->fRichText = formattedText();
  text->fFillColor = clNone;
  text->fBorderColor = clNone;
  const int textLayer = stack.add(std::move(text));

  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(stack, centre, canvas); });

  ImageView view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(kViewSize);
  view.setZoomFilter(ResampleFilter::rfLinear, true);
  view.setLayers(&stack);
  view.show();
  TextTool tool;
  view.setTool(&tool);
  QCoreApplication::processEvents();
  QImage frame(kViewSize, QImage::Format_ARGB32_Premultiplied);

  view.setZoom(100);
  settle(view, frame);
  typing(view, tool, textLayer, frame);  // the fonts and glyphs are loaded once
  const Figures actual = typing(view, tool, textLayer, frame);
  view.fit();
  settle(view, frame);
  // The first time at a zoom its glyphs are drawn at that scale for the first time.
  const Figures fittedFirst = typing(view, tool, textLayer, frame);
  const Figures fitted = typing(view, tool, textLayer, frame);

  report("text_baseline_compose_1920x1080_5_layers", compose * 1000, "ms", ">", 0);
  report("text_open_editor_2000_chars_100pct", actual.open * 1000, "ms", "<=", 50);
  report("text_open_editor_2000_chars_fit", fitted.open * 1000, "ms", "<=", 50);
  report("text_open_editor_2000_chars_fit_first_at_this_zoom", fittedFirst.open * 1000, "ms", "<=", 50);
  report("text_keystroke_p95_100pct", actual.keystroke * 1000, "ms", "<=", 16);
  report("text_keystroke_p95_100pct_vs_compose", actual.keystroke / compose, "ratio", "<=", 1);
  report("text_keystroke_p95_fit", fitted.keystroke * 1000, "ms", "<=", 16);
  report("text_keystroke_p95_fit_vs_compose", fitted.keystroke / compose, "ratio", "<=", 1);
  return 0;
}
