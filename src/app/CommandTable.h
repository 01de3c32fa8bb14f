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

struct CommandRow {
  const char* name;      // object name of the action; nullptr for a separator
  const char* menu = nullptr;  // a top-level menu's key ("File"), or the name of the submenu
                         // command the row sits in; nullptr: in no menu
  const char* category = nullptr;  // "File", "Edit", "Image", "Layers", "Colors", "Filters", "View", "Help"
  const char* caption = nullptr;   // English caption, the translation key
  unsigned flags = 0;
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
