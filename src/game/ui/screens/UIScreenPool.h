#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class UIScreenBase;

/// Says which template each of the game's own screen ids is; features register theirs.
class UIScreenDirectory final : public Asset {
public:
    struct UIScreenIdAddressablePair {
        void Describe(Fields& fields);

        std::string ID;
        Prefab<> AddressableObject;
    };

    void Describe(Fields& fields) override { fields("entries", _entries); }
    Prefab<> GetAddressableById(std::string_view id) const;

private:
    std::vector<UIScreenIdAddressablePair> _entries;
};

/// Makes screens, and keeps closed ones for reuse until their time-out.
class UIScreenPool final : public Component {
public:
    void Describe(Fields& fields) override { fields("addressableDirectory", _addressableDirectory); }
    void Initialize(Ref<Node> poolCanvas) { _poolCanvas = poolCanvas; }

    /// An inactive screen, or an empty handle after logging why not. `assetRef`, when set, replaces the directory.
    Ref<UIScreenBase> GetScreen(const std::string& screenId, Prefab<> assetRef);
    void ReleaseScreen(Ref<UIScreenBase> screen);

private:
    struct UIPooledScreen {
        Ref<UIScreenBase> Screen;
        RoutineHandle CleanupRoutine;
    };

    Ref<UIScreenBase> CreateScreen(const std::string& screenId, Prefab<> assetRef);
    Routine CleanUpLater(Ref<UIScreenBase> screen);

    AssetRef<UIScreenDirectory> _addressableDirectory;
    Ref<Node> _poolCanvas;
    /// For each id, the most recently released last.
    std::map<std::string, std::vector<UIPooledScreen>> _pool;
};

} // namespace pitfold
