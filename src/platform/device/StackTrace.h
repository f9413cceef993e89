#pragma once

#include <string>

namespace pitfold {

/// The calling thread's stack, one frame a line, innermost first. A frame is a name, where the program exports one,
/// and with `withFileInfo` "(at module:offset)", which addr2line turns into a source line.
std::string CaptureStackTrace(bool withFileInfo = true);

} // namespace pitfold
