#pragma once

#include <any>

#include "engine/scene/Template.h"

namespace pitfold {

class IScreenViewModel;
class UIScreenBase;
class UIScreenBaseWithViewModel;

using ScreenParameters = std::map<std::string, std::any, std::less<>>;

/// Opens screens by id. An open gives an empty handle, after logging why, when there is no such screen; an id that is
/// already open gives that instance as it is.
class IUIService {
public:
    virtual ~IUIService() = default;

    virtual Task<Ref<UIScreenBase>> OpenScreenByIdAsync(std::string id, std::optional<ScreenParameters> parameters) = 0;
    /// `assetReference`, when set, is used in place of the directory.
    virtual Task<Ref<UIScreenBaseWithViewModel>>
    OpenScreenByIdAsync(std::string id, std::shared_ptr<IScreenViewModel> screenViewModel, Prefab<> assetReference) = 0;

    virtual void NotifyScreenClosed(Ref<UIScreenBase> screen) = 0;
    virtual Task<> WaitForScreenToCloseAsync(Ref<UIScreenBase> screen) = 0;
    virtual Task<> WaitForScreenToCloseByIdAsync(const std::string& id) = 0;
    virtual bool IsScreenTracked(Ref<UIScreenBase> screen) const = 0;
    /// Closes the top child screen of `window`.
    virtual void Back(Ref<UIScreenBase> window) = 0;
    /// The full-screen window, then the popups from the oldest; suspended ones are left out.
    virtual std::vector<Ref<UIScreenBase>> ActiveScreens() const = 0;

    template <class T>
    Ref<T> GetOpenScreen() const {
        for (const Ref<UIScreenBase>& screen : ActiveScreens())
            if (Ref<T> found = screen.template As<T>()) return found;
        return {};
    }
};

} // namespace pitfold
