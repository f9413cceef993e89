#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The latest cloud-function calls, for debug tools to list.
class PlayfabDebugModule : public Component {
public:
    struct RequestCall {
        int Index = 0;
        std::string FunctionName;
        Json Args;
    };

    static constexpr size_t MaxRequests = 50;

    /// Oldest first.
    const std::deque<RequestCall>& Requests() const { return _requests; }
    void AddRequestCall(int index, std::string name, Json args);

private:
    std::deque<RequestCall> _requests;
};

} // namespace pitfold
