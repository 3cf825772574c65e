# Install rules and the Debian package (cpack -G DEB in the build folder).
#
# Layout under the prefix: bin/hollowrun; share/hollowrun/assets/ (the game finds it next to the
# binary, see engine/core/asset_root.h); the desktop entry, the AppStream metainfo and the icon
# theme under share/; the licence under share/doc/hollowrun/.
include(GNUInstallDirs)

install(TARGETS hollowrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowrun/assets
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.hollowrun.game.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.hollowrun.game.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME hollowrun)
set(CPACK_PACKAGE_VENDOR "The Hollowrun developers")
set(CPACK_PACKAGE_CONTACT "The Hollowrun developers <maintainers@hollowrun.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person labyrinth shooter")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are read from the system (text in every language, CJK included).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
# Only the game goes into the package: not the tests, tools or benchmarks.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
