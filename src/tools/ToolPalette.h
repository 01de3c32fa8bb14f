#pragma once
// The tool palette: the tool buttons above the picture, exactly one of them down, and the
// option pages on the left, one for each tool (two for the layer tool). Choosing a tool
// runs the same six steps for every tool: its button goes down and its page shows; a
// text, shape, line or polyline tool takes the properties of a selected layer of its
// kind; the page is filled from the settings; the active view is given the tool; the
// page's change handlers push the settings into the tool; the page tabs that apply show.
// A tool's piece gives the palette its steps; a tool without them stays disabled.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "engine/view/ViewTool.h"
#include "engine/view/tools/PaintTool.h"
#include "tools/ToolTable.h"

class QTabWidget;
class QToolButton;
class QWidget;

namespace lumo {

class CropAreaPage;
class BrushPage;
class ColorPickerPage;
class ClonePage;
class EffectsPage;
class EraserPage;
class FillPage;
class HandPage;
class HealPage;
class PencilPage;
class PositionPage;
class RetouchPage;
class RulerPage;
class TextPage;
class ShapePage;
class LinePage;
class PolylinePage;
class PathPage;
class SelectPage;
class VersionModel;
class VersionView;
class WarpAreaPage;
class Workspace;
class ZoomPage;

// Removes the version's selection (choosing the hand or the layer tool does).
void removeSelection(VersionModel& version);

class ToolPalette : public QObject {
  Q_OBJECT
 public:
  // What a tool's piece does when the tool is chosen; each step may be left empty.
  struct Steps {
    std::function<void()> copyFromSelectedLayer{};      // 2
    std::function<void()> fillPage{};                   // 3, while SkipChangeEvent is set
    std::function<void(VersionView&)> configureView{};  // 4, with a view only
    std::function<void()> pushSettings{};               // 5, the change handlers in order
  };

  // Puts the tool buttons at the start of `panelTop`'s row and the option page control
  // into `panelLeft`'s layout, and the pages of the zoom, hand, ruler, crop, warp and layer
  // tools.
  ToolPalette(Workspace& workspace, QWidget* panelTop, QWidget* panelLeft);
  ~ToolPalette() override;

  QTabWidget* pcControls() const { return pcControls_; }
  QWidget* page(const QString& name) const;
  QToolButton* button(ToolId id) const;
  // The tool whose button is down: there is no other record of it.
  ToolId currentTool() const;
  bool isLayerToolActive() const { return currentTool() == ToolId::Cursor; }

  void setSteps(ToolId id, Steps steps);
  bool isAvailable(ToolId id) const;
  // Chooses the tool as a click on its button does; nothing for a tool not available.
  void chooseTool(ToolId id);
  void btnZoomToolClick() { chooseTool(ToolId::Zoom); }
  void btnHandToolClick() { chooseTool(ToolId::Hand); }
  void btnCursorToolClick() { chooseTool(ToolId::Cursor); }
  void btnRulerToolClick() { chooseTool(ToolId::Ruler); }
  void btnCropAreaToolClick() { chooseTool(ToolId::CropArea); }
  void btnWarpAreaToolClick() { chooseTool(ToolId::WarpArea); }

  // A page's tab was chosen (`index` in the page control).
  void pcControlsChange(int index);
  // Shows the tabs that apply to the selected layers, and `tabSheet` (may be null).
  void UpdateTabsOfPageControlLeftTop(QWidget* tabSheet);

  // Gives `tool` to `view` with `look`; `showHint` set shows or hides the view's hint,
  // unset leaves it. The view gets the context menus' commands and the hand for Space.
  void setViewTool(VersionView& view, ViewTool& tool, const ViewTool::Look& look, std::optional<bool> showHint);

  // The active view's events.
  void ImageEnUserInteraction(UserInteraction event, int info);
  void ImageEnViewLayerNotifyEx(int idx, LayerEvent event);

  void translate();
  // Gives the commands of the palette ("Zoom In", "Zoom Out") their handlers.
  void bindCommands();

  ZoomPage& zoomPage() const { return *zoom_; }
  HandPage& handPage() const { return *hand_; }
  RulerPage& rulerPage() const { return *ruler_; }
  PositionPage& positionPage() const { return *position_; }
  EffectsPage& effectsPage() const { return *effects_; }
  CropAreaPage& cropPage() const { return *crop_; }
  WarpAreaPage& warpPage() const { return *warp_; }
  PencilPage& pencilPage() const { return *pencil_; }
  BrushPage& brushPage() const { return *brush_; }
  EraserPage& eraserPage() const { return *eraser_; }
  ColorPickerPage& colorPickerPage() const { return *colorPicker_; }
  FillPage& fillPage() const { return *fill_; }
  ClonePage& clonePage() const { return *clone_; }
  RetouchPage& retouchPage() const { return *retouch_; }
  HealPage& healPage() const { return *heal_; }
  TextPage& textPage() const { return *text_; }
  ShapePage& shapePage() const { return *shape_; }
  LinePage& linePage() const { return *line_; }
  PolylinePage& polylinePage() const { return *polyline_; }
  PathPage& pathPage() const { return *path_; }
  SelectPage& selectPage() const { return *select_; }
  // The one painting tool of the pencil, the brush and the eraser.
  PaintTool& paintTool() { return paintTool_; }

 signals:
  // The effects page is to show the current layer (SkipChangeEvent set): when the layer
  // tool is chosen and when a layer is selected.
  void UpdateEffectsTabControls();
  // A double click on layer `index` chose `tool`, the tool of the layer's kind.
  void layerDoubleClicked(ToolId tool, int index);

 private:
  void buildButtons(QWidget* panelTop);
  void buildPages(QWidget* panelLeft);
  void pressButton(ToolId id);
  void showPage(QWidget* page);
  QWidget* pageOf(ToolId id) const;
  void followView(VersionView* view);
  void activeChanged();

  Workspace& workspace_;
  QTabWidget* pcControls_ = nullptr;
  std::array<QToolButton*, 20> buttons_{};
  std::array<Steps, 20> steps_{};
  std::array<bool, 20> available_{};
  bool settingPage_ = false;  // the program changes the page: no page change handler
  std::vector<ViewTool*> tools_;  // every tool given to a view
  QPointer<VersionView> followed_;
  std::vector<QMetaObject::Connection> viewConnections_;
  ZoomPage* zoom_ = nullptr;
  HandPage* hand_ = nullptr;
  RulerPage* ruler_ = nullptr;
  PositionPage* position_ = nullptr;
  EffectsPage* effects_ = nullptr;
  CropAreaPage* crop_ = nullptr;
  WarpAreaPage* warp_ = nullptr;
  PaintTool paintTool_;
  PencilPage* pencil_ = nullptr;
  BrushPage* brush_ = nullptr;
  EraserPage* eraser_ = nullptr;
  ColorPickerPage* colorPicker_ = nullptr;
  FillPage* fill_ = nullptr;
  ClonePage* clone_ = nullptr;
  RetouchPage* retouch_ = nullptr;
  HealPage* heal_ = nullptr;
  TextPage* text_ = nullptr;
  ShapePage* shape_ = nullptr;
  LinePage* line_ = nullptr;
  PolylinePage* polyline_ = nullptr;
  PathPage* path_ = nullptr;
  SelectPage* select_ = nullptr;
};

}  // namespace lumo
