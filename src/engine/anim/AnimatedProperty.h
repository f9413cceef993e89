#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Node.h"

namespace pitfold {

/// One track of a clip, tied to the value that it names below a node.
class AnimatedProperty {
public:
    /// `path` is "node.property" or "node.Component.field", with an optional axis or colour channel after it.
    /// Throws `JsonError` when that names nothing, or when a key does not fit.
    AnimatedProperty(Ref<Node> root, std::string_view path, const std::vector<AnimationClip::Keyframe>& keys);

    void Show(float time);
    /// Makes the next `Show` assign its key even if that is the one it assigned last.
    void Forget() { _assignedKey.reset(); }

private:
    /// Numbers blend from key to key; anything else is assigned when its key comes.
    struct Access {
        const ValueType* type = nullptr;
        std::function<Vec4()> get;
        std::function<void(Vec4)> set;
        std::function<void(const Json&)> assign;
    };

    static Access OfNode(Ref<Node> node, std::string_view property);
    static Access OfComponent(Ref<Node> node, std::string_view type, std::string_view field);

    Ref<Node> _node;
    const std::vector<AnimationClip::Keyframe>* _keys;
    Access _access;
    std::vector<Vec4> _values;
    std::optional<int> _channel;
    std::optional<size_t> _assignedKey;
};

} // namespace pitfold
