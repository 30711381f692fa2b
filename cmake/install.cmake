# What `cmake --install` puts under the prefix, and the Debian package cpack makes of it:
# every program of the suite, mailtool, the help program (tessaly-help) and every page of
# docs/man/ in the section its name ends in.
include(GNUInstallDirs)

get_property(programs GLOBAL PROPERTY TESSALY_PROGRAMS)
install(TARGETS ${programs} mailtool helpexe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.[1-8])
foreach(page ${man_pages})
  string(REGEX MATCH "[1-8]$" section ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "Tessaly suite")
set(CPACK_PACKAGE_CONTACT "Tessaly maintainers <maintainers@tessaly.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mailing-list utilities: duplicate finder, text and file tools, settings")
set(CPACK_PACKAGE_DESCRIPTION "The Tessaly suite works on mail lists and their key files: \
twinsift finds and deletes duplicate entries, textkit and fileutil handle text files and file \
chores, setup edits the suite's settings, and mailtool builds mail lists from CSV files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
