#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class UiParticles;

/// Bursts that go off one after another behind a win.
class Fireworks final : public Component {
public:
    /// The one that was created last.
    static Ref<Fireworks> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    void Show();
    void Hide();

private:
    void OnCreate() override { _instance = this; }

    static inline Ref<Fireworks> _instance;

    Ref<Node> _container;
    std::vector<Ref<UiParticles>> _particles;
};

} // namespace pitfold
