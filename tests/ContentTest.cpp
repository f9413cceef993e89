#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/scene/Component.h"
#include "engine/scene/TemplateExpansion.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

bool IsTemplate(const Json& json) {
    return json.Contains("use") || json.Contains("children") ||
           std::ranges::any_of(json.Members(), [](const JsonMember& member) {
               return member.Value.IsObject() && TypeRegistry::Create<Component>(member.Name);
           });
}

using ContentTest = EngineTest;

TEST_F(ContentTest, EveryTemplateLoadsWithAllThatItNames) {
    for (const auto& bundle : Files::ListFolders(Environment::ShareFolder() / "content/bundles"))
        Assets::MountFolder(bundle);
    Assets::SetAuditing(true);

    int templates = 0;
    for (const std::string& key : Assets::KeysUnder("")) {
        if (Assets::ExtensionOf(key) != ".json") continue;
        try {
            const Json json = Assets::ReadJson(key);
            if (IsTemplate(json)) {
                Assets::Load<Template>(key);
                ++templates;
            } else if (json.Contains("$type")) {
                Assets::Load<Asset>(key);
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_GT(templates, 0);
}

bool IsPopup(const Json& node) {
    return std::ranges::any_of(node.Members(), [](const JsonMember& member) {
        if (!IsComponentKey(member.Name)) return false;
        const std::unique_ptr<Component> component = TypeRegistry::Create<Component>(member.Name);
        return dynamic_cast<IPopup*>(component.get()) != nullptr;
    });
}

bool HasBackButton(const Json& node) {
    if (node.Contains("Button") && node["Button"].IsObject() && node["Button"].Contains("back") &&
        node["Button"]["back"].AsBool())
        return true;
    return node.Contains("children") &&
           std::ranges::any_of(node["children"].Items(), [](const Json& child) { return HasBackButton(child); });
}

/// A popup whose close button is taken away still has a button that Escape and B press, its claim or its way on, so
/// that a player without a pointer is never held by it. The start-up's and the backend's questions ask for a choice
/// that no key makes for the player.
TEST_F(ContentTest, EveryPopupHasAButtonThatTheBackKeyPresses) {
    for (const auto& bundle : Files::ListFolders(Environment::ShareFolder() / "content/bundles"))
        Assets::MountFolder(bundle);
    const std::vector<std::string> choices = {
        "screens/startup/", "screens/backend/", "screens/loading/",
        // Opened by the player's join: its way on comes with the last of the field, and leads into the run.
        "screens/battleroyale/matchmaking"};
    int popups = 0;
    for (const std::string& key : Assets::KeysUnder("screens/")) {
        if (Assets::ExtensionOf(key) != ".json" ||
            std::ranges::any_of(choices, [&](const std::string& choice) { return key.starts_with(choice); }))
            continue;
        if (!IsTemplate(Assets::ReadJson(key))) continue;
        const Json& expanded = ExpandTemplateFile(key);
        if (!IsPopup(expanded)) continue;
        ++popups;
        EXPECT_TRUE(HasBackButton(expanded)) << key;
    }
    EXPECT_GT(popups, 20);
}

} // namespace
} // namespace pitfold
