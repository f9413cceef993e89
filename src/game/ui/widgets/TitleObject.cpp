/*
 * Builds the title and the level number as rows of 3D models, one per character, and later lets
 * them fall. `SetText` and `SetLevel` choose the models and `Spell` lays them out, collecting the
 * renderers in `_characters` for `Paint`. New letters start in the normal material, so
 * `SetGameMode` has to follow the spelling. `OnStartGame` drops each collider's body after its own
 * random delay and hides the title afterwards.
 */
#include "game/ui/widgets/TitleObject.h"

#include "core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/LevelData.h"

namespace pitfold {

REGISTER_TYPE(TitleObject);

namespace {

constexpr float LongestDropDelay = 0.5f;
constexpr float TumbleTorque = 50;
constexpr float HideDelay = 5;
constexpr size_t DigitsAtFullSize = 3;
/// For four digits, five, and more.
constexpr std::array LongNumberScales{0.55f, 0.45f, 0.4f};

// The model's index is the distance from `first`: 'C' from 'A' is 2, the third model. Characters
// outside the list, such as spaces, add nothing and leave no gap.
void AddModelOf(char character, char first, const std::vector<Prefab<>>& models, std::vector<Prefab<>>& row) {
    const int index = character - first;
    if (index >= 0 && index < std::ssize(models)) row.push_back(models[index]);
}

} // namespace

void TitleObject::Describe(Fields& fields) {
    fields("_uppercaseTemplates", _uppercaseTemplates);
    fields("_lowercaseTemplates", _lowercaseTemplates);
    fields("_numberTemplates", _numberTemplates);
    fields("_textContainer", _textContainer);
    fields("_numberContainer", _numberContainer);
    fields("_numberTransform", _numberTransform);
    fields("_normalMaterial", _normalMaterial);
    fields("_hardMaterial", _hardMaterial);
    fields("_extraHardMaterial", _extraHardMaterial);
    fields("_spacing", _spacing);
}

void TitleObject::Show() {
    SetActive(true);
    SetText(LocalizedStringsDatabase::Level.Get());
}

void TitleObject::Hide() {
    SetActive(false);
}

void TitleObject::SetText(const std::string& text) {
    std::vector<Prefab<>> row;
    for (char character : text) {
        // Both lists are tried for each character. With 26 models in each, the ranges do not
        // overlap: 'a' is 32 past 'A', and 'A' is 32 before 'a', so at most one model is added.
        AddModelOf(character, 'A', _uppercaseTemplates, row);
        AddModelOf(character, 'a', _lowercaseTemplates, row);
    }
    Spell(row, _textContainer);
}

void TitleObject::SetLevel(int level) {
    const std::string digits = std::to_string(level);
    // Four digits give index 0 and scale 0.55, five give 0.45, and six or more stop at the last
    // entry, 0.4.
    if (digits.size() > DigitsAtFullSize)
        _numberTransform->SetLocalScale(
            LongNumberScales[std::min(digits.size() - DigitsAtFullSize, LongNumberScales.size()) - 1]);
    std::vector<Prefab<>> row;
    for (char digit : digits)
        AddModelOf(digit, '0', _numberTemplates, row);
    Spell(row, _numberContainer);
}

void TitleObject::Spell(const std::vector<Prefab<>>& templates, Ref<Node> container) {
    container->DestroyChildren();
    float x = 0;
    std::optional<float> previousHalfWidth;
    for (const Prefab<>& model : templates) {
        const Ref<Node> copy = model.Instantiate(container);
        const Ref<Renderer> renderer = copy->GetInChildren<MeshRenderer>(Search::IncludeInactive);
        const float halfWidth = renderer->LocalBounds().Extents.x * copy->LocalScale().x;
        // `x` is the centre of the current letter. Half widths of 0.5 and 0.3 with a spacing of
        // 0.1 put the second letter at 0.9, and the container then moves back by 0.45.
        if (previousHalfWidth) x += *previousHalfWidth + _spacing + halfWidth;
        previousHalfWidth = halfWidth;
        copy->SetLocalPosition({x, 0, 0});
        renderer->SetMaterial(_normalMaterial);
        _characters.push_back(renderer);
    }
    container->SetLocalPosition({-x / 2, 0, 0});
}

void TitleObject::SetGameMode(LevelDifficulty mode) {
    // Other modes leave the material as `Spell` set it.
    if (mode == LevelDifficulty::Hard) Paint(_hardMaterial);
    if (mode == LevelDifficulty::ExtraHard) Paint(_extraHardMaterial);
}

void TitleObject::OnStartGame() {
    Paint(_normalMaterial);
    for (const Ref<Collider>& collider : GetAllInChildren<Collider>())
        StartRoutine(Drop(collider));
    // Counted from the same moment as the drops, so even a letter that waits the full 0.5 seconds
    // has 4.5 left to fall.
    Invoke("Hide", HideDelay, [this] { Hide(); });
}

void TitleObject::Paint(const AssetRef<Material>& material) {
    // `Spell` destroys a container's old letters but leaves their references in `_characters`, so
    // dead ones are skipped here.
    for (const Ref<Renderer>& character : _characters)
        if (character) character->SetMaterial(material);
}

Routine TitleObject::Drop(Ref<Collider> collider) {
    co_await WaitSeconds(Random::Range(0.0f, LongestDropDelay));
    // The letter may have been destroyed during the wait, for instance by a new spelling.
    if (!collider) co_return;
    // The letters have a layer of their own, and must not knock the level over.
    Physics::SetLayerCollisions(collider->Layer(), {});
    collider->SetEnabled(true);
    const Ref<Rigidbody> body = collider->GetInParents<Rigidbody>();
    // Must come before the torque, since a kinematic body does not react to forces.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->AddTorque(Random::InsideUnitSphere() * TumbleTorque, ForceMode::Impulse);
}

} // namespace pitfold
