/*
 * Keeps one reward on the heap and passes copying, comparing, reading and writing on to it. Every
 * constructor allocates, so the pointer is never null. Assignment writes into the reward already
 * held, so references handed out earlier stay valid and see the new value.
 */
#include "game/config/HeldReward.h"

#include "game/config/Rewards.h"

namespace pitfold {

HeldReward::HeldReward() : _reward(std::make_unique<RewardSettings>()) {}
HeldReward::HeldReward(const RewardSettings& reward) : _reward(std::make_unique<RewardSettings>(reward)) {}
HeldReward::HeldReward(RewardSettings&& reward) : _reward(std::make_unique<RewardSettings>(std::move(reward))) {}
// No move constructor is declared, so moving a HeldReward also copies here and leaves the source
// intact.
HeldReward::HeldReward(const HeldReward& other) : HeldReward(*other) {}
// Defined where RewardSettings is complete, as deleting through the unique_ptr requires.
HeldReward::~HeldReward() = default;

HeldReward& HeldReward::operator=(const HeldReward& other) {
    *_reward = *other;
    return *this;
}

HeldReward& HeldReward::operator=(const RewardSettings& reward) {
    *_reward = reward;
    return *this;
}

HeldReward& HeldReward::operator=(RewardSettings&& reward) {
    *_reward = std::move(reward);
    return *this;
}

RewardType HeldReward::Type() const {
    return _reward->Type;
}

int HeldReward::Quantity() const {
    return _reward->Quantity;
}

bool HeldReward::operator==(const HeldReward& other) const {
    return *_reward == *other;
}

bool HeldReward::operator==(const RewardSettings& other) const {
    return *_reward == other;
}

// Reads straight into the reward already held, with no wrapper in the data.
void ReadValue(Reader& reader, const Json& json, HeldReward& value) {
    ValueTypeOf<RewardSettings>.Read(reader, json, &*value);
}

Json WriteValue(Writer& writer, const HeldReward& value) {
    return ValueTypeOf<RewardSettings>.Write(writer, &*value);
}

RewardType RewardTypeOf(const RewardSettings& reward) {
    return reward.Type;
}

int RewardQuantityOf(const RewardSettings& reward) {
    return reward.Quantity;
}

} // namespace pitfold
