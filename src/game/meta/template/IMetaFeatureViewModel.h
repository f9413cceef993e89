#pragma once

#include <string>

namespace pitfold {

/// A view model of a feature. Its id keys what each view last showed in the saved state, so it is a fixed text of
/// its own, never derived from the class's name.
class IMetaFeatureViewModel {
public:
    virtual ~IMetaFeatureViewModel() = default;
    virtual std::string ViewModelId() const = 0;
};

} // namespace pitfold
