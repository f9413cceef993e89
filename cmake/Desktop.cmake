# What a desktop needs to list the game in its menu: the launcher, the icon, the description that software centres
# show, and the manual pages. The game sets the same icon on its window.

# The releases come from the change log, so that a build on any day describes the same ones.
function(read_changelog file)
    file(STRINGS ${file} lines ENCODING UTF-8)
    set(releases "")
    set(open "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            if(NOT newest_version)
                set(newest_version ${CMAKE_MATCH_1})
                set(newest_date ${CMAKE_MATCH_2})
            endif()
            string(APPEND releases "${open}    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\">\n"
                                   "      <description>\n        <ul>\n")
            set(open "        </ul>\n      </description>\n    </release>\n")
        elseif(open AND line MATCHES "^- (.+)$")
            set(change "${CMAKE_MATCH_1}")
            string(REPLACE "&" "&amp;" change "${change}")
            string(REPLACE "<" "&lt;" change "${change}")
            string(REPLACE ">" "&gt;" change "${change}")
            string(APPEND releases "          <li>${change}</li>\n")
        endif()
    endforeach()
    if(NOT newest_version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md has no entry for ${PROJECT_VERSION} at its top (it starts with "
                            "\"${newest_version}\"): add one, as \"## ${PROJECT_VERSION} (YYYY-MM-DD)\".")
    endif()
    string(APPEND releases "${open}")
    # Without its last line break, so that the template's own layout holds.
    string(REGEX REPLACE "\n$" "" releases "${releases}")
    set(releases "${releases}" PARENT_SCOPE)
    set(release_date ${newest_date} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
read_changelog(${CMAKE_SOURCE_DIR}/CHANGELOG.md)
configure_file(cmake/desktop/io.github.pitfold.Pitfold.metainfo.xml.in io.github.pitfold.Pitfold.metainfo.xml @ONLY)
configure_file(docs/man/pitfold.6.in man/pitfold.6 @ONLY)
configure_file(docs/man/pitfold-server.1.in man/pitfold-server.1 @ONLY)

# The menu entry starts the game by its full path, since a prefix such as ~/.local has its bin folder on the session's
# PATH on some desktops only. The prefix is known only once the install runs: `cmake --install --prefix` may change it.
install(CODE "set(pitfold_desktop_entry \"${CMAKE_SOURCE_DIR}/cmake/desktop/pitfold.desktop.in\")
              set(pitfold_desktop_folder \"${CMAKE_BINARY_DIR}/desktop\")
              set(pitfold_program \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:pitfold>\")
              set(pitfold_applications \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT cmake/InstallDesktopEntry.cmake)
install(FILES content/desktop/pitfold.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Drawn from the same picture at the sizes that menus and docks ask for; they are not kept in the sources.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_files "")
foreach(size 48 64 128 256)
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/pitfold.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${icon}
                               ${CMAKE_SOURCE_DIR}/content/desktop/pitfold.svg
                       DEPENDS ${CMAKE_SOURCE_DIR}/content/desktop/pitfold.svg
                       COMMENT "Drawing the ${size} pixel icon")
    list(APPEND icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons DEPENDS ${icon_files})
add_dependencies(pitfold icons)
install(FILES ${CMAKE_BINARY_DIR}/io.github.pitfold.Pitfold.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/man/pitfold.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/pitfold-server.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
