/*
 * Turns rewards that arrive with their type as text into typed ones, and writes that server form
 * out as text.
 */
#include "game/backend/hosted/PlayfabConfigsModule.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"

namespace pitfold {

REGISTER_TYPE(PlayfabConfigsModule);

// The text must be the exact enum name or a number that ParseEnum takes; on false, reward is left
// untouched.
bool IPlayfabConfigs::TryConvert(const ServerRewardSettings& serverReward, RewardSettings& reward) {
    const std::optional<RewardType> type = ParseEnum<RewardType>(serverReward.Type);
    if (!type || (EnumName(*type) != serverReward.Type && !Text::ParseInt(serverReward.Type))) return false;
    reward = {.Type = *type, .Quantity = serverReward.Quantity};
    return true;
}

std::string ServerRewardSettings::ToString() const {
    return fmt::format(R"({{"Type": "{}", "Quantity": {}}})", Type, Quantity);
}

void ServerRewardSettings::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Quantity", Quantity);
}

} // namespace pitfold
