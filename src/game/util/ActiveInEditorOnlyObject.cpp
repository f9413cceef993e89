/*
 * Checks once, in `Start`, whether the program runs in the editor and switches the node off if
 * not; with `_editorOnly` cleared it leaves the node alone.
 */
#include "core/Environment.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// Hides its node outside the editor.
class ActiveInEditorOnlyObject : public Component {
public:
    void Describe(Fields& fields) override { fields("_editorOnly", _editorOnly); }

private:
    void Start() override {
        if (_editorOnly && !Environment::Current().IsEditor()) SetActive(false);
    }

    bool _editorOnly = true;
};

REGISTER_TYPE(ActiveInEditorOnlyObject);

} // namespace pitfold
