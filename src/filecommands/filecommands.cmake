# The File menu's new, save and export commands with their dialogs.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormNewImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatOptionsDialog.cpp
)
