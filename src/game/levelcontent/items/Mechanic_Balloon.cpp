/*
 * Models a balloon's string as a row of points in the node's own space, draws it as a line and
 * seats the head on its last point. Start picks a random length and wind and lays the points out
 * straight; OnUpdate then reshapes them while the balloon is visible. The order of its steps
 * matters: TrackMovement renews the drag that SwayString applies, PullIntoHole corrects the swayed
 * points, and PlaceHead reads the final ones.
 */
#include "game/levelcontent/items/Mechanic_Balloon.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/VisibilityWatcher.h"
#include "engine/ui/Sprite.h"
#include "game/config/IApp.h"
#include "game/levelcontent/RunningLevel.h"

namespace pitfold {

REGISTER_TYPE(Mechanic_Balloon);
REGISTER_TYPE(MechanicParameters_Balloon);

namespace {

// The settings name the balloons' parameters, whose type is ours.
[[maybe_unused]] const bool SettingsDescribed = (
    GameSettings::DescribeBalloonParameters =
        [](GameSettings& settings, Fields& fields) {
            fields("MechanicParameters_Balloon", settings.MechanicParameters_Balloon);
        },
    true);

constexpr float SegmentsPerUnit = 2;
constexpr float MinSquaredMove = 0.01f;
constexpr float MovementFade = 3;
constexpr float HeadTurnRate = 10;
/// The string is funnelled into the hole from this height down, to this share of the hole's size.
constexpr float FunnelHeight = 2;
constexpr float FunnelRadius = 0.4f;

} // namespace

void MechanicParameters_Balloon::Describe(Fields& fields) {
    fields("Prefab", Prefab);
    fields("HeightSmall", HeightSmall);
    fields("HeightTall", HeightTall);
}

void Mechanic_Balloon::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Icon", Icon);
    fields("IconSDF", IconSDF);
    fields("Type", Type);
    fields("_line", _line);
    fields("_visibility", _visibility);
    fields("_head", _head);
    fields("_dragCurve", _dragCurve);
    fields("_windPhaseRange", _windPhaseRange);
    fields("_windConstantForceRange", _windConstantForceRange);
    fields("_windSpeedRange", _windSpeedRange);
    fields("_windPowerRange", _windPowerRange);
}

void Mechanic_Balloon::Start() {
    const MechanicParameters_Balloon& parameters = *IApp::Settings().MechanicParameters_Balloon;
    _lineHeightRange = IsTall ? parameters.HeightTall : parameters.HeightSmall;
    _lastPosition = GetNode()->Position();

    Height = _lineHeightRange.Random();
    // A length of 6.2 gives round(12.4) = 12 points, about 0.52 apart. There are at least two,
    // because PlaceHead takes its direction from the last pair.
    const int segments = std::max(Math::RoundToInt(Height * SegmentsPerUnit), 2);
    _heightPerSegment = Height / float(segments);
    _windPhase = _windPhaseRange.Random();
    _windConstantForce = _windConstantForceRange.Random();
    _windSpeed = _windSpeedRange.Random();
    _windPower = _windPowerRange.Random();

    for (int i = 0; i < segments; ++i)
        _points.emplace_back(0, _heightPerSegment * float(i), 0);
    _line->SetPoints(_points);
    _head->SetLocalPosition(_points.back());
}

void Mechanic_Balloon::OnUpdate() {
    // The later steps read the first and last points unchecked, so they must not run before Start
    // has filled the list.
    if (_points.empty() || !_visibility->IsVisible()) return;
    // A level held under its pause or its end keeps still, wind and all, and sways on from where it stopped.
    if (const Ref<ILevelManager> level = RunningLevel::Manager(); level && level->HoldsItemsForEnd()) return;
    _windSeconds += Time::Delta();
    // Cancels the turning of the item below, so that the string's local up is the world's up
    // again.
    GetNode()->SetRotation({1, 0, 0, 0});
    TrackMovement();
    SwayString();
    PullIntoHole();
    PlaceHead();
    _line->SetPoints(_points);
}

void Mechanic_Balloon::TrackMovement() {
    const Vec3 move = GetNode()->Position() - std::exchange(_lastPosition, GetNode()->Position());
    // The limit is on the squared length, so a frame's move counts only above 0.1 units. The fade
    // below then takes off 3/60, or 5%, per frame at 60 frames a second.
    if (Math::SquaredLength(move) > MinSquaredMove) _movement += move;
    _movement = Math::Lerp(_movement, Vec3(0), MovementFade * Time::Delta());
}

void Mechanic_Balloon::SwayString() {
    const float wind = _windPower * (_windConstantForce + std::cos(_windSeconds * _windSpeed + _windPhase));
    for (size_t i = 0; i < _points.size(); ++i) {
        Vec3& point = _points[i];
        const float height = _heightPerSegment * float(i);
        // Uses the height that the point had after the last frame: the curve is read at 1 for the
        // bottom and at 0 for the full length. A result of 1 holds the point straight above the
        // item, 0 lets it lag by all of `_movement`.
        const float follows = _dragCurve.Evaluate(1 - std::max(0.0f, point.y) / Height);
        point = Math::Lerp(Vec3(-_movement.x, height, -_movement.z), Vec3(0, height, 0), follows);
        point.x += _dragCurve.Evaluate(float(i) / float(_points.size())) * wind;
    }
}

void Mechanic_Balloon::PullIntoHole() {
    const Node& node = *GetNode();
    const Ref<IPlayerHole> hole = RunningLevel::Player();
    // The funnel starts only once the lower end of the string is below world height 0.
    if (!hole || node.ToWorldPoint(_points.front()).y >= 0) return;

    // Swaying changes the gaps between points, so each is put back one segment's length from the
    // one before it, working up from the first.
    for (size_t i = 1; i < _points.size(); ++i)
        _points[i] = _points[i - 1] + Math::Normalized(_points[i] - _points[i - 1]) * _heightPerSegment;

    const Vec3 center = Math::Flat(node.ToLocalPoint(hole->Position()));
    for (Vec3& point : _points) {
        const float height = node.ToWorldPoint(point).y;
        if (height >= FunnelHeight) continue;
        // The hole's size is divided by the node's scale to get a local radius. For a size of 2 at
        // scale 1 it is 0.8 at or below the ground and 1.2 at height 1.
        const float radius =
            FunnelRadius * hole->Size() / node.WorldScale().y * (1 + Math::Clamp01(height / FunnelHeight));
        point = center + Math::ClampLength(Math::Flat(point) - center, radius) + Math::Up * point.y;
    }
}

void Mechanic_Balloon::PlaceHead() {
    const Vec3 alongString = _points.back() - _points[_points.size() - 2];
    const Quat upright = Math::FromToRotation(Math::Up, alongString);
    // The head eases towards the string's direction, while its position follows at once.
    _head->SetLocalRotation(Math::Slerp(_head->LocalRotation(), upright, HeadTurnRate * Time::Delta()));
    _head->SetLocalPosition(_points.back());
}

} // namespace pitfold
