/*
 * Answers from the game's bundled assets without suspending, and reports a missing asset as an
 * unsuccessful result, so that the next source is tried.
 */
#include "game/config/external/ResourcesConfigSource.h"

#include "engine/assets/Assets.h"

namespace pitfold {

Task<ContentResult> ResourcesConfigSource::GetContentsAsync(std::string uri) {
    if (!Assets::Exists(uri)) co_return ContentResult{};
    co_return ContentResult{true, Assets::ReadBytes(uri)};
}

void ResourcesConfigSource::Reject(const std::string&) {
    throw std::logic_error("Cannot reject content from resources. The file might be corrupted.");
}

} // namespace pitfold
