#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ILeaderboardParticipant;
class Image;

class UITeamLogo : public Component {
public:
    void Describe(Fields& fields) override;

    /// An unknown id shows the default emblem.
    void SetLogo(const std::string& logoId);
    void FromParticipantData(const ILeaderboardParticipant* data);

private:
    Ref<Image> _logoImage;
};

} // namespace pitfold
