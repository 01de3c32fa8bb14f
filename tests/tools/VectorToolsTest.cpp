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
#include "tools/LinePage.h"
#include "tools/PathPage.h"
#include "tools/PolylinePage.h"
#include "tools/ShapePage.h"
#include "document/ProjectFile.h"
#include "engine/render/VectorPoints.h"

namespace lumo {
namespace {

// Gives the vector tool tests the current version's layer stack, the settings new layers take,
// tool choice by toolbar button, and clicks and keys in picture coordinates on the view.
class VectorToolsTest : public ToolsTest {
 protected:
  LayerStack& layers() { return view()->model().layers(); }
  NewLayerSettings& settings() { return window().settings().layers; }
  void choose(const char* tool) { QTest::mouseClick(button(tool), Qt::LeftButton); }
  // A colour button changed as the colour selector changes it.
  void pick(ColorButton* button, TColor colour) {
    button->setColor(colour);
    // The signal is emitted by hand so the page reacts as it does when the user picks a colour.
    emit button->colorChanged(colour);
  }
  void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, shown(at));
  }
  void key(int k) { QTest::keyClick(view()->viewport(), Qt::Key(k)); }
  // The polyline layer at `index`, read back as points in picture coordinates; the layer must be a
  // polyline.
  std::vector<QPointF> pointsOf(int index) {
    return polylinePicturePoints(static_cast<const PolylineLayer&>(layers().at(index)));
  }
  // A path of `points` added as a step, selected with the layers selected before.
  int addPath(const std::vector<QPointF>& points, bool closed) {
    VersionModel& version = view()->model();
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    auto path = std::make_unique<PolylineLayer>();
    path->fIsPath = true;
    path->fBorderWidth = 1;
    path->fPolylineClosed = closed;
    setPolylinePicturePoints(*path, points);
    // Marked selected directly, not through selectOnly, so layers selected earlier stay selected
    // along with the new path.
    path->fSelected = true;
    const int index = version.layers().add(std::move(path));
    step.commit();
    return index;
  }
};

// Compares two point lists pair by pair within `within` on each axis; a size mismatch stops the
// comparison, and each failure names the index of its point.
void expectNear(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double within = 0.51) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x(), b[i].x(), within) << i;
    EXPECT_NEAR(a[i].y(), b[i].y(), within) << i;
  }
}

TEST_F(VectorToolsTest, DraggingWithTheShapeToolMakesAShapeLayerWithTheSettingsAsOneStep) {
  open();
  settings().fCurrentShape = 40;  // heart
  settings().fCurrentShapeFilledByColor = true;
  choose("btnShapeTool");
  ShapePage& page = palette().shapePage();
  // The page's shape list holds 116 entries, and its current item follows the settings.
  EXPECT_EQ(page.cmbShape->count(), 116);
  EXPECT_EQ(page.cmbShape->currentText(), "Heart");
  // Dragging from (40,30) to (140,90) gives a rect at (40,30) of 100 x 60 in picture coordinates.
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
  // Creating the shape, settings and selection included, is one undo step, and one undo removes
  // the layer.
  EXPECT_EQ(history().undoCount(), 1);
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(layers().count(), 1);
}

TEST_F(VectorToolsTest, AClickMakesAShapeOfUsualSizeAndEscapeTakesADragBack) {
  open();
  choose("btnShapeTool");
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({20, 20}));
  ASSERT_EQ(layers().count(), 2);
  // A click without a drag still makes a layer, at the clicked point with the tool's fixed click
  // size.
  EXPECT_EQ(layers().at(1).rect(), QRectF(QPointF(20, 20), LayerCreateTool::kClickSize));
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({200, 100}));
  QTest::mouseMove(view()->viewport(), shown({260, 180}));
  // The layer is added while the drag is still going, so the count is already 3 before the
  // release.
  EXPECT_EQ(layers().count(), 3);
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({260, 180}));
  // Escape removes the layer being dragged, and the release that follows makes none; the history
  // holds only the first shape.
  EXPECT_EQ(layers().count(), 2);
  EXPECT_EQ(history().undoCount(), 1);
  // Shift makes a square.
  EXPECT_EQ(LayerCreateTool::dragRect({10, 10}, {40, 90}, true), QRectF(10, 10, 80, 80));
  // Corners given in reverse order come back as a normal rect: (40,90) to (10,10) gives (10,10)
  // with size 30 x 80.
  EXPECT_EQ(LayerCreateTool::dragRect({40, 90}, {10, 10}, false), QRectF(10, 10, 30, 80));
}

TEST_F(VectorToolsTest, TheShapePageFollowsTheSelectedShapeAndChangesTheSelectedShapesAsOneStepPerRun) {
  open();
  // Each addLayer selects only its new layer, so b is selected alone until a is selected as well;
  // b, added last, is the topmost selected shape.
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
  // With a fill opacity under 1 the page shows the shape as unfilled, so the fill colour and
  // gradient controls are disabled.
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
  // The border and shape changes made one after another by the user make up one undo step for both
  // layers.
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Layer Properties");
  page.chShapeFill->setChecked(true);
  EXPECT_TRUE(page.cmbShapeGradient->isEnabled());
  // Turning the fill on enables the gradient list, but the second fill colour stays disabled until
  // gradient index 3 is chosen.
  EXPECT_FALSE(page.btnShapeFillColor2->isEnabled());
  page.cmbShapeGradient->setCurrentIndex(3);
  EXPECT_TRUE(page.btnShapeFillColor2->isEnabled());
  EXPECT_EQ(sa.fFillOpacity, 1.0);
  EXPECT_EQ(sa.fFillGradient, 3);
  // One undo brings b back to shape 9 and border 12: the border, shape, fill and gradient changes
  // of this run were a single step.
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(static_cast<ShapeLayer&>(layers().at(b)).fShape, 9);
  EXPECT_EQ(layers().at(b).fBorderWidth, 12);
  // The layer tool's page changes nothing.
  choose("btnCursorTool");
  page.edtShapeBorder->setText("30");
  EXPECT_EQ(layers().at(b).fBorderWidth, 12);
  // With the layer tool chosen, the shape page changes neither the layers nor the saved setting,
  // which keeps the 3 set earlier.
  EXPECT_EQ(settings().fCurrentShapeBorderWidth, 3);
}

TEST_F(VectorToolsTest, DeselectAllDeselectsEveryLayer) {
  open();
  addLayer(LayerKind::ielkShape, {10, 10, 50, 50});
  choose("btnShapeTool");
  QTest::mouseClick(palette().shapePage().btnShapeDeselectAll, Qt::LeftButton);
  // The page's Deselect All empties the layer selection and leaves the shape tool chosen.
  EXPECT_TRUE(layers().selectedIndices().empty());
  EXPECT_EQ(palette().currentTool(), ToolId::Shape);
}

TEST_F(VectorToolsTest, TheLineToolMakesALineByDraggingAndMovesItsEnds) {
  open();
  settings().fCurrentLineEndShape = 1;
  settings().fCurrentLineCurveSize = 50;
  choose("btnLineTool");
  click({30, 30});  // a click alone makes no line
  EXPECT_EQ(layers().count(), 1);
  drag(shown({50, 150}), shown({250, 150}));
  ASSERT_EQ(layers().count(), 2);
  auto* line = layerAs<LineLayer>(&layers().at(1));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->fEndShape, 1);
  // The curve size of 50 in the settings comes out as a curve of 2.0 on the new line.
  EXPECT_EQ(line->fCurve, 2.0);
  EXPECT_EQ(line->fLineFillColor, line->fLineColor);
  auto ends = linePicturePoints(*line);
  EXPECT_NEAR(ends[0].x(), 50, 0.51);
  EXPECT_NEAR(ends[1].x(), 250, 0.51);
  EXPECT_EQ(palette().currentTool(), ToolId::Line);
  // The end of the new (selected) line is dragged elsewhere: one step.
  const int steps = history().undoCount();
  // Dragging from the selected line's end moves only that end; the start stays at x 50, and the
  // edit is one "Edit Points" step.
  drag(shown({250, 150}), shown({200, 60}));
  ends = linePicturePoints(static_cast<const LineLayer&>(layers().at(1)));
  EXPECT_NEAR(ends[1].x(), 200, 0.51);
  EXPECT_NEAR(ends[1].y(), 60, 0.51);
  EXPECT_NEAR(ends[0].x(), 50, 0.51);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Points");
  // The curve box: 50 makes 2.0, -1000 makes -0.1; a curve of 0.3 reads back as 333.
  LinePage& page = palette().linePage();
  page.edtCurve->setText("-1000");
  EXPECT_DOUBLE_EQ(static_cast<const LineLayer&>(layers().at(1)).fCurve, -0.1);
  static_cast<LineLayer&>(layers().at(1)).fCurve = 0.3;
  // The curve was set on the layer directly, so choosing the tool again makes the page read it
  // back from the line.
  choose("btnLineTool");
  EXPECT_EQ(page.edtCurve->text(), "333");
}

TEST_F(VectorToolsTest, ClicksMakeAPolylineThatEnterOrADoubleClickEndsAndEscapeTakesBack) {
  open();
  choose("btnPolylineTool");
  PolylinePage& page = palette().polylinePage();
  EXPECT_FALSE(page.btnFinish1->isEnabled());
  // Before any point, Finish is disabled and the view shows its hint.
  EXPECT_TRUE(view()->showHint());
  click({20, 20});
  click({120, 40});
  // Two points are enough for Finish to be enabled.
  EXPECT_TRUE(page.btnFinish1->isEnabled());
  QTest::mouseMove(view()->viewport(), shown({60, 150}));
  click({60, 150});
  key(Qt::Key_Return);
  // Return ends the polyline with the three clicked points, as a polyline rather than a path, in
  // one step.
  EXPECT_FALSE(page.btnFinish1->isEnabled());
  ASSERT_EQ(layers().count(), 2);
  EXPECT_FALSE(static_cast<const PolylineLayer&>(layers().at(1)).fIsPath);
  expectNear(pointsOf(1), {{20, 20}, {120, 40}, {60, 150}});
  EXPECT_EQ(history().undoCount(), 1);
  // A double click ends one too; Escape takes one away.
  layers().deselectAll();
  click({200, 200});
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({300, 220}));
  ASSERT_EQ(layers().count(), 3);
  // The double click adds its point and ends the polyline, so it has two points.
  expectNear(pointsOf(2), {{200, 200}, {300, 220}});
  layers().deselectAll();
  click({10, 250});
  click({50, 250});
  key(Qt::Key_Escape);
  EXPECT_EQ(layers().count(), 3);
  EXPECT_FALSE(page.btnFinish1->isEnabled());
  // Escape drops the polyline being made: no layer is added and the history keeps its two steps.
  EXPECT_EQ(history().undoCount(), 2);
  // "Finish" ends the one being made.
  layers().deselectAll();
  click({10, 280});
  click({90, 280});
  QTest::mouseClick(page.btnFinish1, Qt::LeftButton);
  // Finish ends the two-point polyline in progress as a fourth layer.
  EXPECT_EQ(layers().count(), 4);
  EXPECT_FALSE(page.btnFinish1->isEnabled());
}

TEST_F(VectorToolsTest, AFreehandPolylineKeepsFewPointsCloseToTheTraceAndNeverEnablesFinish) {
  open();
  window().settings().fCurrentPolylineInputMethod = 1;
  choose("btnPolylineTool");
  PolylinePage& page = palette().polylinePage();
  EXPECT_FALSE(view()->showHint());
  std::vector<QPointF> trace;
  // A sine trace of 401 points, x from 20 to 340 in steps of 0.8, y swinging 80 either side of
  // 150.
  for (int i = 0; i <= 400; ++i) trace.push_back({20 + i * 0.8, 150 + 80 * std::sin(i / 25.0)});
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown(trace.front()));
  for (const QPointF& p : trace) {
    QTest::mouseMove(view()->viewport(), shown(p));
    EXPECT_FALSE(page.btnFinish1->isEnabled());
  }
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown(trace.back()));
  ASSERT_EQ(layers().count(), 2);
  const std::vector<QPointF> kept = pointsOf(1);
  // Only up to the tool's freehand limit of points is kept from the whole trace.
  EXPECT_LE(kept.size(), PolylineTool::kFreehandPoints);
  // Every point of the trace stays within a pixel of what is kept.
  for (const QPointF& p : trace) {
    double nearest = 1e9;
    // Distance from a trace point to the nearest segment of the kept polyline; each must be within
    // one pixel.
    for (size_t i = 1; i < kept.size(); ++i) nearest = std::min(nearest, distanceToSegment(p, kept[i - 1], kept[i]));
    EXPECT_LE(nearest, 1.0);
  }
  EXPECT_FALSE(page.btnFinish1->isEnabled());
  EXPECT_EQ(history().undoCount(), 1);
}

TEST_F(VectorToolsTest, PointsAreDraggedAddedRemovedAndBentAndCurvesSurviveASaveAndReload) {
  open();
  choose("btnPolylineTool");
  click({50, 50});
  click({250, 50});
  click({250, 200});
  key(Qt::Key_Return);
  ASSERT_EQ(layers().count(), 2);
  // Each gesture pairs a name and an action with the points the polyline must have after it,
  // applied in order to the same layer.
  struct Gesture {
    const char* what;
    std::function<void()> act;
    std::vector<QPointF> points;
  };
  // Clicking the segment inserts a point at (150,50); Delete then removes that point;
  // double-clicking (50,50) removes the first point.
  const Gesture gestures[] = {
      {"drag a point", [&] { drag(shown({250, 200}), shown({220, 260})); }, {{50, 50}, {250, 50}, {220, 260}}},
      {"click a segment", [&] { click({150, 50}); }, {{50, 50}, {150, 50}, {250, 50}, {220, 260}}},
      {"Delete the chosen point", [&] { key(Qt::Key_Delete); }, {{50, 50}, {250, 50}, {220, 260}}},
      {"double-click a point", [&] { QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, shown({50, 50})); },
       {{250, 50}, {220, 260}}},
  };
  for (const Gesture& g : gestures) {
    const int steps = history().undoCount();
    g.act();
    SCOPED_TRACE(g.what);
    expectNear(pointsOf(1), g.points, 1.01);
    // Each gesture is one undo step; the tolerance is 1.01 because the points go through viewport
    // pixels.
    EXPECT_EQ(history().undoCount(), steps + 1);
  }
  // Alt bends a middle point into a curve through its neighbours, and back.
  click({235, 155});  // on the segment: a third point
  ASSERT_EQ(pointsOf(1).size(), 3u);
  click({235, 155}, Qt::AltModifier);
  const std::vector<QPointF> curved = pointsOf(1);
  // An Alt click on the middle point replaces it with more than 10 points along a curve.
  EXPECT_GT(curved.size(), 10u);
  // Saved and read back, the curve is the same points.
  const QString file = root_.filePath("curve.lmrd");
  ASSERT_EQ(saveProjectFile(file, {&view()->version()}), QString());
  const ProjectLoadResult loaded = loadProjectFile(file);
  ASSERT_TRUE(loaded.ok());
  const auto& reread = static_cast<const PolylineLayer&>(loaded.versions.at(0).Layers.at(1));
  // The polyline loaded back from the project file matches the curved points within 0.05.
  expectNear(polylinePicturePoints(reread), curved, 0.05);
  click(curved[curved.size() / 2], Qt::AltModifier);
  // An Alt click on the curve's middle point turns it back into three points.
  EXPECT_EQ(pointsOf(1).size(), 3u);
}

TEST_F(VectorToolsTest, ThePathToolMakesPathsWhoseCommandsMakeASelectionPolylinesAndBrushStrokes) {
  open();
  choose("btnPathTool");
  PathPage& page = palette().pathPage();
  // With no path yet, the command that makes a selection from a path is disabled.
  EXPECT_FALSE(page.btnSelectionfromPath->isEnabled());
  click({40, 40});
  EXPECT_TRUE(page.btnFinish2->isEnabled());
  click({140, 40});
  click({140, 140});
  key(Qt::Key_Enter);
  ASSERT_EQ(layers().count(), 2);
  const auto& path = static_cast<const PolylineLayer&>(layers().at(1));
  EXPECT_TRUE(path.fIsPath);
  EXPECT_EQ(path.fOperation, RenderOperation::ielNegation);
  // A new path draws with the negation operation and is named "Path".
  EXPECT_EQ(path.fName, "Path");
  EXPECT_FALSE(page.btnFinish2->isEnabled());
  EXPECT_TRUE(page.btnSelectionfromPath->isEnabled());
  EXPECT_TRUE(visibleTabs().contains("tabCardPathTool"));
  // "Polyline from Path": a filled, closed, solid copy on top; the path stays.
  settings().fCurrentPolylineClosed = settings().fCurrentPolylineFilledByColor = true;
  page.btnPolylinefromPathClick(true);
  ASSERT_EQ(layers().count(), 3);
  const auto& copy = static_cast<const PolylineLayer&>(layers().at(2));
  EXPECT_FALSE(copy.fIsPath);
  EXPECT_TRUE(copy.fPolylineClosed);
  EXPECT_EQ(copy.fFillOpacity, 1.0);
  EXPECT_EQ(copy.fLineStyle, 0);
  EXPECT_EQ(copy.fOperation, RenderOperation::ielNormal);
  expectNear(pointsOf(2), pointsOf(1), 1e-6);
  EXPECT_TRUE(layers().at(1).fSelected);
  EXPECT_EQ(history().undoCaption(), "Polyline from Path");
  // The path stays selected, the step is named after the command, and the palette switches to the
  // polyline tool.
  EXPECT_EQ(palette().currentTool(), ToolId::Polyline);
}

TEST_F(VectorToolsTest, SelectionFromPathGivesOnePolygonAPathOnTheImageLayerBelowThem) {
  open();
  const int image = addLayer(LayerKind::ielkImage, {0, 0, 400, 300});
  // A blank 400 x 300 bitmap for the image layer that becomes current once the selection is made.
  static_cast<ImageLayer&>(layers().at(image)).bitmap = Bitmap(400, 300, PixelFormat::ie24RGB);
  layers().deselectAll();
  addPath({{10, 10}, {110, 10}, {110, 110}, {10, 110}}, true);
  // Partly outside the picture: its points are taken as they are.
  addPath({{300, 200}, {500, 200}, {500, 400}, {300, 400}}, true);
  choose("btnPathTool");
  palette().pathPage().btnSelectionfromPathClick();
  const SelectionMask& selection = view()->version().Selection;
  EXPECT_EQ(selection.at(50, 50), 255);
  EXPECT_EQ(selection.at(350, 250), 255);
  EXPECT_EQ(selection.at(200, 150), 0);
  // Both squares are in the selection and the gap between them is not; the box ends at the
  // picture's edge, 10 + 390 = 400 and 10 + 290 = 300.
  EXPECT_EQ(selection.boundingBox(), QRect(10, 10, 390, 290));
  EXPECT_EQ(layers().currentIndex(), image);
  // The image layer becomes the current layer and the only one selected.
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>({image}));
}

TEST_F(VectorToolsTest, BrushAlongAOnePointPathPaintsASingleDabAsOneStep) {
  open();
  window().settings().fCurrentBrushColor = 0x0000FF;
  // The background stays selected along with the path added next, since addPath keeps earlier
  // selections.
  layers().selectOnly(0);
  addPath({{100, 100}}, false);
  choose("btnPathTool");
  palette().pathPage().btnBrushAlongThePathClick();
  EXPECT_EQ(palette().currentTool(), ToolId::Brush);
  // A one-point path gives one dab: the colour set as 0x0000FF reads back from the bitmap as (255,
  // 0, 0), while 60 pixels away the picture keeps its colour.
  EXPECT_EQ(pixel(100, 100), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(160, 100), qRgb(40, 90, 160));
  EXPECT_EQ(history().undoCaption(), "Brush Along the Path");
  window().actions().action("ActionUndo")->trigger();
  // One undo restores the picture's colour, so the dab was a single step.
  EXPECT_EQ(pixel(100, 100), qRgb(40, 90, 160));
}

}  // namespace
}  // namespace lumo
