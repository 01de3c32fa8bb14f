# The command table, the menus built from it and the enabling of commands and buttons.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonStatus.cpp)
