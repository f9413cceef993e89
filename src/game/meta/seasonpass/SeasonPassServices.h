#pragma once

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class FrameEventsBroadcaster;
class IUIService;
class PlayfabChatModule;

/// Where the season pass finds each service it uses: those that several features share, and these of its own.
/// Each is looked up when asked and never kept; every getter may answer null.
struct SeasonPassServices : FeatureServices {
    static Ref<FrameEventsBroadcaster> FrameEvents();
    static Ref<PlayfabChatModule> Chat();
    static Ref<IUIService> ScreenService();
};

} // namespace pitfold
