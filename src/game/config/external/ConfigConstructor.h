#pragma once

#include "game/config/external/IExtensionContentsProvider.h"

namespace pitfold {

struct Expansion;

/// Completes a document whose "$extern" objects name parts that are kept elsewhere. Lives in a `shared_ptr`.
class ConfigConstructor : public Service {
public:
    /// With the providers "remote" and "resources".
    ConfigConstructor();
    explicit ConfigConstructor(std::vector<std::shared_ptr<IExtensionContentsProvider>> providers);

    /// The document with no placeholder left. One that no source could fill becomes null.
    Task<Json> Run(Json config);

private:
    Task<Json> Fetch(Expansion expansion);
    std::shared_ptr<IExtensionContentsProvider> GetProvider(std::string_view name) const;

    std::vector<std::shared_ptr<IExtensionContentsProvider>> _providers;
};

} // namespace pitfold
