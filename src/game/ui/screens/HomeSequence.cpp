#include "game/ui/screens/HomeSequence.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

/// Fast enough that the longest sequence, a step of the treasure hunt paid in coins, ends within a second.
constexpr float HurriedScale = 12;

/// Home's checks go from one to the next within a few frames: a sequence that begins that soon after the last one
/// ended is hurried too.
constexpr int FramesToNextSequence = 10;

int running = 0;
bool hurrying = false;

void ShowLock() {
    const Ref<UIManager> ui = UIManager::Instance();
    if (ui && ui->Home && ui->Footer) ui->Home->RefreshStartButtonLock();
}

} // namespace

HomeSequence::HomeSequence() {
    ++running;
    ShowLock();
}

HomeSequence::~HomeSequence() {
    --running;
    ShowLock();
}

bool HomeSequence::IsAnyRunning() {
    return running > 0;
}

bool HomeSequence::IsHurrying() {
    return hurrying;
}

Task<> HomeSequence::HurryToEnd() {
    if (hurrying || running == 0) co_return;
    // Put back however the wait ends, also when it is dropped with its scene.
    struct Hurried {
        float Scale = Time::Scale();
        Hurried() {
            hurrying = true;
            Time::SetScale(Scale * HurriedScale);
        }
        ~Hurried() {
            Time::SetScale(Scale);
            hurrying = false;
        }
    };
    const Hurried hurried;
    for (bool more = true; more;) {
        co_await WaitUntil([] { return running == 0; });
        more = false;
        for (int frame = 0; frame < FramesToNextSequence && !more; ++frame) {
            co_await NextFrame();
            more = running > 0;
        }
    }
}

} // namespace pitfold
