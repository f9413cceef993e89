// The glue between an item's controllers and its looks.
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/components/RandomSpriteSwitcher.h"

namespace pitfold {
namespace {

// Only the three kinds with a value read one of the value fields below; a trigger needs just the
// name.
enum class ParameterType { Trigger, Bool, Int, Float };
ENUM_NAMES(ParameterType, Trigger, Bool, Int, Float)

/// Sets a parameter of an animator (by default the item's).
class Effect_PlayAnimation final : public DelayedEffect {
public:
    // One value field at most takes effect, the one that matches the parameter type. The other two
    // are still described but play no part in the result.
    void Describe(Fields& fields) override {
        fields("_Animator", _animator, Mark::Optional);
        fields("_ParameterType", _parameterType);
        fields("_ParameterName", _parameterName);
        fields("_ParameterFloatValue", _parameterFloatValue);
        fields("_ParameterIntValue", _parameterIntValue);
        fields("_ParameterBoolValue", _parameterBoolValue);
        fields("_Delay", _delay);
    }

    // A start is ignored while the effect counts as running, and that check comes first, so such a
    // start does not even look for an animator.
    void Start(Ref<EffectController> controller) override {
        if (_isRunning) return;
        // An animator that is found here is kept, so later starts reuse it. Without one set and
        // without an item, the reference stays null and Act does nothing.
        if (!_animator && controller->Item()) _animator = controller->Item()->Get<Animator>();
        // A delay of 0.5 goes through DelayedEffect, while 0 or a negative delay sets the
        // parameter before this call returns.
        _delay > 0 ? DelayedEffect::Start(controller) : Act();
    }

private:
    // Every kind of parameter is addressed by the same name, and the type decides which setter is
    // called. The null check belongs here because both the immediate and the delayed route end in
    // this method.
    void Act() override {
        if (!_animator) return;
        switch (_parameterType) {
        case ParameterType::Trigger: return _animator->SetTrigger(_parameterName);
        case ParameterType::Bool: return _animator->SetBool(_parameterName, _parameterBoolValue);
        case ParameterType::Int: return _animator->SetInteger(_parameterName, _parameterIntValue);
        case ParameterType::Float: return _animator->SetFloat(_parameterName, _parameterFloatValue);
        }
    }

    Ref<Animator> _animator;
    ParameterType _parameterType = ParameterType::Trigger;
    std::string _parameterName;
    float _parameterFloatValue = 1;
    int _parameterIntValue = 1;
    bool _parameterBoolValue = true;
};

// A base class lets one list mix several kinds of property. ApplyTo is const, so applying a
// property leaves it unchanged and it can be applied again on the next start.
class IMutableMaterialProperty : public Described {
public:
    virtual void ApplyTo(Material& material) const = 0;
};

/// "tint" and "emission" are the material's own; any other name is a property of its shader.
class ColorMutableMaterialProperty final : public IMutableMaterialProperty {
public:
    void Describe(Fields& fields) override {
        fields("_propertyName", _propertyName);
        fields("_value", _value);
    }

    void ApplyTo(Material& material) const override {
        // The comparison is exact and sensitive to case: "tint" sets the material's own field, but
        // "Tint" would go to the shader as a property name.
        if (_propertyName == "tint")
            material.Tint = _value;
        else if (_propertyName == "emission")
            material.Emission = _value;
        else
            material.SetColor(_propertyName, _value);
    }

private:
    std::string _propertyName;
    Color _value;
};

// Pairs one renderer with the properties meant for it. They are applied in list order, so when two
// set the same name, the later one wins.
struct MaterialPropertyChange {
    void Describe(Fields& fields) {
        fields("renderer", renderer);
        fields("materialProperties", materialProperties);
    }

    Ref<Renderer> renderer;
    std::vector<std::shared_ptr<IMutableMaterialProperty>> materialProperties;
};

/// Changes the renderers' own copies of their materials.
class Effect_SetMaterialParameter final : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("_materialPropertyChange", _materialPropertyChange); }

    // Empty property entries are skipped, and the renderer's own material is requested only when
    // there is a property to apply. The class defines no Stop of its own, so it does not put the
    // former values back.
    void Start(Ref<EffectController>) override {
        for (const MaterialPropertyChange& change : _materialPropertyChange)
            for (const auto& property : change.materialProperties)
                if (property) property->ApplyTo(change.renderer->OwnMaterial());
    }

private:
    std::vector<MaterialPropertyChange> _materialPropertyChange;
};

/// Gives an image one colour until it is stopped, and another from then on.
class Effect_ColorImage : public EffectBase {
public:
    // The key of the image comes from a virtual call, so a subclass can rename that one field and
    // inherit the colours and the start and stop behaviour unchanged.
    void Describe(Fields& fields) override {
        fields("_startColor", _startColor);
        fields("_endColor", _endColor);
        fields(ImageField(), _image);
    }

    // The running flag is set by hand here, since this override does not call the base class's
    // Start.
    void Start(Ref<EffectController>) override {
        _isRunning = true;
        _image->Tint = _startColor;
    }

    // Stopping tests the image first, so an effect whose image has gone can still be stopped. The
    // end colour is applied even if the effect was never started.
    void Stop() override {
        EffectBase::Stop();
        if (_image) _image->Tint = _endColor;
    }

private:
    virtual const char* ImageField() const { return "_image"; }

    Color _startColor{0, 1, 0, 1};
    Color _endColor{1, 0, 0, 1};
    Ref<Image> _image;
};

/// An outline is an image of its own, behind the one that it surrounds.
class Effect_OutlineColor final : public Effect_ColorImage {
    const char* ImageField() const override { return "_outlinedImage"; }
};

/// Only its first start does anything.
class Effect_InitializeSpriteSwitcher final : public EffectBase {
public:
    // The pulse times describe themselves into the same set of fields, so their keys lie beside
    // the others and must not clash with them.
    void Describe(Fields& fields) override {
        fields("_SpriteSwitcher", _spriteSwitcher);
        fields("_SwitchTime", _switchTime);
        fields("_Pulse", _pulse);
        _times.Describe(fields);
        fields("_Sprites", _sprites);
    }

    void Start(Ref<EffectController>) override {
        // The exchange reads the old flag and sets it in one step: the first start gets false and
        // goes on, and each later one gets true and returns.
        if (std::exchange(_initalized, true)) return;
        // The pulse flag also decides which timing counts: with it the pulse times are used and
        // the switch time is ignored, without it the reverse.
        _pulse ? _spriteSwitcher->InitializeWithPulse(_sprites, _times)
               : _spriteSwitcher->InitializeWithoutPulse(_sprites, _switchTime);
    }

private:
    Ref<RandomSpriteSwitcher> _spriteSwitcher;
    float _switchTime = 1;
    bool _pulse = false;
    PulseTimes _times;
    std::vector<AssetRef<Sprite>> _sprites;
    bool _initalized = false;
};

/// Calls a handler (`REGISTER_HANDLER`) at or above the controller.
class Effect_CallMethod final : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("methodToCall", _methodToCall); }

    // An empty name means that there is nothing to call and is passed over silently, whereas a
    // name without a handler is logged as an error. The search is repeated on each start, so no
    // result is kept between starts.
    void Start(Ref<EffectController> controller) override {
        if (_methodToCall.empty()) return;
        if (const Action method = Handlers::Find(controller->GetNode(), _methodToCall)) return method();
        Log::Error("There is no handler \"{}\" above {}.", _methodToCall, controller->GetNode()->Path());
    }

private:
    std::string _methodToCall;
};

/// Does one thing, at once, to each of its nodes that still exists.
class NodesEffect : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("_objects", _objects); }

    // Subclasses supply only what happens to one node; the loop and the null check are shared.
    // Nothing is remembered, so a second start goes through the whole list again.
    void Start(Ref<EffectController>) override {
        for (Ref<Node> node : _objects)
            if (node) Affect(*node);
    }

private:
    virtual void Affect(Node& node) = 0;

    std::vector<Ref<Node>> _objects;
};

class Effect_DestroySceneObjects final : public NodesEffect {
    void Affect(Node& node) override { node.Destroy(); }
};

// There is no Stop here, so the nodes stay inactive after the effect ends, unlike the components
// of Effect_DisableComponent.
class Effect_DisableObject final : public NodesEffect {
    void Affect(Node& node) override { node.SetActive(false); }
};

/// The components come back when the controller stops.
class Effect_DisableComponent final : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("_behaviours", _behaviours); }
    void Start(Ref<EffectController>) override { SetEnabled(false); }
    // Earlier states are not recorded: a stop enables every listed component that still exists,
    // including one that was already disabled before the start.
    void Stop() override { SetEnabled(true); }

private:
    void SetEnabled(bool enabled) const {
        for (Ref<Component> component : _behaviours)
            if (component) component->SetEnabled(enabled);
    }

    std::vector<Ref<Component>> _behaviours;
};

// Can switch nodes on as well as off; the default is off.
class Effect_SetSceneObjectsActive final : public DelayedEffect {
public:
    void Describe(Fields& fields) override {
        fields("_setActive", _setActive);
        fields("_delay", _delay);
        fields("_objects", _objects);
    }

private:
    // The nodes are tested when the action runs, not when the delay begins, so one that disappears
    // in the meantime is skipped.
    void Act() override {
        for (Ref<Node> node : _objects)
            if (node) node->SetActive(_setActive);
    }

    bool _setActive = false;
    std::vector<Ref<Node>> _objects;
};

/// Without a parent, the node moves to the top of the scene.
class Effect_SetParent final : public DelayedEffect {
public:
    void Describe(Fields& fields) override {
        fields("_target", _target);
        fields("_parent", _parent, Mark::Optional);
        fields("_delay", _delay);
    }

private:
    // Only the target is tested, because an empty parent is a valid choice with a meaning of its
    // own.
    void Act() override {
        if (_target) _target->SetParent(_parent);
    }

    Ref<Node> _target;
    Ref<Node> _parent;
};

} // namespace

// These classes live in an unnamed namespace, so other source files cannot refer to them directly.
// A new concrete effect or property needs its own line here; the abstract bases have none.
REGISTER_TYPE(ColorMutableMaterialProperty);
REGISTER_TYPE(Effect_CallMethod);
REGISTER_TYPE(Effect_ColorImage);
REGISTER_TYPE(Effect_DestroySceneObjects);
REGISTER_TYPE(Effect_DisableComponent);
REGISTER_TYPE(Effect_DisableObject);
REGISTER_TYPE(Effect_InitializeSpriteSwitcher);
REGISTER_TYPE(Effect_OutlineColor);
REGISTER_TYPE(Effect_PlayAnimation);
REGISTER_TYPE(Effect_SetMaterialParameter);
REGISTER_TYPE(Effect_SetParent);
REGISTER_TYPE(Effect_SetSceneObjectsActive);

} // namespace pitfold
