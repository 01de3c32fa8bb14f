#pragma once
// Draws the tabs of one page control in the program's dark colours and operates the
// close buttons of its editor tabs.
#include <QFontMetrics>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>

class QMouseEvent;
class QPainter;
class QProxyStyle;

namespace lumo {

class CloseTabSheet;

// A tab caption shortened to `width` pixels with an ellipsis; a trailing "*" (the
// modified mark) is kept after the ellipsis.
QString ElideTabCaption(const QString& caption, const QFontMetrics& metrics, int width);

class ClosePageControlHandler : public QObject {
  Q_OBJECT
 public:
  // Serves the tabs of `pageControl` and is deleted with it.
  explicit ClosePageControlHandler(QTabWidget* pageControl);
  ~ClosePageControlHandler() override;

  CloseTabSheet* fMouseDownTab = nullptr;  // whose close button took the last left press
  bool fCloseButtonPushed = false;         // the pressed button is under the mouse

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintTabs();
  void drawTab(QPainter& painter, const QFontMetrics& metrics, int index);
  const QImage& closeIcon();
  CloseTabSheet* sheetAt(int index) const;
  bool isPage(const CloseTabSheet* sheet) const;
  QString hintOf(int index) const;
  bool mousePress(const QMouseEvent& event);
  void mouseMove(const QMouseEvent& event);
  bool mouseRelease(const QMouseEvent& event);
  void mouseLeave();

  QPointer<QTabWidget> pageControl_;
  QPointer<QTabBar> tabBar_;
  QProxyStyle* tabStyle_;  // gives every tab the same fixed size
  QImage fCloseBmp;        // loaded at the first drawing of an editor tab
};

}  // namespace lumo
