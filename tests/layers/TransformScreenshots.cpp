// `transform_screenshots OUTDIR`: the effects, position and transform pages on the real
// window with the example photo, as PNG files in OUTDIR: a layer with a soft shadow and
// an inner glow, five layers aligned to the canvas with equal gaps, and the background
// being turned with the mouse.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "engine/layers/LayerKinds.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"
#include "tools/EffectsPage.h"
#include "tools/NumericEdit.h"
#include "tools/PositionPage.h"
#include "tools/ToolPalette.h"

#include <QCheckBox>

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "transform_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 900));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  VersionModel& version = view->model();
  ToolPalette& palette = window.toolPalette();
  bool ok = true;
  const QSizeF picture(version.layers().at(0).Width, version.layers().at(0).Height);

  // Five shapes, the first with a shadow and a glow set through the effects page.
  {
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    for (int i = 0; i < 5; ++i) {
      auto layer = createLayer(LayerKind::ielkShape);
      layer->setRect(QRectF(picture.width() * (0.1 + 0.13 * i), picture.height() * (0.2 + 0.1 * (i % 3)),
                            picture.width() * 0.1, picture.height() * 0.15));
      layer->fFillColor = rgbColor(uint8_t(60 + 40 * i), 140, uint8_t(230 - 30 * i));
      version.layers().add(std::move(layer));
    }
    step.commit();
  }
  version.layers().selectOnly(1);
  palette.chooseTool(ToolId::Cursor);
  palette.pcControls()->setCurrentWidget(palette.page("TabCardEffects"));
  EffectsPage& effects = palette.effectsPage();
  effects.chSoftShadow->setChecked(true);
  effects.edSoftShadowSize->setText("40");
  effects.edSoftShadowIntensity->setText("90");
  effects.edSoftShadowOffsetX->setText("25");
  effects.edSoftShadowOffsetY->setText("25");
  effects.chInnerGlow->setChecked(true);
  effects.edInnerGlowSize->setText("30");
  QTest::qWait(100);
  ok &= saveScreenshot(window, out.filePath("shadow_and_glow.png"));

  // All five aligned to the canvas's top, then spread with equal gaps over its width.
  for (int i = 1; i <= 5; ++i) version.layers().at(i).fSelected = true;
  palette.pcControls()->setCurrentWidget(palette.page("tabCardPosition"));
  PositionPage& position = palette.positionPage();
  position.cmbLayersAlign->setCurrentIndex(1);
  position.SpeedButton47Click();
  position.SpeedButton50Click();
  QTest::qWait(100);
  ok &= saveScreenshot(window, out.filePath("aligned_to_canvas.png"));

  // The background being turned: half way through a drag.
  version.layers().selectOnly(0);
  window.actions().action("ActionLayerTransform_RotateSetAngle")->trigger();
  const QPointF centre(picture.width() / 2, picture.height() / 2);
  const QPoint from = view->imageToView(centre + QPointF(picture.width() / 3, 0)).toPoint();
  const QPoint to = view->imageToView(centre + QPointF(picture.width() / 3, picture.width() / 5)).toPoint();
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(view->viewport(), to);
  QTest::qWait(100);
  ok &= saveScreenshot(window, out.filePath("background_turning.png"));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  view->fit();
  QTest::qWait(100);
  ok &= saveScreenshot(window, out.filePath("background_turned.png"));
  return ok ? 0 : 1;
}
