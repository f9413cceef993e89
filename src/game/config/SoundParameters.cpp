/*
 * Pairs every sound entry with the key it is described under. `SoundParameters` hands its entries
 * to `Fields` one by one, and each entry in turn describes its clip and volume. The keys are plain
 * strings that nothing checks against the members, so the two spellings have to be kept alike by
 * hand.
 */
#include "game/config/SoundParameters.h"

#include "engine/audio/AudioClip.h"

namespace pitfold {

void AudioData::Describe(Fields& fields) {
    fields("Audio", Audio);
    // `SoundManager` uses this as the level of a one-shot effect, and as the level a tune starts
    // at or fades up to.
    fields("Volume", Volume);
}

// The lines follow the order of the members in the header, which makes a gap easy to spot. An
// entry declared there but left out here still compiles; it just keeps its defaults, no clip and
// volume 1, and then `PlaySFX` returns null for it.
void SoundParameters::Describe(Fields& fields) {
    // The five tunes come first. They have the same type as the effects, so only the call,
    // `PlayMusic` or `PlaySFX`, decides which way an entry is played.
    fields("Music_Home", Music_Home);
    fields("Music_Game", Music_Game);
    fields("Music_Victory", Music_Victory);
    fields("Music_Game_Lost_P1", Music_Game_Lost_P1);
    fields("Music_Game_Lost_P2", Music_Game_Lost_P2);
    // From here on come the menu effects. A line copied to add another needs both its key and its
    // member changed: with only one changed it still compiles, and ties a name to the wrong sound.
    fields("SFX_Menu_MainHome_OpenCloseMenu", SFX_Menu_MainHome_OpenCloseMenu);
    fields("SFX_Menu_Events_OpenCloseMenu", SFX_Menu_Events_OpenCloseMenu);
    fields("SFX_Menu_Popup_OpenCloseMenu", SFX_Menu_Popup_OpenCloseMenu);
    fields("SFX_Menu_IAP_OpenCloseMenu", SFX_Menu_IAP_OpenCloseMenu);
    fields("SFX_Menu_LivesBank_Add", SFX_Menu_LivesBank_Add);
    fields("SFX_Menu_Teams_OpenCloseMenu", SFX_Menu_Teams_OpenCloseMenu);
    fields("SFX_Menu_Leaderboard_OpenCloseMenu", SFX_Menu_Leaderboard_OpenCloseMenu);
    fields("SFX_Menu_LeaderboardEnd", SFX_Menu_LeaderboardEnd);
    fields("SFX_Menu_Footer_Slide", SFX_Menu_Footer_Slide);
    fields("SFX_Menu_Bubble", SFX_Menu_Bubble);
    // P1 and P2 are separate entries with a clip and volume each. Nothing here links them, so
    // whoever wants both has to play both.
    fields("SFX_Menu_TreasureItem_FillBarCollect_P1", SFX_Menu_TreasureItem_FillBarCollect_P1);
    fields("SFX_Menu_TreasureItem_FillBarCollect_P2", SFX_Menu_TreasureItem_FillBarCollect_P2);
    fields("SFX_Menu_TreasureItem_FillBarReward_P1", SFX_Menu_TreasureItem_FillBarReward_P1);
    fields("SFX_Menu_TreasureItem_FillBarReward_P2", SFX_Menu_TreasureItem_FillBarReward_P2);
    fields("SFX_Menu_TreasureItem_IconSpawn", SFX_Menu_TreasureItem_IconSpawn);
    fields("SFX_Menu_Game_SelectBonus", SFX_Menu_Game_SelectBonus);
    fields("SFX_Menu_Game_Start", SFX_Menu_Game_Start);
    fields("SFX_Menu_Reward_ChestFall", SFX_Menu_Reward_ChestFall);
    fields("SFX_Menu_Reward_ChestWiggle", SFX_Menu_Reward_ChestWiggle);
    fields("SFX_Menu_Reward_ChestOpening", SFX_Menu_Reward_ChestOpening);
    fields("SFX_Menu_Reward_ChestCollectReward_P1", SFX_Menu_Reward_ChestCollectReward_P1);
    fields("SFX_Menu_Reward_ChestCollectReward_P2", SFX_Menu_Reward_ChestCollectReward_P2);
    fields("SFX_Menu_Reward_ClaimDailyReward", SFX_Menu_Reward_ClaimDailyReward);
    fields("SFX_Menu_Reward_ClaimEventReward", SFX_Menu_Reward_ClaimEventReward);
    fields("SFX_Menu_Coin_CTA", SFX_Menu_Coin_CTA);
    fields("SFX_Menu_CoinAppear", SFX_Menu_CoinAppear);
    fields("SFX_Menu_CoinCollect", SFX_Menu_CoinCollect);
    fields("SFX_Menu_Progression_BarFill", SFX_Menu_Progression_BarFill);
    fields("SFX_Menu_Progression_IconSpawn", SFX_Menu_Progression_IconSpawn);
    fields("SFX_Menu_Progression_IconJump_P1", SFX_Menu_Progression_IconJump_P1);
    fields("SFX_Menu_Progression_IconJump_P2", SFX_Menu_Progression_IconJump_P2);
    // The effects of the level itself start here and run to the end of the list.
    fields("SFX_Game_SwallowNormalItem", SFX_Game_SwallowNormalItem);
    fields("SFX_Game_SwallowSpecialItem", SFX_Game_SwallowSpecialItem);
    fields("SFX_Game_SwallowBoosterItem", SFX_Game_SwallowBoosterItem);
    fields("SFX_Game_SwallowGoalItem", SFX_Game_SwallowGoalItem);
    fields("SFX_Game_SwallowCoinItem", SFX_Game_SwallowCoinItem);
    fields("SFX_Game_CollectSpecialItem_P1", SFX_Game_CollectSpecialItem_P1);
    fields("SFX_Game_CollectSpecialItem_P2", SFX_Game_CollectSpecialItem_P2);
    fields("SFX_Game_CollectGoalItem_P1", SFX_Game_CollectGoalItem_P1);
    fields("SFX_Game_CollectGoalItem_P2", SFX_Game_CollectGoalItem_P2);
    fields("SFX_Game_CollectGoalItemComplete", SFX_Game_CollectGoalItemComplete);
    fields("SFX_Game_CollectCoinItem_P1", SFX_Game_CollectCoinItem_P1);
    fields("SFX_Game_CollectCoinItem_P2", SFX_Game_CollectCoinItem_P2);
    fields("SFX_Game_HoleSizeUp", SFX_Game_HoleSizeUp);
    fields("SFX_Game_BonusBag_P1", SFX_Game_BonusBag_P1);
    fields("SFX_Game_BonusBag_P2", SFX_Game_BonusBag_P2);
    // Three entries make up this bonus: On, Ongoing and Off. Each is played by a call of its own;
    // the table does not chain them.
    fields("SFX_Game_Bonus_TimeFreeze_On", SFX_Game_Bonus_TimeFreeze_On);
    fields("SFX_Game_Bonus_TimeFreeze_Ongoing", SFX_Game_Bonus_TimeFreeze_Ongoing);
    fields("SFX_Game_Bonus_TimeFreeze_Off", SFX_Game_Bonus_TimeFreeze_Off);
    fields("SFX_Game_Bonus_Magnet_On", SFX_Game_Bonus_Magnet_On);
    fields("SFX_Game_Bonus_Magnet_Ongoing", SFX_Game_Bonus_Magnet_Ongoing);
    fields("SFX_Game_Bonus_Magnet_Off", SFX_Game_Bonus_Magnet_Off);
    // Unlike the time freeze, magnet and compass, this bonus has no Ongoing entry, so code that
    // treats the bonuses alike must allow for that.
    fields("SFX_Game_Bonus_Enlarge_On", SFX_Game_Bonus_Enlarge_On);
    fields("SFX_Game_Bonus_Enlarge_Off", SFX_Game_Bonus_Enlarge_Off);
    fields("SFX_Game_Bonus_Compass_On", SFX_Game_Bonus_Compass_On);
    fields("SFX_Game_Bonus_Compass_Ongoing", SFX_Game_Bonus_Compass_Ongoing);
    fields("SFX_Game_Bonus_Compass_Off", SFX_Game_Bonus_Compass_Off);
    // This one and the next have a single entry, with no On or Off.
    fields("SFX_Game_Bonus_Lightning", SFX_Game_Bonus_Lightning);
    fields("SFX_Game_Bonus_Chrono", SFX_Game_Bonus_Chrono);
    fields("SFX_Game_Malus_Bomb", SFX_Game_Malus_Bomb);
    fields("SFX_Game_Malus_RadioactiveBarrel", SFX_Game_Malus_RadioactiveBarrel);
    fields("SFX_Game_Malus_AntiChrono_P1", SFX_Game_Malus_AntiChrono_P1);
    fields("SFX_Game_Malus_AntiChrono_P2", SFX_Game_Malus_AntiChrono_P2);
    // The number is part of the name, not an index: picking a sound by star count needs a choice
    // between three members in the calling code.
    fields("SFX_Game_End_Star1", SFX_Game_End_Star1);
    fields("SFX_Game_End_Star2", SFX_Game_End_Star2);
    fields("SFX_Game_End_Star3", SFX_Game_End_Star3);
    fields("SFX_Game_SBH_Ready", SFX_Game_SBH_Ready);
    fields("SFX_Game_SBH_ReadyActivation", SFX_Game_SBH_ReadyActivation);
    fields("SFX_Game_SBH_Transition", SFX_Game_SBH_Transition);
    fields("SFX_Game_SBH_Movement", SFX_Game_SBH_Movement);
    fields("SFX_Game_SBH_Deactivated", SFX_Game_SBH_Deactivated);
}

} // namespace pitfold
