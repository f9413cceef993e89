/*
 * Makes a spline, an end and, where asked, walls for each listed vine, and takes one point off a
 * vine when its end calls for it. VineEnd hands over its node, by which the vine is found, and a
 * routine slides the last point onto its neighbour before dropping it. The stored positions are
 * what the spline, the line and the end node are rebuilt from, so a change goes there first and
 * BuildSplineFromPositions follows.
 */
#include "game/mechanics/components/Vines.h"

#include "engine/anim/Spline.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/LevelLayers.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {
namespace {

template <class T>
Ref<T> ActiveCopy(Ref<T> original, const Placement& placement) {
    const Ref<T> copy = Instantiate(original, placement);
    copy->SetActive(true);
    return copy;
}

void Draw(const Spline& spline, LineRenderer& line) {
    constexpr int SamplesPerPoint = 8;
    // Five points make four segments and 32 samples, drawn as 33 points with both ends. Fewer than
    // two points leave the line empty.
    const int samples = (int(spline.Points().size()) - 1) * SamplesPerPoint;
    std::vector<Vec3> points;
    for (int i = 0; i <= samples && samples > 0; ++i)
        points.push_back(spline.GetNode()->ToLocalPoint(spline.PositionAt(float(i) / float(samples))));
    // Matches the local points computed above, so the line moves with its node.
    line.WorldSpace = false;
    line.SetPoints(std::move(points));
}

} // namespace

REGISTER_TYPE(VineEnd);
REGISTER_TYPE(Vines);
REGISTER_HANDLER(VineEnd, ShortenVine);

void PositionList::Describe(Fields& fields) {
    fields("blockPlayer", blockPlayer);
    fields("points", points);
}

void Vines::Describe(Fields& fields) {
    fields("splineComputer", _splineComputer);
    fields("vineHead", _vineHead);
    fields("vineEnd", _vineEnd);
    fields("wall", _wall);
    fields("positions", _positions);
    fields("removeDuration", _removeDuration);
    fields("blockVineMaterial", _blockVineMaterial);
}

void Vines::Start() {
    for (const PositionList& list : _positions) {
        // The reference is used within this turn alone, as the next emplace_back may move the
        // elements.
        Vine& vine = _vines.emplace_back(ActiveCopy(_splineComputer, GetNode()), ActiveCopy(_vineEnd, GetNode()),
                                         list.blockPlayer, list.points);
        BuildSplineFromPositions(vine);
        if (vine.blockPlayer) AddWalls(vine);
    }
    CheckHeadCollider();
}

void Vines::OnDestroy() {
    // The walls are not its children, and would go on blocking the hole.
    for (const Vine& vine : _vines)
        for (Ref<Node> wall : vine.walls)
            if (wall) wall->Destroy();
}

void Vines::BuildSplineFromPositions(const Vine& vine) const {
    if (!vine.splineComputer || vine.positions.empty()) return;
    vine.splineComputer->SetPoints(vine.positions);
    if (vine.vineEnd) vine.vineEnd->SetLocalPosition(vine.positions.back());
    // Each build puts the head on this vine's first point, so the vines have to share that point
    // for the head to stay in place.
    if (_vineHead) _vineHead->SetLocalPosition(vine.positions.front());
    const Ref<LineRenderer> line = vine.splineComputer->Get<LineRenderer>();
    if (vine.blockPlayer && _blockVineMaterial) line->SetMaterial(_blockVineMaterial);
    Draw(*vine.splineComputer, *line);
}

void Vines::AddWalls(Vine& vine) const {
    for (size_t i = 1; i < vine.positions.size(); ++i) {
        const Vec3 from = GetNode()->ToWorldPoint(vine.positions[i - 1]);
        const Vec3 to = GetNode()->ToWorldPoint(vine.positions[i]);
        const Ref<Node> wall = vine.walls.emplace_back(
            ActiveCopy(_wall, {(from + to) / 2.0f, Math::LookRotation(to - from), GetNode()->Parent()}));
        // Keeps the template's width and height, and stretches z, which the rotation turned along
        // the segment. Ends at z 0 and z 4 give a wall centred at 2 with a z scale of 4.
        wall->SetLocalScale({Vec2(wall->LocalScale()), glm::distance(from, to)});
        wall->SetLayer(LevelLayers::Get().Wall);
    }
}

void Vines::CheckHeadCollider() const {
    if (!_vineHead) return;
    // The head opens up when no vine has more than one segment left, which also holds when there
    // are no vines.
    _vineHead->Get<Collider>()->SetEnabled(
        std::ranges::all_of(_vines, [](const Vine& vine) { return vine.positions.size() < 3; }));
}

void Vines::RemovePointFromVineEnd(Ref<Node> vineEnd) {
    const auto vine = std::ranges::find(_vines, vineEnd, &Vine::vineEnd);
    // Shorten reads the last point and the one before it, so two are the least it can work with.
    if (vine != _vines.end() && vine->positions.size() >= 2 && !_removal)
        _removal = StartRoutine(Shorten(vine - _vines.begin()));
}

Routine Vines::Shorten(size_t index) {
    // Held across frames, which works because _vines does not grow after Start.
    Vine& vine = _vines[index];
    // Spawned before the end node moves, so the coin appears at the old tip.
    LevelManager::Instance()->SpawnItem("Coin", vine.vineEnd->Position(), {1, 0, 0, 0});
    // Walls are stored in segment order, so the last one belongs to the segment that is about to
    // go. The way is open as soon as the shrinking starts.
    if (!vine.walls.empty()) {
        if (vine.walls.back()) vine.walls.back()->Destroy();
        vine.walls.pop_back();
    }

    const Vec3 start = vine.positions.back();
    const Vec3 target = vine.positions.rbegin()[1];
    for (float elapsed = 0; elapsed < _removeDuration; elapsed += Time::Delta()) {
        vine.positions.back() = Math::Lerp(start, target, elapsed / _removeDuration);
        BuildSplineFromPositions(vine);
        co_await NextFrame();
    }
    // The slide ends just short of the target; dropping the point makes its neighbour the exact
    // end. With a duration of 0 the loop is skipped and this does all the work.
    vine.positions.pop_back();
    BuildSplineFromPositions(vine);
    CheckHeadCollider();
}

} // namespace pitfold
