/*
 * Builds the tweens for counters and buttons and registers the asset that holds their timings.
 * AnimateTextUpdate wraps the number roll of AnimateNumberText between a swell and a return to
 * size, and TryParseCounterText decides whether a text can roll at all. Some changes, such as a
 * plain text or a button's zero scale, take effect while the tween is being built and not when it
 * plays.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleAnimation.h"

#include <charconv>

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(BattleRoyaleAnimationSettings);

// A new setting must be listed here as well as declared in the class, or Fields never sees it.
void BattleRoyaleAnimationSettings::Describe(Fields& fields) {
    fields("ScaleUpMultiplier", ScaleUpMultiplier);
    fields("ScaleUpDuration", ScaleUpDuration);
    fields("ScaleUpEase", ScaleUpEase);
    fields("ScaleDownDuration", ScaleDownDuration);
    fields("ScaleDownEase", ScaleDownEase);
    fields("DelayBetweenTextScaleUpDown", DelayBetweenTextScaleUpDown);
    fields("TextChangeDuration", TextChangeDuration);
    fields("TextChangeEase", TextChangeEase);
    fields("ButtonDelayBeforePlay", ButtonDelayBeforePlay);
    fields("ButtonScaleDuration", ButtonScaleDuration);
    fields("ButtonScaleEase", ButtonScaleEase);
    fields("AvatarHideDuration", AvatarHideDuration);
}

namespace BattleRoyaleAnimator {
namespace {

bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12a" is refused, as is a number too large for an int. A
    // leading minus is accepted, a leading plus or space is not.
    return error == std::errc() && last == end;
}

} // namespace

// Both results are zeroed first, so a refused text leaves 0 and 0. "12/100" gives 12 and 100,
// "1/2/3" fails on its second slash, and "5/" on its empty half.
bool TryParseCounterText(std::string_view text, int& current, int& total) {
    current = total = 0;
    if (text.empty()) return false;
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos) return false;
    // Parsed into locals so that "7/x" does not leave a 7 behind in the caller's variable.
    int a = 0, b = 0;
    if (!ParseInt(text.substr(0, slash), a) || !ParseInt(text.substr(slash + 1), b)) return false;
    current = a;
    total = b;
    return true;
}

Tween AnimateNumberText(Ref<TextLabel> text, const std::string& targetText, float duration) {
    int fromCurrent = 0, fromTotal = 0, toCurrent = 0, toTotal = 0;
    if (!TryParseCounterText(text->GetText(), fromCurrent, fromTotal) ||
        !TryParseCounterText(targetText, toCurrent, toTotal)) {
        // The text changes at once, and the empty tween lets the caller chain the result as it
        // would a real roll. Inside AnimateTextUpdate such a text therefore appears before the
        // swell starts.
        text->SetPlainText(targetText);
        return Tween::Progress(text, 0, [](float) {});
    }
    // The start numbers are captured when the tween is built, so the label's text at that moment
    // is where the roll begins.
    return Tween::Progress(text, duration, [=](float progress) {
        // Clamping keeps the numbers between start and target if an ease overshoots. Halfway from
        // "2/100" to "3/40" the label reads "2/70", as 2.5 rounds to the even number in the
        // default rounding mode.
        const double t = std::clamp(double(progress), 0.0, 1.0);
        const auto roll = [t](int from, int to) { return int(std::nearbyint(from + t * (to - from))); };
        text->SetPlainText(fmt::format("{}/{}", roll(fromCurrent, toCurrent), roll(fromTotal, toTotal)));
    });
}

std::optional<Tween> AnimateTextUpdate(Ref<TextLabel> text, const std::string& newText,
                                       const BattleRoyaleAnimationSettings* settings) {
    if (!text || !settings) {
        if (text) text->SetPlainText(newText);
        return std::nullopt;
    }
    const Ref<Node> node = text->GetNode();
    // The last step returns to this scale, so it has to be read before the swell. With a
    // multiplier of 1.2, a label at 1 grows to 1.2 and comes back to 1.
    const Vec3 scale = node->LocalScale();
    return Tween::Sequence(text)
        .Append(Tween::Scale(node, scale * settings->ScaleUpMultiplier, settings->ScaleUpDuration)
                    .Ease(settings->ScaleUpEase))
        .AppendInterval(settings->DelayBetweenTextScaleUpDown)
        .Append(AnimateNumberText(text, newText, settings->TextChangeDuration).Ease(settings->TextChangeEase))
        .AppendInterval(settings->DelayBetweenTextScaleUpDown)
        .Append(Tween::Scale(node, scale, settings->ScaleDownDuration).Ease(settings->ScaleDownEase));
}

std::optional<Tween> AnimateButtonScaleUp(Ref<Node> button, const BattleRoyaleAnimationSettings* settings) {
    if (!button || !settings) return std::nullopt;
    if (!button->IsActiveSelf()) button->SetActive(true);
    // Applied at once, so the button is not seen at full size during the delay. It ends at scale
    // 1, whatever its scale was before.
    button->SetLocalScale(0);
    Tween sequence = Tween::Sequence(button);
    if (settings->ButtonDelayBeforePlay > 0) sequence.AppendInterval(settings->ButtonDelayBeforePlay);
    return sequence.Append(Tween::Scale(button, 1, settings->ButtonScaleDuration).Ease(settings->ButtonScaleEase));
}

} // namespace BattleRoyaleAnimator
} // namespace pitfold
