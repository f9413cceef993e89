#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Collider;
class Material;
class Renderer;
enum class LevelDifficulty;

/// The level's title, spelled in letters that tumble away when it starts.
class TitleObject : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void Hide();
    /// Only the letters a to z are shown.
    void SetText(const std::string& text);
    void SetLevel(int level);
    void SetGameMode(LevelDifficulty mode);
    void OnStartGame();

private:
    /// Replaces what `container` holds by a centred row of these.
    void Spell(const std::vector<Prefab<>>& templates, Ref<Node> container);
    void Paint(const AssetRef<Material>& material);
    Routine Drop(Ref<Collider> collider);

    std::vector<Prefab<>> _uppercaseTemplates;
    std::vector<Prefab<>> _lowercaseTemplates;
    std::vector<Prefab<>> _numberTemplates;
    Ref<Node> _textContainer;
    Ref<Node> _numberContainer;
    Ref<Node> _numberTransform;
    AssetRef<Material> _normalMaterial;
    AssetRef<Material> _hardMaterial;
    AssetRef<Material> _extraHardMaterial;
    float _spacing = 0.1f;
    std::vector<Ref<Renderer>> _characters;
};

} // namespace pitfold
