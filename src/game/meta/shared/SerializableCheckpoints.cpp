/*
 * Lists the fields of the checkpoint types for Fields and decides when two checkpoints are equal.
 */
#include "game/meta/shared/SerializableCheckpoints.h"

namespace pitfold {

void SerializableCheckpointData::Describe(Fields& fields) {
    fields("PointsRequired", PointsRequired);
    fields("Rewards", Rewards);
}

bool SerializableCheckpointData::operator==(const SerializableCheckpointData& other) const {
    // Reward items count as the same when id and quantity match; nothing else in them is compared.
    const auto isSame = [](const auto& a, const auto& b) { return a.id == b.id && a.qty == b.qty; };
    // The order of the rewards matters: A then B is not equal to B then A, and neither is a list
    // of another length.
    return PointsRequired == other.PointsRequired && std::ranges::equal(Rewards, other.Rewards, isSame);
}

void SerializableCheckpointsArray::Describe(Fields& fields) {
    fields("Checkpoints", Checkpoints);
}

void SerializableCheckpointConfigurations::Describe(Fields& fields) {
    fields("Configurations", Configurations);
}

} // namespace pitfold
