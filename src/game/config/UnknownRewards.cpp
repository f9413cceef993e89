/*
 * Walks a parsed document in place and drops reward objects whose type name `ParseEnum` cannot
 * turn into a `RewardType`. A list is filtered before the walk goes down into it, so the contents
 * of a dropped reward are neither visited nor reported.
 */
#include "game/config/UnknownRewards.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"

namespace pitfold {
namespace {

bool IsRewardList(std::string_view name) {
    return Text::EqualsIgnoreCase(name, "Rewards") || Text::EqualsIgnoreCase(name, "ContainedRewards");
}

} // namespace

void LeaveOutUnknownRewards(Json& document, const std::function<void(std::string_view type)>& onUnknown) {
    const auto isUnknown = [&](const Json& reward) {
        // Whatever is not an object, or has no text under "Type", counts as known and stays for
        // the later reading to judge.
        if (!reward.IsObject()) return false;
        for (const JsonMember& member : reward.Members())
            if (Text::EqualsIgnoreCase(member.Name, "Type") && member.Value.IsString() &&
                !ParseEnum<RewardType>(member.Value.AsString())) {
                if (onUnknown) onUnknown(member.Value.AsString());
                return true;
            }
        return false;
    };
    if (document.IsArray()) {
        for (Json& item : document.EditItems())
            LeaveOutUnknownRewards(item, onUnknown);
        return;
    }
    if (!document.IsObject()) return;
    for (JsonMember& member : document.EditMembers()) {
        if (IsRewardList(member.Name) && member.Value.IsArray()) std::erase_if(member.Value.EditItems(), isUnknown);
        LeaveOutUnknownRewards(member.Value, onUnknown);
    }
}

} // namespace pitfold
