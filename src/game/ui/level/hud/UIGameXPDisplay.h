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
/// are drawn over smaller ones.
class UIGameXPDisplay final : public Object {
public:
    void Initialize(Ref<UIGame> uiGame, Ref<Image> textTemplate, Ref<TextLabel> textFallbackTemplate,
                    AssetRef<XpTextLookupModel> lookup);
    void ShowXpText(Vec3 position, int value, int itemLevel, float scaleMultiplier, std::string_view colorString);

private:
    Ref<Node> GetOrCreateLayer(int xpValue);
    Ref<Graphic> GetTextInstance(int value);

    Ref<UIGame> _uiGame;
    Ref<Image> _textTemplate;
    Ref<TextLabel> _textFallbackTemplate;
    AssetRef<XpTextLookupModel> _xpTextLookupModel;
    Pool<Ref<Image>> _floatingTextPool;
    std::map<int, Ref<Node>> _layerDictionary;
};

} // namespace pitfold
