#pragma once

#include <string>

#include "core/object/Ref.h"

namespace pitfold {

class UIFooter;

/// One holder's lock on the home footer: taking it twice takes it once. Without a footer, as at start-up, it does
/// nothing. It ends with its holder, so that a screen destroyed while it shows leaves its footer free.
class FooterLock {
public:
    FooterLock() = default;
    ~FooterLock() { Release(); }
    FooterLock(const FooterLock&) = delete;
    FooterLock& operator=(const FooterLock&) = delete;

    void Take(std::string name);
    void Release();

private:
    std::string _heldName;
    /// The footer that it locked: the next scene's is not this one's to free.
    Ref<UIFooter> _footer;
};

} // namespace pitfold
