/*
 * Runs the sequence of screens at the end of a level. Screens are filed by class in one map, and
 * loss warnings are also kept in a list. A loss picks the warnings to show and opens the first;
 * each one that closes with the wish to continue leads to the next, and when none is left the game
 * is reported lost, the waiting tasks run and the game-over screen opens. A win opens the
 * level-complete screen directly.
 */
#include "game/ui/level/UIEndOfLevel.h"

#include "engine/ui/RectTransform.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/ScreenTunables.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/end/IEndOfLevelOffer.h"
#include "game/ui/level/end/LossWarnings.h"
#include "game/ui/level/end/UILevelComplete.h"

namespace pitfold {
namespace {

using Warning = Ref<UILossWarningBase>;

// Applied to a reference, typeid gives the object's run-time class, so a screen held through a
// base Ref is still filed under its own class.
const std::type_info& ClassOf(const Component& screen) {
    return typeid(screen);
}

/// Those that can open now, most pressing first.
std::vector<Warning> InOrder(std::vector<Warning> warnings) {
    // The null test has to come first, since the sort below calls into each warning that is left.
    std::erase_if(warnings, [](Warning warning) { return !warning || !warning->CanOpen(); });
    // The lowest index comes first. The sort is stable, so warnings with equal indices keep the
    // order in which they were passed in.
    std::ranges::stable_sort(warnings, {}, [](Warning warning) { return warning->GetOrderIndex(); });
    return warnings;
}

/// A place in the fixed order of the warnings: a warning of the game's own, a slot that a feature's warning fills, or
/// the warnings that the features built on the template registered, which have no place of their own.
struct WarningPlace {
    const std::type_info* Own = nullptr;
    const char* Slot = nullptr;
    bool TheRest = false;
};

/// Each row gives at most one warning, the first in it that can open, but for the rest, which gives each that can.
const std::vector<std::vector<WarningPlace>> FixedOrder = {
    {{&typeid(UIDeadLossWarningPopUp)}},
    {{&typeid(UISBHLossWarningPopUp)}},
    {{.Slot = "StrikeRush"}, {.Slot = "RaceSolo"}, {&typeid(UITivvyBagLossWarningPopup)}},
    {{.Slot = "BattleRoyale"}},
    {{.TheRest = true}},
    {{&typeid(UIItemsLossWarningPopup)}},
};

// Publishes the slot names found in the table, so a slot added to a row is announced without a
// second list. It reads FixedOrder during static initialization and therefore has to stay below it
// in this file.
const FeatureSlots LossWarningList(FeatureHookList::LossWarning, [] {
    std::vector<std::string> slots;
    for (const std::vector<WarningPlace>& row : FixedOrder)
        for (const WarningPlace& place : row)
            if (place.Slot) slots.emplace_back(place.Slot);
    return slots;
}());

/// The class of the warning that takes that place, or null for a slot that no feature fills.
const std::type_info* ClassAt(const WarningPlace& place) {
    // An own warning gives its class at once, and the place for the rest, which has neither a
    // class nor a slot, gives null.
    if (place.Own || !place.Slot) return place.Own;
    const FeatureRegistration* feature = FeatureRegistry::Global().Filling(FeatureHookList::LossWarning, place.Slot);
    return feature ? feature->LossWarnings.at(place.Slot) : nullptr;
}

} // namespace

REGISTER_TYPE(UIEndOfLevel);

void UIEndOfLevel::Describe(Fields& fields) {
    fields("legacyScreens", _legacyScreens);
    fields("screensAnchor", _screensAnchor);
    fields("screens", _screens);
    fields("iapOffer", _iapOffer, Mark::Optional);
}

// Screens already in the scene are only filed, while the templates are instantiated under the
// anchor and go through RegisterScreen. An empty template entry is logged and skipped.
void UIEndOfLevel::OnCreate() {
    for (Ref<UIEndOfLevelScreenBase> screen : _screens)
        _screensByType[ClassOf(*screen)] = screen;
    for (const Prefab<UILossWarningBase>& prefab : _legacyScreens->Screens) {
        if (prefab)
            RegisterScreen(prefab.Instantiate(_screensAnchor));
        else
            Log::Warning("An end-of-level screen template is missing.");
    }
    // This has to follow the loop: the view is looked up among the registered screens, and the
    // view model would be dropped if its popup were not there yet.
    InitializeView<UITivvyBagLossWarningPopup>(std::make_shared<TivvysBagEndOfLevelScreenViewModel>());
}

// The subscriptions last while the component is enabled. Special level wins share the handler of
// ordinary wins.
void UIEndOfLevel::OnEnable() {
    GameEventsProxy::OnLevelFailed.Subscribe(WhileEnabled(), this, &UIEndOfLevel::LevelFailed);
    GameEventsProxy::OnLevelCompleted.Subscribe(WhileEnabled(), this, &UIEndOfLevel::LevelCompleted);
    IGameManager::OnSpecialLevelWins.Subscribe(WhileEnabled(), this, &UIEndOfLevel::LevelCompleted);
}

void UIEndOfLevel::RegisterScreen(Warning screen) {
    Log::Info("Registering screen: {}", TypeName(ClassOf(*screen)));
    _screensByType[ClassOf(*screen)] = screen;
    Ref<Node> node = screen->GetNode();
    // Hidden until its turn comes, then fitted to the anchor, so that a screen made elsewhere
    // fills the same area as the game's own.
    node->SetActive(false);
    node->SetParent(_screensAnchor, Keep::LocalPose);
    node->SetLocalScale(1);
    RectTransform::Of(node)->Fill();
    _loseWarnings.push_back(screen);
}

void UIEndOfLevel::UnregisterScreen(Warning screen) {
    Log::Info("Unregistering screen: {}", TypeName(ClassOf(*screen)));
    _screensByType.erase(ClassOf(*screen));
    std::erase(_loseWarnings, screen);
}

void UIEndOfLevel::Bind(Warning view, std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
    // GetScreen gives null for a view that is not registered, in which case the view model's task
    // is not added either.
    if (!view || !viewModel) return;
    view->BindViewModel(viewModel);
    // Tasks stay in the list after a game over has run them, so they run again at the next one.
    if (viewModel->TaskBeforeGameOverScreen) TasksBeforeGameOverScreen.push_back(viewModel->TaskBeforeGameOverScreen);
}

void UIEndOfLevel::LevelCompleted() {
    _isOpen = true;
    Open<UILevelComplete>();
}

void UIEndOfLevel::LevelFailed() {
    using enum UILossWarningBase::LossType;
    // The cause is stored because it is needed twice: each warning opens with it, and the
    // game-over step turns it into the reported reason.
    _lossType = IGameManager::Instance()->Exploded() ? Malus : OutOfTime;
    _screensToShow = GetScreensToShow();
    _isOpen = true;
    Open(_screensToShow.empty() ? nullptr : _screensToShow.front());
}

UIEndOfLevel::Warnings UIEndOfLevel::GetScreensToShow() const {
    if (!ABTestManager::Instance->EolFailScreenPriorityToggle()) return FixedScreens();
    Warnings warnings = InOrder(_loseWarnings);
    // The limit is clamped to the list's size, so resize can only shorten it: with 5 warnings and
    // a limit of 2 the first two stay, and with a limit of 9 all five do. A limit of 0 leads
    // straight to game over.
    warnings.resize(Math::Clamp(ScreenTunables::EolFailMaxScreens(*ABTestManager::Instance), 0, int(warnings.size())));
    return warnings;
}

// Walks the rows of FixedOrder from top to bottom. In the row of StrikeRush, RaceSolo and the bag,
// if the first cannot open and the second can, RaceSolo is taken and the bag is passed over.
UIEndOfLevel::Warnings UIEndOfLevel::FixedScreens() const {
    const auto warningAt = [this](const WarningPlace& place) -> Warning {
        const std::type_info* type = ClassAt(place);
        // A slot that no feature fills and a class with no registered screen both end up as null,
        // and the row moves on to its next place.
        const auto found = type ? _screensByType.find(*type) : _screensByType.end();
        return found != _screensByType.end() ? found->second.As<UILossWarningBase>() : nullptr;
    };
    // Checks every row, not just the warnings already chosen, so one that was passed over in its
    // own row does not come back among the rest.
    const auto hasPlace = [](const Warning& warning) {
        return std::ranges::any_of(FixedOrder, [&](const std::vector<WarningPlace>& row) {
            return std::ranges::any_of(row, [&](const WarningPlace& place) {
                const std::type_info* type = ClassAt(place);
                return type && *type == ClassOf(*warning);
            });
        });
    };
    Warnings warnings;
    for (const std::vector<WarningPlace>& row : FixedOrder) {
        if (row.front().TheRest) {
            // The null test must stay ahead of hasPlace, which dereferences the warning.
            // Registration order decides the order within this group.
            for (const Warning& warning : _loseWarnings)
                if (warning && !hasPlace(warning) && warning->CanOpen()) warnings.push_back(warning);
            continue;
        }
        for (const WarningPlace& place : row)
            if (const Warning warning = warningAt(place); warning && warning->CanOpen()) {
                warnings.push_back(warning);
                break;
            }
    }
    return warnings;
}

void UIEndOfLevel::Open(Ref<UIEndOfLevelScreenBase> screen) {
    _currentScreen = screen;
    // No screen means that the warnings are used up, so the flow goes on to game over.
    if (!screen) {
        SwitchToGameOverState();
        return;
    }
    // The saved loss count goes up when this warning opens, and the state is marked dirty so that
    // the change is noted for saving.
    if (screen.As<UIDeadLossWarningPopUp>()) {
        ++PfdSaveGame::Get<PlayerState>().GameLostCount;
        PfdSaveGame::SetDirty<PlayerState>();
    }
    if (_iapOffer) _iapOffer->RefreshBanner(screen);
    _waitingForCurrent.Begin();
    // The subscription is tied to the wait for this one screen, so ending that wait also stops its
    // close event from moving the flow on.
    screen->onCloseAndContinueFlow.Subscribe(_waitingForCurrent.Current(), this, &UIEndOfLevel::OnCloseAndContinueFlow);
    Warning warning = screen.As<UILossWarningBase>();
    // Warnings are told the type of loss, and other screens open plainly.
    warning ? warning->OpenWithType(_lossType) : screen->Open();
}

void UIEndOfLevel::EndWithPurchasedTime() {
    // Without this, a decline at the next loss would move the flow on twice.
    _waitingForCurrent.End();
    if (_currentScreen) _currentScreen->Close();
    _isOpen = false;
}

Json UIEndOfLevel::IAPPlacementAnalytic() const {
    // With no offer set, the result is an empty array.
    if (!_iapOffer) return Json::Array();
    return _iapOffer->DataToDictionary();
}

void UIEndOfLevel::OnCloseAndContinueFlow(bool continueFlow) {
    if (_iapOffer) _iapOffer->Deactivate();
    _waitingForCurrent.End();
    // The flow also stops here after the level-complete screen, whatever the flag says, because
    // nothing follows a win.
    if (!continueFlow || _currentScreen.As<UILevelComplete>()) {
        _isOpen = false;
        return;
    }
    std::erase(_screensToShow, _currentScreen);
    // CanOpen is asked again, since what was true at the moment of the loss may have changed while
    // the last warning was open.
    Warnings remaining = InOrder(_screensToShow);
    Open(remaining.empty() ? nullptr : remaining.front());
}

/// Whatever fails on the way, the player gets to the screen that leads out of the level.
Task<> UIEndOfLevel::SwitchToGameOverState() {
    const char* reason = _lossType == UILossWarningBase::LossType::Malus ? "exploded" : "timer";
    // The loss is reported before any task is awaited, and under a guard, so that a failure in it
    // does not keep the player from the game-over screen.
    Log::Guarded([&] { IGameManager::Instance()->GameLost(reason); });
    // The loop walks a copy, because a Bind during an await could add to the list and invalidate
    // the iteration.
    for (const auto& start : std::vector(TasksBeforeGameOverScreen)) {
        // Each task has its own try block, so one that throws is logged and the next still runs.
        try {
            co_await start();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    // The null test matters: Open without a screen would call this method again.
    if (Ref<UIGameOver> gameOver = GetScreen<UIGameOver>()) Open(gameOver);
    _isOpen = false;
    _screensToShow.clear();
}

} // namespace pitfold
