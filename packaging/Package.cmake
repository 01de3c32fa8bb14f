# The Debian package made by `make package` (cpack -G DEB): what `cmake --install` lays
# out, under /usr, with its dependencies found from the libraries the programs link.
set(LUMO_PACKAGE_MAINTAINER "Lumora Developers <developers@lumora.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(CPACK_PACKAGE_CONTACT "${LUMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lumora.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by no library scan: Qt's Wayland platform plug-in, for a window on Wayland, and
# xdg-mime, which "Set File Associations..." runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis, then the long description; CPack indents it and marks the empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "photo editor that keeps several versions of each photo
Lumora holds each photo as a set of variants: every variant is a complete
layered image with its own undo history, so an idea can be tried beside the
original instead of on top of it.

Photos are edited in tabs with layers, masks, painting and retouching tools,
text and shapes, adjustments, filters and geometry commands. Variants are
made by hand or several at once from presets, saved together in one project
file (.lmrd) and exported one by one to ordinary image files. Lumora also
imports camera RAW files, picks photos out of a folder in a cull-and-open
browser, converts whole folders in a batch converter, and keeps a library of
reusable samples.

The package includes the command-line tools lumo-project (inspect, extract,
pack and thumbnail project files) and lumo-batch (convert a folder of images).")

include(CPack)
