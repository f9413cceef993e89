# Programs find their files relative to themselves, in the folder that the install gives them (by default
# ../share/games/pitfold), and a build folder mirrors that beside its bin folder:
#   content/    what designers edit; in a build folder a link to the sources, so an edit shows at the next start
#   generated/  what the content build makes for the game to ship with
#   served/     what the content build makes for the local services to hand out
# It must never be the players' data folder (XDG_DATA_HOME/pitfold, by default ~/.local/share/pitfold), nor hold it or
# lie inside it, so that removing one's saves leaves the game, and the game never writes into its own content.
set(PITFOLD_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/games/pitfold)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE OUTPUT_VARIABLE bin_folder)
cmake_path(ABSOLUTE_PATH PITFOLD_INSTALL_CONTENTDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE
           OUTPUT_VARIABLE content_folder)
file(RELATIVE_PATH content_from_program ${bin_folder} ${content_folder})
cmake_path(ABSOLUTE_PATH content_from_program BASE_DIRECTORY ${CMAKE_BINARY_DIR}/bin NORMALIZE OUTPUT_VARIABLE SHARE)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${SHARE} NORMALIZE share_in_build)
if(NOT share_in_build)
    message(FATAL_ERROR "The programs would look for their content in ${content_from_program}, which a build folder "
                        "cannot mirror: give CMAKE_INSTALL_BINDIR no more folders than the content's path has.")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layout/InstallLayout.h CONTENT [[
#pragma once

namespace pitfold::InstallLayout {
/// Where the content lies, relative to the folder of the programs.
inline constexpr const char* ContentFromProgram = "@content_from_program@";
}
]] @ONLY)
set_source_files_properties(src/core/Environment.cpp PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/layout)
file(MAKE_DIRECTORY ${SHARE})
file(RELATIVE_PATH content_link ${SHARE} ${CMAKE_SOURCE_DIR}/content)
file(CREATE_LINK ${content_link} ${SHARE}/content SYMBOLIC)

# The content build links only the few parts of the engine and the game that it uses, so that work on the rest does not
# make it run again.
set(engine_parts "/(assets/(Assets|BundleBuilder|BundleCatalog)|render/(model/.*|Bitmap|MeshData|ModelIcon))\\.cpp")
set(game_parts "/(layout/Level(Records)?|ground/GroundData|creator/SpawnerDataConverter)\\.cpp")
target_sources(pitfold-content PRIVATE "$<FILTER:$<TARGET_OBJECTS:engine>,INCLUDE,${engine_parts}>"
                                       "$<FILTER:$<TARGET_OBJECTS:game>,INCLUDE,${game_parts}>")
target_link_libraries(pitfold-content PRIVATE SDL2 SDL2_image)

file(GLOB_RECURSE content_inputs CONFIGURE_DEPENDS content/packs/* content/items/* content/level/items/* content/models/*
     content/grounds/* content/hole/HoleConfig.json content/bundles/*)
# Rewritten only when it differs, which is how the removal of a file is noticed.
file(CONFIGURE OUTPUT content-inputs.txt CONTENT "${content_inputs}")
add_custom_command(OUTPUT ${SHARE}/generated/bundles/catalog.json
                   COMMAND pitfold-content ${CMAKE_SOURCE_DIR}/content ${SHARE}
                   DEPENDS pitfold-content ${content_inputs} ${CMAKE_BINARY_DIR}/content-inputs.txt
                   COMMENT "Building levels and bundles")
add_custom_target(content DEPENDS ${SHARE}/generated/bundles/catalog.json)
foreach(program pitfold pitfold-server pitfold-drive pitfold-bench pitfold-view)
    if(TARGET ${program})
        add_dependencies(${program} content)
    endif()
endforeach()

# Without their line tables the programs take a third of the room. A distribution that keeps them for a package of
# debugging symbols, and strips them itself, turns this off.
option(PITFOLD_INSTALL_STRIPPED "Strip the programs as they are installed" ON)
if(PITFOLD_INSTALL_STRIPPED)
    install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS pitfold pitfold-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content ${SHARE}/generated ${SHARE}/served DESTINATION ${PITFOLD_INSTALL_CONTENTDIR}
        REGEX "/content/(packs|bundles)$" EXCLUDE)
# Only on request (`cmake --install BUILD --component drive`), for the tests that play an installed game.
install(TARGETS pitfold-drive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT drive EXCLUDE_FROM_ALL)
