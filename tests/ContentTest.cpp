#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/scene/Component.h"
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

} // namespace
} // namespace pitfold
