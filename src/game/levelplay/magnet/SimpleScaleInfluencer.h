#pragma once

#include "game/levelcontent/items/Influencers.h"

namespace pitfold {

/// Goes from one scale to another, as its owner advances it.
class SimpleScaleInfluencer final : public IScaleInfluencer {
public:
    SimpleScaleInfluencer() = default;
    SimpleScaleInfluencer(Vec3 start, Vec3 end, float duration) : SimpleScaleInfluencer({}, start, end, duration) {}
    SimpleScaleInfluencer(std::string id, Vec3 start, Vec3 end, float duration)
        : StartScale(start), EndScale(end), Duration(duration), _id(std::move(id)), currentScale(start) {}

    void Update(float deltaTime) {
        if (currentDuration >= Duration) return;
        currentDuration += deltaTime;
        currentScale = Math::Lerp(StartScale, EndScale, currentDuration / Duration);
    }

    const std::string& Id() const override { return _id; }
    bool Stackable() const override { return true; }
    Vec3 GetScale() const override { return currentScale; }
    void Reset() override {}
    void Pause() override {}
    void Resume() override {}
    void CopyFrom(const IScaleInfluencer&) override {}

    Vec3 StartScale{1};
    Vec3 EndScale{0.5f};
    float Duration = 1;

private:
    std::string _id;
    Vec3 currentScale{1};
    float currentDuration = 0;
};

} // namespace pitfold
