#include "drive/driver/Watchdog.h"

#include "core/text/Text.h"
#include "drive/driver/GameProbe.h"
#include "engine/ui/UiInspector.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold::Watchdog {
namespace {

/// A look at the whole screen costs a walk through every node: a few a second are enough.
constexpr int FramesBetweenLooks = 6;

double limit = 0;
int frames = 0;
/// What showed last, and when it closed, while home has no Play.
std::vector<std::string> lastScreens;
std::optional<double> closedAt;

bool IsPlayAtHand() {
    const Ref<UIManager> ui = UIManager::Instance();
    // Another page of the footer has no Play, and its tabs lead back.
    if (ui && ui->Footer && ui->Footer->SelectedPage() != MenuPage::Home) return true;
    const auto play = UiInspector::FindButton("playButton");
    return play && play->IsReachable() && play->Interactable;
}

} // namespace

void Watch(double seconds) {
    limit = seconds;
    lastScreens.clear();
    closedAt.reset();
}

void Check() {
    if (limit <= 0 || ++frames % FramesBetweenLooks != 0) return;
    if (GameProbe::Phase() != "home") return Watch(limit);
    std::vector<std::string> screens = GameProbe::Screens();
    if (!screens.empty()) {
        lastScreens = std::move(screens);
        closedAt.reset();
        return;
    }
    if (lastScreens.empty() || IsPlayAtHand()) return Watch(limit);
    if (!closedAt) closedAt = Time::Now();
    if (Time::Now() - *closedAt <= limit) return;
    const std::string closed = Text::Join(", ", lastScreens);
    Watch(limit);
    throw std::runtime_error(fmt::format("Home has had no Play to press for {} s since {} closed, showing {}", limit,
                                         closed, GameProbe::Ui().Dump()));
}

} // namespace pitfold::Watchdog
