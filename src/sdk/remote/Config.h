#pragma once

#include "core/async/Task.h"
#include "sdk/remote/DvrDatabase.h"

namespace pitfold {

class CohortexService;

/// Where the A/B service has placed the player.
struct SegmentationIdentifiers {
    /// The segments as a bit array, in base64url.
    std::string PlayerSegmentsId;
    /// Of the configuration that the variables hold now.
    std::string ConfigHash;
    std::vector<std::string> SegmentationNames;
    Event<> IdentifiersChanged;
};

/// The remote variables, and the service that fills them. Main thread only.
class Config {
public:
    static constexpr const char* DefaultId = "000";

    /// Applies the cached configuration, then fetches once. Part of the SDK's start.
    static Task<> Initialize();
    /// Calls `handler` when `Initialize` ends, or next frame if it has ended already.
    static void OnInitialized(Owner owner, Action handler);
    /// Applies a configuration that was held back while `AutomaticallyApplyConfigUpdates` was off.
    static void ApplyPendingConfigUpdates();
    static Task<> UpdateConfiguration();
    static Task<> SendUserAttributes(Json attributes);

    static CohortexService& Instance();
    /// Of the newest configuration, applied or not.
    static std::string LastConfigHash();
    static std::optional<std::string> CohortexEnvironment();

    static inline bool Initialized = false;
    static inline pitfold::DvrDatabase DvrDatabase;
    /// Off during a level, so that no value changes under the player.
    static inline bool AutomaticallyApplyConfigUpdates = true;
    /// The service has a new configuration, whether or not it was applied.
    static inline Event<> ConfigUpdated;

    /// `VariantIds` as a JSON array; empty until the first segmentation arrives.
    static inline Observable<std::string> COHORTEX_ID;
    static inline Observable<std::vector<std::string>> VariantIds;
    static inline Observable<std::string> ScopeId{DefaultId};
    static inline Observable<std::string> VariantId{DefaultId};
    static inline Observable<std::string> OverrideId{DefaultId};
    static inline pitfold::SegmentationIdentifiers SegmentationIdentifiers;
};

} // namespace pitfold
