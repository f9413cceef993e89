/*
 * Declares the founding and editing forms with the parts they share: a logo grid that answers
 * through a callback, and a stepper that walks the table of required levels. Both forms own a
 * stepper and hold pending values until the player submits. The edit form must be filled through
 * its setters before it opens, because opening it loads nothing.
 */
#pragma once

#include "engine/scene/Template.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextInput;
class TextLabel;
class Toggle;
class UITeamLogo;

/// The grid of team logos that both forms choose from.
class UITeamLogoEdit final : public UIPopup {
public:
    void Describe(Fields& fields) override;
    // Hides the base overloads of the same name, so the using-declaration that follows is needed
    // to keep them callable.
    void Open(std::function<void(const std::string&)> callback);
    using UIPopup::Open;
    void OnSelectLogo(const std::string& id);

private:
    void OnOpened() override;

    Ref<Node> _grid;
    Prefab<> _entryTemplate;
    std::function<void(const std::string&)> _callback;
    // Set on the first opening; the entries are then kept and reused for as long as the popup
    // lives.
    bool _isLogoInitialized = false;
};

/// One logo of the grid.
class UITeamLogoEntry final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetLogo(const std::string& id);
    void _OnSelect();

    // Carries the id of the pressed logo. The grid subscribes to it when it creates the entry.
    Event<std::string> OnSelect;

private:
    Ref<UITeamLogo> _logo;
    std::string _id;
};

/// The steps of a team's required level, which both forms share.
class UITeamLevelStepper {
public:
    void SetRequiredLevel(int level);
    /// Both wrap around the table.
    int Next();
    int Previous();
    // The level last set or stepped to; it need not be in the table.
    int Level() const { return _requiredLevel; }
    // Position in the table, or -1 when the level is not one of its steps. Test it before
    // indexing.
    int Index() const { return _requiredLevelIndex; }

private:
    int _requiredLevel = 0;
    int _requiredLevelIndex = 0;
};

/// Founds a team, for a price in coins.
class UITeamCreate final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    void SetLogo(const std::string& id);
    void SetName(const std::string& name);
    void SetDescription(const std::string& text);
    void SetClosed(bool closed);
    void SetRequiredLevel(int level);
    void _OnPreviousTeamLevel();
    void _OnNextTeamLevel();
    void _OpenLogoSelection();
    void _OnClosedChanged();
    // Does nothing when the popup takes no input or the coins fall short; a bad name shows an
    // error and keeps the form open.
    void _Create();

private:
    void OnOpened() override;
    void OnClosing() override;
    void ShowLevel(int level);

    Ref<TextInput> _nameInput;
    Ref<TextInput> _descriptionInput;
    Ref<UITeamLogo> _logoPreview;
    Ref<TextLabel> _levelText;
    Ref<Toggle> _closedToggle;
    Ref<Node> _createAffordable;
    Ref<Node> _createUnaffordable;
    std::vector<Ref<TextLabel>> _priceTexts;
    // Filled only through SetLogo, which also updates the preview; _Create sends it even if it is
    // empty.
    std::string _logoId;
    bool _isClosed = false;
    UITeamLevelStepper _level;
};

/// Changes a team's logo, description, required level and openness; a team keeps its name.
class UITeamEdit final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    // Hides the given window while the form is open and shows it again on closing, saved or not.
    void Open(Ref<Node> previous);
    using UIPopup::Open;
    // The team that _Save updates; it must match the team whose values fill the form.
    void SetTeamId(const std::string& id) { _teamId = id; }
    void SetLogo(const std::string& id);
    void SetName(const std::string& name);
    void SetDescription(const std::string& text);
    void SetClosed(bool closed);
    void SetRequiredLevel(int level);
    void _OnPreviousTeamLevel();
    void _OnNextTeamLevel();
    void _OpenLogoSelection();
    void _OnClosedChanged();
    void _Save();

private:
    void OnClosing() override;
    void ShowLevel(int level);

    Ref<TextLabel> _nameText;
    Ref<TextInput> _descriptionInput;
    Ref<UITeamLogo> _logoPreview;
    Ref<TextLabel> _levelText;
    Ref<Toggle> _closedToggle;
    // Set only while the form is open over another window.
    Ref<Node> _previousWindow;
    std::string _teamId;
    std::string _teamLogo;
    // Mirrors the toggle; SetClosed and _OnClosedChanged keep the two equal.
    bool _isClosed = false;
    UITeamLevelStepper _level;
};

} // namespace pitfold
