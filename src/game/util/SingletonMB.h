#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

namespace detail {
void KeepSingletonAcrossLoads(const Component& singleton);
void DestroyDuplicateSingleton(const Component& duplicate, const std::type_info& type);
} // namespace detail

/// A scene component that anybody can reach: `class Foo : public SingletonMB<Foo>`, then `Foo::Instance()`.
template <class T>
class SingletonMB : public Component {
public:
    /// Searches the loaded scenes for as long as there is no live instance, and may find none.
    static Ref<T> Instance() {
        if (!_instance) _instance = Node::FindFirst<T>();
        return _instance;
    }
    /// Never searches.
    static bool HasInstance() { return bool(_instance); }

protected:
    /// For `OnCreate`: registers this component, or destroys its node if another one is registered already.
    void InitializeSingleton(bool persistent) {
        if (!_instance) _instance = static_cast<T*>(this);
        if (_instance.Handle() != Handle())
            detail::DestroyDuplicateSingleton(*this, typeid(T));
        else if (persistent)
            detail::KeepSingletonAcrossLoads(*this);
    }

private:
    static inline Ref<T> _instance;
};

/// A singleton that registers itself and survives every scene load. Later copies destroy themselves silently.
template <class T>
class FunctioningSingletonMB : public Component {
public:
    /// Empty until the first copy has been created.
    static Ref<T> Instance() { return _instance; }

protected:
    void OnCreate() override {
        FindInstance();
        if (_instance.Handle() != Handle()) return GetNode()->Destroy();
        detail::KeepSingletonAcrossLoads(*this);
        OnSingletonAwake();
    }

    /// Runs on the surviving copy only.
    virtual void OnSingletonAwake() {}

private:
    static void FindInstance() {
        if (!_instance) _instance = Node::FindFirst<T>();
    }

    static inline Ref<T> _instance;
};

} // namespace pitfold
