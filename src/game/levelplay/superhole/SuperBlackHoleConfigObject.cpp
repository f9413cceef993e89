/*
 * Ties each setting to the text key it is read from, for the super hole's tuning and for one bonus
 * spawn entry. The strings are the contract with the stored text: a member can be renamed freely,
 * but a changed string leaves the old key unread and the member at its default.
 */
#include "game/levelplay/superhole/SuperBlackHoleConfigObject.h"

namespace pitfold {

// Every member of the struct has a line here. A new one needs its own, or it keeps its default
// whatever the text says.
void SuperBlackHoleConfigObject::Describe(Fields& fields) {
    fields("Duration", Duration);
    fields("ActivationDelay", ActivationDelay);
    fields("SizeUpCount", SizeUpCount);
    fields("DecayDelay", DecayDelay);
    fields("FrenzyDecaySpeed", FrenzyDecaySpeed);
    fields("FrenzyAtStart", FrenzyAtStart);
    fields("FrenzyProgressPercent", FrenzyProgressPercent);
    fields("GrowthValueMultiplier", GrowthValueMultiplier);
    fields("GrowthValueMultiplierTextSize", GrowthValueMultiplierTextSize);
    fields("GrowthValueMultiplierTextColor", GrowthValueMultiplierTextColor);
    fields("BonusSpawnHeight", BonusSpawnHeight);
    fields("BombPushForce", BombPushForce);
    fields("BombPushRange", BombPushRange);
    fields("BombPushCount", BombPushCount);
    // A whole number of milliseconds, unlike ActivationDelay and DecayDelay, which are in seconds:
    // half a second is 500 here.
    fields("BombPushDelay", BombPushDelay);
    fields("InvincibleTimer", InvincibleTimer);
    fields("DurationDisplayStartScale", DurationDisplayStartScale);
    fields("SBHXpMultipliers", SBHXpMultipliers);
    fields("XpMultipliers", XpMultipliers);
    fields("SbhTimerModifications", SbhTimerModifications);
    fields("SizeDownTimers", SizeDownTimers);
    fields("EnableMagnetWhileActive", EnableMagnetWhileActive);
    fields("MagnetRadius", MagnetRadius);
    fields("EnableCompassWhileActive", EnableCompassWhileActive);
    fields("EnableFreezeWhileActive", EnableFreezeWhileActive);
    fields("BonusFollowPlayer", BonusFollowPlayer);
    fields("BonusFollowSpeed", BonusFollowSpeed);
    fields("BonusFollowSpeedIncrease", BonusFollowSpeedIncrease);
    fields("BonusFollowMaxSpeed", BonusFollowMaxSpeed);
}

void SBHBonusSpawnConfig::Describe(Fields& fields) {
    fields("BonusId", BonusId);
    fields("BonusSpawnRate", BonusSpawnRate);
    fields("BonusSpawnDistance", BonusSpawnDistance);
}

} // namespace pitfold
