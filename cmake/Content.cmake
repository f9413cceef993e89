# Programs look for their files in ../share/pitfold, relative to themselves:
#   content/    what designers edit; in a build folder a link to the sources, so an edit shows at the next start
#   generated/  what the content build makes for the game to ship with
#   served/     what the content build makes for the local services to hand out
set(SHARE ${CMAKE_BINARY_DIR}/share/pitfold)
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
install(TARGETS pitfold pitfold-server)
install(DIRECTORY content ${SHARE}/generated ${SHARE}/served DESTINATION share/pitfold
        REGEX "/content/(packs|bundles)$" EXCLUDE)
