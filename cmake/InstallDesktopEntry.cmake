# Run by `cmake --install`: writes the menu entry with the installed game's path in it, and installs it.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
# The program's folder is the one that its install took, such as games in a distribution's layout.
cmake_path(ABSOLUTE_PATH pitfold_program BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE exec)
if(exec MATCHES "[\n\t\r]")
    message(FATAL_ERROR "A menu entry cannot start a program whose path holds a line break or a tab: ${exec}")
endif()
# A desktop file's Exec line is a string value first (a backslash is written twice) and a command line second (a path
# with a space or a sign that a shell would read is quoted, and within the quotes " ` $ and \ are escaped); a % is
# written twice, since it begins a field code.
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
# One folder for each destination, so that two installs at once do not write each other's entry.
string(MD5 destination "$ENV{DESTDIR}|${prefix}")
configure_file("${pitfold_desktop_entry}" "${pitfold_desktop_folder}/${destination}/pitfold.desktop" @ONLY)
cmake_path(ABSOLUTE_PATH pitfold_applications BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE applications)
file(INSTALL DESTINATION "${applications}" TYPE FILE
     FILES "${pitfold_desktop_folder}/${destination}/pitfold.desktop")
