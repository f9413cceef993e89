#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// A line of text for developers. It starts hidden.
class DebugMessage final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetMessage(const std::string& message);

private:
    void OnCreate() override { SetActive(false); }

    Ref<TextLabel> _messageText;
};

/// The way into the debug tools. This build has none, so it hides.
class DebugButton final : public Component {
    void OnCreate() override { SetActive(false); }
};

/// Warns on the screen when the build talks to anything but the production services.
class VersionDebugText final : public Component {
public:
    static std::string GetEnv();

private:
    void OnEnable() override;
};

} // namespace pitfold
