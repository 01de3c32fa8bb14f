// The shape, line, polyline and path tools on the real window: layers made and edited
// with the mouse, their pages following the selected layer and changing the selected
// layers as one step per run.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/SampleList.h"
#include "tools/ShapePage.h"

namespace lumo {
namespace {

class VectorToolsTest : public ToolsTest {
 protected:
  LayerStack& layers() { return view()->model().layers(); }
  NewLayerSettings& settings() { return window().settings().layers; }
  void choose(const char* tool) { QTest::mouseClick(button(tool), Qt::LeftButton); }
  // A colour button changed as the colour selector changes it.
  void pick(ColorButton* button, TColor colour) {
    button->setColor(colour);
    emit button->colorChanged(colour);
  }
};

TEST_F(VectorToolsTest, DraggingWithTheShapeToolMakesAShapeLayerWithTheSettingsAsOneStep) {
  open();
  settings().fCurrentShape = 40;  // heart
  settings().fCurrentShapeFilledByColor = true;
  choose("btnShapeTool");
  ShapePage& page = palette().shapePage();
  EXPECT_EQ(page.cmbShape->count(), 116);
  EXPECT_EQ(page.cmbShape->currentText(), "Heart");
  drag(shown({40, 30}), shown({140, 90}));
  ASSERT_EQ(layers().count(), 2);
  const auto* shape = layerAs<ShapeLayer>(&layers().at(1));
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->rect(), QRectF(40, 30, 100, 60));
  EXPECT_EQ(shape->fShape, 40);
  EXPECT_EQ(shape->fBorderWidth, 5);
  EXPECT_EQ(shape->fFillOpacity, 1.0);
  EXPECT_FALSE(shape->fAspectRatioLocked);
  EXPECT_TRUE(shape->fSelected);
  EXPECT_EQ(layers().currentIndex(), 1);
  // Created, not selected: the tool stays, and its page's tab shows.
  EXPECT_EQ(palette().currentTool(), ToolId::Shape);
  EXPECT_TRUE(visibleTabs().contains("tabCardShapeTool"));
  EXPECT_EQ(history().undoCount(), 1);
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(layers().count(), 1);
}

TEST_F(VectorToolsTest, AClickMakesAShapeOfUsualSizeAndEscapeTakesADragBack) {
  open();
  choose("btnShapeTool");
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({20, 20}));
  ASSERT_EQ(layers().count(), 2);
  EXPECT_EQ(layers().at(1).rect(), QRectF(QPointF(20, 20), LayerCreateTool::kClickSize));
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({200, 100}));
  QTest::mouseMove(view()->viewport(), shown({260, 180}));
  EXPECT_EQ(layers().count(), 3);
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({260, 180}));
  EXPECT_EQ(layers().count(), 2);
  EXPECT_EQ(history().undoCount(), 1);
  // Shift makes a square.
  EXPECT_EQ(LayerCreateTool::dragRect({10, 10}, {40, 90}, true), QRectF(10, 10, 80, 80));
  EXPECT_EQ(LayerCreateTool::dragRect({40, 90}, {10, 10}, false), QRectF(10, 10, 30, 80));
}

TEST_F(VectorToolsTest, TheShapePageFollowsTheSelectedShapeAndChangesTheSelectedShapesAsOneStepPerRun) {
  open();
  const int a = addLayer(LayerKind::ielkShape, {10, 10, 50, 50});
  const int b = addLayer(LayerKind::ielkShape, {100, 10, 50, 50});
  auto& sa = static_cast<ShapeLayer&>(layers().at(a));
  auto& sb = static_cast<ShapeLayer&>(layers().at(b));
  sb.fShape = 9;
  sb.fBorderWidth = 12;
  sb.fFillOpacity = 0.5;  // not exactly filled
  sb.fFillColor = 0x123456;
  layers().at(a).fSelected = true;
  choose("btnShapeTool");
  ShapePage& page = palette().shapePage();
  // The topmost selected shape gave its settings.
  EXPECT_EQ(page.cmbShape->currentIndex(), 9);
  EXPECT_EQ(page.edtShapeBorder->text(), "12");
  EXPECT_FALSE(page.chShapeFill->isChecked());
  EXPECT_EQ(page.btnShapeFillColor1->color(), 0x123456u);
  EXPECT_FALSE(page.btnShapeFillColor1->isEnabled());
  EXPECT_FALSE(page.cmbShapeGradient->isEnabled());
  const int steps = history().undoCount();
  // Unfilled: the first fill colour is kept as a setting only.
  pick(page.btnShapeFillColor1, 0x00FF00);
  EXPECT_EQ(settings().fCurrentShapeFillColor1, 0x00FF00u);
  EXPECT_EQ(sa.fFillColor, clWhite);
  EXPECT_EQ(sb.fFillColor, 0x123456u);
  // A run of changes by the user: one step for both layers.
  page.edtShapeBorder->setText("3");
  page.cmbShape->setCurrentIndex(0);
  EXPECT_EQ(sa.fBorderWidth, 3);
  EXPECT_EQ(sb.fBorderWidth, 3);
  EXPECT_EQ(sa.fShape, 0);
  EXPECT_EQ(sb.fShape, 0);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Layer Properties");
  page.chShapeFill->setChecked(true);
  EXPECT_TRUE(page.cmbShapeGradient->isEnabled());
  EXPECT_FALSE(page.btnShapeFillColor2->isEnabled());
  page.cmbShapeGradient->setCurrentIndex(3);
  EXPECT_TRUE(page.btnShapeFillColor2->isEnabled());
  EXPECT_EQ(sa.fFillOpacity, 1.0);
  EXPECT_EQ(sa.fFillGradient, 3);
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(static_cast<ShapeLayer&>(layers().at(b)).fShape, 9);
  EXPECT_EQ(layers().at(b).fBorderWidth, 12);
  // The layer tool's page changes nothing.
  choose("btnCursorTool");
  page.edtShapeBorder->setText("30");
  EXPECT_EQ(layers().at(b).fBorderWidth, 12);
  EXPECT_EQ(settings().fCurrentShapeBorderWidth, 3);
}

TEST_F(VectorToolsTest, DeselectAllDeselectsEveryLayer) {
  open();
  addLayer(LayerKind::ielkShape, {10, 10, 50, 50});
  choose("btnShapeTool");
  QTest::mouseClick(palette().shapePage().btnShapeDeselectAll, Qt::LeftButton);
  EXPECT_TRUE(layers().selectedIndices().empty());
  EXPECT_EQ(palette().currentTool(), ToolId::Shape);
}

}  // namespace
}  // namespace lumo
