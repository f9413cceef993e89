#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;

/// The toast: one short message at a time, over everything.
class AlertMessage : public Component {
public:
    using Animation = std::function<void(Ref<TextLabel>)>;

    static Ref<AlertMessage> Instance() { return _instance; }
    void Describe(Fields& fields) override;

    /// Interrupts the message before it. A given animation takes the place of the fade.
    void ShowMessage(const std::string& message, const Animation& animationCallback = {});
    void PlayDefaultAnimation(Ref<TextLabel> text) const;

private:
    /// The text's authored look.
    struct AlertMessageStateSnapshot {
        static AlertMessageStateSnapshot TakeSnapshot(const TextLabel& text);
        void ApplyTo(TextLabel& text) const;

        Vec2 position;
        Vec3 localScale;
        float alpha = 0;
        float fontSizeMax = 0;
    };

    void OnCreate() override;
    void LateUpdate() override;

    static inline Ref<AlertMessage> _instance;

    Ref<TextLabel> _messageText;
    /// Follows the text, however that is animated.
    Ref<Image> _backing;
    Curve _defaultFadeCurve;
    float _defaultFadeDuration = 3;
    AlertMessageStateSnapshot _originalStateSnapshot;
};

} // namespace pitfold
