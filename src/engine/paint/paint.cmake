# The brush engine: dabs and their shapes, strokes with their coverage mask, the fills,
# painting on every pixel format, the colour picker's pick and replacement, and the fill.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DabShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GradientShare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DabPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrushStroke.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetouchKernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetouchStroke.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColourPick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloodFill.cpp
)
