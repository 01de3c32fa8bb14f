#include "app/ClosePageControlHandler.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>

#include "app/CloseTabSheet.h"

static void initTabsResources() { Q_INIT_RESOURCE(tabs); }

namespace lumo {
namespace {

constexpr int kTabWidth = 250;
constexpr int kTabHeight = 23;
constexpr int kButtonSize = 14;
constexpr int kIconLuminanceChange = 30;  // percent of the luminance range

const QColor kDarkBackground(0x20, 0x22, 0x24);  // the window's, behind the tabs and in inactive ones
const QColor kActiveBackground(0x36, 0x36, 0x36);
const QColor kActiveText(Qt::white);
const QColor kInactiveText(0xAA, 0xAA, 0xAA);

class FixedTabSizeStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_TabBarTab) return {kTabWidth, kTabHeight};
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
};

// Raises the luminance of every pixel by `percent` of the full range, keeping hue,
// saturation and alpha.
QImage withLuminanceRaised(const QImage& source, int percent) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      QColor color = QColor::fromRgba(line[x]);
      float hue, saturation, luminance, alpha;
      color.getHslF(&hue, &saturation, &luminance, &alpha);
      color.setHslF(hue, saturation, std::min(1.0f, luminance + float(percent) / 100.0f), alpha);
      line[x] = color.rgba();
    }
  }
  return image;
}

// The close button's place in tab `r`: the active tab's sits 2 pixels further left and
// 4 pixels higher. The vertical place does not follow the tab's top.
QRect closeButtonRect(const QRect& r, bool active) {
  const int right = r.x() + r.width();
  const int top = (r.height() - kButtonSize) / 2;
  return active ? QRect(right - 22, top, kButtonSize, kButtonSize)
                : QRect(right - 20, top + 4, kButtonSize, kButtonSize);
}

}  // namespace

QString ElideTabCaption(const QString& caption, const QFontMetrics& metrics, int width) {
  const bool modified = caption.endsWith(QLatin1Char('*'));
  const QString shortened = metrics.elidedText(modified ? caption.chopped(1) : caption, Qt::ElideRight, width);
  return modified ? shortened + QLatin1Char('*') : shortened;
}

ClosePageControlHandler::ClosePageControlHandler(QTabWidget* pageControl)
    : QObject(pageControl), pageControl_(pageControl), tabBar_(pageControl->tabBar()),
      tabStyle_(new FixedTabSizeStyle) {
  initTabsResources();
  tabStyle_->setParent(this);
  tabBar_->setStyle(tabStyle_);
  tabBar_->setElideMode(Qt::ElideNone);  // the captions are shortened while drawing
  tabBar_->setMouseTracking(true);       // hints follow the mouse without a button held
  tabBar_->installEventFilter(this);
}

ClosePageControlHandler::~ClosePageControlHandler() {
  if (tabBar_) tabBar_->setStyle(nullptr);
}

bool ClosePageControlHandler::eventFilter(QObject* watched, QEvent* event) {
  // A bar being destroyed still sends events but is no longer a QTabBar.
  if (!qobject_cast<QTabBar*>(watched) || watched != tabBar_) return false;
  switch (event->type()) {
    case QEvent::Paint:
      paintTabs();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a quick second click on the next tab's button
      return mousePress(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      mouseMove(*static_cast<QMouseEvent*>(event));
      return false;
    case QEvent::MouseButtonRelease:
      return mouseRelease(*static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
      mouseLeave();
      return false;
    default:
      return false;
  }
}

CloseTabSheet* ClosePageControlHandler::sheetAt(int index) const {
  return qobject_cast<CloseTabSheet*>(pageControl_->widget(index));
}

bool ClosePageControlHandler::isPage(const CloseTabSheet* sheet) const {
  // Compares addresses only, so a tab deleted meanwhile is never touched.
  return sheet && pageControl_ && pageControl_->indexOf(const_cast<CloseTabSheet*>(sheet)) >= 0;
}

QString ClosePageControlHandler::hintOf(int index) const {
  const CloseTabSheet* sheet = sheetAt(index);
  return sheet ? sheet->hint() : pageControl_->tabToolTip(index);
}

const QImage& ClosePageControlHandler::closeIcon() {
  if (fCloseBmp.isNull()) fCloseBmp = withLuminanceRaised(QImage(QStringLiteral(":/tabs/close.png")), kIconLuminanceChange);
  return fCloseBmp;
}

void ClosePageControlHandler::paintTabs() {
  QPainter painter(tabBar_);
  painter.fillRect(tabBar_->rect(), kDarkBackground);
  painter.setFont(tabBar_->font());
  const QFontMetrics metrics(tabBar_->font());
  for (int i = 0; i < tabBar_->count(); ++i) {
    const QRect r = tabBar_->tabRect(i);
    if (tabBar_->isTabVisible(i) && r.intersects(tabBar_->rect())) {
      drawTab(painter, metrics, i);
    } else if (CloseTabSheet* sheet = sheetAt(i)) {
      sheet->fCloseButtonRect = QRect();  // scrolled away: its old place belongs to another tab now
    }
  }
}

void ClosePageControlHandler::drawTab(QPainter& painter, const QFontMetrics& metrics, int index) {
  const QRect r = tabBar_->tabRect(index);
  const bool active = index == tabBar_->currentIndex();
  const QRect button = closeButtonRect(r, active);
  const int available = button.left() - r.left() - 16;
  const QString text = ElideTabCaption(tabBar_->tabText(index), metrics, available);

  painter.fillRect(r, active ? kActiveBackground : kDarkBackground);
  painter.setPen(active ? kActiveText : kInactiveText);
  const int x = r.left() + (available - metrics.horizontalAdvance(text)) / 2 + 8;
  const int y = r.top() + (r.height() - metrics.height()) / 2 + (active ? 0 : 1);
  painter.drawText(x, y + metrics.ascent(), text);

  if (CloseTabSheet* sheet = sheetAt(index)) {
    sheet->fCloseButtonRect = button;
    painter.drawImage(button.topLeft(), closeIcon());
  }
}

bool ClosePageControlHandler::mousePress(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const QPoint point = event.position().toPoint();
  for (int i = 0; i < pageControl_->count(); ++i) {
    CloseTabSheet* sheet = sheetAt(i);
    if (sheet && sheet->fCloseButtonRect.contains(point)) {
      fMouseDownTab = sheet;
      fCloseButtonPushed = true;
      tabBar_->update();
      return true;  // a press on a close button does not select its tab
    }
  }
  return false;
}

void ClosePageControlHandler::mouseMove(const QMouseEvent& event) {
  const QPoint point = event.position().toPoint();
  if ((event.buttons() & Qt::LeftButton) && isPage(fMouseDownTab)) {
    const bool inside = fMouseDownTab->fCloseButtonRect.contains(point);
    if (inside != fCloseButtonPushed) {
      fCloseButtonPushed = inside;
      tabBar_->update();
    }
  }
  if (const int index = tabBar_->tabAt(point); index >= 0) {
    const QString hint = hintOf(index);
    if (hint != tabBar_->toolTip()) {
      QToolTip::hideText();
      tabBar_->setToolTip(hint);
    }
  }
}

bool ClosePageControlHandler::mouseRelease(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  CloseTabSheet* pressed = fMouseDownTab;
  // Cleared first: the close may ask a question and run events meanwhile.
  fMouseDownTab = nullptr;
  fCloseButtonPushed = false;
  if (isPage(pressed) && pressed->fCloseButtonRect.contains(event.position().toPoint())) pressed->Close();
  if (tabBar_) tabBar_->update();
  return pressed != nullptr;
}

void ClosePageControlHandler::mouseLeave() {
  fCloseButtonPushed = false;
  tabBar_->update();
  tabBar_->setToolTip(QString());
}

}  // namespace lumo
