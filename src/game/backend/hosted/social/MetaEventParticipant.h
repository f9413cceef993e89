#pragma once

#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

/// One participant of an event's board, as last seen.
struct MetaEventParticipant {
    std::shared_ptr<SocialEventPlayersData> Source;
    std::string Id;
    std::string Nickname;
    std::string AvatarPicture;
    std::string AvatarFrame;
    int Score = 0;

    void Describe(Fields& fields);

    static MetaEventParticipant FromSocialEvent(const std::shared_ptr<SocialEventPlayersData>& source);
    /// By id when both have one, by nickname when neither has.
    bool Matches(const MetaEventParticipant& other) const;
    bool Matches(const SocialEventPlayersData* record) const;
    /// By id alone.
    bool operator==(const MetaEventParticipant& other) const { return Id == other.Id; }
};

} // namespace pitfold
