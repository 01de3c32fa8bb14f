# The colour commands: colour modes, grey scale, negative, red eyes, black and white,
# reduced colours, channel swaps and single channels, and the colour hand-over.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColourHandOver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColourModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelSwap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlackWhite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReduceColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RedEye.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Channels.cpp
)
