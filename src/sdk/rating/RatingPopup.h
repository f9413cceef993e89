#pragma once

#include "core/time/DateTime.h"
#include "sdk/rating/INativePopup.h"

namespace pitfold {

class RatingPopupView;

/// The SDK's ready-made request for stars. It remembers the answer, and passes a good one on to the store's review.
class RatingPopup : public Component {
public:
    static Ref<RatingPopup> Instance() { return _instance; }
    /// Shows it if `CanShowPopup`.
    static bool TryShow();
    static void Show();

    /// Of all runs, in seconds.
    static float TotalPlayTime();
    static bool Rated();
    static int RatedValue();
    static std::string LastRatedAppVersion();
    static bool Postponed();
    static DateTime PostponedTime();
    static bool OptedOut();
    static bool PlayedEnoughInSession();
    static bool CanShowPopup();

    void Describe(Fields& fields) override;
    void Later();
    void Never();
    void Rate(int rating);

    Event<int> onInGameRated;
    Event<> onNativeFlowCompleted;

private:
    void OnCreate() override;
    void OnQuit() override;
    void OnNativeFlowEnded();

    static inline Ref<RatingPopup> _instance;
    AndroidNativePopup _nativePopup;

    Ref<RatingPopupView> ratingPopupView;
    bool askAgainAfterUpdate = false;
    int minRatingToPublish = 0;
    int postPoneTimeInHours = 0;
    float totalPlayTimeBeforeShowingInSeconds = 240;
    float sessionPlayTimeBeforeShowingInSeconds = 120;
    std::string appStoreID;
};

} // namespace pitfold
