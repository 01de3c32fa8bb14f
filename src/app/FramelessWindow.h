#pragma once
// What the system frame would give the main window once it draws its own title bar:
// resizing from every edge and corner, moving by the title bar, and maximising by a
// double click on it.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QMouseEvent;
class QWidget;
class QWindow;

namespace lumo {

class TitleBar;

class FramelessWindow : public QObject {
  Q_OBJECT
 public:
  static constexpr int kResizeBorder = 6;

  FramelessWindow(QWidget* window, TitleBar* titleBar);

  // On: the window is frameless and its edges and title bar handle the mouse. Off (full
  // screen): the edges and the title bar are inert; the window stays frameless.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }

  // The edges a point in window coordinates grabs; none while off, maximised or full screen.
  Qt::Edges edgesAt(const QPoint& pos) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Drag { None, Pending, Moving, Resizing };

  void attachToWindowHandle();
  bool handleWindowMouse(QEvent* event);
  bool handleTitleBarMouse(QWidget* receiver, QEvent* event);
  void updateCursor(const QPoint& pos);
  void beginMove();
  void endDrag();

  QWidget* window_;
  TitleBar* titleBar_;
  QObject* menuBar_ = nullptr;  // only compared, never called
  QPointer<QWindow> handle_;
  bool enabled_ = false;
  bool edgeCursor_ = false;  // the window shows a resize cursor of ours

  // A drag in progress. Where the system cannot move or resize the window itself, the
  // window follows the mouse from where the press found it.
  Drag drag_ = Drag::None;
  Qt::Edges dragEdges_;
  QPoint pressGlobal_;
  QRect startGeometry_;
};

}  // namespace lumo
