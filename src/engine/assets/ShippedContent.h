#pragma once

namespace pitfold {

/// Mounts the content that comes with the program. "bundles" is left out: it is downloaded when it is needed.
/// Throws `AssetError` when the content is not where it belongs.
void MountShippedContent();

} // namespace pitfold
