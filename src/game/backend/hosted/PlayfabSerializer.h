#pragma once

#include "platform/hosted/HostedClient.h"

namespace pitfold {

/// Has the hosted client read and write JSON as the rest of the game does.
class PlayfabSerializer final : public IHostedSerializer {
public:
    std::string SerializeObject(const Json& value) override { return value.Dump(); }
    Json DeserializeObject(std::string_view text) override { return Json::Parse(text); }
};

} // namespace pitfold
