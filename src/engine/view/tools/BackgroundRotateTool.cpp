/*
 * A left drag turns the background layer about its centre. press records the pointer's angle from
 * the centre and composes a reduced copy of the background alone. move updates the swept angle and
 * redraws the overlay, and paintOverlay draws that copy turned over the picture. release applies
 * the turn to the stack inside a history step. Escape, cancel and detaching all drop the preview
 * without touching the layers, and rotating_ is what every step checks.
 */
#include "engine/view/tools/BackgroundRotateTool.h"

#include <cmath>
#include <numbers>

#include <QPainter>

#include "engine/effects/LayerTransforms.h"
#include "engine/history/History.h"
#include "engine/layers/LayerStack.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"

namespace lumo {

BackgroundRotateTool::BackgroundRotateTool() { look.autoCursors = true; }

QPointF BackgroundRotateTool::centre() const {
  const LayerStack* stack = view() ? view()->layers() : nullptr;
  if (!stack || stack->count() == 0) return {};
  // The centre is in picture coordinates, from the background layer's size. An empty stack gives
  // the origin.
  return QPointF(stack->at(0).Width / 2, stack->at(0).Height / 2);
}

double BackgroundRotateTool::sweep(const QPointF& image) const {
  const QPointF d = image - centre();
  double degrees = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi - pressAngle_;
  // The angle is measured from the press direction and wrapped into (-180, 180]. For example, a
  // press at 170° and a pointer now at -170° give -340, which becomes +20.
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

void BackgroundRotateTool::press(const ToolInput& input) {
  const LayerStack* stack = view() ? view()->layers() : nullptr;
  if (input.button != Qt::LeftButton || !stack || !stack->background()) return;
  const QPointF d = input.image - centre();
  pressAngle_ = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
  angle_ = 0;
  // Turned with every frame, so made once and no larger than it is shown; the background
  // alone turns, the layers above stay where they are.
  const int factor = std::max(1, int(std::ceil(100 / std::max(view()->zoom(), 1.0))));
  LayerStack background;
  background.add(stack->at(0).clone());
  preview_ = composeLayersReduced(background, factor);
  // A failed preview leaves rotating_ false, so move and release then do nothing.
  rotating_ = !preview_.isNull();
}

void BackgroundRotateTool::move(const ToolInput& input) {
  if (!rotating_) return;
  angle_ = sweep(input.image);
  // The whole viewport is redrawn because the turned picture may reach any part of it.
  view()->redrawOverlay(view()->viewport()->rect());
}

void BackgroundRotateTool::release(const ToolInput& input) {
  if (!rotating_ || input.button != Qt::LeftButton) return;
  angle_ = sweep(input.image);
  rotating_ = false;
  preview_ = QImage();
  view()->redrawOverlay(view()->viewport()->rect());
  LayerStack* stack = view()->layers();
  // A turn under a hundredth of a degree changes nothing. The preview is already cleared, so the
  // drag simply ends.
  if (std::abs(angle_) < 0.01 || !stack) return;
  // The transaction is opened only when the view has a history. Without one, the turn is applied
  // with no step.
  History::Transaction change;
  if (History* history = view()->history())
    change = history->begin(translated(translate, QStringLiteral("Rotate")), StepKind::Stack);
  try {
    turnBackground(*stack, angle_);
  } catch (const std::exception&) {
    // Too large or out of memory: the open step puts the picture back.
    change = {};
    if (turnFailed) turnFailed();
    return;
  }
  if (change.isOpen()) change.commit();
  // The view composes the turned stack anew.
  view()->updateImage();
}

// Escape is claimed only during a drag, so at other times it reaches the window's shortcuts.
bool BackgroundRotateTool::wantsKey(int key, Qt::KeyboardModifiers) const { return rotating_ && key == Qt::Key_Escape; }

bool BackgroundRotateTool::keyPress(int key, Qt::KeyboardModifiers) {
  if (!rotating_ || key != Qt::Key_Escape) return false;
  cancel();
  return true;
}

void BackgroundRotateTool::cancel() {
  if (!rotating_) return;
  rotating_ = false;
  preview_ = QImage();
  if (view()) view()->redrawOverlay(view()->viewport()->rect());
}

void BackgroundRotateTool::detaching() { cancel(); }

void BackgroundRotateTool::paintOverlay(QPainter& painter) const {
  if (!rotating_ || !view() || !view()->layers()) return;
  const LayerStack& stack = *view()->layers();
  const QRectF picture(view()->imageToView(QPointF(0, 0)),
                       view()->imageToView(QPointF(stack.at(0).Width, stack.at(0).Height)));
  painter.save();
  // The still picture gives way to the turning one.
  painter.fillRect(picture, view()->backgroundOuter());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.translate(picture.center());
  painter.rotate(angle_);
  // The reduced preview is scaled back up to the picture's on-screen size, centred on the
  // painter's origin, so it turns about the picture's centre.
  painter.drawImage(QRectF(-picture.width() / 2, -picture.height() / 2, picture.width(), picture.height()), preview_);
  painter.restore();
}

QCursor BackgroundRotateTool::cursor(const QPoint& at) const {
  // With autoCursors set, the crosshair is shown. Otherwise the cursor comes from look.cursor
  // through the base class.
  return look.autoCursors ? QCursor(Qt::CrossCursor) : ViewTool::cursor(at);
}

}  // namespace lumo
