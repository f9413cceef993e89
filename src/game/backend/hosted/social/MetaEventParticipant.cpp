/*
 * Takes a snapshot of an event participant and recognises the same participant later. The fields
 * are copied out of the record, so they keep the values last seen even if the shared record
 * changes, while Source still points to it.
 */
#include "game/backend/hosted/social/MetaEventParticipant.h"

namespace pitfold {

void MetaEventParticipant::Describe(Fields& fields) {
    fields("Source", Source);
    fields("Id", Id);
    fields("Nickname", Nickname);
    fields("AvatarPicture", AvatarPicture);
    fields("AvatarFrame", AvatarFrame);
    fields("Score", Score);
}

MetaEventParticipant MetaEventParticipant::FromSocialEvent(const std::shared_ptr<SocialEventPlayersData>& source) {
    MetaEventParticipant participant{.Source = source};
    // Without a record, the participant stays empty with a score of 0.
    if (!source) return participant;
    participant.Id = source->id;
    participant.Nickname = source->Nickname;
    participant.AvatarPicture = source->AvatarPicture;
    participant.AvatarFrame = source->AvatarFrame;
    participant.Score = source->Score;
    return participant;
}

// When just one side has an id there is no match, even if the nicknames are equal.
bool MetaEventParticipant::Matches(const MetaEventParticipant& other) const {
    if (!Id.empty() && !other.Id.empty()) return Id == other.Id;
    return Id.empty() && other.Id.empty() && Nickname == other.Nickname;
}

bool MetaEventParticipant::Matches(const SocialEventPlayersData* record) const {
    // A null record matches a participant that has neither id nor nickname, which is what
    // FromSocialEvent makes of null.
    if (!record) return Id.empty() && Nickname.empty();
    if (!Id.empty() && !record->id.empty()) return Id == record->id;
    return Id.empty() && record->id.empty() && Nickname == record->Nickname;
}

} // namespace pitfold
