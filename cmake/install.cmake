# Installing and packaging: `cmake --install` lays out a normal Linux desktop program,
# scripts/package.sh turns that into Debian packages with CPack: `tonlotse-cli` (the command
# line and the simulated module, without any GUI library, for headless workshop machines) and
# `tonlotse` (the window, its manuals and desktop files; it depends on tonlotse-cli).
include(GNUInstallDirs)

set(TONLOTSE_APP_ID example.tonlotse.Tonlotse)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tonlotse-cli kora8-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
# Man pages compressed as Debian ships them (man reads both).
set(man_pages)
foreach(page tonlotse tonlotse-cli kora8-sim)
    set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND gzip -9 -n -c ${packaging}/man/${page}.1 > ${gz}
        DEPENDS ${packaging}/man/${page}.1 VERBATIM)
    list(APPEND man_pages ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${CMAKE_BINARY_DIR}/man/tonlotse-cli.1.gz ${CMAKE_BINARY_DIR}/man/kora8-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)

# The licence and the release history where Debian looks for them, in each package's folder.
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND gzip -9 -n -c ${packaging}/debian/changelog > ${changelog_gz}
    DEPENDS ${packaging}/debian/changelog VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${changelog_gz})
install(FILES ${packaging}/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tonlotse-cli COMPONENT cli)
install(FILES ${packaging}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tonlotse-cli COMPONENT cli)

# The window finds its manuals beside itself first, then here, relative to its own folder so
# that any prefix works.
file(RELATIVE_PATH TONLOTSE_DOCDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DOCDIR})

if(TONLOTSE_GUI)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/ui/windows/secondary_windows.cpp
        PROPERTIES COMPILE_DEFINITIONS TONLOTSE_DOCDIR_FROM_BINDIR="${TONLOTSE_DOCDIR_FROM_BINDIR}")
    install(TARGETS tonlotse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gui)
    install(FILES ${CMAKE_BINARY_DIR}/man/tonlotse.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT gui)
    install(FILES ${packaging}/debian/copyright ${changelog_gz}
            DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT gui)
    install(FILES ${packaging}/debian/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tonlotse COMPONENT gui)
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TONLOTSE_APP_ID}.xml
            COMPONENT gui)
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT gui)
    install(FILES ${packaging}/icons/tonlotse.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TONLOTSE_APP_ID}.svg COMPONENT gui)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${packaging}/icons/tonlotse_${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${TONLOTSE_APP_ID}.png COMPONENT gui)
    endforeach()

    # The manuals: Markdown in docs/manual, PDFs made by a small tool at build time, with the
    # names that Hilfe > Handbuch opens.
    if(NOT TONLOTSE_FUZZ)
        add_executable(tonlotse-manual scripts/manual_tool.cpp)
        target_link_libraries(tonlotse-manual PRIVATE tonlotse_core Qt6::Gui)
        set(manual_names Soundmodul_KORA-8.pdf Soundmodul_KORA-8_GB.pdf Soundmodul_KORA-8_FR.pdf)
        set(manual_sources manual_de.md manual_en.md manual_fr.md)
        file(GLOB screenshots CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png)
        set(manual_pdfs)
        foreach(sprache 0 1 2)
            list(GET manual_names ${sprache} name)
            list(GET manual_sources ${sprache} source)
            set(pdf ${CMAKE_BINARY_DIR}/manual/${name})
            add_custom_command(OUTPUT ${pdf}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/manual
                COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        $<TARGET_FILE:tonlotse-manual> ${sprache}
                        ${CMAKE_SOURCE_DIR}/docs/manual/${source} ${pdf}
                DEPENDS tonlotse-manual ${CMAKE_SOURCE_DIR}/docs/manual/${source} ${screenshots}
                COMMENT "Manual ${name}")
            list(APPEND manual_pdfs ${pdf})
        endforeach()
        add_custom_target(manuals ALL DEPENDS ${manual_pdfs})
        install(FILES ${manual_pdfs} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT gui)
    endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonlotse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: the version is that of packaging/debian/changelog's first entry.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# No web site and no mailbox yet: a neutral address under the reserved .example domain.
set(CPACK_PACKAGE_CONTACT "Tonlotse developers <tonlotse@tonlotse.example>")
set(CPACK_DEBIAN_PACKAGE_SOURCE tonlotse)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TONLOTSE_GUI)
    list(APPEND CPACK_COMPONENTS_ALL gui)
endif()

set(CPACK_DEBIAN_CLI_PACKAGE_NAME tonlotse-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "command line for the KORA-8 sound module of RC models\n"
    "tonlotse-cli builds, checks, converts and uploads the sound projects of the\n"
    "KORA-8 sound module from the command line, reads a module back and updates\n"
    "its firmware, for scripted builds and workshop machines without a desktop.\n"
    "kora8-sim is a simulated module on a pseudo-terminal, for trying the tools\n"
    "and for tests without a module.")
set(CPACK_DEBIAN_GUI_PACKAGE_NAME tonlotse)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "tonlotse-cli (= ${deb_version})")
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_GUI_DESCRIPTION
    "tool for the KORA-8 sound module of RC models\n"
    "Tonlotse fills the 63 sound slots of the KORA-8 sound module with\n"
    "recordings, sets its configuration on six pages and a speed-step chart,\n"
    "plays the drive sounds before an upload, uploads both over the module's USB\n"
    "serial port, reads a module back, updates its firmware and shows its inputs\n"
    "and outputs live. In German, English and French, with a manual in each.")
foreach(component CLI GUI)
    string(REPLACE ";" "" CPACK_DEBIAN_${component}_DESCRIPTION
           "${CPACK_DEBIAN_${component}_DESCRIPTION}")
endforeach()
include(CPack)
