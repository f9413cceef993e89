#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/records/PlayerProfileData.h"

namespace pitfold {

struct HostedPlayerProfile;

/// Knows who the players are: the public profiles of others and of the player, kept across launches.
class PlayfabCacheModule : public Component {
public:
    static constexpr double PROFILE_DATA_TIME_BEFORE_EXPIRE_HOURS = 12;
    static constexpr const char* ActiveDeviceIdKey = "ActiveDeviceId";

    std::string PlayerId() const;

    /// The live entry; null for an unknown id.
    std::shared_ptr<PlayerProfileData> GetProfileData(const std::string& playfabId) const;
    bool TryGetProfileData(const std::string& playfabId, std::shared_ptr<PlayerProfileData>& profile) const;
    bool HasFreshProfile(const std::string& playfabId) const;
    std::string GetDisplayName(const std::string& id) const;
    void SetProfileData(const std::string& playerId, std::shared_ptr<PlayerProfileData> profile);

    /// Fetches those that are missing or stale, or all when `forced`, and answers only while `owner` lives.
    void GetDatabaseProfiles(Owner owner, const std::vector<std::string>& ids, Action onSuccess, Action onError,
                             bool forced = false);
    /// For ids joined by commas, fresh or not.
    void GetDatabaseProfiles(const std::string& ids, Action onSuccess, Action onError);
    void UpdateProfile(const PlayerProfileDBEntry& entry);
    void UpdateProfile(const HostedPlayerProfile& profile);

    void LoadSavedCache();
    void SaveProfiles();
    void SaveAll() { SaveProfiles(); }
    void CleanCache();

    void LoadLocalProfile(const std::string& playerId, const HostedPlayerProfile& profile);
    void LoadUserData(const OrderedMap<std::string, std::string>& allDatas);
    void LoadServerStatistics(const OrderedMap<std::string, std::string>& allDatas);

    /// Whether a refused name is told to the player here, or by the name field that the caller shows it in.
    enum class Refusal { Shown, Quiet };
    /// False, with a message to the player unless asked to be quiet, for a name that is not allowed.
    static bool CheckDisplayName(const std::string& displayName, Refusal refusal = Refusal::Shown);
    /// Checks it likewise, and changes nothing if it is refused.
    bool UpdateDisplayName(std::string displayName, Refusal refusal = Refusal::Shown);
    /// An empty id leaves that part as it is.
    void UpdateAvatar(const std::string& pictureId, const std::string& frameId);

    std::map<std::string, std::shared_ptr<PlayerProfileData>> PlayerProfiles;
    std::string ClientSessionToken;

private:
    std::shared_ptr<PlayerProfileData> GetOrMakeProfile(const std::string& id) const;
};

} // namespace pitfold
