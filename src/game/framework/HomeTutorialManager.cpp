#include "game/framework/IHomeTutorialManager.h"

#include "game/framework/IPopupManager.h"

namespace pitfold {
namespace {

class HomeTutorialManager final : public Service, public IHomeTutorialManager {
public:
    Task<bool> OnHome() override {
        // Emptied however the run ends, or a tutorial that fails would block every later visit.
        const std::shared_ptr<void> emptyQueue(nullptr, [this](void*) { _requests.clear(); });
        bool anyShown = false;
        for (const Request& request : std::vector(_requests))
            anyShown |= co_await request();
        co_return anyShown;
    }

    Task<> RegisterRequest(Request request) override {
        _requests.push_back(std::move(request));
        return {};
    }

private:
    std::vector<Request> _requests;
};

/// With the pop-up manager off, as with it on, no automatic popup follows a tutorial on the same visit; one that asked
/// before the tutorial, and was held back for a turn that did not come, shows first.
Task<> ShowAtOnce(IHomeTutorialManager::Request request) {
    if (IPopupManager::Instance) co_await IPopupManager::Instance->BeforeTutorial();
    if (co_await request() && IPopupManager::Instance) IPopupManager::Instance->NoteTutorialShown();
}

class HomeTutorialManagerDummy final : public IHomeTutorialManager {
public:
    Task<bool> OnHome() override { return Task<bool>::Completed(false); }
    Task<> RegisterRequest(Request request) override { return ShowAtOnce(std::move(request)); }
};

} // namespace

void IHomeTutorialManager::InitializeInstance(bool isDummy) {
    if (Instance) return;
    if (isDummy)
        Instance = std::make_shared<HomeTutorialManagerDummy>();
    else
        Instance = std::make_shared<HomeTutorialManager>();
}

} // namespace pitfold
