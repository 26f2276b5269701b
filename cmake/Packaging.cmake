# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a build folder makes the Debian package of what `cmake --install` installs,
# stripped, with its dependencies computed from the libraries the programs link.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "corvid88")
set(CPACK_PACKAGE_VENDOR "The Corvid88 developers")
set(CPACK_PACKAGE_CONTACT "The Corvid88 developers <developers@corvid88.org>"
    CACHE STRING "The package's maintainer, as Name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for Corvid88 gaming mice")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Sets the buttons, DPI levels, report rate, lighting and macros of gaming mice built on the\n"
       "Corvid88 controller family, in a window or from the command line (corvid88ctl). Every\n"
       "change is written to the mouse at once, and whole configurations are kept in profile\n"
       "files. A udev rule gives the user at the seat access to the mouse.")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CORVID_PROJECT_URL}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own words (the Yes and No of a question, the file choosers) in the window's Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
include(CPack)
