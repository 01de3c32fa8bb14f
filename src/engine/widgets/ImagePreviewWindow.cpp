/*
 * A top-level window holding one ImageView over its own layer stack. showImage replaces the stack
 * with a picture stack built from the bitmap, hands it to the view and brings the window forward,
 * and image reads the bitmap back from the stack's background layer. The window is sized to the
 * picture only when it is hidden and the picture is not null, so a window already on screen keeps
 * the size the user gave it.
 */
#include "engine/widgets/ImagePreviewWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/view/ImageView.h"
#include "engine/view/tools/HandTool.h"

namespace lumo {
namespace {

constexpr double kScreenShare = 0.8;  // the most of the screen a new window takes

}  // namespace

ImagePreviewWindow::ImagePreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window), view_(new ImageView(this)) {
  setObjectName(QStringLiteral("ImagePreviewWindow"));
  view_->setObjectName(QStringLiteral("ImageEnView"));
  view_->setChessboard(true);
  view_->setAutoShrink(true);
  view_->setScrollBarsAlwaysVisible(false);
  view_->setWheelZoomInverted(true);
  view_->setTool(std::make_unique<HandTool>());
  view_->setBackgroundOuter(palette().color(QPalette::Window));
  view_->setLayers(&layers_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(view_);
  resize(800, 600);
}

void ImagePreviewWindow::showImage(const Bitmap& image, const QString& caption) {
  setWindowTitle(caption);
  layers_ = pictureStack(image);
  if (!isVisible() && !image.isNull()) {
    // A new window as large as the picture, within most of the screen.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // For example, with a 1920 x 1080 available screen the room is 1536 x 864: a 4000 x 3000
    // picture gives 1152 x 864, and a 200 x 100 picture scales up to 1536 x 768, is bounded back
    // to 200 x 100, then is widened per side to 320 x 240.
    const QSize room = screen ? screen->availableSize() * kScreenShare : QSize(800, 600);
    resize(QSize(image.width(), image.height()).scaled(room, Qt::KeepAspectRatio).boundedTo(QSize(image.width(), image.height())).expandedTo(QSize(320, 240)));
  }
  view_->setLayers(&layers_);
  show();
  raise();
  activateWindow();
}

Bitmap ImagePreviewWindow::image() const {
  const ImageLayer* picture = layers_.background();
  return picture ? picture->bitmap : Bitmap();
}

}  // namespace lumo
