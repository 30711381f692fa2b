# What `cmake --install` puts under the prefix, and the Debian package cpack makes of it:
# every program of the suite (the settings editor as tessaly-setup), mailtool, the help
# program (tessaly-help), every page of docs/man/ gzipped in the section its name ends in,
# and the package's copyright file and Debian changelog.
include(GNUInstallDirs)

get_property(programs GLOBAL PROPERTY TESSALY_PROGRAMS)
install(TARGETS ${programs} mailtool helpexe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# "setup" is taken (setup(2), and a generic command name): installed, the settings editor is
# tessaly-setup. The build tree keeps setup; renaming after the install keeps --strip working.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RENAME \"\${bin}/setup\" \"\${bin}/tessaly-setup\")
  message(STATUS \"Renamed: \${bin}/tessaly-setup\")")

# gzipped_copy(SOURCE NAME OUTVAR): a rule making build/doc/NAME.gz from SOURCE with gzip -9n
# (no name or time inside, so that two builds give the same package); OUTVAR gets its path.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(gzipped_copy source name outvar)
  set(plain ${CMAKE_BINARY_DIR}/doc/${name})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${GZIP_PROGRAM} -9nf ${plain}
    DEPENDS ${source} VERBATIM)
  set(${outvar} ${plain}.gz PARENT_SCOPE)
endfunction()

file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.[1-8])
set(gzipped)
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-8]$" section ${name})
  gzipped_copy(${page} ${name} gz)
  list(APPEND gzipped ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The Debian changelog's newest entry must be this version, package release 1.
set(package_release 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^tessaly \\(${PROJECT_VERSION}-${package_release}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry is not ${PROJECT_VERSION}-${package_release}: ${newest}")
endif()
gzipped_copy(${CMAKE_SOURCE_DIR}/cmake/debian/changelog changelog.Debian gz)
list(APPEND gzipped ${gz})
add_custom_target(docs_gzipped ALL DEPENDS ${gzipped})
set(package_docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
install(FILES ${gz} ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${package_docs})
# What lintian should not hold against a package that is built here rather than uploaded to
# Debian (see the file for each reason).
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${PROJECT_NAME})

set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "Tessaly suite")
set(CPACK_PACKAGE_CONTACT "Tessaly maintainers <maintainers@tessaly.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mailing-list utilities: duplicate finder, text and file tools, settings")
# The extended description under the summary, in lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Tessaly suite works on mail lists and their key files: twinsift finds and
deletes duplicate entries, textkit and fileutil handle text files and file
chores, tessaly-setup edits the suite's settings, and mailtool builds mail
lists from CSV files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${package_release})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
