/*
 * Fills the pack display whenever it is enabled and keeps its ground in motion. OnEnable reads the
 * player's current pack, writes the labels and picks the sprites; Dress then builds the ring and
 * starts Feed. From there two loops share _ring: Update turns the items and grows them back to
 * full size, while Feed has Swallow send a copy of one item after another into the hole. Both
 * stand still while MotionHold holds the node.
 */
#include "game/ui/home/UIPackDiorama.h"

#include "engine/anim/Tween.h"
#include "engine/scene/MotionHold.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/packs/UIProgressionSlot.h"
#include "game/util/ListExtensions.h"

namespace pitfold {
namespace {

constexpr int RingCount = 12;
constexpr float RingDistance = 0.76f;
constexpr float DegreesPerSecond = 7;
// Half of RingCount, so with a full pick each sprite appears twice, on opposite sides: places 0
// and 6 share one, at 0 and 180 degrees.
constexpr size_t KindsOfItem = 6;
// From the start of one hop to the start of the next. Feed waits for what HopSeconds leaves of it,
// 0.45 seconds, so this must stay the larger of the two.
constexpr double SecondsBetweenBites = 1.1;
constexpr float HopSeconds = 0.65f;
constexpr float HopHeight = 190;

/// A few of the pack's items: the same ones throughout a level, and others for the next. A pack that has none at hand
/// borrows from those that ship with the game.
std::vector<AssetRef<Sprite>> PickSprites(const std::string& packId, int level) {
    std::vector<std::string> keys = Assets::KeysUnder("items/" + packId + "/");
    const LevelPackList& packs = ProgressionService::Instance()->CoreLevelPacks();
    if (keys.empty() && !packs.empty()) keys = Assets::KeysUnder("items/" + packs.front()->PackId + "/");
    ListExtensions::Shuffle(keys, level);
    keys.resize(std::min(keys.size(), KindsOfItem));

    std::vector<AssetRef<Sprite>> sprites;
    for (const std::string& key : keys)
        sprites.emplace_back("icon:" + key);
    return sprites;
}

} // namespace

REGISTER_TYPE(UIPackDiorama);

void UIPackDiorama::Palette::Describe(Fields& fields) {
    fields("ground", Ground);
    fields("side", Side);
}

void UIPackDiorama::Describe(Fields& fields) {
    fields("_packName", _packName);
    fields("_packProgress", _packProgress);
    fields("_packProgressText", _packProgressText);
    fields("_ground", _ground);
    fields("_groundSide", _groundSide);
    fields("_packIcon", _packIcon);
    fields("_hole", _hole);
    fields("_items", _items);
    fields("_itemTemplate", _itemTemplate);
    fields("_palettes", _palettes);
    fields("_radius", _radius);
}

// Without a player, a current progression or a pack to match it, this returns early and the
// display keeps what it showed before.
void UIPackDiorama::OnEnable() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const PackBasedProgressionData* progress = player ? player->CurrentPackProgression() : nullptr;
    const auto pack = progress ? ProgressionService::Instance()->GetPack(progress->PackId) : nullptr;
    if (!pack) return;

    // A level past the pack's end counts as the end: 53 in a pack of 50 gives 50/50 and a full
    // bar.
    const int done = Math::Clamp(progress->CurrentLevel, 0, pack->LevelCount());
    _packName->SetText(UIProgressionSlot::PackName(pack->PackId));
    _packProgress->SetValue(float(done) / float(std::max(pack->LevelCount(), 1)));
    _packProgressText->SetText(fmt::format("{}/{}", done, pack->LevelCount()));
    _packIcon->SetSprite(pack->Icon);
    _sprites = PickSprites(pack->PackId, player->Level());
    // A negative index would become a huge one in Dress's cast to size_t, so it is raised to 0,
    // the first palette.
    Dress(std::max(ProgressionService::Instance()->GetCorePackIndex(pack->PackId), 0));
}

void UIPackDiorama::Dress(int packIndex) {
    if (!_palettes.empty()) {
        const Palette& palette = _palettes[size_t(packIndex) % _palettes.size()];
        _ground->Tint = palette.Ground;
        _groundSide->Tint = palette.Side;
    }
    _items->DestroyChildren();
    _ring.clear();
    // Without sprites CreateItem would take a remainder by zero, and so would Feed with an empty
    // ring.
    if (_sprites.empty()) return;
    for (int index = 0; index < RingCount; ++index)
        _ring.push_back(CreateItem(size_t(index), 360.0f * float(index) / RingCount, RingDistance, 1));
    StartRoutine(Feed());
}

UIPackDiorama::Item UIPackDiorama::CreateItem(size_t spriteIndex, float angle, float distance, float scale) {
    const Item item{_itemTemplate.Instantiate(_items), angle, distance, scale};
    item.View->SetSprite(_sprites[spriteIndex % _sprites.size()]);
    Place(item);
    return item;
}

// The lift is added after the scaling by _radius, so it shares that unit and does not affect the
// size. At y = 0.76 an item is drawn at about 0.88 of its scale, at y = -0.76 at about 1.12.
void UIPackDiorama::Place(const Item& item, float lift) const {
    const Vec2 direction(std::cos(item.Angle * Math::DegToRad), std::sin(item.Angle * Math::DegToRad));
    const Vec2 onGround = direction * item.Distance;
    const float perspective = 1 - 0.16f * onGround.y;
    item.View->GetRect()->SetAnchoredPosition(onGround * _radius + Vec2(0, lift));
    item.View->GetNode()->SetLocalScale(item.Scale * perspective);
}

void UIPackDiorama::Update() {
    if (MotionHold::IsHeld(*GetNode())) return;
    for (Item& item : _ring) {
        item.Angle = Math::Repeat(item.Angle + DegreesPerSecond * Time::Delta(), 360);
        item.Scale = Math::MoveTowards(item.Scale, 1, 3 * Time::Delta());
        Place(item);
    }

    // The nearer an item, the later it is drawn. They move slowly, so one pass a frame keeps them sorted.
    for (int index = 1; index < std::min(_items->ChildCount(), RingCount); ++index)
        if (_items->Child(index)->LocalPosition().y > _items->Child(index - 1)->LocalPosition().y)
            _items->Child(index)->SetSiblingIndex(index - 1);
}

Routine UIPackDiorama::Feed() {
    // A stride that shares no factor with the ring's size reaches every item.
    constexpr size_t Stride = 5;
    // With 12 places the order is 0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7, and then 0 again.
    for (size_t next = 0;; next = (next + Stride) % _ring.size()) {
        co_await WaitSeconds(SecondsBetweenBites - HopSeconds);
        while (MotionHold::IsHeld(*GetNode()))
            co_await NextFrame();
        co_await Swallow(next);
    }
}

// The hop plays on a copy outside _ring, so Update does not turn it and it keeps its starting
// angle. The copy has the same sprite as the original, because Dress also used the ring index to
// choose it.
Routine UIPackDiorama::Swallow(size_t ringIndex) {
    Item bite = CreateItem(ringIndex, _ring[ringIndex].Angle, RingDistance, 1);
    const Ref<Node> node = bite.View->GetNode();
    _ring[ringIndex].Scale = 0;

    for (float elapsed = 0; elapsed < HopSeconds; elapsed += MotionHold::IsHeld(*GetNode()) ? 0 : Time::Delta()) {
        const float progress = elapsed / HopSeconds;
        const float sunk = Math::InverseLerp(0.75f, 1, progress);
        bite.Distance = RingDistance * (1 - std::min(progress / 0.85f, 1.0f));
        bite.Scale = 1 - 0.7f * sunk;
        bite.View->Tint = Math::Lerp(Color::White(), Color::Black(), sunk);
        node->SetLocalEuler({0, 0, 200 * progress});
        // The arc peaks at about 171 when progress is 0.475, crosses zero at 0.95 and ends near
        // -38, so the item finally sinks below its point on the ground.
        Place(bite, 4 * HopHeight * progress * (0.95f - progress));
        co_await NextFrame();
    }
    node->Destroy();
    Tween::PunchScale(_hole, Vec3(0.07f), 0.35f, 6, 0.5f);
}

} // namespace pitfold
