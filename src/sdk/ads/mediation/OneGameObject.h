#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

namespace pitfold {

/// Refused as a second instance of a singleton component.
class SingletonAlreadyExistsException : public std::runtime_error {
public:
    explicit SingletonAlreadyExistsException(const Component& refused);
};

/// A scene-object singleton that makes itself on first use and survives scene loads. Once the application quits, no
/// singleton of this kind is made or given out.
class OneGameObject : public Component {
public:
    static inline bool IsAppQuitting = false;

protected:
    void OnQuit() override { IsAppQuitting = true; }
    /// Whether `node` and its parents hold no other singleton of this kind.
    bool IsOnlyOneOnPath() const;
};

template <class T>
class OneGameObjectOf : public OneGameObject {
public:
    static Ref<T> Instance() {
        if (IsAppQuitting) return {};
        if (!_instance) {
            const Ref<Node> node = Node::Create(TypeName(typeid(T)));
            node->template Add<T>();
        }
        return _instance;
    }

protected:
    void OnCreate() override {
        const bool isT = dynamic_cast<T*>(this) != nullptr;
        if (_instance.Get() != this && (_instance || !isT)) {
            const SingletonAlreadyExistsException refused(*this);
            GetNode()->Destroy();
            throw refused;
        }
        if (IsOnlyOneOnPath()) GetNode()->SetParent({});
        Scenes::KeepAcrossLoads(GetNode());
        _instance = Ref<T>(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (_instance.Get() == this) _instance = {};
    }

private:
    static inline Ref<T> _instance;
};

} // namespace pitfold
