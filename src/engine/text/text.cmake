# Formatted text: RTF to and from Qt's text documents, and texts with placeholders.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RtfCodePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnsiText.cpp)
