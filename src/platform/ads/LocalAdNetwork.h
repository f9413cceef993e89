#pragma once

#include <map>
#include <set>

#include "platform/ads/IAdNetwork.h"

namespace pitfold {

/// How the stand-in network answers, for trying the game against a bad one.
enum class AdNetworkBehaviour {
    /// Loads succeed after a moment.
    Answer,
    /// Loads succeed, but only after `SlowSeconds`.
    Slow,
    /// Loads fail after a moment.
    Fail,
    /// Loads never end.
    Silent,
};
ENUM_NAMES(AdNetworkBehaviour, Answer, Slow, Fail, Silent)

struct LocalAdNetworkSettings {
    AdNetworkBehaviour Behaviour = AdNetworkBehaviour::Answer;
    double AnswerSeconds = 1;
    double SlowSeconds = 40;
    /// Before a card may be closed.
    double CloseAfterSeconds = 3;
};

/// A network of our own, on this machine: its ads are full-screen cards for the game's own packs and features, and
/// they earn nothing. Main thread only.
class LocalAdNetwork final : public Service, public IAdNetwork {
public:
    static inline LocalAdNetworkSettings Settings;

    void SetHasUserConsent(bool consent) override { HasUserConsent = consent; }
    void SetExtraParameter(const std::string& key, const std::string& value) override { ExtraParameters[key] = value; }
    void SetUserId(const std::string& userId) override { UserId = userId; }
    void InitializeSdk(const std::vector<std::string>& adUnitIds) override;

    bool IsReady(AdFormat format, const std::string& adUnitId) override;
    void SetAdExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                             const std::string& value) override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
              const std::string& customData) override;

    void CreateBanner(const std::string& adUnitId, AdNetworkBannerPosition position) override;
    void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
    void SetBannerCustomData(const std::string& adUnitId, const std::string& customData) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void UpdateBannerPosition(const std::string& adUnitId, AdNetworkBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    Rect GetBannerLayout(const std::string& adUnitId) override;
    float ScreenDensity() override { return 1; }

    /// What it has been told, for tests.
    bool HasUserConsent = false;
    std::string UserId;
    std::map<std::string, std::string> ExtraParameters;
    std::vector<std::string> InitializedAdUnitIds;
    int InitializeCount = 0;
    std::string LastCustomData;

private:
    struct Banner {
        AdNetworkBannerPosition Position = AdNetworkBannerPosition::BottomCenter;
        std::string Placement;
        std::string CustomData;
        Color Background = Color::Clear();
        bool IsShown = false;
        bool IsLoaded = false;
    };

    Task<> Answer(AdFormat format, std::string adUnitId, int banner);
    Task<> ShowCard(AdFormat format, std::string adUnitId, AdNetworkAdInfo info);
    AdNetworkAdInfo InfoFor(const std::string& adUnitId, std::string placement) const;

    std::set<std::pair<AdFormat, std::string>> _ready;
    std::map<std::string, Banner> _banners;
    /// Tells a banner apart from one destroyed and made again under its unit.
    int _bannerGeneration = 0;
    std::map<std::string, int> _bannerGenerations;
    int _cardsShown = 0;
};

} // namespace pitfold
