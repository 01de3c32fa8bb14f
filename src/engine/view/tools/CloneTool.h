#pragma once
// The clone tool: a session of strokes that paint the layer's own pixels from elsewhere.
// The first click picks the source; the first stroke after it fixes the offset from the
// stroke to the source, which every stroke of the session keeps; each stroke is one step
// of the history. The source shows as a cross while the session lasts. Escape during a
// stroke puts back only that stroke; Escape otherwise, like "Finish", ends the session
// and keeps what was painted. The view reports the session's start and end as its
// clone events.
#include <optional>

#include <QPointF>

#include "engine/view/tools/PaintTool.h"

namespace lumo {

class CloneTool : public PaintTool {
 public:
  CloneTool();

  // Forgets the source and the offset; the strokes made stay.
  void endSession();
  bool inSession() const { return source_.has_value(); }
  std::optional<QPointF> source() const { return source_; }

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers modifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;
  void paintOverlay(QPainter& painter) const override;

 protected:
  void detaching() override;

 private:
  // Where the source lies now (picture coordinates): under the pointer's offset while
  // the session has one.
  std::optional<QPointF> shownSource() const;
  QRect markArea() const;  // viewport pixels
  void moveMark(const std::function<void()>& change);

  std::optional<QPointF> source_;
  std::optional<QPointF> offset_;  // source − target
  std::optional<QPointF> pointer_;
};

}  // namespace lumo
