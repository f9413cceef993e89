/*
 * Drives the home page's Play button: its look and level number, a bump animation, and the
 * countdown for doubled items. SetLevelType and Bump are called from outside, while the countdown
 * runs by itself, once a second for as long as the button is enabled.
 */
#include "game/ui/home/start/UIPlayHomeButton.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

REGISTER_TYPE(UIPlayHomeButton);

void UIPlayHomeButton::Look::Describe(Fields& fields) {
    fields("sprite", Sprite);
    fields("outline", Outline);
    fields("banner", Banner, Mark::Optional);
}

void UIPlayHomeButton::Describe(Fields& fields) {
    fields("_button", _button);
    fields("_buttonTransform", _buttonTransform);
    fields("_vfxParticles", _vfxParticles);
    fields("_buttonBaseImage", _buttonBaseImage);
    fields("_levelText", _levelText);
    fields("_normal", _normal);
    fields("_hard", _hard);
    fields("_extraHard", _extraHard);
    fields("_x2Icon", _x2Icon);
    fields("_x2Fx", _x2Fx);
    fields("_timerTmp", _timerTmp);
}

void UIPlayHomeButton::SetLevelType(LevelDifficulty type) {
    // Any difficulty other than Hard and ExtraHard gets the normal look. The reference points at
    // the member itself, not at a copy, because the banner lines below compare addresses to tell
    // which look was chosen.
    const Look& look = type == LevelDifficulty::ExtraHard ? _extraHard
                       : type == LevelDifficulty::Hard    ? _hard
                                                          : _normal;
    _buttonBaseImage->SetSprite(look.Sprite);
    _levelText->OutlineColor = look.Outline;
    _levelText->SetText(LocalizedStringsDatabase::LevelWithNumber.Format(HomeFeedback::NextLevel()));
    _hard.Banner->SetActive(&look == &_hard);
    _extraHard.Banner->SetActive(&look == &_extraHard);
}

void UIPlayHomeButton::Bump() {
    // A bump that arrives during another one would otherwise start from a half-grown scale, so the
    // old tween is stopped and the scale put back to 1 first.
    Tween::Kill(_buttonTransform);
    _buttonTransform->SetLocalScale(1);
    // Two yoyo loops grow the button to 1.1 in 0.15 seconds and bring it back to 1 in another
    // 0.15.
    Tween::Scale(_buttonTransform, 1.1f, 0.15f).Loops(2, LoopType::Yoyo);
    _vfxParticles->Play();
}

void UIPlayHomeButton::OnEnable() {
    HomeFeedback::TickEverySecond(WhileEnabled(), [this](DateTime now) { CheckDoubledItems(now); });
}

void UIPlayHomeButton::CheckDoubledItems(DateTime now) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // With no player state yet, the time left is zero and the button shows as not doubled. With a
    // timer ending at 12:00:30, the icon and sparkles show at 12:00:29 and are gone at 12:00:30.
    const TimeSpan left = player ? player->SpecialItemX2Timer - now : TimeSpan();
    _timerTmp->SetText(TimeSpanUtils::ToCountdownTimerString(left));
    const bool doubled = left > TimeSpan::Zero();
    _x2Icon->SetActive(doubled);
    _x2Fx->SetActive(doubled);
}

} // namespace pitfold
