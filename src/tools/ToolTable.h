#pragma once
// The tool palette as data: the twenty tool buttons above the picture with their hints
// and option pages, and the option pages on the left in their order with captions.
#include <span>

namespace lumo {

enum class ToolId {
  Zoom, Hand, Cursor, Select, Text, Shape, Line, Pencil, Brush, Retouch,
  Clone, Eraser, Fill, ColorPicker, Ruler, Healing, CropArea, WarpArea, Polyline, Path,
};

struct ToolRow {
  ToolId id;
  const char* button;  // object name; its icon is ":/tools/<button>.svg"
  const char* hint;    // English hint, the translation key
  const char* page;    // the option page it shows
};

struct PageRow {
  const char* name;     // object name of the page
  const char* caption;  // English caption, the translation key
};

// The buttons left to right.
std::span<const ToolRow> toolRows();
const ToolRow& toolRow(ToolId id);
// The pages of the option page control, page 0 first.
std::span<const PageRow> pageRows();

// Makes the buttons' pictures (":/tools/<button>.svg") available.
void initToolIcons();

inline constexpr const char* kPositionPage = "tabCardPosition";
inline constexpr const char* kEffectsPage = "TabCardEffects";

}  // namespace lumo
