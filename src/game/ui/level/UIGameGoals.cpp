/*
 * Keeps the goal cards in their slots and flies the icons of swallowed items to them. The card at
 * index i of `_recipeItems` sits in the slot at index i, and adding, removing and moving cards all
 * keep to that. When a card is validated, the list closes up, spare slots go off, the row is
 * scaled to its room, and the remaining cards slide over. `ShowRecipeIcon` takes an image from the
 * pool, which gets it back when the flight lands.
 */
#include "engine/ui/CanvasMetrics.h"
#include "game/ui/level/UIGame.h"

#include "core/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/Layout.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/hole/Hole.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/level/hud/UIRecipeItem.h"

namespace pitfold {
namespace {

/// Icons for the cards from this one on fly round the right of the hole.
constexpr ptrdiff_t FirstCardOnTheRight = 3;

/// Swings out to one side, and comes up to its end from below.
std::vector<Vec3> FlightPath(Vec3 start, Vec3 end, float side) {
    constexpr int Samples = 20;
    // Distances are shares of the screen's height, so the path keeps its shape at any resolution:
    // at 1920 the swing is 192 to 384 pixels wide.
    float height = CanvasMetrics::ScreenSize().y;
    float sideways = Random::Range(0.1f, 0.2f) * side;
    Vec3 outward = start + Vec3(sideways, Random::Range(-0.05f, 0.1f), 0) * height;
    Vec3 below = end - Math::Up * (0.1f * height);

    std::vector<Vec3> points;
    for (int i = 0; i <= Samples; ++i) {
        float t = float(i) / Samples;
        float rest = 1 - t;
        // A cubic Bezier curve with `outward` and `below` as its control points. At t = 0.5 the
        // four points weigh 1/8, 3/8, 3/8 and 1/8; at 0 and 1 the curve is exactly at `start` and
        // `end`.
        points.push_back(rest * rest * (rest * start + 3 * t * outward) + t * t * (3 * rest * below + t * end));
    }
    return points;
}

} // namespace

void UIGame::AddGoal(const std::string& id, AssetRef<Sprite> icon, int count) {
    Initialize();
    // The next card goes into the slot whose index is the present count, so a goal beyond the last
    // slot is logged and dropped.
    if (_recipeItems.size() >= _recipeSlotsTransforms.size())
        return Log::Error("The HUD has no room for the goal {}.", id);
    Ref<UIRecipeItem> card = _recipeItemTemplate.Instantiate(_recipeSlotsTransforms[_recipeItems.size()]);
    card->SetGoal(id, std::move(icon), count);
    card->CollectAnimation = _recipeParticleAnimation;
    _recipeItems.push_back(card);
}

void UIGame::ResetGoals() {
    // The list is emptied first, so it holds no card that is being destroyed.
    for (Ref<UIRecipeItem> card : std::exchange(_recipeItems, {}))
        card->GetNode()->Destroy();
}

Ref<UIRecipeItem> UIGame::FindCard(std::string_view id) const {
    auto found = std::ranges::find_if(_recipeItems, [&](Ref<UIRecipeItem> card) { return card->Id() == id; });
    return found == _recipeItems.end() ? nullptr : *found;
}

void UIGame::UpdateGoal(std::string_view id, int count) {
    // A count of 0 means that the goal is met: the card is marked as validated and its number is
    // left as it was.
    if (count != 0) return UpdateGoalOnly(id, count, true);
    for (Ref<UIRecipeItem> card : _recipeItems)
        if (card->Id() == id) card->SetValidated(true);
}

void UIGame::UpdateGoalOnly(std::string_view id, int count, bool shake) {
    for (Ref<UIRecipeItem> card : _recipeItems)
        if (card->Id() == id) card->SetCount(count, shake);
}

Vec3 UIGame::GetRecipeIconPosition(std::string_view id) const {
    Ref<UIRecipeItem> card = FindCard(id);
    return card ? card->SpritePosition() : Vec3();
}

void UIGame::OnGoalItemValidated(Ref<UIRecipeItem> card) {
    card->SetActive(false);
    std::erase(_recipeItems, card);
    // The slot that it leaves goes too, so that the others close up and grow back to the room they have.
    UpdateGoalLayout(true);
}

void UIGame::UpdateGoalLayout(bool animate) {
    // Where the cards show now has to be read before `ShowUsedSlots`, which lays the slots out
    // again and moves the cards with them.
    std::vector<Vec3> shown;
    for (Ref<UIRecipeItem> card : _recipeItems)
        shown.push_back(card->GetNode()->Position());
    ShowUsedSlots();
    MoveCardsToSlots(animate ? &shown : nullptr);
}

void UIGame::ShowUsedSlots() {
    for (size_t i = 0; i < _recipeSlotsTransforms.size(); ++i)
        _recipeSlotsTransforms[i]->SetActive(i < _recipeItems.size());
    // `FitGoals` reads the row's width, which is out of date until the layout has taken in the
    // slots just switched.
    Layout::RebuildNow();
    FitGoals();
}

void UIGame::FitGoals() {
    // The row shrinks but is not enlarged: 980 needed in a room of 490 gives 0.5, while 300 gives
    // 1. The lower limit of 1 keeps an empty row from dividing by zero.
    float needed = std::max(_goalHorizontalLayout->Width(), 1.0f);
    _goalHorizontalLayout->GetNode()->SetLocalScale(std::min(_goalItemContainer->Width() / needed, 1.0f));
}

/// A card changes its parent too, or it would vanish with the slot that it has left.
void UIGame::MoveCardsToSlots(const std::vector<Vec3>* from) {
    constexpr float MoveSeconds = 0.3f;
    for (size_t i = 0; i < _recipeItems.size(); ++i) {
        Ref<Node> card = _recipeItems[i]->GetNode();
        // An earlier move still running would go on pulling the card away from the place set
        // below.
        Tween::Kill(card);
        card->SetParent(_recipeSlotsTransforms[i], Keep::LocalPose);
        card->SetLocalPosition({});
        if (!from) continue;
        // Puts the card back where it showed a moment ago, now under its new slot, so that the
        // tween to the slot's origin starts without a jump.
        card->SetPosition(from->at(i));
        Tween::LocalMove(card, {}, MoveSeconds).Ease(Ease::OutBack);
    }
}

void UIGame::ShowRecipeIcon(Owner owner, Vec3, std::string_view id, AssetRef<Sprite> picture, Action onComplete) {
    constexpr float StartBesideHole = 0.3f;
    onComplete = Owned(owner, std::move(onComplete));
    Ref<UIRecipeItem> card = FindCard(id);
    if (!card) {
        // The action still runs without a card, so a caller that waits for it can go on.
        if (onComplete) onComplete();
        return;
    }
    // Cards 0 to 2 send the icon round the left of the hole, later ones round the right. It starts
    // 0.3 of the hole's size to that side: 3 units for a size of 10.
    float side = std::ranges::find(_recipeItems, card) - _recipeItems.begin() < FirstCardOnTheRight ? -1 : 1;
    Ref<Hole> hole = IGameManager::Instance()->LocalPlayer();
    Vec3 start = HudCopies::OnScreen(hole->Position() + Math::Right * (side * StartBesideHole * hole->Size()));

    Ref<Image> icon = _floatingImagePool.Take();
    icon->SetSprite(std::move(picture));
    DOAnimateGoalIcon(icon, start, card->SpritePosition(), side, std::move(onComplete));
}

void UIGame::DOAnimateGoalIcon(Ref<Image> icon, Vec3 start, Vec3 end, float side, Action onComplete) {
    constexpr float StartScale = 0.5f;
    constexpr float PeakScale = 1.7f;
    // Shrinks to the size of the card's own picture as it slips under the card.
    constexpr float ArrivalScale = 0.6f;
    constexpr float SwellSeconds = 0.3f;
    constexpr float FlightSeconds = 0.7f;
    Ref<Node> node = icon->GetNode();
    node->SetPosition(start);
    node->SetLocalScale(StartScale);
    Tween::Sequence(node)
        .Append(Tween::Scale(node, PeakScale, SwellSeconds).Ease(Ease::Linear))
        .Append(Tween::Scale(node, ArrivalScale, FlightSeconds - SwellSeconds).Ease(Ease::InQuad));
    // The path's target is the HUD and not the node, so the `Kill` below stops the scaling without
    // touching the path itself. Swelling for 0.3 s and shrinking for 0.4 s fill the flight's 0.7
    // s.
    Tween::Path(node, FlightPath(start, end, side), FlightSeconds).Target(this).OnComplete([=, this] {
        Tween::Kill(node);
        // The image goes back before the action runs, so a flight started from that action can use
        // it again.
        _floatingImagePool.Release(icon);
        if (onComplete) onComplete();
    });
}

} // namespace pitfold
