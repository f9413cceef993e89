# Programs look for their files in ../share/pitfold, relative to themselves:
#   content/    what designers edit; in a build folder a link to the sources, so an edit shows at the next start
#   generated/  what the content build makes for the game to ship with
#   served/     what the content build makes for the local services to hand out
set(SHARE ${CMAKE_BINARY_DIR}/share/pitfold)
file(MAKE_DIRECTORY ${SHARE})
file(RELATIVE_PATH content_link ${SHARE} ${CMAKE_SOURCE_DIR}/content)
file(CREATE_LINK ${content_link} ${SHARE}/content SYMBOLIC)
