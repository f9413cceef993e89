#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

enum class LevelDifficulty;

/// The level's title, spelled in letters that tumble away when it starts.
class TitleObject : public Component {
public:
    void Show();
    void Hide();
    void SetLevel(int level);
    void SetGameMode(LevelDifficulty mode);
    void OnStartGame();
};

} // namespace pitfold
