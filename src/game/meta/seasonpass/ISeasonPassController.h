#pragma once

#include "core/async/Task.h"
#include "core/data/Json.h"

namespace pitfold {

class Timer;
struct SeasonPassViewModelSavedModel;

/// What the end-of-level banner learns of its season pass offer.
struct PlacementBannerActivateClickResult {
    enum class ResultStatus { Purchased = 0, ClosedWithoutPurchase = 1, Error = 2 };

    static PlacementBannerActivateClickResult Purchased() { return {ResultStatus::Purchased, {}}; }
    static PlacementBannerActivateClickResult ClosedWithoutPurchase() { return {ResultStatus::ClosedWithoutPurchase, {}}; }
    static PlacementBannerActivateClickResult Error(std::string message) { return {ResultStatus::Error, std::move(message)}; }

    ResultStatus Status = ResultStatus::Error;
    std::string ErrorMessage;
};

/// The season pass of one boot of the game scene, as the rest of the game sees it.
class ISeasonPassController {
public:
    virtual ~ISeasonPassController() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsPremiumActive() const = 0;
    virtual std::shared_ptr<Timer> PassTimer() const = 0;
    virtual void Progress(int amount) = 0;
    /// The previous season's.
    virtual void ClaimAllUnclaimedRewards() = 0;
    /// The level-end block; null while not initialised.
    virtual Json GetAnalytics() const = 0;
    virtual Task<> OnHomeAnimationCheck() = 0;
    virtual Task<> CheckScreensToOpen() = 0;
    virtual Task<> OpenSeasonPassUnClaimedRewardsPopUp() = 0;
    virtual Task<> OpenSeasonPassBonusBankPopUp() = 0;
    virtual Task<> OnIapShopActivateClick() = 0;
    virtual Task<PlacementBannerActivateClickResult> OnPlacementBannerActivateClick() = 0;
    virtual void LogModel() const = 0;
    virtual void SaveViewModelState(const SeasonPassViewModelSavedModel& savedModel) = 0;
    /// `isFromBackend` when the backend reported a pass that this device did not have.
    virtual void ActivatePremiumPass(bool isFromBackend) = 0;
    virtual void Dispose() = 0;
};

} // namespace pitfold
