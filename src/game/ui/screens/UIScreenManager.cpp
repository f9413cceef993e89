/*
 * Opens screens by id and keeps track of where they are placed. An id that is already open gives
 * back its screen; otherwise the pool supplies one, which is put on the window or a popup canvas,
 * entered in _waitingScreens and then opened. A normal close, a failed opening and a destroyed
 * screen all end in NotifyScreenClosed, which frees the place, brings back a suspended popup if
 * there is room, returns the screen to the pool and releases those who wait.
 */
#include "game/ui/screens/UIScreenManager.h"

#include "game/levelplay/level/LevelScreens.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/screens/UIScreenPool.h"

namespace pitfold {
namespace {

Task<> OpenTutorial(std::string id) {
    co_await UIScreenManager::Instance()->OpenScreenByIdAsync(std::move(id), std::nullopt);
}

// The constructor stores the hook during static initialization. The manager need not exist by
// then, because OpenTutorial looks up the instance when it is called.
const struct FillsLevelScreens {
    FillsLevelScreens() { LevelScreens::Filled().openTutorial = OpenTutorial; }
} fillsLevelScreens;

} // namespace

REGISTER_TYPE(UIScreenManager);

void UIScreenManager::Describe(Fields& fields) {
    fields("screenPool", _screenPool);
    fields("poolCanvas", _poolCanvas);
    fields("fullScreenCanvas", _fullScreenCanvas);
    fields("popupCanvases", _popupCanvases);
}

void UIScreenManager::OnCreate() {
    InitializeSingleton(false);
    // Has to come before the first opening, since the pool creates its screens under this canvas.
    _screenPool->Initialize(_poolCanvas);
}

Task<Ref<UIScreenBase>> UIScreenManager::OpenScreenByIdAsync(std::string id,
                                                             std::optional<ScreenParameters> parameters) {
    // Asked before placing, because afterwards a new screen counts as open too and would never get
    // its Open call.
    const bool wasOpen = IsScreenAlreadyOpen(id);
    const Ref<UIScreenBase> screen = PreOpenScreenById(id, {});
    // For a screen that was already open the new parameters are dropped.
    if (screen && !wasOpen) co_await screen->Open(std::move(parameters));
    co_return screen;
}

Task<Ref<UIScreenBaseWithViewModel>>
UIScreenManager::OpenScreenByIdAsync(std::string id, std::shared_ptr<IScreenViewModel> screenViewModel,
                                     Prefab<> assetReference) {
    if (!screenViewModel) {
        Log::Error("Failed to open screen with id {}, the view model is null", id);
        co_return nullptr;
    }
    const bool wasOpen = IsScreenAlreadyOpen(id);
    const Ref<UIScreenBase> placed = PreOpenScreenById(id, std::move(assetReference));
    const auto screen = placed.As<UIScreenBaseWithViewModel>();
    if (placed && !screen) {
        Log::Error("Screen {} ViewModel type mismatch", placed->NodeName());
        // Only a screen placed by this call is given back; one that was open before stays up,
        // though the caller still gets an empty handle.
        if (!wasOpen) NotifyScreenClosed(placed);
    }
    if (!screen || wasOpen) co_return screen;

    Task<> opening;
    // OpenWith can throw before Open has begun, for instance on a view model of the wrong type,
    // and then the place must be given up here. A failure inside Open arrives at the co_await
    // below, after AbortOpen has already done so.
    try {
        opening = screen->OpenWith(std::move(screenViewModel));
    } catch (...) {
        NotifyScreenClosed(placed);
        throw;
    }
    co_await opening;
    co_return screen;
}

Ref<UIScreenBase> UIScreenManager::GetOpenScreenById(std::string_view id) const {
    for (Ref<UIScreenBase> screen : ActiveScreens())
        if (screen->ID() == id) return screen;
    return {};
}

bool UIScreenManager::IsScreenAlreadyOpen(std::string_view id) const {
    return bool(GetOpenScreenById(id));
}

struct UIScreenManager::ScreenGone final : PendingWork {
    ScreenGone(Ref<UIScreenManager> manager, Ref<UIScreenBase> screen) : Manager(manager), Screen(screen) {}
    /// A scene that goes takes the manager with it, and the waits with that.
    void Abandon() override {
        // Once a close has removed the tracking entry, this call finds nothing and does no harm.
        if (Manager && !Manager->GetNode()->IsBeingDestroyed()) Manager->NotifyScreenClosed(Screen);
    }

    Ref<UIScreenManager> Manager;
    Ref<UIScreenBase> Screen;
};

Ref<UIScreenBase> UIScreenManager::PreOpenScreenById(const std::string& id, Prefab<> assetReference) {
    if (const Ref<UIScreenBase> open = GetOpenScreenById(id)) {
        Log::Info("Screen {} is already open, returning existing instance instead of reopening.", id);
        return open;
    }
    const Ref<UIScreenBase> screen = _screenPool->GetScreen(id, std::move(assetReference));
    if (!screen) {
        Log::Error("Failed to retrieve screen from pool or instantiate it for ID: {}", id);
        return {};
    }

    // Needed before Open, because both AbortOpen and the end of a close report through it.
    screen->UiService = this;
    if (screen->ScreenType() == UIScreenType::FullScreen)
        PlaceFullScreen(screen);
    else
        PlacePopup(screen);
    // Whoever waits for its close hears of it however it goes, destroyed with its scene or on its own as well.
    const auto gone = std::make_shared<ScreenGone>(Ref<UIScreenManager>(this), screen);
    screen->Attach(gone);
    _waitingScreens[screen] = {.Gone = gone};
    return screen;
}

void UIScreenManager::PlaceFullScreen(Ref<UIScreenBase> screen) {
    // The lists are emptied first, so that no close brings a suspended popup back.
    std::vector<Ref<UIScreenBase>> closing = std::exchange(_activePopups, {});
    // Suspended popups are added newest first: with 1, 2, 3 active and 4, 5 suspended, the closes
    // run 1, 2, 3, 5, 4 and then the old window.
    closing.insert(closing.end(), _suspendedPopups.rbegin(), _suspendedPopups.rend());
    _suspendedPopups.clear();
    closing.push_back(_activeFullScreenWindow);
    // A popup that is already on its way out (its own button closed it a moment ago) only has to finish.
    for (Ref<UIScreenBase> old : closing)
        if (old && !old->IsClosing()) old->Close();

    screen->GetNode()->SetParent(_fullScreenCanvas, Keep::LocalPose);
    // Set after the closes. An old window whose animation ends later cannot clear it, as
    // NotifyScreenClosed compares the screen first.
    _activeFullScreenWindow = screen;
}

void UIScreenManager::PlacePopup(Ref<UIScreenBase> screen) {
    // A screen of type None is placed here as well but suspends nobody, so the list can grow
    // beyond three.
    if (screen->ScreenType() == UIScreenType::Popup && _activePopups.size() >= MaxActivePopups) SuspendPopup();
    // The index is the count before the new popup is added: with two active it is 2, the third
    // canvas. Beyond the last canvas the popups share that one. With no canvases at all, at()
    // throws.
    screen->GetNode()->SetParent(_popupCanvases.at(std::min(_activePopups.size(), _popupCanvases.size() - 1)),
                                 Keep::LocalPose);
    _activePopups.push_back(screen);
}

void UIScreenManager::SuspendPopup() {
    const Ref<UIScreenBase> top = _activePopups.back();
    _activePopups.pop_back();
    _suspendedPopups.push_back(top);
    if (top) top->Suspend();
}

void UIScreenManager::NotifyScreenClosed(Ref<UIScreenBase> screen) {
    // Taking the entry out first makes a second report of the same screen return at once, and
    // keeps the completion source alive until the last line.
    const auto tracked = _waitingScreens.extract(screen);
    if (!tracked) return;

    if (screen == _activeFullScreenWindow) _activeFullScreenWindow = {};
    std::erase(_activePopups, screen);
    std::erase_if(_suspendedPopups, [&](Ref<UIScreenBase> suspended) { return !suspended || suspended == screen; });
    // With three active and one suspended, closing an active popup leaves two, so the suspended
    // one returns on top. Closing the suspended one itself leaves three, and nothing moves.
    if (!_suspendedPopups.empty() && _activePopups.size() < MaxActivePopups) {
        const Ref<UIScreenBase> resumed = _activePopups.emplace_back(_suspendedPopups.back());
        _suspendedPopups.pop_back();
        resumed->Reopen();
    }
    // One that has been destroyed has no place in the pool.
    if (screen) _screenPool->ReleaseScreen(screen);
    // Comes last, so that a waiter who opens the same id again finds the lists settled and the
    // screen back in the pool.
    tracked.mapped().Closed.SetResult();
}

Task<> UIScreenManager::WaitForScreenToCloseAsync(Ref<UIScreenBase> screen) {
    if (!screen) Log::Warning("[UIScreenManager] WaitForScreenToCloseAsync called with null screen reference.");
    const auto tracked = _waitingScreens.find(screen);
    // A null or untracked screen gives a finished task, so the caller goes straight on.
    return screen && tracked != _waitingScreens.end() ? tracked->second.Closed.GetTask() : Task<>();
}

Task<> UIScreenManager::WaitForScreenToCloseByIdAsync(const std::string& id) {
    const Ref<UIScreenBase> screen = GetOpenScreenById(id);
    return screen ? WaitForScreenToCloseAsync(screen) : Task<>();
}

void UIScreenManager::Back(Ref<UIScreenBase> window) {
    window->CloseChildScreen();
}

// The window comes first, then the popups from oldest to newest; suspended ones are left out.
// Empty handles are removed, which GetOpenScreenById relies on when it reads the ids.
std::vector<Ref<UIScreenBase>> UIScreenManager::ActiveScreens() const {
    std::vector<Ref<UIScreenBase>> screens = _activePopups;
    screens.insert(screens.begin(), _activeFullScreenWindow);
    std::erase(screens, nullptr);
    return screens;
}

} // namespace pitfold
