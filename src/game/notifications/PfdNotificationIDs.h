/*
 * Gives the proposals' catalogue ids one spelling each; the registry looks a proposal up by this
 * text and drops it with a warning when the catalogue has no such entry.
 */
#pragma once

/// The ids that the game's processors propose. Only those in the catalogue are ever sent.
namespace pitfold::PfdNotificationIDs {

// Being inline, each constant is one object however many sources include the header. The text must
// agree with the catalogue; the constant's name can change freely.
inline constexpr const char* LivesRefill = "lives_refill";
inline constexpr const char* TeamLivesRequest = "team_lives_request";
inline constexpr const char* DailyRewardClaim = "daily_reward_claim";
// Each delay has an id of its own, so the catalogue can word, disable or file one reminder without
// touching the others.
inline constexpr const char* Inactive8hReminder = "inactive_8h_reminder";
inline constexpr const char* Inactive24hReminder = "inactive_24h_reminder";
inline constexpr const char* Inactive72hReminder = "inactive_72h_reminder";
inline constexpr const char* Inactive7dReminder = "inactive_7d_reminder";
inline constexpr const char* Inactive10dReminder = "inactive_10d_reminder";
inline constexpr const char* Inactive30dReminder = "inactive_30d_reminder";
inline constexpr const char* CookingPartyStarted = "cooking_party_started";
inline constexpr const char* CookingPartyEnded = "cooking_party_ended";
inline constexpr const char* SubmarineRaceStart = "submarine_race_start";
// Name and text differ in this pair: the catalogue entries have to be called pickaxe_duel_start
// and pickaxe_duel_ended.
inline constexpr const char* ZezevozUvavStart = "pickaxe_duel_start";
inline constexpr const char* ZezevozUvavEnded = "pickaxe_duel_ended";
inline constexpr const char* TeamGardeningStart = "team_gardening_start";
inline constexpr const char* TeamGardeningEnding = "team_gardening_ending";
inline constexpr const char* TeamGardeningEnded = "team_gardening_ended";
inline constexpr const char* NewContentUnlocked = "new_content_unlocked";
// A variant is a separate entry and not a fallback: if the catalogue lacks it, the registry does
// not turn to new_content_unlocked.
inline constexpr const char* NewContentUnlockedChristmas = "new_content_unlocked_christmas";
inline constexpr const char* NewContentUnlockedCandy = "new_content_unlocked_candy";
inline constexpr const char* NewContentUnlockedWinter = "new_content_unlocked_winter";
inline constexpr const char* TreasureHuntStart = "treasure_hunt_start";
inline constexpr const char* TreasureHuntEnding = "treasure_hunt_ending";
inline constexpr const char* DrillUpStart = "drill_up_start";
inline constexpr const char* DrillUpEnding = "drill_up_ending";
inline constexpr const char* DrillUpEnded = "drill_up_ended";
inline constexpr const char* StarTournamentStart = "star_tournament_start";
inline constexpr const char* StarTournamentEnded = "star_tournament_ended";
inline constexpr const char* RankStart = "rank_start";
inline constexpr const char* RankEnding = "rank_ending";
inline constexpr const char* RankEnded = "rank_ended";
inline constexpr const char* JungleTreasureEndingSoon = "jungle_treasure_ending_soon";
inline constexpr const char* EndlessTreasureEndingSoon = "endless_treasure_ending_soon";
inline constexpr const char* JungleTreasureOfferAvailable = "jungle_treasure_offer_available";
// The text has no "offer" in it, unlike the jungle one above, so it cannot be derived from the
// constant's name.
inline constexpr const char* EndlessTreasureOfferAvailable = "endless_treasure_available";
inline constexpr const char* BattleRoyaleStart = "battle_royale_start";
inline constexpr const char* ExampleFeature = "example_feature";
inline constexpr const char* TeamBattleStart = "team_battle_start";
// Ends in "end", where other events use "ended"; the catalogue has to follow the exact text.
inline constexpr const char* TeamBattleEnd = "team_battle_end";

} // namespace pitfold::PfdNotificationIDs
