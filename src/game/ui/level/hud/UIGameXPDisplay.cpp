#include "game/ui/level/hud/UIGameXPDisplay.h"

#include <algorithm>

#include "engine/ui/CanvasMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/widgets/rewards/XpTextLookupModel.h"

namespace pitfold {
namespace {

constexpr HudCopies::Drift Rise{
    .Distance = UIGameXPDisplay::RiseDistance, .Seconds = 1, .FadeDelay = 0.5f, .FadeSeconds = 0.2f};
/// A "+N" shows until its fade has ended; a swallow near one that still shows joins it, or they would be drawn over
/// each other.
constexpr double ShownSeconds = Rise.FadeDelay + Rise.FadeSeconds;

} // namespace

void UIGameXPDisplay::Initialize(Ref<UIGame> uiGame, Ref<Image> textTemplate, Ref<TextLabel> textFallbackTemplate,
                                 AssetRef<XpTextLookupModel> lookup) {
    _uiGame = uiGame;
    _textTemplate = textTemplate;
    _textFallbackTemplate = textFallbackTemplate;
    _xpTextLookupModel = std::move(lookup);
    _floatingTextPool = HudCopies::PoolOf(textTemplate);
}

Ref<Node> UIGameXPDisplay::GetOrCreateLayer(int xpValue) {
    const auto at = _layerDictionary.try_emplace(xpValue).first;
    Ref<Node>& layer = at->second;
    if (layer) return layer;
    // A new layer comes last among its siblings; the layers stand in the order of their values, so it moves to just
    // before the next larger one. Sums of swallows in quick succession make a new value nearly every time, and
    // placing every layer again for each would cost a frame more the longer the level goes on.
    layer = Node::Create(fmt::format("XPDisplayPool_{}", xpValue), _textTemplate->GetNode()->Parent());
    RectTransform::Of(layer);
    const auto larger = std::find_if(std::next(at), _layerDictionary.end(), [&](const auto& entry) {
        return entry.second && entry.second->Parent() == layer->Parent();
    });
    if (larger != _layerDictionary.end()) layer->SetSiblingIndex(larger->second->SiblingIndex());
    return layer;
}

int UIGameXPDisplay::TakeNearby(Vec3 where) {
    constexpr float Reach = 140;
    const double now = Time::Foreground();
    std::erase_if(_recent, [now](const Shown& shown) { return !shown.Graphic || now - shown.At >= ShownSeconds; });
    int taken = 0;
    std::erase_if(_recent, [&](const Shown& shown) {
        const float distance = glm::distance(Vec2(shown.Graphic->GetNode()->Position()), Vec2(where));
        if (distance > Reach * CanvasMetrics::ScaleFactor()) return false;
        taken = Math::SaturatingAdd(taken, shown.Value);
        // Ending its drift at once hands the picture back to the pool.
        Tween::Complete(shown.Graphic);
        Tween::Complete(shown.Graphic->GetNode());
        return true;
    });
    return taken;
}

Ref<Graphic> UIGameXPDisplay::GetTextInstance(int value, bool isSum) {
    // The table holds what one swallow gives; a sum of several may be any number, and missing it is no gap.
    AssetRef<Sprite> picture;
    if (isSum ? _xpTextLookupModel->FindSprite(value, picture) : _xpTextLookupModel->GetSprite(value, picture)) {
        Ref<Image> image = _floatingTextPool.Take();
        image->SetSprite(picture);
        image->Tint = Color::White();
        return image;
    }
    Ref<TextLabel> label = HudCopies::Make(_textFallbackTemplate);
    label->SetText(fmt::format("+{}", value));
    return label;
}

void UIGameXPDisplay::ShowXpText(Vec3 position, int value, int itemLevel, float scaleMultiplier,
                                 std::string_view colorString) {
    constexpr float ScaleWithoutItem = 2;
    constexpr float ScalePerLevel = 0.2f;

    // The tallest "+N" that a swallow brings, in pixels, decides on which side of the hole they all float.
    constexpr float TallestText = 140;
    const float scale = _uiGame->GetNode()->WorldScale().y;
    const UIGame::FloatingStart start = _uiGame->GetSpawnPosition(position, _uiGame->XpRise(), TallestText * scale);
    const Vec3 where = start.At;
    const int nearby = TakeNearby(where);
    value = Math::SaturatingAdd(value, nearby);
    Ref<Graphic> graphic = GetTextInstance(value, nearby != 0);
    graphic->Tint = Color::Parse(colorString).value_or(graphic->Tint);
    Ref<Node> node = graphic->GetNode();
    node->SetParent(GetOrCreateLayer(value), Keep::LocalPose);
    node->SetPosition(where);
    _recent.push_back({graphic, value, Time::Foreground()});
    node->SetLocalScale((itemLevel < 0 ? ScaleWithoutItem : 1 + ScalePerLevel * float(itemLevel)) * scaleMultiplier);
    HudCopies::DriftAway(graphic, {Rise.Distance * start.Direction, Rise.Seconds, Rise.FadeDelay, Rise.FadeSeconds})
        .Target(this)
        .OnComplete([=, this] {
            Ref<Image> pooled = graphic.As<Image>();
            pooled ? _floatingTextPool.Release(pooled) : node->Destroy();
        });
}

} // namespace pitfold
