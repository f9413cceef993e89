#include "game/ui/screens/HomeHold.h"

#include <algorithm>

namespace pitfold {
namespace {

std::vector<std::string>& Held() {
    static std::vector<std::string> held;
    return held;
}

} // namespace

/// The hold is told as its owner ends. The hold holds the keeper, so the hold is always there when it is told.
struct HomeHold::Keeper final : PendingWork {
    Keeper(HomeHold& hold, Owner owner) : Hold(hold), Watched(owner) {}
    void Abandon() override { Hold.Ended(*this); }

    HomeHold& Hold;
    Owner Watched;
};

HomeHold::HomeHold(std::string name) : _name(std::move(name)) {}

HomeHold::~HomeHold() {
    Release();
}

void HomeHold::KeepWhile(Owner keeper) {
    if (keeper.Handle().IsEmpty() || !keeper.IsAlive()) return;
    const bool wasHeld = _isListed;
    const auto watching = std::make_shared<Keeper>(*this, keeper);
    keeper.Handle().Resolve()->Attach(watching);
    _keepers.push_back(watching);
    if (wasHeld) return;
    _isListed = true;
    Held().push_back(_name);
    _footerLock.Take(_name);
}

void HomeHold::Release() {
    _keepers.clear();
    if (!std::exchange(_isListed, false)) return;
    if (const auto found = std::ranges::find(Held(), _name); found != Held().end()) Held().erase(found);
    _footerLock.Release();
}

bool HomeHold::IsHeld() const {
    // An owner's handle goes a moment before its work is abandoned; the hold has ended with the handle.
    return std::ranges::any_of(_keepers,
                               [](const std::shared_ptr<Keeper>& keeper) { return keeper->Watched.IsAlive(); });
}

void HomeHold::Ended(const Keeper& keeper) {
    std::erase_if(_keepers, [&](const std::shared_ptr<Keeper>& each) { return each.get() == &keeper; });
    if (!IsHeld()) Release();
}

bool HomeHold::IsAnyHeld() {
    return !Held().empty();
}

std::vector<std::string> HomeHold::HeldNames() {
    return Held();
}

} // namespace pitfold
