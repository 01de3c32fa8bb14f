// `layers_screenshots OUTDIR`: the layers panel on the real window with the example photo,
// as PNG files in OUTDIR: a dozen layers of every kind, a masked pair with its group mark,
// and the background's card.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "engine/layers/LayerKinds.h"
#include "layers/LayerListModel.h"
#include "layers/LayerListView.h"
#include "layers/LayersController.h"
#include "layers/LayersPanel.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "support/ScreenshotWindow.h"
#include "support/Screenshots.h"

using namespace lumo;

using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "layers_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  testing::ScreenshotWindow shot(QSize(1280, 900));
  LumoraMainForm& window = shot.window;
  VersionView* view = shot.view;
  if (!view) return 1;
  LayersPanel& panel = window.layers().panel();
  QWidget* page = panel.list()->parentWidget();
  auto settle = [&] {
    for (int i = 0; i < 200 && panel.model()->thumbnailsPending(); ++i) QTest::qWait(20);
    QTest::qWait(50);
  };
  bool ok = true;

  // The background alone: its card.
  settle();
  ok &= saveScreenshot(*page, out.filePath("background_card.png"));

  // A dozen layers of every kind.
  VersionModel& version = view->model();
  const LayerKind kinds[] = {LayerKind::ielkShape, LayerKind::ielkText, LayerKind::ielkLine, LayerKind::ielkPolyline,
                             LayerKind::ielkAngle};
  {
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    LayerStack& layers = version.layers();
    for (int i = 0; i < 11; ++i) {
      auto layer = createLayer(kinds[i % 5]);
      layer->setRect(QRectF(100 + 120 * i, 80 + 60 * i, 600, 400));
      layer->fName = QStringLiteral("%1 %2").arg(layerKindName(layer->kind())).arg(i + 1);
      layer->fFillColor = rgbColor(uint8_t(40 * i), 120, uint8_t(255 - 20 * i));
      if (auto* text = layerAs<TextLayer>(layer.get())) text->fText = "Lumora";
      if (auto* polyline = layerAs<PolylineLayer>(layer.get())) polyline->Points = {{0, 0}, {1000, 300}, {400, 1000}};
      layers.add(std::move(layer));
    }
    layers.selectOnly(3);
    step.commit();
  }
  window.actions().action("ActionNewLayer")->trigger();
  settle();
  ok &= saveScreenshot(*page, out.filePath("dozen_layers.png"));

  // A masked pair with its group mark: the empty mask on layer 3.
  version.layers().selectOnly(3);
  window.actions().action("ActionLayerMaskAddEmpty")->trigger();
  version.layers().selectOnly(3);
  emit window.seams().UpdateOperationAndOpacityControls();
  panel.list()->scrollTo(panel.model()->index(panel.model()->rowOfLayer(3)));
  settle();
  ok &= saveScreenshot(*page, out.filePath("masked_pair.png"));
  ok &= saveScreenshot(window, out.filePath("window.png"));
  return ok ? 0 : 1;
}
