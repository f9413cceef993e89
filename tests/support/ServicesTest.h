/*
 * Lets a test play one or more devices against the local services with requests that it builds
 * itself. Open logs a device in and gives a Client, whose ticket, id and epoch the other helpers
 * put into bodies and headers. The requests go through HttpTransport, so the `services` member
 * records them as it does the game's own. Send gives a task to await, while the helpers built on
 * it wait for the answer.
 */
#pragma once

#include "core/data/RequestSignature.h"
#include "core/io/Gzip.h"
#include "game/backend/NetworkConfiguration.h"
#include "platform/services/ServiceSettings.h"
#include "support/RunningServices.h"

namespace pitfold {

struct Reply {
    int Status;
    Json Body;
};

/// One device's side of the wire.
struct Client {
    Json Login;
    std::string Device;
    // 0 until Open has the backend's answer, so the login itself is sent with epoch 0.
    int64_t Epoch = 0;

    std::string Id() const { return Login["PlayerId"].AsString(); }
    std::string Bearer() const { return "Bearer " + Login["SessionTicket"].AsString(); }
    Json Request(int64_t revision, const Json& more = Json::Object()) const {
        Json body = Json::Object({{"UserId", Id()},
                                  {"DeviceId", Device},
                                  {"SessionEpoch", Epoch},
                                  {"ClientStatesRevision", revision},
                                  {"AdminStatesRevision", 0}});
        body.Merge(more);
        return body;
    }
};

/// Talks to the local services as the game's devices would, over the wire.
class ServicesTest : public EngineTest {
protected:
    static Task<HttpResponseMessage> Send(std::string path, std::string content,
                                          const std::string& authorization = {}) {
        HttpRequestMessage request{.Method = "POST", .Url = ServicesOrigin + path, .Content = std::move(content)};
        request.Headers.Add("Content-Type", "application/json");
        // Told from the content itself, so a test sends a packed body just by passing it
        // compressed.
        if (Gzip::HasHeader(request.Content)) request.Headers.Add("Content-Encoding", "gzip");
        if (!authorization.empty()) request.Headers.Add("Authorization", authorization);
        return HttpTransport::Send(std::move(request));
    }

    static Reply Post(const std::string& path, const Json& body, const std::string& authorization = {}) {
        const HttpResponseMessage response = Await(Send(path, body.ToText(), authorization));
        return {response.StatusCode, Json::Parse(response.Content)};
    }

    static HttpResponseMessage Get(const std::string& path) {
        return Await(HttpTransport::Send({.Url = ServicesOrigin + path}));
    }

    static Reply HostedLogin(const std::string& operation, Json body) {
        body.Set("TitleId", NetworkConfiguration::Current().PlayfabTitle);
        body.Set("InfoRequestParameters", Json::Object({{"GetUserAccountInfo", true}, {"GetUserReadOnlyData", true}}));
        return Post("/hosted/v1/" + operation, body);
    }

    // Logs in twice: the hosted service finds or makes the account and gives the ticket, then the
    // backend takes that ticket and gives the session epoch. Status codes are not looked at: an
    // answer without a `SessionEpoch` leaves the epoch at 0, and the test goes on.
    static Client Open(const std::string& credential, const std::string& device) {
        Client client{
            HostedLogin("LoginWithCustomId", Json::Object({{"Id", credential}, {"CreateAccount", true}})).Body, device};
        client.Epoch = Post("/api/v1/auth/Login", client.Request(0), client.Bearer()).Body["SessionEpoch"].Int64Or(0);
        return client;
    }

    static Json FunctionCall(const Client& client, const char* name, Json arguments = {}) {
        arguments.Set("sessionTicket", client.Login["SessionTicket"]);
        arguments.Set("playfabId", client.Id());
        arguments.Set("func", name);
        // Computed last, over the arguments with the ticket, the id and the function's name in
        // them but not yet `tgtoken`. An argument set or changed after this would not be covered
        // by the signature.
        arguments.Set("tgtoken", RequestSignature::Compute(arguments, NetworkConfiguration::Current().Md5Key));
        return Json::Object({
            {"CallerEntityProfile",
             Json::Object({{"Entity", client.Login["Entity"]},
                           {"Lineage", Json::Object({{"MasterPlayerAccountId", client.Id()}})}})},
            {"TitleAuthenticationContext", Json::Object({{"EntityToken", client.Login["EntityToken"]}})},
            {"FunctionArgument", arguments},
        });
    }

    /// A cloud function's answer, through the game backend's own road.
    static Reply Function(const Client& client, const char* name, Json arguments = Json::Object()) {
        return Post("/api/v1/EntryPoint", FunctionCall(client, name, std::move(arguments)));
    }

    /// The chat's token for the player, from the hosted service.
    static std::string ChatBearer(const Client& client) {
        return "Bearer " + Post("/hosted/v1/GetChatToken", Json::Object(), client.Bearer())
                               .Body["AuthenticationToken"]
                               .StringOr();
    }

    // Asks for a new chat token at each call, so one Publish leaves two requests in the record.
    // The message's JSON travels as text inside the body's JSON.
    static Reply Publish(const Client& client, const std::string& channel, const Json& message) {
        return Post("/chat/v1/Publish",
                    Json::Object({{"UserId", client.Id()}, {"Channel", channel}, {"Text", message.Dump()}}),
                    ChatBearer(client));
    }

    RunningServices services;
};

} // namespace pitfold
