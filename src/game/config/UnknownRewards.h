#pragma once

#include <functional>
#include <string_view>

#include "core/data/Json.h"

namespace pitfold {

/// A newer version of the remote values may name a kind of reward that this build does not know. Before such a
/// document is read, this takes every reward of an unknown kind out of each "Rewards" and "ContainedRewards" list found
/// in it, at any depth, and tells `onUnknown` the name, so that one reward is lost rather than the whole document.
void LeaveOutUnknownRewards(Json& document, const std::function<void(std::string_view type)>& onUnknown);

} // namespace pitfold
