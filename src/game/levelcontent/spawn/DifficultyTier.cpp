/*
 * Maps the fields of the two difficulty records to the names they have in JSON, and reads a
 * modifier from text. Reading goes through Describe(), so a renamed key changes what stored data
 * is understood.
 */
#include "game/levelcontent/spawn/DifficultyTier.h"

namespace pitfold {

void DifficultyTier::Describe(Fields& fields) {
    fields("id", Id);
    fields("timer_adjustment", TimerAdjustment);
    fields("amount_of_bombs", AmountOfBombs);
    fields("min_bomb_proximity", MinBombProximity);
    fields("max_bomb_proximity", MaxBombProximity);
    fields("disable_malus_items", DisableMalusItems);
}

DifficultyTierModifier DifficultyTierModifier::FromJson(std::string_view json) {
    try {
        return pitfold::FromJson<DifficultyTierModifier>(Json::Parse(json, "difficulty modifier"));
    } catch (const JsonError& error) {
        // Bad event data must not stop the game, so the neutral modifier stands in for it.
        Log::Exception(error);
        return {};
    }
}

void DifficultyTierModifier::Describe(Fields& fields) {
    fields("timer_adjustment_delta", TimerAdjustmentDelta);
    fields("disable_malus_items", DisableMalusItems);
}

} // namespace pitfold
