# The camera RAW import dialog with its background preview decoder.
target_sources(lumo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FormRAWImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormRAWImport.h
  ${CMAKE_CURRENT_LIST_DIR}/RawPreviewLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RawPreviewLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/RawMetadataFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RawMetadataFields.h
  ${CMAKE_CURRENT_LIST_DIR}/resources/rawimport.qrc)
