#pragma once
// A window with a photo open, layers added as a test needs them, and the previews
// dialog driven as a user would through the prompter.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "engine/widgets/PreviewsDialog.h"

namespace lumo {

class CommandsTest : public WindowTest {
 protected:
  // A 60 x 40 photo of one colour, its background selected and current.
  LumoraMainForm& openPhoto() {
    LumoraMainForm& w = window();
    w.resize(1200, 800);
    w.show();
    w.CreateEditorTab(picture("photo.png", 60, 40, QColor(90, 120, 150)), false);
    return w;
  }
  VersionView* view() { return window().ActiveImageEnView(); }
  LayerStack& layers() { return view()->version().Layers; }
  ImageLayer& image(int index) { return static_cast<ImageLayer&>(layers().at(index)); }
  QAction* command(const char* name) { return window().actions().action(name); }
  History& history() { return view()->history(); }

  // An image layer of `rect` whose pixels all differ, on top; returns its index.
  int addImageLayer(const QRectF& rect, int seed) {
    auto layer = std::make_unique<ImageLayer>();
    layer->setRect(rect);
    Bitmap bitmap(int(rect.width()), int(rect.height()), PixelFormat::ie24RGB);
    for (int y = 0; y < bitmap.height(); ++y) {
      uint8_t* row = bitmap.mutableScanline(y);
      for (int x = 0; x < bitmap.width(); ++x, row += 3) {
        row[0] = uint8_t(seed * 40 + x * y);
        row[1] = uint8_t(60 + y * 4);
        row[2] = uint8_t(30 + x * 5);
      }
    }
    layer->bitmap = std::move(bitmap);
    const int index = layers().add(std::move(layer));
    view()->updateImage();
    return index;
  }

  // Lets events run until `done` holds; false after half a minute.
  template <class Done>
  static bool waitFor(Done&& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > 30000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(1);
    }
    return true;
  }

  // The next dialog is the previews dialog: `set` fills it (and may check what it shows),
  // then OK is pressed and the dialog's answer returned once it has closed.
  void acceptPreviews(std::function<void(PreviewsDialog&)> set = {}) {
    prompter_.dialogs.push_back([set](QDialog& shown) {
      auto* dialog = dynamic_cast<PreviewsDialog*>(&shown);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      dialog->show();
      if (set) set(*dialog);
      dialog->accept();
      EXPECT_TRUE(waitFor([dialog] { return !dialog->isVisible(); }));
      return dialog->QDialog::result();
    });
  }
};

}  // namespace lumo
