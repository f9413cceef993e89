#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;

/// One of the stand-in network's ads: a full-screen card for something in the game, labelled as an ad. It can be
/// closed once its countdown has run out.
class HouseAdCard final : public Component {
public:
    struct Content {
        const char* Icon;
        const char* TitleKey;
        const char* MessageKey;
    };
    /// The packs and features that the cards take turns to show.
    static const std::vector<Content>& Contents();

    void Describe(Fields& fields) override;

    /// Ends when the player closes the card, or when the card is gone.
    Task<> Run(const Content& content, double closeAfterSeconds);
    void OnCloseButtonClicked();
    void OnCardClicked();

    Event<> Clicked;

private:
    void OnDestroy() override;
    Task<> CountDown(double seconds);

    Ref<TextLabel> _title;
    Ref<TextLabel> _message;
    Ref<Image> _icon;
    Ref<Node> _closeButton;
    Ref<TextLabel> _countdown;
    CompletionSource<> _closed;
};

} // namespace pitfold
