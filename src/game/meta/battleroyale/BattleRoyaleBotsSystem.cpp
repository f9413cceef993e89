/*
 * Puts profiles to the head counts that the behaviour computes. One seed drives the counts, the
 * generated profiles and the shuffle, so initializing again with a saved seed and the same bot
 * count rebuilds the same field. The lists are worked out anew on each call from the stored
 * profiles and seed, and nothing else is kept between calls.
 */
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"

#include "core/math/Random.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/meta/battleroyale/BattleRoyaleBotsBehaviour.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"

namespace pitfold {
namespace {

// Only reports: the callers carry on with the shorter list they have.
void LogShortage(int expected, int available) {
    BattleRoyaleLogger::LogError(
        fmt::format("Not enough participants data. Expected at least {}, but got {}.", expected, available));
}

} // namespace

// The model is kept as a plain pointer and must outlive this object.
BattleRoyaleBotsSystem::BattleRoyaleBotsSystem(std::shared_ptr<IBattleRoyaleBotsBehaviour> behaviour,
                                               std::shared_ptr<IBotProfileService> profileService,
                                               const BattleRoyaleModel* model)
    : _behaviour(std::move(behaviour)), _profileService(std::move(profileService)), _model(model) {}

void BattleRoyaleBotsSystem::Initialize(int botsCount, int seed) {
    _seed = seed;
    _behaviour->Initialize(botsCount, seed);
    _profiles = _profileService->GenerateBotProfiles(botsCount, seed);
    _isInitialized = true;
}

int BattleRoyaleBotsSystem::GetParticipantsAmountAtEndOfStage(int stageNumber) const {
    // Before Initialize the count is 0, not 1, although counts otherwise include the player.
    return _isInitialized ? _behaviour->GetParticipantsAmountAtEndOfStage(stageNumber) : 0;
}

int BattleRoyaleBotsSystem::GetParticipantsAmountAtEndOfEvent() const {
    return GetParticipantsAmountAtEndOfStage(_model->NumberOfStages);
}

SocialEventPlayers BattleRoyaleBotsSystem::GetAllBotsShuffled() const {
    SocialEventPlayers shuffled = _profiles;
    // Seeding a new generator on each call gives the same order each time; a generator kept across
    // calls would reshuffle the survivors from stage to stage.
    SeededRandom random(_seed);
    for (int n = int(shuffled.size()); n >= 2; --n)
        std::swap(shuffled[size_t(n - 1)], shuffled[size_t(random.Next(0, n))]);
    return shuffled;
}

SocialEventPlayers BattleRoyaleBotsSystem::GetBotsDataAtEndOfStage(int stageNumber) const {
    if (!_isInitialized) return {};
    // The count includes the player, who has no entry among the profiles: 70 left means 69 bots.
    const int survivors = GetParticipantsAmountAtEndOfStage(stageNumber) - 1;
    const int bots = int(_profiles.size());
    SocialEventPlayers shuffled = GetAllBotsShuffled();
    if (survivors > bots) LogShortage(survivors, bots);
    // Has to come before the resize, where a negative number cast to size_t would become huge.
    if (survivors < 1) return {};
    if (survivors < bots) shuffled.resize(size_t(survivors));
    return shuffled;
}

SocialEventPlayers BattleRoyaleBotsSystem::GetFailingBots(int stageNumber) const {
    const SocialEventPlayers survivors = GetBotsDataAtEndOfStage(stageNumber);
    SocialEventPlayers failing;
    // The result follows the order of the profiles, not the shuffled one, and a profile that
    // occurs twice is listed once.
    for (const auto& profile : _profiles)
        if (std::ranges::find(survivors, profile) == survivors.end() &&
            std::ranges::find(failing, profile) == failing.end())
            failing.push_back(profile);
    return failing;
}

SocialEventPlayers BattleRoyaleBotsSystem::GetParticipantsDataAtEndOfStage(int stageNumber) const {
    SocialEventPlayers participants;
    if (!_isInitialized) return participants;
    // Without a local player the list holds bots only and is one shorter than the count.
    if (auto player = IPlayfabSocialEvents::GetLocalPlayerData()) participants.push_back(std::move(player));
    const int amount = GetParticipantsAmountAtEndOfStage(stageNumber);
    const int bots = int(_profiles.size());
    if (amount > bots + 1) LogShortage(amount, bots + 1);
    if (amount <= 1) return participants;
    SocialEventPlayers shuffled = GetAllBotsShuffled();
    // Cuts the same shuffled order to the same length as GetBotsDataAtEndOfStage, so both name the
    // same survivors; at the full count of bots plus one nothing is cut.
    if (amount < bots + 1) shuffled.resize(size_t(amount - 1));
    participants.insert(participants.end(), shuffled.begin(), shuffled.end());
    return participants;
}

SocialEventPlayers BattleRoyaleBotsSystem::GetParticipantsDataAtEndOfEvent() const {
    return GetParticipantsDataAtEndOfStage(_model->NumberOfStages);
}

} // namespace pitfold
