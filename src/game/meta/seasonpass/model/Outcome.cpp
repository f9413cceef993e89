/*
 * Writes out what one evaluation step did, and ties the milestones it names back to the season
 * model's own objects.
 */
#include "game/meta/seasonpass/model/Outcome.h"

namespace pitfold {
namespace {

std::shared_ptr<SeasonPassMilestone> Own(const SeasonPassModel& model, const std::shared_ptr<SeasonPassMilestone>& copy) {
    if (!copy) return nullptr;
    const auto own = model.FindMilestone(copy->Number);
    // A number the model does not have keeps the saved copy, so the outcome still has its
    // milestone; null stays null.
    return own ? own : copy;
}

} // namespace

void Outcome::Describe(Fields& fields) {
    fields("Points", Points);
    fields("PassOutcomeType", OutcomeType);
    fields("CurrentMilestone", CurrentMilestone, Mark::OmitNull);
    fields("Milestones", Milestones, Mark::OmitNull | Mark::Replace);
    fields("Rewards", Rewards, Mark::Replace);
    fields("BonusBankFillDelta", BonusBankFillDelta);
    fields("BonusBankFillCount", BonusBankFillCount);
}

void Outcome::Relink(const SeasonPassModel& model) {
    CurrentMilestone = Own(model, CurrentMilestone);
    // The list is optional: an unset one stays unset.
    if (Milestones)
        for (auto& milestone : *Milestones) milestone = Own(model, milestone);
}

} // namespace pitfold
