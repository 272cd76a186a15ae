# What `cmake --install` puts where (GNU layout under the prefix): the two programs,
# their manual pages and bash completions, and under the documentation folder the
# README and the bundled 1992 season with its README and licence.
include(GNUInstallDirs)

install(TARGETS boxtally boxtally-sample RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/boxtally.1 doc/boxtally-sample.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# bash-completion loads a command's completion from a file named after the command.
set(BOXTALLY_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES completion/boxtally.bash DESTINATION ${BOXTALLY_COMPLETION_DIR} RENAME boxtally)
install(FILES completion/boxtally-sample.bash DESTINATION ${BOXTALLY_COMPLETION_DIR}
  RENAME boxtally-sample)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY samples/season1992 DESTINATION ${CMAKE_INSTALL_DOCDIR}/samples)
