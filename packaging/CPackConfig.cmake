# A .deb that installs Tavimo on Debian with what it needs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimo)
set(CPACK_PACKAGE_VENDOR "${TAVIMO_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${TAVIMO_VENDOR} <maintainers@tavimo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator for fixed-term installment savings plans")
set(CPACK_PACKAGE_DESCRIPTION
    "${TAVIMO_DISPLAY_NAME} turns a monthly installment into the maturity amount of a fixed-term\n\
installment savings plan, and finds the smallest whole-yen installment that reaches a target.\n\
Japanese user interface.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The Qt 6 libraries are found by dpkg-shlibdeps. libcanberra is loaded at the first beep, not
# linked, so it is named here with the font and the sound theme, which the program asks for by
# name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, sound-theme-freedesktop, qt6-qpa-plugins")
if(CANBERRA_FOUND)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcanberra0")
endif()
# Qt's own Japanese texts (context menus); without them Qt's English texts show.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
