#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Template.h"
#include "game/backend/hosted/ITeamPage.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextLabel;
class UiParticles;
class UITeamPendingLivesEntry;

/// The lives bank: the lives that team mates gave, which the player takes one at a time.
class UITeamPendingLives final : public UIPopup, public ITeamLivesBank {
public:
    UITeamPendingLives();
    void Describe(Fields& fields) override;

    Owner Lifetime() const override { return this; }
    void Open() override { UIPopup::Open(); }
    void RefreshList() override;
    void SetLoading(bool loading) override;
    /// The home screen's badge follows the bank.
    void RefreshNotification() override;
    void RemoveEntry(Ref<UITeamPendingLivesEntry> entry);
    void ShowLifeFullMessage();
    /// The bank stays open when the footer's pages change.
    void Hide() override {}
    void ONCLICK_JOINTEAM();
    static Task<> MoveToTeamAfterClosingPopupsAsync();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnOpened() override;
    void OnClosed() override;

    Ref<Node> loadingContainer;
    Ref<Node> loadedContainer;
    Ref<Node> _emptyLivesBank;
    Ref<TextLabel> _livesText;
    Ref<Node> _list;
    Prefab<UITeamPendingLivesEntry> _entryTemplate;
    Ref<Node> _joinTeamContainer;
    /// Played where a taken life's heart was.
    Prefab<UiParticles> _heartParticle;
    std::vector<Ref<UITeamPendingLivesEntry>> _entries;
    Pool<Ref<UiParticles>> _particlePool;
    /// Taken from the pool and not yet back: a popup that closes stops them without their end.
    std::vector<Ref<UiParticles>> _playingHearts;
};

/// One gifted life, with the team mate who gave it.
class UITeamPendingLivesEntry final : public Component {
public:
    void Describe(Fields& fields) override;
    void Set(const std::string& id);
    const std::string& Id() const { return _id; }
    Ref<Node> ParticleSpawnPosition() const { return _particleSpawnPosition; }
    void _AcceptLife();

    Ref<UITeamPendingLives> ui;

private:
    Ref<TextLabel> _nameText;
    Ref<Node> _particleSpawnPosition;
    Ref<Node> _container;
    std::string _id;
    bool _accepted = false;
};

} // namespace pitfold
