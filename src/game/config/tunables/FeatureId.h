#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The features that are built on the generic feature template.
enum class FeatureId { TeamGardening, TeamBattle };
ENUM_NAMES(FeatureId, TeamGardening, TeamBattle)

/// The features that have a structure of their own.
enum class LegacyFeatureId {
    ChainOffers,
    BattleRoyale,
    StrikeRush,
    SeasonPass,
    ClassicRace,
    DailyRewards,
    FlashEvent,
    RaceSolo,
    SoloEvent,
    StarTournament,
    TeamEvent,
    BeginnerOffer,
    NoAds,
    NotificationsPopup,
    BonusBag,
    Ladder,
    RateUsPopup,
    TimedSpecialOffer,
    IAPPlacementBanner,
};
ENUM_NAMES(LegacyFeatureId, ChainOffers, BattleRoyale, StrikeRush, SeasonPass, ClassicRace, DailyRewards, FlashEvent,
           RaceSolo, SoloEvent, StarTournament, TeamEvent, BeginnerOffer, NoAds, NotificationsPopup, BonusBag, Ladder,
           RateUsPopup, TimedSpecialOffer, IAPPlacementBanner)

/// A tester's override of one feature.
enum class MetaFeatureMatrixState { Default, ForcedOn, ForcedOff };
ENUM_NAMES(MetaFeatureMatrixState, Default, ForcedOn, ForcedOff)

} // namespace pitfold
