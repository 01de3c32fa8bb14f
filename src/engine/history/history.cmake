# Undo and redo steps of a version.
target_sources(lumo_engine PRIVATE
  history/History.cpp
  history/PixelSteps.cpp
  history/PackedBitmap.cpp
  history/LayerPropertiesStep.cpp
  history/StackStep.cpp
)
target_link_libraries(lumo_engine PRIVATE PkgConfig::LIBDEFLATE)
