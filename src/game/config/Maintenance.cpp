/*
 * Runs a waiting screen that rewrites its countdown in each `Update` and loads the game scene once
 * the configured end has passed. `LoadGame` is shared by the countdown and the skip button, and
 * restarts the clock that spaces the attempts.
 */
#include "game/config/Maintenance.h"

#include "core/time/Clock.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameConstants.h"

namespace pitfold {
namespace {

constexpr double RetrySeconds = 10;

std::string Count(double amount, std::string_view unit) {
    // Cuts the fraction off, so 1.9 hours reads "1 hour" and 2.5 reads "2 hours".
    const auto whole = int64_t(amount);
    return fmt::format("{} {}{}", whole, unit, whole >= 2 ? "s" : "");
}

} // namespace

REGISTER_TYPE(Maintenance);

void MaintenanceConfig::Describe(Fields& fields) {
    fields("active", active);
    fields("endTimestamp", endTimestamp);
}

void Maintenance::Describe(Fields& fields) {
    fields("timeText", timeText);
    fields("skipButton", skipButton);
    fields("_maintenanceConfig", _maintenanceConfig);
}

std::string Maintenance::CountdownText(TimeSpan remaining) {
    if (remaining.TotalHours() >= 1) return Count(remaining.TotalHours(), "hour");
    if (remaining.TotalMinutes() >= 1) return Count(remaining.TotalMinutes(), "minute");
    if (remaining.TotalSeconds() >= 1) return Count(remaining.TotalSeconds(), "second");
    // Reached with less than a second left, and for a negative span.
    return "30 minutes";
}

void Maintenance::OnCreate() {
    skipButton->SetActive(GameConstants::IsDevelopmentBuild());
    skipButton->OnClick.Subscribe(this, &Maintenance::SkipMaintenance);
}

void Maintenance::Start() {
    _timeStart = Time::Now();
}

void Maintenance::Update() {
    const TimeSpan remaining = DateTime::UnixEpoch().AddSeconds(_maintenanceConfig.endTimestamp) - Clock::UtcNow();
    timeText->SetText("Please come back in " + CountdownText(remaining));
    // Both conditions must hold: even when the end has already passed, the screen stays for over
    // ten seconds.
    if (remaining <= TimeSpan::Zero() && Time::Now() - _timeStart > RetrySeconds) LoadGame();
}

void Maintenance::SkipMaintenance() {
    if (Environment::Current().IsEditor()) LoadGame();
}

void Maintenance::LoadGame() {
    // Restarted before the load, so the next frames do not ask for it again.
    _timeStart = Time::Now();
    Scenes::Load(GameConstants::GameSceneName);
}

} // namespace pitfold
