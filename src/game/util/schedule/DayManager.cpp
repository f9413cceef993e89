/*
 * Keeps the date of the first launch in the preferences, as ticks in text form, and counts the
 * days from it to the current local date. Whichever comes first, `OnCreate` or a call to
 * `Instance`, makes a component the shared one, and that is when the stored date is read.
 */
#include "game/util/schedule/DayManager.h"

#include "core/Environment.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "engine/scene/Scenes.h"
#include "game/util/ITime.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

constexpr const char* FirstLaunchKey = "DayManager_FirstLaunch_Time";

void StoreFirstLaunch(DateTime date) {
    Preferences::SetString(FirstLaunchKey, fmt::to_string(date.Ticks()));
}

} // namespace

REGISTER_TYPE(DayManager);

void DayManager::Describe(Fields& fields) {
    fields("forceDaySinceFirstLaunch", forceDaySinceFirstLaunch);
    fields("daysSinceFirstLaunch", daysSinceFirstLaunch);
    fields("dontDestroyOnLoad", dontDestroyOnLoad);
}

Ref<DayManager> DayManager::Instance() {
    if (_instance) return _instance;
    // Serves callers that come before `OnCreate` has run. The component found this way survives
    // scene loads whatever `dontDestroyOnLoad` says.
    if (const Ref<DayManager> found = Node::FindFirst<DayManager>()) found->BecomeInstance(true);
    return _instance;
}

IDayManager* IDayManager::Instance() {
    return DayManager::Instance().Get();
}

void DayManager::OnCreate() {
    if (!_instance) BecomeInstance(dontDestroyOnLoad);
}

void DayManager::BecomeInstance(bool persistent) {
    _instance = this;
    ReadFirstLaunch();
    if (persistent) Scenes::KeepAcrossLoads(GetNode());
}

void DayManager::ReadFirstLaunch() {
    const std::optional<int64_t> ticks = Text::ParseInt64(Preferences::GetString(FirstLaunchKey));
    // A missing, unreadable or out-of-range value makes today the first launch, and the count
    // starts from 0 again.
    const bool isValid = ticks && *ticks >= 0 && *ticks <= DateTime::MaxTicks;
    _firstLaunchTime = isValid ? DateTime(*ticks) : Clock::Today();
    if (!isValid) StoreFirstLaunch(_firstLaunchTime);
}

int DayManager::ElapsedDaysSinceFirstLaunch() const {
    if (forceDaySinceFirstLaunch && Environment::Current().IsEditor()) return daysSinceFirstLaunch;
    return (ITime::Default->UtcNow().ToLocalTime().Date() - _firstLaunchTime).Days();
}

void DayManager::SimulateEndOfDay() {
    // With a count of 3, the date four days before today is stored, and the count becomes 4.
    StoreFirstLaunch(Clock::Today().AddDays(-(ElapsedDaysSinceFirstLaunch() + 1)));
    Preferences::Save();
    ReadFirstLaunch();
}

} // namespace pitfold
