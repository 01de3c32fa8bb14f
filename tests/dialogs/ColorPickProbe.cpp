// Run by the screen-picking test on an X11 display: shows a window of a known colour,
// presses "Pick Color" in a colour selector, moves the pointer over the window and
// clicks. Exits 0 when the selector took the window's colour, 1 otherwise (saying why).
#include <cstdio>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "dialogs/ColorSelScreenPick.h"
#include "dialogs/ColorSelector.h"

using namespace lumo;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != "xcb") {
    std::printf("not on X11 but on %s\n", qPrintable(QGuiApplication::platformName()));
    return 1;
  }
  QWidget target;
  target.setWindowFlag(Qt::FramelessWindowHint);
  target.setAutoFillBackground(true);
  QPalette p = target.palette();
  p.setColor(QPalette::Window, QColor(12, 200, 99));
  target.setPalette(p);
  target.setGeometry(0, 0, 200, 200);
  target.show();
  if (!QTest::qWaitForWindowExposed(&target)) return std::puts("the target window never showed"), 1;

  QTemporaryDir colors;
  TfrmColorSelector selector(colors.path());
  selector.move(260, 0);
  selector.show();
  if (!QTest::qWaitForWindowExposed(&selector)) return std::puts("the selector never showed"), 1;
  // The window system paints the target in its own time.
  const QPoint over(100, 120);
  if (!QTest::qWaitFor([&] { return screenPixelAt(over) == rgbColor(12, 200, 99); }, 10000))
    return std::puts("the target never showed on the screen"), 1;

  selector.btnColorPick->click();
  if (QWidget::mouseGrabber() != &selector) return std::puts("the selector did not grab the pointer"), 1;
  QCursor::setPos(over);
  QTest::qWait(50);
  QTest::mouseClick(&selector, Qt::LeftButton, {}, selector.mapFromGlobal(over));
  if (selector.pickerActive() || QWidget::mouseGrabber()) return std::puts("the click did not end the picking"), 1;
  const QString hex = selector.edHex->text();
  std::printf("picked %s\n", qPrintable(hex));
  return hex == "#0CC863" ? 0 : 1;
}
