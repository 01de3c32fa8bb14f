# The main window, its status bar and start screen and the program entry.
target_sources(lumo_app PRIVATE
  DarkStyle.cpp
  StatusBar.cpp
  StartScreen.cpp
  LumoraMainForm.cpp
  MainFormLayout.cpp
  MainFormCommands.cpp
  Forms.cpp
)

add_executable(lumo main.cpp)
target_link_libraries(lumo PRIVATE lumo_app)

# Beside the executable: the delivered data and the translator's template made from it.
file(GLOB_RECURSE lumo_data_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*)
list(REMOVE_ITEM lumo_data_files README.md)
set(lumo_data_outputs "")
foreach(file IN LISTS lumo_data_files)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${file} VERBATIM)
  list(APPEND lumo_data_outputs ${CMAKE_CURRENT_BINARY_DIR}/${file})
endforeach()
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/~transl.dt
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/transl.dt -DOUT=${CMAKE_CURRENT_BINARY_DIR}/~transl.dt
          -P ${PROJECT_SOURCE_DIR}/cmake/TranslationTemplate.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/data/transl.dt ${PROJECT_SOURCE_DIR}/cmake/TranslationTemplate.cmake
  COMMENT "Writing the translation template ~transl.dt" VERBATIM)
add_custom_target(lumo_data DEPENDS ${lumo_data_outputs} ${CMAKE_CURRENT_BINARY_DIR}/~transl.dt)
add_dependencies(lumo lumo_data)
