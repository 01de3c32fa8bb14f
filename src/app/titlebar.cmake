# The dark title bar and the frame of the frameless main window.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TitleBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleBar.h
  ${CMAKE_CURRENT_LIST_DIR}/FramelessWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramelessWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/resources/titlebar.qrc)
# The program icon is drawn from its SVG.
target_link_libraries(lumo_app PRIVATE Qt6::Svg)
