/*
 * Holds a banner's position and background colour behind a read-only and a writable interface, and
 * tells subscribers when a setter changes one of them. Code that keeps a reference to the style
 * sees later changes, while a copy is a snapshot with an event of its own.
 */
#pragma once

#include "core/data/Fields.h"
#include "core/object/Event.h"

namespace pitfold {

enum class BannerPosition { Top = 0, Bottom = 1 };
ENUM_NAMES(BannerPosition, Top, Bottom)

class IReadOnlyBannerStyle {
public:
    virtual ~IReadOnlyBannerStyle() = default;
    virtual BannerPosition Position() const = 0;
    virtual Color BackgroundColor() const = 0;
};

class IBannerStyle : public IReadOnlyBannerStyle {
public:
    virtual void SetPosition(BannerPosition position) = 0;
    virtual void SetBackgroundColor(Color color) = 0;
};

/// A banner's look. A change that really changes something says so, by the property's name.
class BannerStyle final : public IBannerStyle {
public:
    BannerStyle() : BannerStyle(BannerPosition::Top, Color::Clear()) {}
    BannerStyle(BannerPosition position, Color backgroundColor)
        : _position(position), _backgroundColor(backgroundColor) {}
    explicit BannerStyle(const IReadOnlyBannerStyle& style) : BannerStyle(style.Position(), style.BackgroundColor()) {}
    // Written out so that only the two values are copied; the source's PropertyChanged subscribers
    // stay with the source.
    BannerStyle(const BannerStyle& style) : BannerStyle(style.Position(), style.BackgroundColor()) {}
    // Writes the fields directly, so unlike the setters it raises no PropertyChanged.
    BannerStyle& operator=(const BannerStyle& style) {
        _position = style._position;
        _backgroundColor = style._backgroundColor;
        return *this;
    }

    void Describe(Fields& fields);

    BannerPosition Position() const override { return _position; }
    Color BackgroundColor() const override { return _backgroundColor; }
    void SetPosition(BannerPosition position) override;
    void SetBackgroundColor(Color color) override;

    Event<std::string> PropertyChanged;

private:
    BannerPosition _position;
    Color _backgroundColor;
};

} // namespace pitfold
