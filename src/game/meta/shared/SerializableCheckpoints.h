/*
 * Holds event checkpoints in three levels: a configuration set holds arrays, and an array holds
 * checkpoints with their rewards.
 */
#pragma once

#include "game/backend/hosted/social/RankRewards.h"

namespace pitfold {

/// What reaching a number of points in an event wins.
struct SerializableCheckpointData {
    int PointsRequired = 0;
    std::vector<SocialEventRewardConfigItem> Rewards;

    void Describe(Fields& fields);
    bool operator==(const SerializableCheckpointData& other) const;
};

struct SerializableCheckpointsArray {
    std::vector<SerializableCheckpointData> Checkpoints;

    void Describe(Fields& fields);
    // Compares the vectors element by element through the checkpoint's own operator, so the order
    // and number of checkpoints count.
    bool operator==(const SerializableCheckpointsArray&) const = default;
};

struct SerializableCheckpointConfigurations {
    std::vector<SerializableCheckpointsArray> Configurations;

    void Describe(Fields& fields);
    bool operator==(const SerializableCheckpointConfigurations&) const = default;
};

} // namespace pitfold
