/*
 * Holds the palette's data as two constant tables, the twenty tool buttons and the twenty-one
 * option pages, and hands them out as spans that stay valid for the whole run. toolRow finds one
 * tool's row by a linear search, and initToolIcons loads the compiled resources that hold the
 * button pictures.
 */
#include "tools/ToolTable.h"

#include <stdexcept>

#include <QtGlobal>

// The pictures live in this library's resources.
static void initToolResources() { Q_INIT_RESOURCE(tools); }

namespace lumo {

namespace {

// There is one row for each ToolId, in the enum's own order, which is also the buttons' order from
// left to right. Each page name must match a name in kPages letter for letter, including the mixed
// "tabCard" and "TabCard" case.
constexpr ToolRow kTools[] = {
    {ToolId::Zoom, "btnZoomTool", "Zoom In/Out", "TabCardZoomTool"},
    {ToolId::Hand, "btnHandTool", "Hand", "TabCardHandTool"},
    {ToolId::Cursor, "btnCursorTool", "Select Layer", kPositionPage},
    {ToolId::Select, "btnSelectTool", "Select Image Area", "TabCardSelectTool"},
    {ToolId::Text, "btnTextTool", "Text", "tabCardTextTool"},
    {ToolId::Shape, "btnShapeTool", "Shape", "tabCardShapeTool"},
    {ToolId::Line, "btnLineTool", "Line / Arrow", "tabCardLineTool"},
    {ToolId::Pencil, "btnPencilTool", "Pencil", "tabCardPencilTool"},
    {ToolId::Brush, "btnBrushTool", "Brush", "TabCardBrushTool"},
    {ToolId::Retouch, "btnRetouchTool", "Retouch", "tabCardRetouchTool"},
    {ToolId::Clone, "btnCloneTool", "Clone", "TabCardCloneTool"},
    {ToolId::Eraser, "btnEraserTool", "Erase", "tabCardEraserTool"},
    {ToolId::Fill, "btnFillTool", "Fill", "TabCardFillTool"},
    {ToolId::ColorPicker, "btnColorPickerTool", "Pick Color", "tabCardColorPickerTool"},
    {ToolId::Ruler, "btnRulerTool", "Ruler", "TabCardRulerTool"},
    {ToolId::Healing, "btnHealingTool", "Heal", "tabCardHealingTool"},
    {ToolId::CropArea, "btnCropAreaTool", "Crop", "TabCardCropAreaTool"},
    {ToolId::WarpArea, "btnWarpAreaTool", "Warp / Perspective", "TabCardWarpAreaTool"},
    {ToolId::Polyline, "btnPolylineTool", "Polyline", "tabCardPolylineTool"},
    {ToolId::Path, "btnPathTool", "Path", "tabCardPathTool"},
};

// A row's index here is its index in the page control: Position is 0 and Effects is 1. Effects is
// the one page that no tool button names.
constexpr PageRow kPages[] = {
    {kPositionPage, "Position"},
    {kEffectsPage, "Effects"},
    {"tabCardTextTool", "Text"},
    {"tabCardColorPickerTool", "Color Picker"},
    {"tabCardShapeTool", "Shape"},
    {"tabCardLineTool", "Line"},
    {"tabCardPolylineTool", "Polyline"},
    {"tabCardPencilTool", "Pencil"},
    {"TabCardBrushTool", "Brush"},
    {"tabCardRetouchTool", "Retouch"},
    {"TabCardCloneTool", "Clone"},
    {"tabCardEraserTool", "Eraser"},
    {"TabCardFillTool", "Fill"},
    {"TabCardRulerTool", "Ruler"},
    {"TabCardSelectTool", "Select"},
    {"TabCardZoomTool", "Zoom"},
    {"TabCardHandTool", "Hand"},
    {"tabCardHealingTool", "Heal"},
    {"TabCardCropAreaTool", "Crop"},
    {"TabCardWarpAreaTool", "Warp / Perspective"},
    {"tabCardPathTool", "Path"},
};

}  // namespace

std::span<const ToolRow> toolRows() { return kTools; }

// Every ToolId has a row, so the throw is reached only for a value outside the enum, such as one
// made by a cast.
const ToolRow& toolRow(ToolId id) {
  for (const ToolRow& row : kTools)
    if (row.id == id) return row;
  throw std::out_of_range("no such tool");
}

std::span<const PageRow> pageRows() { return kPages; }

// Q_INIT_RESOURCE is called from a function outside namespace lumo because the macro cannot be
// used inside a namespace.
void initToolIcons() { initToolResources(); }

}  // namespace lumo
