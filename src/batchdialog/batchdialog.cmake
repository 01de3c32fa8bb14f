# The batch converter's dialog and its status window, over the batch library.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BatchConverterDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchConverterDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/BatchStatusWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchStatusWindow.h)
target_link_libraries(lumo_app PUBLIC lumo_batch lumo_widgets)
