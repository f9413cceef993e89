/*
 * Declares how bots get their looks: an interface that takes a count and a seed, its default
 * implementation, and a static holder whose service starts as the default and can be replaced.
 */
#pragma once

#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

class SeededRandom;

/// Gives bots the look of players. The same seed gives the same profiles.
class IBotProfileService {
public:
    static constexpr const char* BotPrefix = "Bot_";

    virtual ~IBotProfileService() = default;
    // BaseFeatureBotService indexes the result by position, so an implementation must return at
    // least `count` profiles, none of them null.
    virtual SocialEventPlayers GenerateBotProfiles(int count, int seed) const = 0;
};

class DefaultBotProfileService final : public IBotProfileService {
public:
    SocialEventPlayers GenerateBotProfiles(int count, int seed) const override;

    static std::string GenerateTeamName(int seed);
    /// Each takes one draw.
    static std::string GenerateTeamEmblemId(SeededRandom& random);
    static std::string GenerateAvatarPicture(SeededRandom& random);
    static std::string GenerateFrameId(SeededRandom& random);
};

class BotProfileProxy {
public:
    // Code that already copied the old pointer keeps using the old service.
    static void Initialize(std::shared_ptr<IBotProfileService> service) { Service = std::move(service); }

    static inline std::shared_ptr<IBotProfileService> Service = std::make_shared<DefaultBotProfileService>();
};

} // namespace pitfold
