#pragma once

#include "core/time/TimeSpan.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class TextLabel;

struct MaintenanceConfig {
    bool active = false;
    /// In Unix seconds.
    double endTimestamp = 0;

    void Describe(Fields& fields);
};

/// The screen of the scene "Maintenance": says when to come back, and returns to the game after that.
class Maintenance : public Component {
public:
    /// "2 hours", "1 minute" or "45 seconds".
    static std::string CountdownText(TimeSpan remaining);

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void SkipMaintenance();
    void LoadGame();

    Ref<TextLabel> timeText;
    Ref<Button> skipButton;
    /// When the screen started, or last tried to leave.
    double _timeStart = 0;
    MaintenanceConfig _maintenanceConfig;
};

} // namespace pitfold
