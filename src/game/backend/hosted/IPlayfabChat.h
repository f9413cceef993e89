#pragma once

#include <memory>

namespace pitfold {

struct RequestMessageData;

/// What the game asks of the team's chat without holding the component. `PlayfabChatModule` is the one that answers.
class IPlayfabChat {
public:
    virtual ~IPlayfabChat() = default;

    /// The running chat, or null while there is none.
    static IPlayfabChat* Instance();

    virtual void Disconnect() = 0;
    /// The player's own active request, while in a team.
    virtual std::shared_ptr<RequestMessageData> GetMyLifeRequest() const = 0;
};

} // namespace pitfold
