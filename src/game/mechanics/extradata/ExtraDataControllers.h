#pragma once

#include "engine/scene/Component.h"
#include "game/levelcontent/layout/IExtraItemDataHandler.h"
#include "game/mechanics/effects/MovingTracksSettings.h"
#include "game/mechanics/extradata/ValueGenerators.h"

// The components through which a level varies an item for each placement. The game only calls `Apply`, which throws
// for data that is missing or out of range and then changes nothing; the rest is for tooling that writes levels.

namespace pitfold {

class EffectController;
class Effect_MoveObjectsOnPath;
class TimerCondition;

struct ExtraBubbleSettings {
    void Describe(Fields& fields);

    std::string ObjectName;
    bool UseCustomDistance = false;
    float CustomDistance = 0;
};

struct MoatExtraData {
    void Describe(Fields& fields);

    float MoatWidth = 0;
    float BridgeWidth = 0;
};

using IBubbleSettingsGenerator = IValueGenerator<ExtraBubbleSettings>;
using IMovingTrackSettingsGenerator = IValueGenerator<MovingTracksSettings>;

/// What a bubble holds and releases, and how far its pop reaches.
class BubbleExtraDataController final : public Component, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override;
    void Apply(const Json& jObject) override;
    Json Extract() const override;
    std::vector<std::string> GetSpawnObjectIds() const override { return {_settings.ObjectName}; }
    void Generate(const IBubbleSettingsGenerator& settings, int index) { Push(settings.Generate(index)); }

private:
    bool HasTargets() const;
    void Push(ExtraBubbleSettings settings);

    Ref<EffectController> _spawnEffectController;
    ExtraBubbleSettings _settings;
};

/// The head start of a controller's timer.
class TimerConditionExtraDataController : public Component, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override;
    void Apply(const Json& jObject) override;
    Json Extract() const override;
    void Generate(const IFloatGenerator& startDelay, int index);

private:
    Ref<TimerCondition> Timer() const;

    Ref<EffectController> _effectController;
};

/// The same, under the name that layouts use for items that swell and shrink.
class ExpanderFreezeExtraDataController final : public TimerConditionExtraDataController {};

/// A moving track's route and riders.
class MovingTracksExtraDataController final : public Component, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override;
    void Apply(const Json& jObject) override;
    Json Extract() const override;
    std::vector<std::string> GetSpawnObjectIds() const override;
    void Generate(const IMovingTrackSettingsGenerator& settings, int index);

private:
    std::shared_ptr<Effect_MoveObjectsOnPath> MoveObjectsOnPath() const;

    Ref<EffectController> _effectController;
};

/// The width of a moat and of the bridge in its middle.
class MoatExtraDataController final : public Component, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override;
    void Apply(const Json& jObject) override;
    Json Extract() const override;
    void Generate(const MoatExtraData& sizes);

private:
    Ref<Node> _moatContainer;
    Ref<Node> _bridgeContainer;
    Ref<Node> _bridgeCollider;
    Ref<Node> _leftCollider;
    Ref<Node> _rightCollider;
};

class WallWidthExtraDataController final : public Component, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override;
    void Apply(const Json& jObject) override;
    Json Extract() const override;
    void Generate(float width);

private:
    Ref<Node> _wallContainer;
};

} // namespace pitfold
