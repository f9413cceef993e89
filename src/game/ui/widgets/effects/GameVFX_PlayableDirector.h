#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Timeline;

/// An effect made of up to three timelines: one that shows it, one that loops after that, and one that hides it.
class GameVFX_PlayableDirector final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Without `restart`, a timeline that is playing goes on.
    void Show(bool restart);
    void Hide(bool restart);
    void StopAll();

    Ref<Timeline> ShowPlayable() const { return _showPlayable; }
    Ref<Timeline> IdlePlayable() const { return _idlePlayable; }
    Ref<Timeline> HidePlayable() const { return _hidePlayable; }

private:
    Routine IdleAfterShow();

    Ref<Timeline> _showPlayable;
    Ref<Timeline> _idlePlayable;
    Ref<Timeline> _hidePlayable;
};

} // namespace pitfold
