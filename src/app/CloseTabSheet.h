#pragma once
// An editor tab: one page of the editor page control. Its children are the version
// views of one document, in document order; its tab carries a close button that the
// page control's ClosePageControlHandler draws and operates.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>

namespace lumo {

class CloseTabSheet : public QWidget {
  Q_OBJECT
 public:
  // The page is not inserted yet: its owner inserts it with pageControl->insertTab.
  explicit CloseTabSheet(QTabWidget* pageControl);

  QTabWidget* pageControl() const { return pageControl_; }

  // Where the close button was last drawn, in tab-bar coordinates; empty until drawn.
  QRect fCloseButtonRect;
  std::function<void(CloseTabSheet* sender, bool& canClose)> OnCloseQuery;
  std::function<void(CloseTabSheet* sender)> OnClose;

  // Offers the tab for closing: OnCloseQuery decides; an allowed close takes the tab out
  // of the page control and deletes it with its views once the event loop runs again.
  // OnClose is told either way. Returns whether the tab closed.
  bool Close();

  QString caption() const;  // the tab's text in the page control
  void setCaption(const QString& text);
  QString hint() const { return hint_; }  // the tab's tooltip: the document's file
  void setHint(const QString& text) { hint_ = text; }

 private:
  int pageIndex() const;

  QPointer<QTabWidget> pageControl_;
  QString caption_;  // kept until the page is inserted
  QString hint_;
};

}  // namespace lumo
