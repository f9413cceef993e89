#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Shows another item inside itself, as a decoration that nothing can touch or swallow.
class ItemContainer : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& ObjectName() const { return _objectName; }
    void SetObjectName(std::string name) { _objectName = std::move(name); }

protected:
    void Start() override { SpawnItem(); }
    virtual Task<> SpawnItem();

    Ref<Node> _container;
    /// The contained item's level, and the diameter that holds it.
    int _objectSize = 0;
    float _maxSize = 1;

private:
    std::string _objectName;
};

} // namespace pitfold
