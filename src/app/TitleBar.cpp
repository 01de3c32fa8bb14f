/*
 * Draws a title bar for a frameless window: the program icon, the title text, a menu bar and
 * minimize, maximize/restore and close buttons, all on one dark background. layOut places the icon
 * at the left, the buttons from the right edge inward and the menu bar between menuBarLeft_ and
 * the buttons. It runs on construction, resize, layout requests and when the menu bar's left edge
 * is set. The bar filters its window's events so that state changes switch the maximize glyph and
 * tooltip. The title is painted directly, elided to titleWidth_ unless truncation is turned off.
 */
#include "app/TitleBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>

#include "settings/Translation.h"

// The icon lives in this library's resources; registering them when the library is
// loaded makes ":/app/lumora.svg" usable before any title bar exists.
static void registerTitleBarResources() { Q_INIT_RESOURCE(titlebar); }
namespace {
// The comma expression runs the registration during this unit's static initialisation and keeps a
// constant to hold the result.
const bool kResourcesRegistered = (registerTitleBarResources(), true);
}

namespace lumo {
namespace {

constexpr int kIconSize = 24;
constexpr int kIconLeft = 8;
constexpr int kTitleGap = 2;
// The width of each window button; each button is as tall as the bar.
constexpr int kButtonWidth = 46;

const QColor kHover(0x3A, 0x3D, 0x40);
const QColor kPressed(0x5B, 0x5F, 0x61);
const QColor kCloseHover(0xC4, 0x2B, 0x1C);
const QColor kClosePressed(0x9E, 0x22, 0x16);

// Items white on the dark bar; the item under the mouse and the open one lighter.
const char kMenuBarStyle[] =
    "QMenuBar { background: transparent; color: white; }"
    "QMenuBar::item { background: transparent; color: white; padding: 4px 9px; }"
    "QMenuBar::item:selected { background: #3A3D40; }"
    "QMenuBar::item:pressed { background: #5B5F61; }"
    "QMenuBar::item:disabled { color: #8A8D90; }";

class ProgramIcon : public QWidget {
 public:
  // The renderer loads the SVG once at construction, and paintEvent scales it to the 24 × 24
  // widget.
  explicit ProgramIcon(QWidget* parent) : QWidget(parent), renderer_(QStringLiteral(":/app/lumora.svg")) {
    setObjectName(QStringLiteral("VirtualImage3"));
    setFixedSize(kIconSize, kIconSize);
    // Presses on the icon grab the window like the rest of the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_.render(&painter, QRectF(rect()));
  }

 private:
  QSvgRenderer renderer_;
};

// The menu bar paints the bar's background under its items, so its empty part is one
// with the bar whatever the style draws.
class TitleMenuBar : public QMenuBar {
 public:
  explicit TitleMenuBar(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("ActionMainMenuBar1"));
    setNativeMenuBar(false);
    setStyleSheet(QString::fromLatin1(kMenuBarStyle));
  }

 protected:
  // The background is filled in its own scope, so that painter ends before QMenuBar::paintEvent
  // opens another painter on the same widget.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.fillRect(rect(), TitleBar::background());
    }
    QMenuBar::paintEvent(event);
  }
};

class WindowButton : public QAbstractButton {
 public:
  enum class Glyph { Minimize, Maximize, Restore, Close };

  WindowButton(Glyph glyph, const QString& name, QWidget* parent) : QAbstractButton(parent), glyph_(glyph) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus);  // reached with Tab; a click leaves the focus where it is
    setFixedSize(kButtonWidth, TitleBar::kHeight);
    setAttribute(Qt::WA_Hover);
    // paintEvent fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  void setGlyph(Glyph glyph) {
    glyph_ = glyph;
    update();
  }
  Glyph glyph() const { return glyph_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool close = glyph_ == Glyph::Close;
    // Pressed takes priority over hover and focus. The close button uses red shades and the others
    // grey.
    if (isDown())
      painter.fillRect(rect(), close ? kClosePressed : kPressed);
    else if (underMouse() || hasFocus())
      painter.fillRect(rect(), close ? kCloseHover : kHover);
    else
      painter.fillRect(rect(), TitleBar::background());

    // A 10-pixel glyph in the middle, drawn on pixel centres so its lines stay sharp.
    painter.setPen(QPen(Qt::white, 1.0));
    // o is the top-left corner of a 10-pixel box centred in the button; for a width of 46, x is 46
    // / 2 − 5 + 0.5 = 18.5.
    const QPointF o(width() / 2 - 5 + 0.5, height() / 2 - 5 + 0.5);
    switch (glyph_) {
      case Glyph::Minimize:
        painter.drawLine(o + QPointF(0, 5), o + QPointF(10, 5));
        break;
      case Glyph::Maximize:
        painter.drawRect(QRectF(o, QSizeF(9, 9)));
        break;
      case Glyph::Restore:
        // Restore draws a 7-pixel front square moved down by 2, plus a polyline for the visible
        // top and right edges of a second square 2 pixels right and up.
        painter.drawRect(QRectF(o + QPointF(0, 2), QSizeF(7, 7)));
        painter.drawPolyline(QList<QPointF>{o + QPointF(2, 2), o + QPointF(2, 0), o + QPointF(9, 0),
                                            o + QPointF(9, 7), o + QPointF(7, 7)});
        break;
      case Glyph::Close:
        // Only the diagonals are antialiased; the straight glyphs stay sharp on pixel centres.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawLine(o, o + QPointF(9, 9));
        painter.drawLine(o + QPointF(0, 9), o + QPointF(9, 0));
        break;
    }
  }

 private:
  Glyph glyph_;
};

}  // namespace

// All children are created in the initialiser list, so layOut can place them at the end. Minimize
// and close act on the window directly, while maximize goes through toggleMaximized.
TitleBar::TitleBar(QWidget* window)
    : QWidget(window),
      window_(window),
      menuBar_(new TitleMenuBar(this)),
      icon_(new ProgramIcon(this)),
      minimize_(new WindowButton(WindowButton::Glyph::Minimize, QStringLiteral("TitleBarMinimize"), this)),
      maximize_(new WindowButton(WindowButton::Glyph::Maximize, QStringLiteral("TitleBarMaximize"), this)),
      close_(new WindowButton(WindowButton::Glyph::Close, QStringLiteral("TitleBarClose"), this)) {
  setObjectName(QStringLiteral("TitleBarPanel1"));
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_OpaquePaintEvent);

  connect(minimize_, &QAbstractButton::clicked, window_, &QWidget::showMinimized);
  connect(maximize_, &QAbstractButton::clicked, this, &TitleBar::toggleMaximized);
  connect(close_, &QAbstractButton::clicked, window_, &QWidget::close);
  window_->installEventFilter(this);

  // retranslate already updates the maximize button. The later call and layOut then settle the
  // glyph and positions.
  retranslate();
  updateMaximizeButton();
  layOut();
}

void TitleBar::setTitle(const QString& text) {
  title_ = text;
  update();
}

QFont TitleBar::titleFont() const {
  // The menu bar's font family at 9 points.
  QFont font(menuBar_->font().family());
  font.setPointSize(9);
  return font;
}

QString TitleBar::shownTitle() const {
  if (dontTruncate_)
    return title_;
  // An over-long title is cut to titleWidth_ pixels with an ellipsis at the right.
  return QFontMetrics(titleFont()).elidedText(title_, Qt::ElideRight, titleWidth_);
}

void TitleBar::setTitleWidth(int width) {
  // Negative widths are clamped to 0.
  titleWidth_ = qMax(0, width);
  update();
}

void TitleBar::setDontTruncate(bool on) {
  dontTruncate_ = on;
  update();
}

void TitleBar::setMenuBarLeft(int x) {
  menuBarLeft_ = x;
  layOut();
}

// A press counts as a drag when it hits the bar itself or an empty part of the menu bar. The icon
// ignores the mouse, so presses on it arrive here as presses on the bar. Presses on menu items or
// window buttons do not count.
bool TitleBar::isDragArea(const QWidget* receiver, const QPoint& pos) const {
  if (receiver == this)
    return true;  // no control of the bar was hit
  return receiver == menuBar_ && !menuBar_->actionAt(pos);
}

void TitleBar::toggleMaximized() {
  // A minimized window is left unchanged.
  if (window_->isMinimized())
    return;
  if (window_->isMaximized())
    window_->showNormal();
  else
    window_->showMaximized();
}

void TitleBar::retranslate() {
  minimize_->setToolTip(TranslateText(QStringLiteral("Minimize")));
  minimize_->setAccessibleName(minimize_->toolTip());
  close_->setToolTip(TranslateText(QStringLiteral("Close")));
  close_->setAccessibleName(close_->toolTip());
  updateMaximizeButton();
}

bool TitleBar::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest)
    layOut();  // the menu bar's items or font changed its height
  return QWidget::event(event);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  // Any change of the window's state, whatever causes it, updates the maximize glyph.
  if (watched == window_ && event->type() == QEvent::WindowStateChange)
    updateMaximizeButton();
  return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background());
  const QString text = shownTitle();
  if (text.isEmpty())
    return;
  painter.setFont(titleFont());
  painter.setPen(Qt::white);
  // The title starts 2 pixels after the icon's right edge; with the icon at x 8 and 24 wide, that
  // is 31 + 1 + 2 = 34.
  const int left = icon_->geometry().right() + 1 + kTitleGap;
  // Untruncated, the text rectangle is as wide as the text. Otherwise it is titleWidth_ wide, and
  // shownTitle has already elided the text to fit.
  const int width = dontTruncate_ ? painter.fontMetrics().horizontalAdvance(text) : titleWidth_;
  painter.drawText(QRect(left, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TitleBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOut();
}

void TitleBar::layOut() {
  icon_->move(kIconLeft, (kHeight - kIconSize) / 2);
  int right = width();
  // Close is placed first, so the order from the right edge is close, maximize, minimize. For a
  // bar 1000 pixels wide, they sit at x 954, 908 and 862, and right ends at 862.
  for (QWidget* button : {static_cast<QWidget*>(close_), static_cast<QWidget*>(maximize_),
                          static_cast<QWidget*>(minimize_)}) {
    right -= button->width();
    button->move(right, 0);
  }
  // The menu bar is no taller than the bar and is centred vertically. Its width is clamped to 0
  // when menuBarLeft_ lies past the buttons.
  const int barHeight = qMin(kHeight, menuBar_->sizeHint().height());
  menuBar_->setGeometry(menuBarLeft_, (kHeight - barHeight) / 2, qMax(0, right - menuBarLeft_), barHeight);
}

void TitleBar::updateMaximizeButton() {
  // maximize_ is always the WindowButton built in the constructor, which makes this cast valid.
  auto* button = static_cast<WindowButton*>(maximize_);
  const bool maximized = window_->isMaximized();
  button->setGlyph(maximized ? WindowButton::Glyph::Restore : WindowButton::Glyph::Maximize);
  button->setToolTip(maximized ? TranslateText(QStringLiteral("Restore Down")) : TranslateText(QStringLiteral("Maximize")));
  button->setAccessibleName(button->toolTip());
}

}  // namespace lumo
