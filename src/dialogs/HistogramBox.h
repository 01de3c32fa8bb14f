#pragma once
// The histogram box: the histograms of one picture, for a set of channels, drawn as bars,
// lines or filled lines. The counts of a channel are made the first time it is shown and
// kept for the picture.
#include <QWidget>

#include "engine/effects/Histogram.h"

namespace lumo {

enum class HistogramStyle { hsBars, hsLines, hsFilledLines };

class HistogramBox : public QWidget {
  Q_OBJECT
 public:
  explicit HistogramBox(QWidget* parent = nullptr);

  // The picture whose histograms are shown.
  void setPicture(const Bitmap& picture);
  // A set of HistogramKind.
  void setKinds(unsigned kinds);
  unsigned kinds() const { return kinds_; }
  void setStyle(HistogramStyle style);
  HistogramStyle style() const { return style_; }
  // The counts shown, of the kinds counted so far.
  const HistogramCounts& counts() const { return counts_; }

  QSize sizeHint() const override { return {300, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void count();

  Bitmap picture_;
  HistogramCounts counts_;
  unsigned counted_ = 0;  // the kinds in counts_
  unsigned kinds_ = hkGray;
  HistogramStyle style_ = HistogramStyle::hsFilledLines;
};

}  // namespace lumo
