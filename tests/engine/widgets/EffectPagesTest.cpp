/*
 * These tests check the effect dialog's pages: each test opens the dialog with chosen options,
 * works the controls as a user would, then reads the edited effect back through dialog_.effect().
 * The controls built from the parameter table must follow its ranges, defaults and choices, and
 * write their own keys. The other-effects, curve, levels, user-filter and crop pages each have
 * their own controls, and these must keep the effect, the preview and the linked values in step.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "PreviewsFixture.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectKernels.h"
#include "engine/effects/OtherEffects.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/CurveEditor.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/LevelsHistogram.h"

namespace lumo {
namespace {

using testing::drag;
using testing::effectOf;
using testing::PreviewsTest;
using testing::testPicture;
using PE = PreviewEffect;

// Each table-made control takes its parameter's range, default and choices.
TEST_F(PreviewsTest, ControlsFollowTheParameterTable) {
  open({.pages = 1});
  int checked = 0;
  // Every kind from 1 to 22 is checked against each of its table parameters.
  for (int kind = 1; kind < 23; ++kind) {
    const EffectPage* shown = page(PE(kind));
    for (const EffectParam& p : effectParams(kind)) {
      SCOPED_TRACE(p.key);
      ParamControl* control = shown->control(p.key);
      if (p.type == ParamType::Text) {  // the user filter's grid, the curve editor
        EXPECT_EQ(control, nullptr);
        continue;
      }
      ASSERT_NE(control, nullptr);
      ++checked;
      if (auto* number = dynamic_cast<NumberControl*>(control)) {
        // The spin box takes the table's range and default, with 0 decimals for Int parameters and
        // 2 otherwise.
        EXPECT_EQ(number->spinBox()->minimum(), p.min);
        EXPECT_EQ(number->spinBox()->maximum(), p.max);
        EXPECT_EQ(number->value(), p.def);
        EXPECT_EQ(number->spinBox()->decimals(), p.type == ParamType::Int ? 0 : 2);
      } else if (auto* flag = dynamic_cast<FlagControl*>(control)) {
        EXPECT_EQ(p.type, ParamType::Flag);
        EXPECT_EQ(flag->checkBox()->isChecked(), p.def != 0);
      } else if (auto* choice = dynamic_cast<ChoiceControl*>(control)) {
        ASSERT_NE(p.choices, nullptr);
        // There is one entry for each whole value from min to max, for example 10 entries for 0 to
        // 9. The current index is the default's offset from min.
        EXPECT_EQ(choice->comboBox()->count(), int(p.max - p.min) + 1);
        EXPECT_EQ(choice->comboBox()->currentIndex(), int(p.def - p.min));
      } else if (auto* colour = dynamic_cast<ColorControl*>(control)) {
        // A ColorTriple default is one byte used for all three channels; any other colour
        // parameter takes the number as the colour itself.
        const TColor def = p.type == ParamType::ColorTriple ? rgbColor(uint8_t(p.def), uint8_t(p.def), uint8_t(p.def))
                                                            : TColor(p.def);
        EXPECT_EQ(colour->button()->color(), def);
        // The box for no colour exists only when the table allows none.
        EXPECT_EQ(colour->transparentBox() != nullptr, p.noneAllowed);
      } else {
        ADD_FAILURE() << "no control of a known type";
      }
    }
  }
  // This keeps the loop from passing when it checked next to nothing.
  EXPECT_GT(checked, 80);
  // The choices are named by the table, first letter raised.
  EXPECT_EQ(dynamic_cast<ChoiceControl*>(page(PE::peResize)->control("RESIZE_QUALITYFILTER"))->comboBox()->itemText(9),
            "Fast Linear");
  EXPECT_EQ(dynamic_cast<ChoiceControl*>(page(PE::peSmoothing)->control("SMOOTH_METHOD"))->comboBox()->itemText(0),
            "Gaussian blur");
}

TEST_F(PreviewsTest, EachTableControlChangesItsKey) {
  open({.pages = 1});
  // The page is made current so that effect() reports Rotate.
  dialog_.setCurrentPage(PE::peRotate);
  set(PE::peRotate, "ROTATE_ANGLE", 12.25);
  dynamic_cast<FlagControl*>(page(PE::peRotate)->control("FLIP_VERT"))->checkBox()->setChecked(true);
  dynamic_cast<ChoiceControl*>(page(PE::peRotate)->control("ROTATE_ANTIALIAS"))->comboBox()->setCurrentIndex(0);
  const ImageEffect e = dialog_.effect();
  EXPECT_EQ(e.kind, int(PE::peRotate));
  EXPECT_EQ(e.real("ROTATE_ANGLE"), 12.25);
  EXPECT_TRUE(e.flag("FLIP_VERT"));
  EXPECT_EQ(e.integer("ROTATE_ANTIALIAS"), 0);
  // With the C locale, 12.25 is written with a point; the fields are joined by '/' and start with
  // the kind, 10.
  EXPECT_EQ(e.toText(QLocale::c()), "10/1/12.25/0/0/clWhite/0/0/1");
}

// The value controls of the effects page take the chosen effect's names, ranges and
// defaults, and hide when the effect has no use for them.
TEST_F(PreviewsTest, TheEffectsPageShowsTheValuesOfEachEffect) {
  open({.pages = 1, .initialOtherEffect = 0});
  auto* effects = static_cast<OtherEffectsPage*>(page(PE::peOtherEffects));
  auto* list = effects->findChild<QListWidget*>("lstEffects");
  // The list has one row for each entry of otherEffects, in the same order.
  ASSERT_EQ(list->count(), int(otherEffects().size()));
  for (int row = 0; row < list->count(); ++row) {
    list->setCurrentRow(row);
    const OtherEffectInfo& info = otherEffects()[size_t(row)];
    SCOPED_TRACE(info.name);
    EXPECT_EQ(list->item(row)->text(), info.name);
    const ImageEffect e = dialog_.effect();
    EXPECT_EQ(e.integer("OTHEREFFECT_METHOD"), info.method);
    // Each of the three value slots is hidden when the effect gives it no name. A named slot takes
    // its range and default, which also reach EF_VALUE1 to EF_VALUE3 in the effect.
    for (int i = 0; i < 3; ++i) {
      const OtherEffectValue& v = info.values[i];
      NumberControl* value = effects->value(i);
      EXPECT_EQ(value->isHidden(), v.name == nullptr);
      if (!v.name) continue;
      EXPECT_EQ(value->spinBox()->minimum(), v.min);
      EXPECT_EQ(value->spinBox()->maximum(), v.max);
      EXPECT_EQ(value->value(), v.def);
      EXPECT_EQ(e.real(i == 0 ? "EF_VALUE1" : i == 1 ? "EF_VALUE2" : "EF_VALUE3"), v.def);
      // Its label names it.
      bool named = false;
      // Any visible label on the page may carry the name.
      for (const QLabel* label : effects->findChildren<QLabel*>()) named = named || (!label->isHidden() && label->text() == v.name);
      EXPECT_TRUE(named);
    }
    // The colour control is shown only for effects that use a colour; these also start from their
    // own default colour.
    EXPECT_EQ(effects->colorControl()->isHidden(), !info.usesColor);
    if (info.usesColor) {
      EXPECT_EQ(e.color("EF_COLOR"), info.defaultColor);
    }
  }

  // Choosing a family lists its effects; the chosen effect stays when the family has it.
  auto* families = effects->findChild<QListWidget*>("lstFamilies");
  ASSERT_EQ(families->count(), kOtherEffectFamilyCount);
  EXPECT_EQ(families->item(5)->text(), "Dilation / Erosion");
  list->setCurrentRow(16);  // Edge Detect (Sobel), a drawing
  // The Drawing family holds method 16, so the chosen effect stays.
  families->setCurrentRow(int(OtherEffectFamily::Drawing));
  EXPECT_EQ(effects->method(), 16);
  // Frames does not hold 16, so its first effect, 42, is chosen and reaches the effect at once.
  families->setCurrentRow(int(OtherEffectFamily::Frames));
  EXPECT_EQ(effects->method(), 42);  // the first frame
  EXPECT_EQ(dialog_.effect().integer("OTHEREFFECT_METHOD"), 42);
  effects->value(0)->spinBox()->setValue(55);
  EXPECT_EQ(dialog_.effect().real("EF_VALUE1"), 55);
  // Reset brings back the effect's own defaults, not the table's.
  dialog_.findChild<QPushButton*>("btnReset")->click();
  // Reset gives back method 42's own first default, not the 55 typed in.
  EXPECT_EQ(dialog_.effect().real("EF_VALUE1"), otherEffect(42)->values[0].def);
  EXPECT_EQ(dialog_.effect().integer("OTHEREFFECT_METHOD"), 42);
}

TEST_F(PreviewsTest, TheCurveIsDrawnWithTheMouse) {
  // The start curve holds only the two end points, (0,0) and (255,255).
  open({.pages = 1, .start = effectOf("18/1/0/0,0;255,255")});
  auto* curve = static_cast<CurvePage*>(page(PE::peColorCurve));
  CurveEditor* editor = curve->editor();
  ASSERT_TRUE(editor->isVisible());
  // A click adds a point, a drag moves it.
  drag(editor, editor->toWidget({128, 128}).toPoint(), editor->toWidget({128, 200}).toPoint());
  ASSERT_EQ(editor->points().size(), 3u);
  EXPECT_NEAR(editor->points()[1].y, 200, 2);
  const QString points = dialog_.effect().text("COLORCURVE_POINTS");
  EXPECT_EQ(points, curvePointsText(editor->points()));
  // The preview must equal the effect applied to the original, so every edit of the curve reaches
  // the preview.
  EXPECT_TRUE(dialog_.preview()->result().samePixels(
      applyEffect(dialog_.effect(), dialog_.preview()->original())));
  // An end point moves only up and down within its neighbours; a right click removes a point.
  drag(editor, editor->toWidget({255, 255}).toPoint(), editor->toWidget({100, 230}).toPoint());
  // The end point dragged toward x 100 stays to the right of the middle point at 128.
  EXPECT_GT(editor->points()[2].x, editor->points()[1].x);
  QTest::mouseClick(editor, Qt::RightButton, {}, editor->toWidget(editor->points()[1]).toPoint());
  EXPECT_EQ(editor->points().size(), 2u);
  // The end points cannot be removed, so two points remain.
  QTest::mouseClick(editor, Qt::RightButton, {}, editor->toWidget(editor->points()[0]).toPoint());
  EXPECT_EQ(editor->points().size(), 2u);  // two always stay
  // The channel also picks the histogram shown behind the curve.
  dynamic_cast<ChoiceControl*>(curve->control("COLORCURVE_CHANNEL"))->comboBox()->setCurrentIndex(2);
  EXPECT_EQ(dialog_.effect().integer("COLORCURVE_CHANNEL"), 2);
}

TEST_F(PreviewsTest, LevelsMarkersDragTheInputLevels) {
  open({.pages = 1, .start = effectOf("19/1/0/100/255/0/255/0")});
  auto* levels = static_cast<LevelsPage*>(page(PE::peLevels));
  LevelsHistogram* histogram = levels->histogram();
  // Each press is made 4 pixels below the marker's tip.
  const QPoint shadow = histogram->markerTip(LevelsHistogram::Shadow).toPoint() + QPoint(0, 4);
  // Pixels per level: the distance between the shadow and highlight tips divided by 255. This
  // supposes the start puts them at 0 and 255.
  const double perLevel = (histogram->markerTip(LevelsHistogram::Highlight).x() - shadow.x()) / 255;
  drag(histogram, shadow, shadow + QPoint(int(std::lround(40 * perLevel)), 0));
  // The tolerance of 2 levels allows for rounding to whole pixels.
  EXPECT_NEAR(dialog_.effect().integer("LEVELS_SHADOW"), 40, 2);
  EXPECT_NEAR(levels->control("LEVELS_SHADOW")->findChild<QDoubleSpinBox*>()->value(), 40, 2);
  // The midtone marker sits where the gamma puts the middle grey; dragging it to the
  // left brightens (a midtone above 100).
  const QPoint mid = histogram->markerTip(LevelsHistogram::Midtone).toPoint() + QPoint(0, 4);
  drag(histogram, mid, mid - QPoint(int(std::lround(50 * perLevel)), 0));
  EXPECT_GT(dialog_.effect().integer("LEVELS_MIDTONE"), 100);
  // A typed value moves the marker.
  set(PE::peLevels, "LEVELS_HIGHLIGHT", 200);
  // With the shadow at 40, a highlight of 200 lies 200 - 40 = 160 levels to its right.
  EXPECT_NEAR(histogram->markerTip(LevelsHistogram::Highlight).x(),
              histogram->markerTip(LevelsHistogram::Shadow).x() + 160 * perLevel, 2);
}

TEST_F(PreviewsTest, TheUserFilterGridHoldsThreeOrFiveRows) {
  open({.pages = 1, .start = effectOf("5/1/0,-1,0,-1,5,-1,0,-1,0/1/0")});
  auto* filter = static_cast<UserFilterPage*>(page(PE::peUserFilt));
  EXPECT_EQ(filter->side(), 3);
  // The weights are named edtWeight0 to edtWeight24, a 5 x 5 grid. A 3 x 3 kernel fills its
  // middle: 12 is the centre, 7 is just above it, and 0 is a corner outside the kernel.
  const auto weight = [&](int i) { return filter->findChild<QSpinBox*>(QStringLiteral("edtWeight%1").arg(i)); };
  EXPECT_EQ(weight(12)->value(), 5);
  EXPECT_EQ(weight(7)->value(), -1);
  EXPECT_TRUE(weight(0)->isHidden());
  weight(6)->setValue(2);
  // Weight 6 is the kernel's top-left cell, so it becomes the first value of the text.
  EXPECT_EQ(dialog_.effect().text("USERFILTER_KERNEL"), "2,-1,0,-1,5,-1,0,-1,0");
  // Five rows keep the middle and start the ring at 0.
  filter->findChild<QComboBox*>("cmbKernelSize")->setCurrentIndex(1);
  EXPECT_FALSE(weight(0)->isHidden());
  // Going to five rows puts the 3 x 3 kernel in the centre of 25 values and fills the outer ring
  // with zeros.
  EXPECT_EQ(dialog_.effect().text("USERFILTER_KERNEL"), "0,0,0,0,0,0,2,-1,0,0,0,-1,5,-1,0,0,0,-1,0,0,0,0,0,0,0");
  weight(0)->setValue(1);
  filter->findChild<QComboBox*>("cmbKernelSize")->setCurrentIndex(0);
  // Going back to three rows drops the ring, including the 1 set at weight 0, and leaves 9 values.
  EXPECT_EQ(dialog_.effect().text("USERFILTER_KERNEL"), "2,-1,0,-1,5,-1,0,-1,0");
  EXPECT_EQ(userFilterWeights(dialog_.effect().text("USERFILTER_KERNEL")).size(), 9u);
}

TEST_F(PreviewsTest, TheCropKeepsProportionsWhenLockedAndShowsTheNewSize) {
  open({.image = testPicture(200, 100), .pages = previewEffectBit(PE::peCrop)});
  auto* size = page(PE::peCrop)->findChild<QLabel*>("lblNewSize");
  EXPECT_EQ(size->text(), "Size: 200 x 100");
  set(PE::peCrop, "CROP_LEFT", 20);
  // Cutting 20 from the left of 200 leaves 180 wide.
  EXPECT_EQ(size->text(), "Size: 180 x 100");
  EXPECT_EQ(number(PE::peCrop, "CROP_TOP")->value(), 0);  // not locked
  dynamic_cast<FlagControl*>(page(PE::peCrop)->control("CROP_LOCKASPECTRATIO"))->checkBox()->setChecked(true);
  // Locking keeps the picture's 2 : 1, so 180 wide shows 90 high.
  EXPECT_EQ(size->text(), "Size: 180 x 90");
  set(PE::peCrop, "CROP_RIGHT", 40);  // 140 wide: 70 high, 30 rows cut
  // The 30 rows to cut are split evenly, 15 at the top and 15 at the bottom.
  EXPECT_EQ(number(PE::peCrop, "CROP_TOP")->value(), 15);
  EXPECT_EQ(number(PE::peCrop, "CROP_BOTTOM")->value(), 15);
  EXPECT_EQ(size->text(), "Size: 140 x 70");
  set(PE::peCrop, "CROP_TOP", -35);  // 120 high: 240 wide, 40 columns added
  // With the top at -35 and the bottom at 15, the height is 100 + 35 - 15 = 120. That needs 240
  // wide, so 40 columns are added, -20 on each side.
  EXPECT_EQ(number(PE::peCrop, "CROP_LEFT")->value(), -20);
  EXPECT_EQ(number(PE::peCrop, "CROP_RIGHT")->value(), -20);
  EXPECT_EQ(size->text(), "Size: 240 x 120");
  confirm();
  // Confirming applies the crop to the picture, which becomes 240 x 120.
  EXPECT_EQ(dialog_.result().width(), 240);
  EXPECT_EQ(dialog_.result().height(), 120);
  // The slider covers the picture's own size; the spin box the table's whole range.
  EXPECT_EQ(number(PE::peCrop, "CROP_LEFT")->slider()->maximum(), 199);
  EXPECT_EQ(number(PE::peCrop, "CROP_LEFT")->spinBox()->maximum(), 100000);
}

}  // namespace
}  // namespace lumo
