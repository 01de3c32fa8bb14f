/*
 * Extends the tools fixture with helpers that run Edit commands by action name and that set or
 * read the selection and layer pixels. openFocused activates the window and focuses the view at
 * 100 % zoom, because the commands check focus. Masks are 400x300 to match the open picture, and
 * alphaAt reads 255 for a layer without alpha.
 */
#pragma once
// The real window with a picture open and the view holding the keyboard focus, for the
// Edit menu's commands.
#include <QAction>

#include "core/MainActions.h"
#include "tools/ToolsFixture.h"

namespace lumo {

class EditTest : public ToolsTest {
 protected:
  LumoraMainForm& openFocused() {
    LumoraMainForm& w = open();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    view()->setFocus();
    view()->setZoom(100);
    w.UpdateButtonStatus();
    return w;
  }
  QAction* command(const char* name) { return window().actions().action(name); }
  // Button states are refreshed first, because a disabled QAction ignores trigger().
  void run(const char* name) {
    window().UpdateButtonStatus();
    command(name)->trigger();
  }
  LayerStack& layers() { return view()->model().layers(); }
  const SelectionMask& selection() { return view()->version().Selection; }
  void select(const QRect& rect) {
    SelectionMask mask(400, 300);
    mask.addRect(rect);
    view()->model().setSelection(std::move(mask));
    window().UpdateButtonStatus();
  }
  void selectEllipse(const QRectF& bounds) {
    SelectionMask mask(400, 300);
    mask.addEllipse(bounds);
    view()->model().setSelection(std::move(mask));
    window().UpdateButtonStatus();
  }
  ImageLayer& imageLayer(int index) { return *layerAs<ImageLayer>(&layers().at(index)); }
  int alphaAt(int index, int x, int y) {
    const Bitmap& b = imageLayer(index).bitmap;
    return b.hasAlpha() ? b.alphaScanline(y)[x] : 255;
  }
};

}  // namespace lumo
