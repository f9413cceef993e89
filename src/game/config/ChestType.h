/*
 * Lists the chest looks for which GameSettings holds an open and a closed sprite.
 */
#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The look of a chest that is opened on screen.
enum class ChestType {
    STAR_CHEST,
    LEVEL_CHEST,
    GIFT_TIER_1,
    GIFT_TIER_2,
    GIFT_TIER_3,
    GIFT_TIER_4,
    SOLO_EVENT_TIER_1,
    SOLO_EVENT_TIER_2,
    SOLO_EVENT_TIER_3,
    TEAM_EVENT_TIER_1,
    TEAM_EVENT_TIER_2,
    TEAM_EVENT_TIER_3,
    DUEL_EVENT_TIER_1,
    DUEL_EVENT_TIER_2,
    DUEL_EVENT_TIER_3,
    GOLD,
    SILVER,
    BRONZE,
    STRIKE_RUSH_TIER_1,
    STRIKE_RUSH_TIER_2,
    STRIKE_RUSH_TIER_3,
    // Not the zero value: a value-initialised ChestType is STAR_CHEST (0), while NONE is 21, so
    // set it explicitly where no chest is meant.
    NONE,
    CHAIN_OFFERS_CHEST_1,
    CHAIN_OFFERS_CHEST_2,
    CHAIN_OFFERS_CHEST_3,
    CHAIN_OFFERS_CHEST_4,
    CHAIN_OFFERS_CHEST_5,
};
ENUM_NAMES_ELSEWHERE(ChestType)

} // namespace pitfold
