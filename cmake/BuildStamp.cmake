# Writes BuildStamp.h, which only BuildInformation.cpp includes.
execute_process(COMMAND git rev-parse --abbrev-ref HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE stamp_branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND git rev-parse HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE stamp_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
string(TIMESTAMP stamp_seconds "%s" UTC)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stamp/BuildStamp.h CONTENT [[
#pragma once

namespace pitfold::BuildStamp {
inline constexpr std::string_view Branch = R"(@stamp_branch@)";
inline constexpr std::string_view Commit = "@stamp_commit@";
inline constexpr int64_t UnixSeconds = @stamp_seconds@;
}
]] @ONLY)
set_source_files_properties(src/game/util/BuildInformation.cpp PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/stamp)
