#pragma once
// The real window with a document open, for the palette's tests: its buttons and pages,
// the active view and layers added to the version.
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "support/WindowFixture.h"
#include "tools/ToolPalette.h"

namespace lumo {

class ToolsTest : public WindowTest {
 protected:
  // The window shown with a 400 x 300 picture open.
  LumoraMainForm& open() {
    LumoraMainForm& w = window();
    w.resize(1300, 800);
    w.show();
    w.CreateEditorTab(picture("photo.png", 400, 300, QColor(40, 90, 160)), false);
    return w;
  }
  ToolPalette& palette() { return window().toolPalette(); }
  VersionView* view() { return window().ActiveImageEnView(); }
  QToolButton* button(const char* name) { return window().findChild<QToolButton*>(name); }
  QTabWidget* pages() { return palette().pcControls(); }
  // The object names of the pages whose tabs show, in order.
  QStringList visibleTabs() {
    QStringList names;
    for (int i = 0; i < pages()->count(); ++i)
      if (pages()->isTabVisible(i)) names << pages()->widget(i)->objectName();
    return names;
  }
  // Adds a layer of `kind` at `rect` to the active version as a step, selected alone.
  int addLayer(LayerKind kind, const QRectF& rect) {
    VersionModel& version = view()->model();
    History::Transaction step = version.begin("Add Layer", StepKind::Stack);
    auto layer = createLayer(kind);
    layer->setRect(rect);
    const int index = version.layers().add(std::move(layer));
    step.commit();
    version.layers().selectOnly(index);
    return index;
  }
  // The active version's background layer (24-bit), a pixel of it, and its history.
  const Bitmap& background() { return layerAs<ImageLayer>(&view()->version().Layers.at(0))->bitmap; }
  QRgb pixel(int x, int y) {
    const uint8_t* p = background().scanline(y) + 3 * x;
    return qRgb(p[2], p[1], p[0]);
  }
  History& history() { return view()->history(); }
  QPoint shown(QPointF picture) { return view()->imageToView(picture).toPoint(); }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view()->viewport(), (from + to) / 2);
    QTest::mouseMove(view()->viewport(), to);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  }
};

}  // namespace lumo
