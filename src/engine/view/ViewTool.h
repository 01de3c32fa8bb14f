#pragma once
// A tool on the image view: what the mouse, the wheel and the keys do on the picture,
// what it draws over it, its cursor, its hint and the context menus it offers. The view
// hands its input to the one tool set on it and knows nothing of what the tool does.
#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QString>

#include "engine/view/Translate.h"
#include "engine/view/ViewEvents.h"

class QPainter;

namespace lumo {

class ImageView;

// One mouse input: where, in picture and in viewport coordinates, and what came with it.
struct ToolInput {
  QPointF image;                                  // picture coordinates; may lie outside the picture
  QPoint view;                                    // viewport coordinates
  Qt::MouseButton button = Qt::NoButton;          // the button pressed or released
  Qt::MouseButtons buttons = Qt::NoButton;        // the buttons held
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class ViewTool {
 public:
  // How the tool shows itself on the view; set by whoever chooses the tool.
  struct Look {
    int cursor = 0;            // a cursor number of ToolCursors.h; 0 is the ordinary arrow
    bool autoCursors = false;  // the cursor follows what lies under the mouse (grips, layers)
    ViewMenus menus = 0;       // the context menus offered
    QString hint{};            // shown over the view while the view shows hints
  };

  ViewTool() = default;
  ViewTool(const ViewTool&) = delete;
  ViewTool& operator=(const ViewTool&) = delete;
  virtual ~ViewTool();

  // The view the tool is on; null while it is on none.
  ImageView* view() const { return view_; }

  virtual void press(const ToolInput&) {}
  // The mouse moved, with buttons held or hovering.
  virtual void move(const ToolInput&) {}
  virtual void release(const ToolInput&) {}
  virtual void doubleClick(const ToolInput&) {}
  // The wheel turned by `notches` (120ths of a turn / 120, away from the user positive).
  // False leaves the wheel to the view, which zooms.
  virtual bool wheel(const ToolInput&, double /*notches*/) { return false; }
  // Whether the tool takes `key` before the window's shortcuts now: while an operation
  // is in progress or an editor is open. Space held turns the view to its hand tool
  // unless the tool wants Space.
  virtual bool wantsKey(int /*key*/, Qt::KeyboardModifiers) const { return false; }
  // A key pressed while the view has the focus; true when the tool took it.
  virtual bool keyPress(int /*key*/, Qt::KeyboardModifiers) { return false; }
  // Draws the tool's marks over the picture (viewport coordinates).
  virtual void paintOverlay(QPainter&) const {}
  // The cursor with the mouse at `at` (viewport coordinates).
  virtual QCursor cursor(const QPoint& at) const;
  // Puts back what an operation in progress did and ends it.
  virtual void cancel() {}

  Look look;
  Translate translate;  // the texts the tool shows and the captions of its steps

 protected:
  // The tool was set on view() / is being taken off it.
  virtual void attached() {}
  virtual void detaching() {}

 private:
  friend class ImageView;
  ImageView* view_ = nullptr;
};

}  // namespace lumo
