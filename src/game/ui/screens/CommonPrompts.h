#pragma once

namespace pitfold {

/// The messages that any feature may show over the current screen, the way to the teams page and the coins' flight
/// home, for code that asks for them without holding the screens' manager. `UIManager` has these too.
struct CommonPrompts {
    static void ShowNoInternetMessageAsync();
    static void ShowGenericEventNoInternetMessageAsync();
    /// For an event that the player's team is too small to join.
    static void ShowInsufficientTeamSizeMessage(int minTeamCount);
    /// For whatever the player cannot afford: the shop, over the current screen.
    static void ShowNotEnoughCoinsMessage();
    /// For a player in no team whom a team's feature wants: says what teams are for, then turns to the teams page.
    static void SendPlayerToTeamPageWithPopup();
    static void SendPlayerToTeamPage();
    /// Flies coins from the middle of the screen into the home's counter, when the home is there to show them.
    static void FlyCoinsHome(int quantity);
};

} // namespace pitfold
