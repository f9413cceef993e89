/*
 * Gives the texts that code asks for names that the compiler checks, with the key of the text held
 * in the constant. The entries are `inline constexpr`, so including the header in many sources
 * still yields one object per entry, ready before any dynamic initialisation runs. The name
 * matters to code alone and the string to the lookup: a mistyped name fails to compile, while a
 * mistyped key does not. Names and keys often differ, so search for a text by its key.
 */
#pragma once

#include "game/config/localization/LocalizedString.h"

/// The texts that code uses directly: `LocalizedStringsDatabase::LevelWithNumber.GetLocalizedString(12)`.
namespace pitfold::LocalizedStringsDatabase {

// A plain `string_view`, not a `LocalizedString`, so it has no `GetLocalizedString` and cannot be
// used like the entries below.
inline constexpr std::string_view TarvoLocalizationTableName = "Tarvo Localization Table";

inline constexpr LocalizedString Level{"level"};
inline constexpr LocalizedString LevelWithNumber{"level_with_number"};
inline constexpr LocalizedString MetaUnlock{"meta_unlock_level"};
// Not the same entry as `LifeFull` below, whose key is life_full; a change to one text leaves the
// other as it was.
inline constexpr LocalizedString FullLivesString{"home_lives_full"};
inline constexpr LocalizedString TivvyBagUnlock{"tivvy_bag_unlock"};
inline constexpr LocalizedString TeamKickPlayer{"team_kick_player"};
inline constexpr LocalizedString PlayerAlreadyInAnotherTeam{"player_already_in_another_team"};
inline constexpr LocalizedString LifeFull{"life_full"};
inline constexpr LocalizedString PlayerNameInvalid{"player_name_invalid"};
inline constexpr LocalizedString TeamTextInvalid{"team_text_invalid"};
inline constexpr LocalizedString TeamNameInvalid{"team_name_invalid"};
inline constexpr LocalizedString TeamNameTooShort{"team_name_too_short"};
inline constexpr LocalizedString TeamNameDuplicateError{"error_duplicate_team_name_message"};
inline constexpr LocalizedString TeamClosed{"team_closed"};
inline constexpr LocalizedString TeamOpen{"team_open"};
inline constexpr LocalizedString ProfileNoTeam{"profile_no_team"};
inline constexpr LocalizedString LivesBankCount{"lives_bank_count"};
// The keys for the three star results follow no common pattern: three stars end in vaskor, two
// stars have an upper-case key, and one star ends in normal. Take them as they stand rather than
// building a key from the star count.
inline constexpr LocalizedString LevelCompleteThreeStars{"level_complete_vaskor"};
inline constexpr LocalizedString LevelCompleteTwoStars{"EOL_SUCCESS_2_STARS"};
inline constexpr LocalizedString LevelCompleteOneStar{"level_complete_normal"};
inline constexpr LocalizedString ThemePopupDescription{"theme_popup_description"};
inline constexpr LocalizedString DailyRewardDay{"daily_rewards_day"};
// The keys of this entry and the next carry no event prefix. `FinishedExclamation` further down
// has a key of its own, finished_exclamation, and is not derived from this one.
inline constexpr LocalizedString EventFinished{"finished"};
inline constexpr LocalizedString EventCompleted{"completed"};
inline constexpr LocalizedString TeamEventGoalReached{"team_event_goal_reached"};
inline constexpr LocalizedString TeamEventRemaining{"team_event_remaining_text"};
inline constexpr LocalizedString ClassicRaceDesc{"classic_race_event_desc"};
// The keys of this entry and the next begin with pickaxe_event, as does that of `DrillLiveOpWin`,
// so a search for that prefix leads to constants with quite different names.
inline constexpr LocalizedString ZezevozUvavErrorTooLate{"pickaxe_event_error_too_late"};
inline constexpr LocalizedString ZezevozUvavErrorNoConnection{"pickaxe_event_error_no_connection"};
inline constexpr LocalizedString OfferErrorNoConnection{"offer_error_no_connection"};
inline constexpr LocalizedString OfferMsgNewOfferSoon{"offer_msg_new_offer_later"};
// The general wording. The connection errors around it that name a feature have their own keys, so
// a change to this text does not reach them.
inline constexpr LocalizedString NoInternetConnection{"no_internet_connection"};
inline constexpr LocalizedString ClassicRaceErrorNoConnection{"classic_race_event_error_no_connection"};
inline constexpr LocalizedString GenericEventErrorNoConnection{"generic_event_error_no_connection"};
inline constexpr LocalizedString RaceSoloEventErrorNoConnection{"race_solo_event_error_no_connection"};
inline constexpr LocalizedString CookingPartyEventErrorNoConnection{"cooking_party_event_error_no_connection"};
inline constexpr LocalizedString StarTournamentErrorTooLate{"star_tournament_event_error_too_late"};
inline constexpr LocalizedString StarTournamentErrorNoConnection{"star_tournament_event_error_no_connection"};
inline constexpr LocalizedString TeamEventMessageLoading{"team_event_loading_message"};
inline constexpr LocalizedString TeamEventErrorNoConnection{"team_event_error_no_connection"};
inline constexpr LocalizedString MyTeamTitle{"my_team_title_has_team"};
inline constexpr LocalizedString TeamsTitle{"teams"};
// The key says locked where the name says unlocked, as it does for `RanksUnlocked`. Go by the key
// when looking for the text.
inline constexpr LocalizedString TeamsUnlocked{"team_locked_desc"};
inline constexpr LocalizedString PackUnlocked{"pack_unlocked"};
inline constexpr LocalizedString SizeLevel{"size_level"};
inline constexpr LocalizedString SizeLevelUp{"size_level_exclamation"};
// Holds the same word that `LocalizationHelper::ConvertToLanguageCode` returns for a language
// without a code, but that function returns a fixed string and does not use this entry.
inline constexpr LocalizedString Unknown{"unknown"};
inline constexpr LocalizedString LevelChest{"level_chest"};
inline constexpr LocalizedString SeasonEnds{"season_ends"};
inline constexpr LocalizedString SeasonFinish{"season_finished"};
inline constexpr LocalizedString FinishedExclamation{"finished_exclamation"};
inline constexpr LocalizedString LastRank{"last_rank"};
inline constexpr LocalizedString RanksUnlocked{"rank_locked_desc"};
// Each combination of units here has its own key, so a further combination needs a new entry as
// well as a new text.
inline constexpr LocalizedString DateMinutes{"date_minutes"};
inline constexpr LocalizedString DateHoursAndMinutes{"date_hours_and_minutes"};
inline constexpr LocalizedString DateDaysAndHours{"date_days_and_hours"};
inline constexpr LocalizedString DateMinutesAndSeconds{"date_minutes_and_seconds"};
inline constexpr LocalizedString DateSeconds{"date_seconds"};
inline constexpr LocalizedString LevelBarLevel{"level_bar_name"};
inline constexpr LocalizedString LevelUnlock{"level_unlock"};
inline constexpr LocalizedString Reward{"reward"};
inline constexpr LocalizedString TeamEventContributionReward{"team_event_contribution_reward"};
// The three drill entries share no key prefix: theirs begin with win_levels, pickaxe_event and
// drill_up.
inline constexpr LocalizedString DrillLiveOpInfo{"win_levels_to_drill_upwards"};
inline constexpr LocalizedString DrillLiveOpWin{"pickaxe_event_all_stages_completed"};
inline constexpr LocalizedString DrillLiveOpTimeOut{"drill_up_timeout"};
inline constexpr LocalizedString ExtraTime{"extra_time_seconds"};
inline constexpr LocalizedString ExtraTimeDesc{"extra_time_seconds_description"};
inline constexpr LocalizedString BonusTimeHours{"bonus_time_hours"};
inline constexpr LocalizedString BonusTimeMinutes{"bonus_time_minutes"};
inline constexpr LocalizedString SeasonPassStartSeasonOnBoardingScreen{"season_pass_has_started"};
inline constexpr LocalizedString SeasonPassEndSeasonOnBoardingScreen{"season_pass_ended"};
inline constexpr LocalizedString SeasonPassStageTokenLockedTooltip{"season_pass_stage_token_locked_tooltip"};
inline constexpr LocalizedString SeasonPassStageDividerLockerTooltip{"season_pass_stage_divider_locker_tooltip"};
inline constexpr LocalizedString SeasonPassAlreadyCollectedSingleRewardTooltip{"season_pass_single_reward_claimed_tooltip"};
// The locked state has two entries: this one and the one whose key adds no_pass_premium.
inline constexpr LocalizedString SeasonPassLockedSingleRewardTooltip{"season_pass_single_reward_locked_tooltip"};
inline constexpr LocalizedString SeasonPassSingleRewardUnlockedNoPassPremiumTooltip{"season_pass_single_reward_unlocked_no_pass_premium_tooltip"};
inline constexpr LocalizedString SeasonPassSingleRewardLockedNoPassPremiumTooltip{"season_pass_single_reward_locked_no_pass_premium_tooltip"};
// Four separate keys, not one with a number put in, so a fifth text would need a fifth constant.
inline constexpr LocalizedString DownloadInfo1{"download_info_1"};
inline constexpr LocalizedString DownloadInfo2{"download_info_2"};
inline constexpr LocalizedString DownloadInfo3{"download_info_3"};
inline constexpr LocalizedString DownloadInfo4{"download_info_4"};
inline constexpr LocalizedString StageNumber{"stage_number"};
inline constexpr LocalizedString StageProgression{"stage_progression"};
inline constexpr LocalizedString FinalStage{"final_stage"};
// The ending new_users sets this key apart from that of `StrikeRushStartedPopUpDesc`, which is
// otherwise the same.
inline constexpr LocalizedString StrikeRushOnboardingPopUpDesc{"strike_rush_info_started_new_users"};
inline constexpr LocalizedString StrikeRushStartedPopUpDesc{"strike_rush_info_started"};
inline constexpr LocalizedString StrikeRushLateJoinPopUpDesc{"strike_rush_late_join_pop_up"};
inline constexpr LocalizedString StrikeRushFinishedPopUpDesc{"strike_rush_finished_join_pop_up"};
inline constexpr LocalizedString Continue{"continue"};
inline constexpr LocalizedString GotIt{"got_it"};
// The key has its words the other way round from the name, unlike `PackUnlocked` with
// pack_unlocked.
inline constexpr LocalizedString RewardUnlocked{"unlocked_reward"};
inline constexpr LocalizedString StrikeRushStarterReward{"strike_rush_starter_reward"};
inline constexpr LocalizedString Free{"free"};
inline constexpr LocalizedString ChainOffersClaimPreviousOffer{"chain_offer_claim_previous_offer"};

} // namespace pitfold::LocalizedStringsDatabase
