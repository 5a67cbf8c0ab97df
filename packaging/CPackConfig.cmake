# A .deb that installs Tavimo on Debian with what it needs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimo)
set(CPACK_PACKAGE_VENDOR "${TAVIMO_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${TAVIMO_VENDOR} <maintainers@tavimo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator for fixed-term installment savings plans")
# Debian shows the description as it is, in lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "${TAVIMO_DISPLAY_NAME} turns a monthly installment into the maturity amount of a\n\
fixed-term installment savings plan, and finds the smallest whole-yen\n\
installment that reaches a target. Japanese user interface.")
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

# What Debian asks of every package in /usr/share/doc/PACKAGE: the rights in the machine-readable
# format, and the changelog of a native package, compressed as dpkg-dev does it (gzip -9n: no
# name, no time stamp, so the same sources give the same package).
include(GNUInstallDirs)
set(TAVIMO_PACKAGE_DOC_DIR ${PROJECT_BINARY_DIR}/packaging)
string(REGEX REPLACE "^© *" "" TAVIMO_COPYRIGHT_HOLDERS "${TAVIMO_COPYRIGHT}")

# The release date as a changelog states it (RFC 2822), with its weekday by Sakamoto's rule.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_ok
       "${TAVIMO_RELEASE_DATE}")
if(NOT date_ok)
  message(FATAL_ERROR "TAVIMO_RELEASE_DATE is not YYYY-MM-DD: ${TAVIMO_RELEASE_DATE}")
endif()
set(release_day_digits ${CMAKE_MATCH_3})
math(EXPR release_year "${CMAKE_MATCH_1}")
math(EXPR release_month "1${CMAKE_MATCH_2} - 100")
math(EXPR release_day "1${CMAKE_MATCH_3} - 100")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR month_index "${release_month} - 1")
list(GET month_offsets ${month_index} month_offset)
set(weekday_year ${release_year})
if(release_month LESS 3)
  math(EXPR weekday_year "${release_year} - 1")
endif()
math(EXPR weekday_index "(${weekday_year} + ${weekday_year} / 4 - ${weekday_year} / 100 + \
${weekday_year} / 400 + ${month_offset} + ${release_day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday_index} weekday_name)
list(GET month_names ${month_index} month_name)
set(TAVIMO_RELEASE_DATE_RFC2822
    "${weekday_name}, ${release_day_digits} ${month_name} ${release_year} 00:00:00 +0000")

configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${TAVIMO_PACKAGE_DOC_DIR}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${TAVIMO_PACKAGE_DOC_DIR}/changelog @ONLY)
find_program(TAVIMO_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${TAVIMO_PACKAGE_DOC_DIR}/changelog.gz
  COMMAND ${TAVIMO_GZIP} -9nkf ${TAVIMO_PACKAGE_DOC_DIR}/changelog
  DEPENDS ${TAVIMO_PACKAGE_DOC_DIR}/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(tavimo_package_docs ALL DEPENDS ${TAVIMO_PACKAGE_DOC_DIR}/changelog.gz)
install(FILES ${TAVIMO_PACKAGE_DOC_DIR}/copyright ${TAVIMO_PACKAGE_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

include(CPack)
