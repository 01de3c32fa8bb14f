# Data hidden in the colour samples of a picture, and the pixel encryption.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColorSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HiddenData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelEncryption.cpp
)
target_link_libraries(lumo_engine PRIVATE ZLIB::ZLIB)
