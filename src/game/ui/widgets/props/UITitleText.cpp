/*
 * On creation, colours the outline of a title's label by the chosen style.
 */
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

enum class TitleTextType { Blue, Purple, Orange, Red, Green };
ENUM_NAMES(TitleTextType, Blue, Purple, Orange, Red, Green)

/// Gives a title the outline of one of the kit's colours.
class UITitleText final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("Style", _style);
        fields("TextFront", _textFront);
    }

private:
    void OnCreate() override {
        // Indexed by the enum's value, so the order must match TitleTextType: Purple is 1 and
        // takes the second entry. A new style needs an entry here too, or at() throws.
        constexpr std::array<uint32_t, 5> Outlines{0x16296b, 0x3d1678, 0x8a4a05, 0x74121f, 0x1c5e10};
        _textFront->OutlineColor = Color::Hex(Outlines.at(size_t(_style)));
    }

    TitleTextType _style = TitleTextType::Blue;
    Ref<TextLabel> _textFront;
};
REGISTER_TYPE(UITitleText);

} // namespace pitfold
