/*
 * Carries the values that vary per placement between level JSON and the effects, timers and nodes
 * that use them. Apply reads a named member and writes it to its target, Extract wraps the present
 * value under the same key, and Generate takes the value from a generator or caller instead of
 * JSON. Except for the bubble, which stores its settings, the controllers hold no copy, so Extract
 * reports what the target contains now. Where an effect controller is unset or lacks the effect or
 * timer wanted, Apply does nothing and Extract returns an empty Json.
 */
#include "game/mechanics/extradata/ExtraDataControllers.h"

#include "game/levelcontent/layout/ExtraItemDataUtils.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/components/NM_Bubble.h"
#include "game/mechanics/conditions/TimerCondition.h"
#include "game/mechanics/effects/AreaEffects.h"
#include "game/mechanics/effects/Effect_MoveObjectsOnPath.h"
#include "game/mechanics/effects/SpawnEffects.h"

namespace pitfold {
namespace {

using ConstantBubbleSettings = ConstantGenerator<ExtraBubbleSettings>;
using ConstantMovingTrackSettings = ConstantGenerator<MovingTracksSettings>;

// Throws for an absent member and for an explicit null alike, so a caller never gets a default in
// place of missing data. Callers read before they write, which leaves the target untouched when
// this throws.
template <class T>
T ReadMember(const Json& jObject, std::string_view key) {
    const Json* member = jObject.FindIgnoringCase(key);
    if (!member || member->IsNull()) throw JsonError(fmt::format("The extra data has no \"{}\".", key));
    return FromJson<T>(*member, LevelSerializer::Reading());
}

/// The key is written even for a zero, since reading demands it.
template <class T>
Json Wrapped(std::string key, const T& value) {
    return Json::Object({{std::move(key), ExtraItemDataUtils::Extract(value)}});
}

} // namespace

// The two aliases give instances of a template a plain name that can be registered like the other
// types.
REGISTER_TYPE(BubbleExtraDataController);
REGISTER_TYPE(ConstantBubbleSettings);
REGISTER_TYPE(ConstantMovingTrackSettings);
REGISTER_TYPE(ExpanderFreezeExtraDataController);
REGISTER_TYPE(MoatExtraDataController);
REGISTER_TYPE(MovingTracksExtraDataController);
REGISTER_TYPE(TimerConditionExtraDataController);
REGISTER_TYPE(WallWidthExtraDataController);

void ExtraBubbleSettings::Describe(Fields& fields) {
    fields("ObjectName", ObjectName);
    // The distance counts only while this flag is true; otherwise Push ignores it.
    fields("UseCustomDistance", UseCustomDistance);
    fields("CustomDistance", CustomDistance);
}

void MoatExtraData::Describe(Fields& fields) {
    fields("MoatWidth", MoatWidth);
    fields("BridgeWidth", BridgeWidth);
}

void BubbleExtraDataController::Describe(Fields& fields) {
    fields("_spawnEffectController", _spawnEffectController);
}

// The spawning effect and the bubble component are both required, since Push writes the name to
// each. The range trigger is not tested, because Push treats it as optional.
bool BubbleExtraDataController::HasTargets() const {
    return _spawnEffectController && _spawnEffectController->FirstEffect<Effect_SpawnItem>() &&
           _spawnEffectController->Get<NM_Bubble>();
}

// Without targets the JSON is not read at all, so a missing member raises no error in that case.
void BubbleExtraDataController::Apply(const Json& jObject) {
    if (HasTargets()) Push(ReadMember<ExtraBubbleSettings>(jObject, "value"));
}

Json BubbleExtraDataController::Extract() const {
    return HasTargets() ? Wrapped("value", _settings) : Json();
}

void BubbleExtraDataController::Push(ExtraBubbleSettings settings) {
    // Repeated from Apply because Generate calls this method directly.
    if (!HasTargets()) return;
    // The name is checked before anything is stored, so a rejected record leaves the old settings,
    // spawner and bubble as they were.
    if (settings.ObjectName.empty()) throw std::invalid_argument("A bubble must hold an item.");
    _settings = std::move(settings);
    // From here on the stored copy must be used, as the parameter has been moved from. The same
    // name goes to the spawning effect and the bubble to keep the two in agreement.
    _spawnEffectController->FirstEffect<Effect_SpawnItem>()->ItemToSpawn = _settings.ObjectName;
    _spawnEffectController->Get<NM_Bubble>()->SetObjectName(_settings.ObjectName);
    const auto trigger = _spawnEffectController->FirstEffect<Effect_TriggerBubbleInRange>();
    // Without a custom distance the trigger keeps whatever distance it already has.
    if (trigger && _settings.UseCustomDistance) trigger->Distance = _settings.CustomDistance;
}

void TimerConditionExtraDataController::Describe(Fields& fields) {
    fields("_effectController", _effectController);
}

// Looks the timer up on every call. The result is null when the controller is unset or starts on
// another kind of condition, so callers test it before use.
Ref<TimerCondition> TimerConditionExtraDataController::Timer() const {
    return _effectController ? _effectController->StartCondition().As<TimerCondition>() : nullptr;
}

void TimerConditionExtraDataController::Apply(const Json& jObject) {
    if (Timer()) Timer()->StartingOffset = ReadMember<float>(jObject, "value");
}

Json TimerConditionExtraDataController::Extract() const {
    return Timer() ? Wrapped("value", Timer()->StartingOffset) : Json();
}

void TimerConditionExtraDataController::Generate(const IFloatGenerator& startDelay, int index) {
    if (Timer()) Timer()->StartingOffset = startDelay.Generate(index);
}

void MovingTracksExtraDataController::Describe(Fields& fields) {
    fields("_effectController", _effectController);
}

std::shared_ptr<Effect_MoveObjectsOnPath> MovingTracksExtraDataController::MoveObjectsOnPath() const {
    return _effectController ? _effectController->FirstEffect<Effect_MoveObjectsOnPath>() : nullptr;
}

// The whole record is read before the track is touched, so a failed read leaves its settings
// alone.
void MovingTracksExtraDataController::Apply(const Json& jObject) {
    if (const auto track = MoveObjectsOnPath())
        track->ApplySettings(ReadMember<MovingTracksSettings>(jObject, "value"));
}

Json MovingTracksExtraDataController::Extract() const {
    const auto track = MoveObjectsOnPath();
    return track ? Wrapped("value", track->Settings()) : Json();
}

// Gives one name per rider, in the riders' order and with repeats kept; without a track the list
// is empty.
std::vector<std::string> MovingTracksExtraDataController::GetSpawnObjectIds() const {
    std::vector<std::string> ids;
    if (const auto track = MoveObjectsOnPath())
        for (const ObjectToMove& rider : track->Settings().Riders())
            ids.push_back(rider.ObjectName);
    return ids;
}

void MovingTracksExtraDataController::Generate(const IMovingTrackSettingsGenerator& settings, int index) {
    const auto track = MoveObjectsOnPath();
    if (!track) return;
    MovingTracksSettings record = settings.Generate(index);
    // Derive needs the speed of this particular track, which the generator is not given. It has to
    // come before the next line, which moves the record away.
    record.Derive(track->GlobalSpeed());
    track->ApplySettings(std::move(record));
}

void MoatExtraDataController::Describe(Fields& fields) {
    fields("_moatContainer", _moatContainer);
    fields("_bridgeContainer", _bridgeContainer);
    fields("_bridgeCollider", _bridgeCollider);
    fields("_leftCollider", _leftCollider);
    fields("_rightCollider", _rightCollider);
}

void MoatExtraDataController::Apply(const Json& jObject) {
    if (const auto sizes = ExtraItemDataUtils::Apply<MoatExtraData>(jObject)) Generate(*sizes);
}

// The widths are read back from the x scales that Generate sets, so there is no second copy to
// keep in step.
Json MoatExtraDataController::Extract() const {
    return ExtraItemDataUtils::Extract(MoatExtraData{_moatContainer->LocalScale().x, _bridgeContainer->LocalScale().x});
}

// Both checks come before the first write, so refused sizes change nothing. A bridge as wide as
// the moat is accepted and leaves side colliders of zero width.
void MoatExtraDataController::Generate(const MoatExtraData& sizes) {
    if (sizes.MoatWidth < sizes.BridgeWidth) return Log::Error("Moat width is less than bridge width");
    if (sizes.MoatWidth <= 0 || sizes.BridgeWidth < 0) throw std::out_of_range("A moat must have a width.");
    _moatContainer->SetLocalScale({sizes.MoatWidth, 1, 1});
    _bridgeContainer->SetLocalScale({sizes.BridgeWidth, 1, 1});
    _bridgeCollider->SetLocalScale({sizes.BridgeWidth, 1, 1});
    // The bridge sits in the middle and the rest is split in two. For a moat of 10 and a bridge of
    // 4, each side is 3 wide and centred at (4 + 3) / 2 = 3.5 from the middle, so a collider of
    // unit size spans 2 to 5, from the bridge's edge to the moat's.
    const float side = (sizes.MoatWidth - sizes.BridgeWidth) / 2;
    for (const auto& [collider, sign] : {std::pair(_leftCollider, 1.0f), std::pair(_rightCollider, -1.0f)}) {
        collider->SetLocalScale({side, 1, 1});
        collider->SetLocalPosition({sign * (sizes.BridgeWidth + side) / 2, 0, 0});
    }
}

void WallWidthExtraDataController::Describe(Fields& fields) {
    fields("_wallContainer", _wallContainer);
}

void WallWidthExtraDataController::Apply(const Json& jObject) {
    Generate(ReadMember<float>(jObject, "width"));
}

Json WallWidthExtraDataController::Extract() const {
    return Wrapped("width", _wallContainer->LocalScale().x);
}

// Zero is allowed and only a negative width throws, before the node is changed. The y and z scales
// are kept, so just the width varies.
void WallWidthExtraDataController::Generate(float width) {
    if (width < 0) throw std::out_of_range("A wall's width cannot be negative.");
    const Vec3 scale = _wallContainer->LocalScale();
    _wallContainer->SetLocalScale({width, scale.y, scale.z});
}

} // namespace pitfold
