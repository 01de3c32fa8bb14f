# The image commands of the Colors, Filters and Image menus with their dialogs, and the
# buttons of the right panel's "Colors" and "Filters" pages.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rasterize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCommandTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources/commands.qrc
)
target_link_libraries(lumo_app PUBLIC lumo_widgets)
