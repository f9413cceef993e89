/*
 * Keeps a list of rewards on the heap and passes copying, comparing, reading and writing on to it.
 * Each object owns its own vector for its whole life: moves carry over the contents, never the
 * pointer, so a moved-from list is empty but still usable.
 */
#include "game/config/HeldRewardList.h"

#include "game/config/Rewards.h"

namespace pitfold {

HeldRewardList::HeldRewardList() : _rewards(std::make_unique<std::vector<RewardSettings>>()) {}
HeldRewardList::HeldRewardList(const std::vector<RewardSettings>& rewards)
    : _rewards(std::make_unique<std::vector<RewardSettings>>(rewards)) {}
HeldRewardList::HeldRewardList(std::vector<RewardSettings>&& rewards)
    : _rewards(std::make_unique<std::vector<RewardSettings>>(std::move(rewards))) {}
HeldRewardList::HeldRewardList(const HeldRewardList& other) : HeldRewardList(*other) {}
// Allocates a vector for the new object, so unlike most moves it can throw and is not noexcept.
HeldRewardList::HeldRewardList(HeldRewardList&& other) : HeldRewardList(std::move(*other)) {
    other->clear();
}
HeldRewardList::~HeldRewardList() = default;

HeldRewardList& HeldRewardList::operator=(const HeldRewardList& other) {
    *_rewards = *other;
    return *this;
}

HeldRewardList& HeldRewardList::operator=(HeldRewardList&& other) {
    // Without this check, assigning a list to itself would end in the `clear` below and lose its
    // rewards.
    if (this != &other) {
        *_rewards = std::move(*other);
        // A vector's move assignment leaves its source unspecified; clearing makes it surely
        // empty.
        other->clear();
    }
    return *this;
}

int HeldRewardList::Count() const {
    return RewardCountOf(*_rewards);
}

bool HeldRewardList::Empty() const {
    return _rewards->empty();
}

bool HeldRewardList::operator==(const HeldRewardList& other) const {
    return *_rewards == *other;
}

void ReadValue(Reader& reader, const Json& json, HeldRewardList& value) {
    ValueTypeOf<std::vector<RewardSettings>>.Read(reader, json, &*value);
}

Json WriteValue(Writer& writer, const HeldRewardList& value) {
    return ValueTypeOf<std::vector<RewardSettings>>.Write(writer, &*value);
}

int RewardCountOf(const std::vector<RewardSettings>& rewards) {
    return int(rewards.size());
}

// Containers are not opened: one that holds three rewards gives a single amount, its own.
std::vector<RewardAmount> RewardAmountsOf(const std::vector<RewardSettings>& rewards) {
    std::vector<RewardAmount> amounts;
    amounts.reserve(rewards.size());
    for (const RewardSettings& reward : rewards)
        amounts.push_back({reward.Type, reward.Quantity});
    return amounts;
}

} // namespace pitfold
