# What a desktop needs to list the game in its menu: the launcher, the icon, and the description that software centres
# show. The game sets the same icon on its window.
string(TIMESTAMP release_date "%Y-%m-%d" UTC)
configure_file(cmake/desktop/io.github.pitfold.Pitfold.metainfo.xml.in io.github.pitfold.Pitfold.metainfo.xml @ONLY)

install(FILES cmake/desktop/pitfold.desktop DESTINATION share/applications)
install(FILES content/desktop/pitfold.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/io.github.pitfold.Pitfold.metainfo.xml DESTINATION share/metainfo)
