/*
 * Maps a timed competition and its participants to save keys, and copies or prints a participant.
 * The event holds participants through shared pointers, and OnAfterRead drops null ones.
 */
#include "game/save/states/SocialEventData.h"

namespace pitfold {

void SocialEventPlayersData::Describe(Fields& fields) {
    fields("id", id);
    fields("Nickname", Nickname);
    fields("Score", Score);
    fields("AvatarPicture", AvatarPicture);
    fields("AvatarFrame", AvatarFrame);
    fields("BotDifficulty", BotDifficulty);
    fields("EndDate", EndDate);
    fields("LastConnexion", LastConnexion);
    fields("Order", Order);
    fields("TeamName", TeamName);
    fields("TeamEmblemId", TeamEmblemId);
    fields("PointVariance", PointVariance);
    fields("HasSeasonPass", HasSeasonPass);
}

void SocialEventData::Describe(Fields& fields) {
    fields("Id", Id);
    fields("EndDate", EndDate);
    fields("LastUpdate", LastUpdate);
    fields("Seed", Seed);
    fields("StartDate", StartDate);
    fields("LevelForBots", LevelForBots);
    fields("LocalPlayerScore", LocalPlayerScore);
    fields("BotsVersion", BotsVersion);
    fields("PlayersData", PlayersData, Mark::LocalOnly);
}

// IsLocalPlayer and CanParticipate are not in Describe, so a caller that needs them must set them
// again on the copy.
std::shared_ptr<SocialEventPlayersData> SocialEventPlayersData::CreateCopy() const {
    return std::make_shared<SocialEventPlayersData>(DeepCopy(*this));
}

std::string SocialEventPlayersData::ToString() const {
    // Doubled braces print as single ones, and the two literals join into one format whose seven
    // placeholders follow the argument order.
    return fmt::format(R"({{"id": "{}", "Nickname": "{}", "Score": {}, "AvatarPicture": "{}", "AvatarFrame": "{}", )"
                       R"("BotDifficulty": {}, "PointVariance": {}}})",
                       id, Nickname, Score, AvatarPicture, AvatarFrame, BotDifficulty, PointVariance);
}

} // namespace pitfold
