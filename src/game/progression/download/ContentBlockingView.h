#pragma once

namespace pitfold {

/// Which face the blocking download screen shows.
enum class ContentBlockingView { Downloading, NoConnection, Failed };

} // namespace pitfold
