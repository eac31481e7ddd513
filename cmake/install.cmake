# Installing and packaging: `cmake --install` lays out a normal Linux desktop program,
# scripts/package.sh turns that into a Debian package with CPack.
include(GNUInstallDirs)

set(TONLOTSE_APP_ID example.tonlotse.Tonlotse)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tonlotse-cli kora8-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Man pages compressed as Debian ships them (man reads both).
set(man_pages)
foreach(page tonlotse-cli kora8-sim)
    set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND gzip -9 -n -c ${packaging}/man/${page}.1 > ${gz}
        DEPENDS ${packaging}/man/${page}.1 VERBATIM)
    list(APPEND man_pages ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The window finds its manuals beside itself first, then here, relative to its own folder so
# that any prefix works.
file(RELATIVE_PATH TONLOTSE_DOCDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DOCDIR})

if(TONLOTSE_GUI)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/ui/windows/secondary_windows.cpp
        PROPERTIES COMPILE_DEFINITIONS TONLOTSE_DOCDIR_FROM_BINDIR="${TONLOTSE_DOCDIR_FROM_BINDIR}")
    install(TARGETS tonlotse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TONLOTSE_APP_ID}.xml)
    install(FILES ${packaging}/${TONLOTSE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${packaging}/icons/tonlotse.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TONLOTSE_APP_ID}.svg)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${packaging}/icons/tonlotse_${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${TONLOTSE_APP_ID}.png)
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
        install(FILES ${manual_pdfs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
    endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonlotse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tonlotse developers <tonlotse@tonlotse.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tool for the KORA-8 sound module of RC models")
set(CPACK_PACKAGE_DESCRIPTION
    "Fills the 63 sound slots of the KORA-8 sound module with recordings, sets its\n"
    "configuration, uploads both over the module's USB serial port, updates its firmware\n"
    "and shows its inputs and outputs live. Comes with tonlotse-cli for scripted builds\n"
    "and kora8-sim, a simulated module for trying the tool without one.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tonlotse.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME tonlotse_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_STRIP_FILES ON)
include(CPack)
