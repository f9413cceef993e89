/*
 * Small developer widgets, of which two hide as soon as they are created. The third writes a
 * warning into the label on its node on each enable, or clears it when the environment is
 * production.
 */
#include "game/ui/widgets/props/DebugWidgets.h"

#include "engine/assets/Assets.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(DebugMessage);
REGISTER_TYPE(DebugButton);
REGISTER_TYPE(VersionDebugText);

namespace {

constexpr const char* EnvironmentKey = "Tarvo/liveops_active_environment";
constexpr const char* Production = "Prod";

} // namespace

void DebugMessage::Describe(Fields& fields) {
    fields("_messageText", _messageText);
}

void DebugMessage::SetMessage(const std::string& message) {
    _messageText->SetPlainText(message);
}

// With no environment file the build counts as "Prod"; a file without a name gives "Unrecognized",
// which brings up the warning.
std::string VersionDebugText::GetEnv() {
    return Assets::Exists(EnvironmentKey) ? Assets::ReadJson(EnvironmentKey)["name"].StringOr("Unrecognized")
                                          : Production;
}

void VersionDebugText::OnEnable() {
    const std::string environment = GetEnv();
    Get<TextLabel>()->SetText(environment == Production ? ""
                                                        : "NON PRODUCTION ENVIRONMENT IN PROD BUILD: " + environment);
}

} // namespace pitfold
