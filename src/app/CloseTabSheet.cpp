#include "app/CloseTabSheet.h"

namespace lumo {

CloseTabSheet::CloseTabSheet(QTabWidget* pageControl) : QWidget(pageControl), pageControl_(pageControl) {
  // Until insertTab moves it into the page stack it must not cover the page control.
  hide();
}

int CloseTabSheet::pageIndex() const { return pageControl_ ? pageControl_->indexOf(this) : -1; }

bool CloseTabSheet::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (canClose) {
    if (const int index = pageIndex(); index >= 0) pageControl_->removeTab(index);
    hide();
    // Deferred, so that callers further up the stack may still use their pointers.
    deleteLater();
  }
  if (OnClose) OnClose(this);
  return canClose;
}

QString CloseTabSheet::caption() const {
  const int index = pageIndex();
  return index >= 0 ? pageControl_->tabText(index) : caption_;
}

void CloseTabSheet::setCaption(const QString& text) {
  caption_ = text;
  if (const int index = pageIndex(); index >= 0) pageControl_->setTabText(index, text);
}

}  // namespace lumo
