#pragma once

#include "core/object/Pool.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Node.h"

namespace pitfold {

class Graphic;
class Image;
class TextLabel;
class UIGame;
class XpTextLookupModel;

/// The experience values that float up over the hole. Common values are ready-made pictures from a pool; larger values
/// are drawn over smaller ones. A value that comes near one that still shows is shown with it as their sum, so that a
/// stream of swallowed items reads as one rising number and no two numbers are drawn over each other.
class UIGameXPDisplay final : public Object {
public:
    /// How far each "+N" drifts, in the HUD's units.
    static constexpr float RiseDistance = 100;

    void Initialize(Ref<UIGame> uiGame, Ref<Image> textTemplate, Ref<TextLabel> textFallbackTemplate,
                    AssetRef<XpTextLookupModel> lookup);
    void ShowXpText(Vec3 position, int value, int itemLevel, float scaleMultiplier, std::string_view colorString);

private:
    struct Shown {
        Ref<Graphic> Graphic;
        int Value = 0;
        double At = 0;
    };

    /// Takes back what is still fresh near `where`, and answers its value.
    int TakeNearby(Vec3 where);
    Ref<Node> GetOrCreateLayer(int xpValue);
    Ref<Graphic> GetTextInstance(int value, bool isSum);

    Ref<UIGame> _uiGame;
    Ref<Image> _textTemplate;
    Ref<TextLabel> _textFallbackTemplate;
    AssetRef<XpTextLookupModel> _xpTextLookupModel;
    Pool<Ref<Image>> _floatingTextPool;
    std::map<int, Ref<Node>> _layerDictionary;
    std::vector<Shown> _recent;
};

} // namespace pitfold
