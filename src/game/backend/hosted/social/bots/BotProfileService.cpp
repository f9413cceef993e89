/*
 * Makes up the names, teams, pictures and season passes of bots from a seed. One random stream
 * runs through the whole loop and feeds the choices and picture ids, while nicknames and team
 * names come from a seed of the bot's own. A draw added or removed for one bot therefore shifts
 * the looks of those after it.
 */
#include "game/backend/hosted/social/bots/BotProfileService.h"

#include "core/math/Random.h"
#include "game/backend/hosted/social/BotNames.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/config/tunables/ABTestManager.h"

namespace pitfold {
namespace {

/// Each is one past the last that a bot can get.
constexpr int MaxAvatarId = 4;
constexpr int MaxFrameId = 4;
constexpr int MaxEmblemId = 39;

constexpr int TeamAssignmentProbability = 80;
constexpr int DefaultPremiumPercentage = 20;

} // namespace

SocialEventPlayers DefaultBotProfileService::GenerateBotProfiles(int count, int seed) const {
    const int premiumPercentage = ABTestManager::Instance ? BotTunables::PremiumBotsPercentage(*ABTestManager::Instance)
                                                          : DefaultPremiumPercentage;
    SeededRandom random(seed);
    SocialEventPlayers profiles;
    // Running events depend on the order of these draws.
    for (int i = 0; i < count; ++i) {
        SocialEventPlayersData& bot = *profiles.emplace_back(std::make_shared<SocialEventPlayersData>());
        // Added as unsigned, because a large seed would otherwise overflow a signed int.
        const auto ownSeed = int(unsigned(seed) + unsigned(i));
        // The emblem is drawn only for a bot with a team, so such a bot takes five draws and one
        // without a team takes four.
        if (random.Next(0, 100) < TeamAssignmentProbability) {
            bot.TeamName = GenerateTeamName(ownSeed);
            bot.TeamEmblemId = GenerateTeamEmblemId(random);
        }
        bot.id = BotPrefix + std::to_string(i + 1);
        // Drawn whatever the percentage is, so a new percentage changes who holds the pass but not
        // the later draws.
        bot.HasSeasonPass = random.Next(0, 100) <= premiumPercentage;
        bot.Nickname = BotNames::GetDeterministicName(ownSeed);
        bot.AvatarPicture = GenerateAvatarPicture(random);
        bot.AvatarFrame = GenerateFrameId(random);
    }
    return profiles;
}

std::string DefaultBotProfileService::GenerateTeamName(int seed) {
    return GroupDBEntryNames::GetDeterministicName(seed);
}

std::string DefaultBotProfileService::GenerateTeamEmblemId(SeededRandom& random) {
    // Padded with zeros to five digits: 7 becomes b_00007.
    return fmt::format("b_{:05}", random.Next(0, MaxEmblemId));
}

std::string DefaultBotProfileService::GenerateAvatarPicture(SeededRandom& random) {
    return fmt::format("ap_{:02}", random.Next(0, MaxAvatarId));
}

std::string DefaultBotProfileService::GenerateFrameId(SeededRandom& random) {
    return fmt::format("af_{:02}", random.Next(0, MaxFrameId));
}

} // namespace pitfold
