# The closable editor tabs and the pop-up list of tabs.
target_sources(lumo_app PRIVATE
  CloseTabSheet.cpp CloseTabSheet.h
  ClosePageControlHandler.cpp ClosePageControlHandler.h
  TabsList.cpp TabsList.h
  resources/tabs.qrc)
