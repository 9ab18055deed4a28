# Packaging.cmake: what `cmake --install` puts beside the program, and the packages CPack makes
# from it: a Debian package of the command line, a zip of the Windows program.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME boxhound)
set(CPACK_PACKAGE_VENDOR "The Boxhound developers")
# The project's address, named in the packages (the Debian package's maintainer and its
# copyright file): this one place sets it. example.org is a placeholder until the project has an
# address of its own.
set(BOXHOUND_CONTACT_ADDRESS "boxhound@example.org"
    CACHE STRING "The project's address, named in the packages")
set(BOXHOUND_CONTACT "The Boxhound developers <${BOXHOUND_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_CONTACT "${BOXHOUND_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BOXHOUND_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search Sokoban level collections for a pattern")
set(CPACK_STRIP_FILES ON)
set(BOXHOUND_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

if(WIN32)
  # The zip holds boxhound.exe (installed by shell/), its tiles, and a README.txt and a
  # LICENSE.txt that Notepad shows with their line ends: CR LF.
  foreach(text README LICENSE)
    if(text STREQUAL README)
      file(READ ${PROJECT_SOURCE_DIR}/docs/windows-readme.txt content)
    else()
      file(READ ${PROJECT_SOURCE_DIR}/LICENSE content)
    endif()
    string(CONFIGURE "${content}" content @ONLY)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${BOXHOUND_PACKAGING_DIR}/${text}.txt "${content}")
    install(FILES ${BOXHOUND_PACKAGING_DIR}/${text}.txt DESTINATION .)
  endforeach()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME boxhound-${PROJECT_VERSION}-win32)
else()
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/boxhound)
  install(FILES README.md DESTINATION ${docdir})
  install(DIRECTORY examples DESTINATION ${docdir})

  # What Debian asks of every package's documentation folder: the copyright and a changelog,
  # compressed as Debian compresses changelogs.
  string(TIMESTAMP changelogDate "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${BOXHOUND_PACKAGING_DIR}/changelog
    "boxhound (${PROJECT_VERSION}) stable; urgency=medium\n\n"
    "  * Boxhound ${PROJECT_VERSION}, packaged by CPack from the project's build.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${changelogDate}\n")
  execute_process(COMMAND gzip -9nf changelog WORKING_DIRECTORY ${BOXHOUND_PACKAGING_DIR})
  # The copyright file names the project's address.
  configure_file(docs/copyright.in ${BOXHOUND_PACKAGING_DIR}/copyright @ONLY)
  install(FILES ${BOXHOUND_PACKAGING_DIR}/copyright ${BOXHOUND_PACKAGING_DIR}/changelog.gz
          DESTINATION ${docdir})
  install(FILES cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME boxhound)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies are what the program links, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # CPack puts the summary before it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Boxhound walks a folder tree, reads every Sokoban collection file (names ending
in txt, xsb or sok), cuts each into levels, checks them, and reports every
level in which a pattern occurs, in any of its eight orientations and, if
asked, with a tolerance given as a matching percentage. A pattern is a piece
of board in XSB notation, with wildcard letters, or a LURD move string.
.
Reports go to standard output and to an HTML results page that shows each
matched level as a picture of tiles.")
endif()

include(CPack)
