#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "game/ui/screens/FooterLock.h"

namespace pitfold {

/// A screen's hold over home, as a claim that home must wait for: while any is held, the home checks wait and Play
/// stays locked, and the footer with them. It is kept by owners, such as the `WhileOpen()` of the screen that takes it,
/// and ends by itself as the last of them ends. So every way out of the screen lets it go (its close button, Escape or
/// the pad's B, a claim, another scene, the screen destroyed) without having to say so, and none can forget to. A
/// screen that steps aside for what follows, as a claim steps aside for its chest, has that keep the hold too.
class HomeHold {
public:
    /// The name locks the footer while the hold is held.
    explicit HomeHold(std::string name);
    ~HomeHold();
    HomeHold(const HomeHold&) = delete;
    HomeHold& operator=(const HomeHold&) = delete;

    /// Held for as long as `keeper` lasts, and for as long as any other keeper does. An owner that has ended already,
    /// or `Forever`, which would never let go, keeps nothing.
    void KeepWhile(Owner keeper);
    /// Lets go at once, whoever keeps it.
    void Release();
    bool IsHeld() const;
    const std::string& Name() const { return _name; }

    /// Whether any hold is held: the home checks wait for none to be.
    static bool IsAnyHeld();
    /// The names of those that are held, for the logs.
    static std::vector<std::string> HeldNames();

private:
    struct Keeper;

    void Ended(const Keeper& keeper);

    std::string _name;
    /// Each is abandoned by the owner it watches as that ends; they die with the hold, so none outlives it.
    std::vector<std::shared_ptr<Keeper>> _keepers;
    FooterLock _footerLock;
    bool _isListed = false;
};

} // namespace pitfold
