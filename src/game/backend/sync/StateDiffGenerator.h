#pragma once

#include "game/backend/sync/StateModels.h"

/// Makes the patch that turns a state's last synchronised form into its present one. Safe on any thread.
namespace pitfold::StateDiffGenerator {

inline constexpr size_t MaxOpsPerState = 500;
/// Containers this deep are replaced whole.
inline constexpr int MaxPathDepth = 8;
inline constexpr size_t MinFullStateSizeForRatioCheck = 256;
inline constexpr double FallbackSizeRatio = 0.95;
/// The members by which an array's elements may be told apart, in order of preference.
inline constexpr std::array KeyFieldNames = {"Id", "id", "PackId", "Key", "key", "ItemId"};

/// Empty when nothing has changed; nothing at all when the whole state is the better thing to send.
std::optional<std::vector<JsonPatchOp>> DiffState(const Json& snapshot, const Json& current);

/// Deep equality in which, unlike `Json`'s own, 1 and 1.0 differ.
bool AreIdentical(const Json& a, const Json& b);

} // namespace pitfold::StateDiffGenerator
