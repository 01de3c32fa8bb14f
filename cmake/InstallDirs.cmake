# Where an installation puts things, relative to its prefix: the programs in bin/, the
# delivered data in share/lumora/, the filter plug-ins (machine code, so never under
# share/) in lib/<multiarch>/lumora/. The program finds its data from its own folder
# through LUMO_DATA_FROM_BIN, so an installed tree can be moved to any prefix.
include(GNUInstallDirs)
set(LUMO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/lumora)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(LUMO_INSTALL_PLUGINDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/lumora)
else()
  set(LUMO_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/lumora)
endif()
file(RELATIVE_PATH LUMO_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/lumora)
# The program's own helper programs sit with the plug-ins, found the same way.
file(RELATIVE_PATH LUMO_HELPERS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${LUMO_INSTALL_PLUGINDIR})
