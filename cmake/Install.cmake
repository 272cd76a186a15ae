# What `cmake --install` puts where (GNU layout under the prefix): the two programs,
# their manual pages and bash completions, and under the documentation folder the
# README, the copyright file, the changelog and the bundled 1992 season with its README
# (the season's sources and licence).
include(GNUInstallDirs)

# Documents installed in another form than their sources', made when CMake configures
# (and again whenever a source changes), so that a build of the two programs alone can
# be installed and packed.
set(BOXTALLY_MADE_DOCS ${CMAKE_BINARY_DIR}/installed-docs)
file(MAKE_DIRECTORY ${BOXTALLY_MADE_DOCS})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
  ${CMAKE_SOURCE_DIR}/doc/boxtally.1 ${CMAKE_SOURCE_DIR}/doc/boxtally-sample.1)

# Manual pages and the changelog gzip-compressed, as Debian wants them; -n leaves the
# name and the time out of the header, so the same text always gives the same bytes.
find_program(BOXTALLY_GZIP gzip REQUIRED)
foreach(source doc/boxtally.1 doc/boxtally-sample.1 packaging/debian/changelog)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND ${BOXTALLY_GZIP} -n -9 -c ${CMAKE_SOURCE_DIR}/${source}
                  OUTPUT_FILE ${BOXTALLY_MADE_DOCS}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The machine-readable copyright file: packaging/debian/copyright.in with LICENSE's
# copyright line and its text as a licence paragraph (each line indented by one space,
# an empty line written " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${licence}")
set(BOXTALLY_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
set(BOXTALLY_EXPAT_TEXT " ${licence_text}")
configure_file(packaging/debian/copyright.in ${BOXTALLY_MADE_DOCS}/copyright @ONLY)

install(TARGETS boxtally boxtally-sample RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${BOXTALLY_MADE_DOCS}/boxtally.1.gz ${BOXTALLY_MADE_DOCS}/boxtally-sample.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# bash-completion loads a command's completion from a file named after the command.
set(BOXTALLY_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES completion/boxtally.bash DESTINATION ${BOXTALLY_COMPLETION_DIR} RENAME boxtally)
install(FILES completion/boxtally-sample.bash DESTINATION ${BOXTALLY_COMPLETION_DIR}
  RENAME boxtally-sample)

install(FILES README.md ${BOXTALLY_MADE_DOCS}/copyright ${BOXTALLY_MADE_DOCS}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY samples/season1992 DESTINATION ${CMAKE_INSTALL_DOCDIR}/samples)
