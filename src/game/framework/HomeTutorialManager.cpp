/*
 * Offers two ways to show tutorials behind one interface: the real manager queues them until
 * `OnHome`, and the dummy runs each as it is registered.
 */
#include "game/framework/IHomeTutorialManager.h"

namespace pitfold {
namespace {

class HomeTutorialManager final : public Service, public IHomeTutorialManager {
public:
    Task<bool> OnHome() override {
        // Emptied however the run ends, or a tutorial that fails would block every later visit.
        const std::shared_ptr<void> emptyQueue(nullptr, [this](void*) { _requests.clear(); });
        bool anyShown = false;
        // Runs over a copy, because a tutorial may register another while it is awaited, which
        // could move the queue's storage. Such a latecomer is not run in this pass, and is cleared
        // with the rest.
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

// Takes the request by value, so that the callable lives in the coroutine until the tutorial is
// over.
Task<> ShowAtOnce(IHomeTutorialManager::Request request) {
    co_await request();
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
