// The text tool on the real window: layers made by dragging, headlines and formatted
// text typed into the editors laid over them, what the layers keep afterwards (also
// through a project file), the history, and the text page following and changing layers.
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "document/ProjectFile.h"
#include "engine/widgets/ColorButton.h"
#include "tools/GradientList.h"
#include "engine/layers/LayerGeometry.h"
#include "engine/text/RtfReader.h"
#include "engine/view/tools/TextTool.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/TextEditing.h"
#include "tools/TextPage.h"

namespace lumo {
namespace {

class TextToolTest : public ToolsTest {
 protected:
  TextPage& page() { return palette().textPage(); }
  TextTool& tool() { return page().tool(); }
  QTextEdit* editor() { return tool().editor() ? tool().editor()->editor() : nullptr; }
  const TextLayer& text(int index) { return static_cast<const TextLayer&>(view()->version().Layers.at(index)); }
  int layerCount() { return view()->version().Layers.count(); }
  void chooseTextTool() { QTest::mouseClick(button("btnTextTool"), Qt::LeftButton); }
  // Types into the open editor as the user does, keys one by one.
  void type(const QString& keys) {
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), keys);
  }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), k, modifiers);
  }
  // A text layer dragged from `from` to `to` (picture coordinates) with the text tool.
  int dragNewLayer(QPointF from, QPointF to) {
    chooseTextTool();
    const int before = layerCount();
    drag(shown(from), shown(to));
    EXPECT_EQ(layerCount(), before + 1);
    return layerCount() - 1;
  }
  // A formatted document read back from a layer's RTF.
  static std::unique_ptr<QTextDocument> richOf(const TextLayer& layer) {
    auto doc = std::make_unique<QTextDocument>();
    EXPECT_TRUE(text::readRtf(layer.fRichText, *doc));
    return doc;
  }
  // The layers of the active version written to a project file and read back.
  LayerStack savedAndReloaded() {
    const QString file = root_.filePath("text.lmrd");
    EXPECT_EQ(saveProjectFile(file, {&view()->version()}), QString());
    ProjectLoadResult loaded = loadProjectFile(file);
    EXPECT_EQ(loaded.versions.size(), 1u);
    return loaded.versions.empty() ? LayerStack() : loaded.versions.front().Layers;
  }
};

TEST_F(TextToolTest, AHeadlineIsDraggedTypedWithALineBreakAndStoredAsOneStep) {
  open();
  const int index = dragNewLayer({50, 40}, {300, 140});
  EXPECT_EQ(text(index).rect(), QRectF(50, 40, 250, 100));
  EXPECT_FALSE(text(index).fEnableFormatting);
  // The settings of the headline card, and editing at once in the plain editor.
  EXPECT_EQ(text(index).fFont.Height, fontHeightFromSize(38));
  EXPECT_EQ(text(index).fFont.Color, TColor(0x0000FF));
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->objectName(), "CurrentPlainEdit");
  EXPECT_FALSE(editor()->acceptRichText());
  EXPECT_EQ(page().btnEditText->text(), "End Editing");
  EXPECT_FALSE(page().edtFontSize->isEnabled());
  const int steps = history().undoCount();

  type("Hello");
  key(Qt::Key_Return);
  type("World");
  EXPECT_EQ(text(index).fText, QString());  // kept in the editor until editing ends
  key(Qt::Key_Escape);

  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(text(index).fText, "Hello\r\nWorld");
  EXPECT_EQ(text(index).fRichText, QString());
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Text");
  EXPECT_EQ(page().btnEditText->text(), "Edit...");
  EXPECT_TRUE(page().edtFontSize->isEnabled());

  const LayerStack reloaded = savedAndReloaded();
  ASSERT_EQ(reloaded.count(), layerCount());
  EXPECT_EQ(layerAs<TextLayer>(&reloaded.at(index))->fText, "Hello\r\nWorld");

  // Undoing the one step takes the whole new layer away.
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(layerCount(), index);
}

TEST_F(TextToolTest, ANewLayerLeftEmptyGoesWithoutAStep) {
  open();
  chooseTextTool();
  const int steps = history().undoCount();
  // A click makes a layer of a size that holds a line of its font.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  ASSERT_EQ(layerCount(), 2);
  EXPECT_EQ(text(1).rect().topLeft(), QPointF(60, 60));
  EXPECT_EQ(text(1).rect().size(), TextTool::clickSize(std::abs(fontHeightFromSize(38))));
  ASSERT_NE(editor(), nullptr);
  type("   ");
  // A click outside the editor ends the editing.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({350, 250}));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(layerCount(), 1);
  EXPECT_EQ(history().undoCount(), steps);
}

TEST_F(TextToolTest, FormattedTextKeepsBoldWordsAndABulletedParagraph) {
  open();
  chooseTextTool();
  page().cmbTextType->setCurrentIndex(1);
  EXPECT_EQ(page().CardPanelTextType->currentWidget(), page().CardTextFormatted);
  EXPECT_EQ(window().settings().layers.fCurrentTextType, 1);
  const int index = dragNewLayer({20, 20}, {380, 280});
  EXPECT_TRUE(text(index).fEnableFormatting);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(page().editing().CurrentRichEdit(), editor());
  EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(0x2D, 0x31, 0x34));

  type("plain ");
  page().btnFormattedTextBold->click();
  EXPECT_TRUE(page().btnFormattedTextBold->isChecked());
  type("bold words");
  page().btnFormattedTextBold->click();
  key(Qt::Key_Return);
  page().btnFormattedTextDots->click();
  type("an item");
  key(Qt::Key_Escape);

  const TextLayer& stored = text(index);
  EXPECT_EQ(stored.fText, "plain bold words\r\nan item");
  const auto doc = richOf(stored);
  EXPECT_EQ(doc->toPlainText(), "plain bold words\nan item");
  // "bold words" is bold, "plain " is not.
  QTextCursor at(doc.get());
  at.setPosition(2);
  EXPECT_LT(at.charFormat().fontWeight(), QFont::Bold);
  at.setPosition(9);
  EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);
  // The second paragraph is a bulleted list item, the first is none.
  EXPECT_EQ(doc->begin().textList(), nullptr);
  ASSERT_NE(doc->begin().next().textList(), nullptr);
  EXPECT_EQ(doc->begin().next().textList()->format().style(), QTextListFormat::ListDisc);

  const LayerStack reloaded = savedAndReloaded();
  const auto* back = layerAs<TextLayer>(&reloaded.at(index));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->fEnableFormatting);
  EXPECT_EQ(back->fRichText, stored.fRichText);
  EXPECT_EQ(back->fText, stored.fText);
}

TEST_F(TextToolTest, TheFormattedCardFollowsTheCaret) {
  open();
  chooseTextTool();
  page().cmbTextType->setCurrentIndex(1);
  dragNewLayer({20, 20}, {380, 280});
  type("one ");
  page().btnFormattedTextBold->click();
  page().btnFormattedTextAlignCenter->click();
  type("two");
  ASSERT_NE(editor(), nullptr);
  // Back into the plain word: the card shows it after the key is released.
  key(Qt::Key_Home);
  key(Qt::Key_Right);
  EXPECT_FALSE(page().btnFormattedTextBold->isChecked());
  EXPECT_TRUE(page().btnFormattedTextAlignCenter->isChecked());
  EXPECT_EQ(window().settings().fCurrentText_FormattedAlignment, 2);
  key(Qt::Key_End);
  EXPECT_TRUE(page().btnFormattedTextBold->isChecked());
  EXPECT_EQ(window().settings().layers.fCurrentText_FormattedFontStyle, fsBold);
  // Clicking into the text follows it too.
  const QRect first = editor()->cursorRect(QTextCursor(editor()->document()));
  QTest::mouseClick(editor()->viewport(), Qt::LeftButton, Qt::NoModifier, first.center() + QPoint(2, 0));
  EXPECT_FALSE(page().btnFormattedTextBold->isChecked());
  // The size typed on the card goes to the selected words.
  editor()->selectAll();
  page().edFormattedTextSize->setText("12");
  EXPECT_EQ(editor()->textCursor().charFormat().fontPointSize(), 12);
}

TEST_F(TextToolTest, EditingAnExistingLayerIsUndoneAsOneStep) {
  open();
  const int index = addLayer(LayerKind::ielkText, {40, 40, 300, 120});
  static_cast<TextLayer&>(view()->version().Layers.at(index)).fText = "Before";
  // A double click with the layer tool chooses the text tool and edits the layer.
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({100, 80}));
  EXPECT_EQ(palette().currentTool(), ToolId::Text);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->toPlainText(), "Before");
  const int steps = history().undoCount();
  key(Qt::Key_End);
  type(" and after");
  page().btnEditText->click();  // "End Editing"
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(text(index).fText, "Before and after");
  EXPECT_EQ(history().undoCount(), steps + 1);
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(text(index).fText, "Before");
  // Editing without a change leaves no step.
  page().btnEditText->click();
  ASSERT_NE(editor(), nullptr);
  page().btnEditText->click();
  EXPECT_EQ(history().undoCount(), steps);
}

TEST_F(TextToolTest, ATurnedLayerIsEditedInPlaceAtTheViewsZoom) {
  open();
  const int index = addLayer(LayerKind::ielkText, {100, 80, 200, 80});
  auto& layer = static_cast<TextLayer&>(view()->version().Layers.at(index));
  layer.fRotate = 30;
  view()->setZoom(150);
  chooseTextTool();
  ASSERT_TRUE(tool().activateEditor(index));
  auto* host = view()->viewport()->findChild<QGraphicsView*>("TextEditorHost");
  ASSERT_NE(host, nullptr);
  const auto items = host->scene()->items();
  ASSERT_EQ(items.size(), 1);
  // The editor's corners lie on the turned layer's corners on the view.
  const QTransform placed = items.front()->sceneTransform();
  const auto corners = layerCorners(layer);
  const QPointF own[] = {{0, 0}, {200, 0}, {200, 80}, {0, 80}};
  for (int i = 0; i < 4; ++i) {
    const QPointF expected = view()->imageToView(corners[size_t(i)]);
    EXPECT_NEAR(placed.map(own[i]).x(), expected.x(), 0.5);
    EXPECT_NEAR(placed.map(own[i]).y(), expected.y(), 0.5);
  }
  // Zooming moves it along.
  view()->setZoom(75);
  const QPointF expected = view()->imageToView(layerCorners(layer)[2]);
  EXPECT_NEAR(items.front()->sceneTransform().map(QPointF(200, 80)).x(), expected.x(), 0.5);
  type("Turned");
  key(Qt::Key_Escape);
  EXPECT_EQ(text(index).fText, "Turned");
}

TEST_F(TextToolTest, EditWithSeveralLayersSelectedAsksForASingleOne) {
  open();
  chooseTextTool();
  for (const QRectF r : {QRectF(10, 10, 50, 50), QRectF(80, 10, 50, 50), QRectF(150, 10, 50, 50)})
    addLayer(LayerKind::ielkText, r);
  for (int i = 1; i <= 3; ++i) view()->version().Layers.at(i).fSelected = true;
  prompter_.answers.push_back(mbOK);
  page().btnEditText->click();
  EXPECT_EQ(prompter_.asked, QStringList({"Select single layer."}));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(page().btnEditText->text(), "Edit...");
}

TEST_F(TextToolTest, TheEditorGoesWithItsLayerAndTheControlsThenOnlyKeepTheirSetting) {
  open();
  chooseTextTool();
  page().cmbTextType->setCurrentIndex(1);
  dragNewLayer({20, 20}, {200, 200});
  type("gone soon");
  key(Qt::Key_Escape);
  tool().activateEditor(1);
  ASSERT_NE(page().editing().CurrentRichEdit(), nullptr);
  // Undoing the layer's making while it is edited takes the editor away.
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(layerCount(), 1);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(page().editing().CurrentRichEdit(), nullptr);
  page().btnFormattedTextNumbers->click();
  EXPECT_EQ(window().settings().fCurrentText_FormattedNumbering, 2);
  // Closing the document with an editor open drops it too.
  dragNewLayer({20, 20}, {200, 200});
  ASSERT_NE(page().editing().CurrentRichEdit(), nullptr);
  prompter_.answers.push_back(mbNo);
  window().actions().action("ActionClose")->trigger();
  EXPECT_EQ(page().editing().CurrentRichEdit(), nullptr);
  page().btnFormattedTextAlignRight->click();
  page().edFormattedTextSize->setText("50");
  EXPECT_EQ(window().settings().layers.fCurrentText_FormattedFontSize, 50);
}

TEST_F(TextToolTest, TheToolFollowsTheSelectedLayerAndTheHeadlineCardChangesIt) {
  open();
  NewLayerSettings& s = window().settings().layers;
  const int index = addLayer(LayerKind::ielkText, {40, 40, 200, 80});
  auto& layer = static_cast<TextLayer&>(view()->version().Layers.at(index));
  layer.fEnableFormatting = true;
  layer.fFont.Height = fontHeightFromSize(90);
  // A formatted layer sets the type only.
  chooseTextTool();
  EXPECT_EQ(page().cmbTextType->currentIndex(), 1);
  EXPECT_EQ(s.fCurrentText_HeaderFontSize, 38);
  // A headline gives its font and styling.
  layer.fEnableFormatting = false;
  layer.fTextStyling.FillTransparency1 = 0;
  layer.fFont.Style = fsItalic;
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  chooseTextTool();
  EXPECT_EQ(page().cmbTextType->currentIndex(), 0);
  EXPECT_EQ(page().edtFontSize->text(), "90");
  EXPECT_TRUE(page().btnFontStyleItalic->isChecked());
  EXPECT_FALSE(page().chTextFill->isChecked());
  EXPECT_FALSE(page().btnFontColor1->isEnabled());
  EXPECT_FALSE(page().btnFontColor2->isEnabled());

  // Changes on the card reach the selected layer, a run of them as one step.
  const int steps = history().undoCount();
  page().edtFontSize->setText("120");
  page().btnFontStyleBold->click();
  page().chTextFill->setChecked(true);
  EXPECT_EQ(layer.fFont.Height, fontHeightFromSize(120));
  EXPECT_EQ(layer.fFont.Style, fsItalic | fsBold);
  EXPECT_EQ(layer.fTextStyling.FillTransparency1, 255);
  EXPECT_EQ(layer.fTextStyling.FillTransparency2, 255);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Layer Properties");
  EXPECT_TRUE(page().btnFontColor1->isEnabled());
  // The second colour waits for a gradient.
  page().cmbFontGradient->setCurrentIndex(0);
  EXPECT_FALSE(page().btnFontColor2->isEnabled());
  page().cmbFontGradient->setCurrentIndex(3);
  EXPECT_TRUE(page().btnFontColor2->isEnabled());
  EXPECT_EQ(layer.fTextStyling.FillGradient, 3);
  // The type turns the layer into formatted text.
  page().cmbTextType->setCurrentIndex(1);
  EXPECT_TRUE(layer.fEnableFormatting);
}

TEST_F(TextToolTest, TheFontListsOfferTheStoredFacesAndTheSystemsFonts) {
  open();
  chooseTextTool();
  for (QComboBox* list : {page().cmbFontName, page().cmbFormattedTextFont}) {
    EXPECT_GE(list->findText("Arial"), 0);
    EXPECT_GE(list->findText("Arial Black"), 0);
    EXPECT_GT(list->count(), 2);
  }
  EXPECT_EQ(page().cmbFontName->currentText(), "Arial");
}

}  // namespace
}  // namespace lumo
