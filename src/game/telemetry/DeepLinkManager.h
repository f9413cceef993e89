#pragma once

#include "core/data/OrderedMap.h"
#include "core/object/Event.h"

namespace pitfold {

/// The campaign that a link came from.
struct DeepLinkSettings {
    std::string Label;
    std::string Campaign;
    std::string AdGroup;
    std::string Creative;
    /// The link's other query parameters. Of a repeated name, the last value counts.
    OrderedMap<std::string, std::string> AdditionalParameters;
};

/// Reads the link that the game was opened with.
class DeepLinkManager {
public:
    /// For the host, once the first scene has loaded.
    static void Initialize();
    static void ParseDeepLink(const std::string& deepLinkUrl);

    static inline bool IsInitialized = false;
    static inline bool IsOpenedViaDeepLink = false;
    /// Nothing without a link, or with a malformed one.
    static inline std::optional<DeepLinkSettings> Settings;
    static inline Event<> OnInitialized;
};

} // namespace pitfold
