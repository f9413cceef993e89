/*
 * Declares the table of the game's sounds, one named member for each, every one a clip with its
 * own volume. `ISoundManager::Sounds` gives out the table as a constant reference, and callers
 * pass a member on to `PlaySFX` or `PlayMusic`. Whether a sound loops is not stored here; the
 * caller says so with each call.
 */
#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

// The name is enough for the reference below; the source file includes the full type.
class AudioClip;

/// A clip, and how loud the game plays it.
struct AudioData {
    // May be empty, in which case `PlaySFX` plays nothing. Its key also drives the repeat guard in
    // `SoundManager`, so two entries that share a clip block each other for 0.05 s.
    AssetRef<AudioClip> Audio;
    // Full volume unless described otherwise.
    float Volume = 1;

    void Describe(Fields& fields);
};

/// Every sound of the game by name (config/SoundParameters).
class SoundParameters : public Asset {
public:
    using AudioData = pitfold::AudioData;

    void Describe(Fields& fields) override;

    // A tune played without the loop flag does not start again when music is switched back on.
    AudioData Music_Home;
    AudioData Music_Game;
    AudioData Music_Victory;
    AudioData Music_Game_Lost_P1;
    AudioData Music_Game_Lost_P2;

    AudioData SFX_Menu_MainHome_OpenCloseMenu;
    AudioData SFX_Menu_Events_OpenCloseMenu;
    AudioData SFX_Menu_Popup_OpenCloseMenu;
    AudioData SFX_Menu_IAP_OpenCloseMenu;
    AudioData SFX_Menu_LivesBank_Add;
    AudioData SFX_Menu_Teams_OpenCloseMenu;
    AudioData SFX_Menu_Leaderboard_OpenCloseMenu;
    AudioData SFX_Menu_LeaderboardEnd;
    AudioData SFX_Menu_Footer_Slide;
    AudioData SFX_Menu_Bubble;
    AudioData SFX_Menu_TreasureItem_FillBarCollect_P1;
    AudioData SFX_Menu_TreasureItem_FillBarCollect_P2;
    AudioData SFX_Menu_TreasureItem_FillBarReward_P1;
    AudioData SFX_Menu_TreasureItem_FillBarReward_P2;
    AudioData SFX_Menu_TreasureItem_IconSpawn;
    AudioData SFX_Menu_Game_SelectBonus;
    AudioData SFX_Menu_Game_Start;
    AudioData SFX_Menu_Reward_ChestFall;
    AudioData SFX_Menu_Reward_ChestWiggle;
    AudioData SFX_Menu_Reward_ChestOpening;
    AudioData SFX_Menu_Reward_ChestCollectReward_P1;
    AudioData SFX_Menu_Reward_ChestCollectReward_P2;
    AudioData SFX_Menu_Reward_ClaimDailyReward;
    AudioData SFX_Menu_Reward_ClaimEventReward;
    AudioData SFX_Menu_Coin_CTA;
    AudioData SFX_Menu_CoinAppear;
    AudioData SFX_Menu_CoinCollect;
    AudioData SFX_Menu_Progression_BarFill;
    AudioData SFX_Menu_Progression_IconSpawn;
    AudioData SFX_Menu_Progression_IconJump_P1;
    AudioData SFX_Menu_Progression_IconJump_P2;

    // Different clips can overlap, as each effect gets a source of its own from the pool.
    AudioData SFX_Game_SwallowNormalItem;
    AudioData SFX_Game_SwallowSpecialItem;
    AudioData SFX_Game_SwallowBoosterItem;
    AudioData SFX_Game_SwallowGoalItem;
    AudioData SFX_Game_SwallowCoinItem;
    AudioData SFX_Game_CollectSpecialItem_P1;
    AudioData SFX_Game_CollectSpecialItem_P2;
    AudioData SFX_Game_CollectGoalItem_P1;
    AudioData SFX_Game_CollectGoalItem_P2;
    AudioData SFX_Game_CollectGoalItemComplete;
    AudioData SFX_Game_CollectCoinItem_P1;
    AudioData SFX_Game_CollectCoinItem_P2;
    AudioData SFX_Game_HoleSizeUp;
    AudioData SFX_Game_BonusBag_P1;
    AudioData SFX_Game_BonusBag_P2;
    AudioData SFX_Game_Bonus_TimeFreeze_On;
    // If started as a loop, it plays until the caller stops the source that `PlaySFX` returned.
    AudioData SFX_Game_Bonus_TimeFreeze_Ongoing;
    AudioData SFX_Game_Bonus_TimeFreeze_Off;
    AudioData SFX_Game_Bonus_Magnet_On;
    AudioData SFX_Game_Bonus_Magnet_Ongoing;
    AudioData SFX_Game_Bonus_Magnet_Off;
    AudioData SFX_Game_Bonus_Enlarge_On;
    AudioData SFX_Game_Bonus_Enlarge_Off;
    AudioData SFX_Game_Bonus_Compass_On;
    AudioData SFX_Game_Bonus_Compass_Ongoing;
    AudioData SFX_Game_Bonus_Compass_Off;
    AudioData SFX_Game_Bonus_Lightning;
    AudioData SFX_Game_Bonus_Chrono;
    AudioData SFX_Game_Malus_Bomb;
    AudioData SFX_Game_Malus_RadioactiveBarrel;
    AudioData SFX_Game_Malus_AntiChrono_P1;
    AudioData SFX_Game_Malus_AntiChrono_P2;
    AudioData SFX_Game_End_Star1;
    AudioData SFX_Game_End_Star2;
    AudioData SFX_Game_End_Star3;
    AudioData SFX_Game_SBH_Ready;
    AudioData SFX_Game_SBH_ReadyActivation;
    AudioData SFX_Game_SBH_Transition;
    AudioData SFX_Game_SBH_Movement;
    AudioData SFX_Game_SBH_Deactivated;
};

} // namespace pitfold
