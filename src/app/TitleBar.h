#pragma once
// The dark title bar of the main window: the program icon, the title, the menu bar and
// the window buttons a frameless window needs.
#include <QColor>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QMenuBar;

namespace lumo {

class TitleBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 38;
  // The window's dark background, which the bar and its menu bar share.
  static QColor background() { return QColor(0x20, 0x22, 0x24); }

  explicit TitleBar(QWidget* window);  // window: the top-level main window

  QMenuBar* menuBar() const { return menuBar_; }  // "ActionMainMenuBar1", not native
  QWidget* icon() const { return icon_; }         // "VirtualImage3"
  QAbstractButton* minimizeButton() const { return minimize_; }
  QAbstractButton* maximizeButton() const { return maximize_; }
  QAbstractButton* closeButton() const { return close_; }

  void setTitle(const QString& text);
  QString title() const { return title_; }
  // The title as painted: elided to the title width unless truncating is off.
  QString shownTitle() const;
  // The width the title may take; negative widths count as 0.
  void setTitleWidth(int width);
  void setDontTruncate(bool on);
  // The menu bar's left edge in bar coordinates; it reaches to the window buttons.
  void setMenuBarLeft(int x);

  // Whether a press at `pos` (in `receiver`'s coordinates) lands on an empty part of the
  // bar or of its menu bar, where it grabs the window instead of a control.
  bool isDragArea(const QWidget* receiver, const QPoint& pos) const;

  // Maximised becomes normal and normal maximised; a minimised window is left alone.
  void toggleMaximized();
  // Re-translates the window buttons' tooltips.
  void retranslate();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFont titleFont() const;
  void layOut();
  void updateMaximizeButton();

  QWidget* window_;
  QMenuBar* menuBar_;
  QWidget* icon_;
  QAbstractButton* minimize_;
  QAbstractButton* maximize_;
  QAbstractButton* close_;
  QString title_;
  int titleWidth_ = 0;
  int menuBarLeft_ = 0;
  bool dontTruncate_ = false;
};

}  // namespace lumo
