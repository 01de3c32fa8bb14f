# The File menu's new, open, save and export commands with their dialogs.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormNewImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatOptionsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CullAndOpenDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources/cull.qrc
)
# The cull-and-open dialog browses with the engine's folder tree, grid and preview.
target_link_libraries(lumo_app PUBLIC lumo_widgets)
