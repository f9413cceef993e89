#pragma once

#include <string>

namespace pitfold {

/// One holder's lock on the home footer: taking it twice takes it once. Without a footer, as at start-up, it does
/// nothing.
class FooterLock {
public:
    void Take(std::string name);
    void Release();

private:
    std::string _heldName;
};

} // namespace pitfold
