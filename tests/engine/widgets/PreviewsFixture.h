#pragma once
// A previews dialog on a small test picture, shown offscreen, with the translation and
// colour functions it was given recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include "WidgetsFixture.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewPane.h"
#include "engine/widgets/PreviewWorker.h"
#include "engine/widgets/PreviewsDialog.h"

namespace lumo::testing {

// Lets events run until `done` holds; false after `ms` milliseconds.
template <class Done>
bool waitFor(Done&& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

// A drag with the left button from `from` to `to`, moving on the way as a hand does.
inline void drag(QWidget* widget, QPoint from, QPoint to) {
  QTest::mousePress(widget, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF((from + to) / 2), widget->mapToGlobal(QPointF((from + to) / 2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

class PreviewsTest : public ::testing::Test {
 protected:
  PreviewsTest()
      : dialog_([this](const QString& key) { return translate(key); },
                [this](TColor current) -> std::optional<TColor> {
                  asked_.push_back(current);
                  return answer_;
                }) {}

  virtual QString translate(const QString& key) { return key; }

  // Opens the dialog on `request`; the image defaults to a 160 x 120 test picture.
  void open(PreviewsRequest request) {
    if (request.image.isNull()) request.image = testPicture(160, 120, 1);
    image_ = request.image;
    dialog_.setRequest(std::move(request));
    dialog_.show();
    idle();
  }
  // Waits until the worker has delivered.
  void idle() { ASSERT_TRUE(waitFor([this] { return !dialog_.worker()->busy(); })); }
  // Presses OK and waits until the dialog has closed.
  void confirm() {
    dialog_.accept();
    ASSERT_TRUE(waitFor([this] { return !dialog_.isVisible(); }));
  }

  EffectPage* page(PreviewEffect kind) { return dialog_.page(kind); }
  NumberControl* number(PreviewEffect kind, const char* key) {
    return dynamic_cast<NumberControl*>(page(kind)->control(key));
  }
  // Sets a number as the user would, through its spin box.
  void set(PreviewEffect kind, const char* key, double value) {
    NumberControl* control = number(kind, key);
    ASSERT_NE(control, nullptr) << key;
    control->spinBox()->setValue(value);
  }

  PreviewsDialog dialog_;
  Bitmap image_;
  std::vector<TColor> asked_;
  std::optional<TColor> answer_;
};

inline ImageEffect effectOf(const char* text) { return ImageEffect::fromText(QString::fromLatin1(text), QLocale::c()); }

}  // namespace lumo::testing
