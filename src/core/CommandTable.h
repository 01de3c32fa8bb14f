#pragma once
// Every command of the main window's menu bar, one row each, in menu order. Separators
// are rows too, so the table alone decides what each menu shows.
#include <span>

namespace lumo {

enum CommandFlag : unsigned {
  Dialog = 1u << 0,       // opens a dialog: "..." follows the translated caption
  Submenu = 1u << 1,      // only opens its submenu
  Hidden = 1u << 2,       // in its menu, but not shown
  Checkable = 1u << 3,
  CheckedAtStart = 1u << 4,
  KeepCaption = 1u << 5,  // the window writes the caption itself; translation leaves it
  NoOperation = 1u << 6,  // does nothing by design and counts as handled
  WithoutView = 1u << 7,  // available while no document is open, whatever its category
};

// When a command is enabled: every condition its row names must hold (and the command
// must have a handler). Commands of the categories "Image", "View", "Layers", "Colors"
// and "Filters" need a view unless their row says WithoutView. The same conditions
// enable the window's buttons (ButtonStatus.cpp).
enum Need : unsigned {
  NeedView = 1u << 8,                   // a version is shown
  NeedUndo = 1u << 9,                   // it can undo
  NeedRedo = 1u << 10,                  // it can redo
  NeedFocus = 1u << 11,                 // the view or the layers list has the keyboard focus
  NeedPastable = 1u << 12,              // the clipboard holds something the view can paste
  NeedSelection = 1u << 13,             // the version has a selection
  NeedLayerAboveBackground = 1u << 14,  // the current layer's index is above 0
  NeedSeveralTabs = 1u << 15,
  NeedNotPath = 1u << 16,               // the current layer is not a path
  NeedNotMask = 1u << 17,               // the current layer is not a mask
  NeedMask = 1u << 18,                  // the current layer is a mask
  NeedShapeOrPolyline = 1u << 19,       // the current layer is a shape or polyline layer
  NeedVersionAfterFirst = 1u << 20,     // the versions list's selected entry is not the first
  NeedSeveralVersions = 1u << 21,
  NeedMagicWand = 1u << 22,             // the selection tool list shows the magic wand
  NeedSnapToGrid = 1u << 23,
  NeedSamples = 1u << 24,               // the samples view shows at least one sample
  NeedRewritable = 1u << 25,            // the document has a picture and an image file to write it to
};

struct CommandRow {
  const char* name;      // object name of the action; nullptr for a separator
  const char* menu = nullptr;  // a top-level menu's key ("File"), or the name of the submenu
                         // command the row sits in; nullptr: in no menu
  const char* category = nullptr;  // "File", "Edit", "Image", "Layers", "Colors", "Filters", "View", "Help"
  const char* caption = nullptr;   // English caption, the translation key
  unsigned flags = 0;    // CommandFlag and Need bits
  const char* shortcut = nullptr;  // portable key text
  int tag = 0;
  int group = 0;  // radio group: every checkable row of one number excludes the others
};

// The eight top-level menus, left to right: each one's key and title.
inline constexpr const char* kTopMenus[] = {"File", "Edit", "Image", "Layer", "Colors", "Filters", "View", "Help"};

inline constexpr int kZoomFilterGroup = 777;
inline constexpr int kColorModeGroup = 888;

std::span<const CommandRow> commandTable();

}  // namespace lumo
