#pragma once
// The pop-up list of all editor tabs, opened from the tab-list button: a click on an
// entry brings that tab to the front.
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

namespace lumo {

class TabsList : public QWidget {
  Q_OBJECT
 public:
  explicit TabsList(QWidget* owner = nullptr);

  // The tab-list button's click: shows the list under `button` for the tabs of
  // `pageControl`, or closes it when it is showing.
  void toggle(QTabWidget* pageControl, QWidget* button);

  QListWidget* ListBox1;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ListBox1Click(QListWidgetItem* item);

  QPointer<QTabWidget> pageControl_;
  QPointer<QWidget> button_;
};

}  // namespace lumo
