/*
 * Checks how a starting game finds out who its player is and how a login then settles on an
 * account. The search tests plant credentials in preferences, save files and a save journal, run
 * the identity step over them, and read the result from one identity object backed by the platform
 * preferences. The login test feeds scripted provider answers to the login service and compares
 * the token or error code that comes out. Between them stand checks that a development build keeps
 * its values apart and that a player id stays a single folder name.
 */
#include "core/Environment.h"
#include "core/io/Files.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/SaveBatchJournal.h"
#include "game/save/identity/PlayerFolderName.h"
#include "game/startup/identity/EnvironmentScopedPlatformPreferences.h"
#include "game/startup/identity/GetPlayerIdentityInitStep.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/startup/login/LoginAnalytics.h"
#include "game/startup/login/LoginTelemetry.h"
#include "game/startup/login/LoginToken.h"
#include "game/startup/login/providers/AuthProviderLoginService.h"
#include "game/telemetry/IAnalyticsService.h"
#include "platform/device/Preferences.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class IdentityTest : public EngineTest {
protected:
    // Runs a fresh step on the shared identity, so whatever an earlier call found is still there
    // when the next one starts. Tests that call this several times depend on that carry-over.
    std::string FindToken() {
        GetPlayerIdentityInitStep step(Identity, Stored);
        Await(step.ExecuteAsync());
        return Identity->GetToken();
    }

    /// A token without a summary does not end the search.
    void ForgetSummary() { Identity->SetAccountInfo({}, 0, 0); }

    // Must stay declared before Identity, whose initializer reads it; members are initialized in
    // declaration order.
    const std::shared_ptr<IPlatformPreferences> Stored = IPlatformPreferences::Default();
    const std::shared_ptr<IPlayerIdentity> Identity = std::make_shared<PlatformPreferencesPlayerIdentity>(Stored);
};

TEST_F(IdentityTest, LooksForTheCredentialInTheNewestPlaceFirstAndNeverTakesAnEmptyOne) {
    const Files::Path oldSave = PfdSaveGame::DestinationFolder() / "PlayFabState.save";
    Identity->SetToken("stored");
    // The save has a player id but an empty credential, so the token already stored has to survive
    // the search.
    Files::Write(oldSave, R"({"PlayFabConnectionId": "", "PlayFabId": "P0"})");
    EXPECT_EQ(FindToken(), "stored");

    Preferences::SetString("playfabConnectionId", "oldest");
    Preferences::SetInt("Level", 4);
    EXPECT_EQ(FindToken(), "oldest");
    // Finding the credential in the old preferences also builds the summary: the level comes from
    // the Level value set above, while the name and coins, which were not set, get defaults.
    EXPECT_EQ(Stored->GetLocal("accountInfo"), R"({"name":"New Player","level":4,"coins":0})");

    Files::Write(oldSave, R"({"PlayFabConnectionId": "saved", "PlayFabId": "P1"})");
    // The summary written by the previous search is still present, so the search ends early and
    // the newer credential in the save is not picked up until the summary is cleared.
    EXPECT_EQ(FindToken(), "oldest");
    ForgetSummary();
    EXPECT_EQ(FindToken(), "saved");
    EXPECT_EQ(Identity->GetPlayerId(), "P1");

    // Three places now hold a credential, and the shared one must win over both the save file and
    // the old preferences.
    Stored->SetShared("activeLoginToken", "shared");
    ForgetSummary();
    EXPECT_EQ(FindToken(), "shared");
}

TEST_F(IdentityTest, WithoutPreferencesTakesThePlayerWhoseFolderWasSavedLastAndOnlyOneThatTheFolderNames) {
    using namespace std::chrono_literals;
    struct Folder {
        const char* Name;
        std::string Account;
        std::filesystem::file_time_type::duration Age;
    };
    // The three folders with age zero are newer than NEWER, yet each must be refused: COPIED names
    // another player than its folder, EMPTY has no credential, and LONG has one of 1000
    // characters. Among the two left, the one saved an hour ago beats the one saved two hours ago.
    const Folder folders[] = {
        {"OLDER", R"({"PlayFabId": "OLDER", "PlayFabConnectionId": "older-token"})", 2h},
        {"NEWER", R"({"PlayFabId": "NEWER", "PlayFabConnectionId": "newer-token"})", 1h},
        {"COPIED", R"({"PlayFabId": "ELSEWHERE", "PlayFabConnectionId": "copied-token"})", 0h},
        {"EMPTY", R"({"PlayFabId": "EMPTY", "PlayFabConnectionId": ""})", 0h},
        {"LONG", R"({"PlayFabId": "LONG", "PlayFabConnectionId": ")" + std::string(1000, 'x') + R"("})", 0h},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const Folder& folder : folders) {
        const Files::Path file = PfdSaveGame::PlayerFolder(folder.Name) / "PlayFabState.save";
        Files::Write(file, folder.Account);
        Files::Write(PfdSaveGame::PlayerFolder(folder.Name) / "PlayerState.save", R"({"Score": 40, "Coins": 77})");
        // Both files of a folder get the same time, so its age does not depend on which of them is
        // looked at.
        for (const Files::Path& saved : Files::List(file.parent_path()))
            std::filesystem::last_write_time(saved, now - folder.Age);
    }
    // What a damaged preference file holds in place of a credential is no credential.
    Identity->SetToken(std::string("\x01\x02", 2));
    Identity->SetPlayerId(std::string(300, 'P'));

    EXPECT_EQ(FindToken(), "newer-token");
    EXPECT_EQ(Identity->GetPlayerId(), "NEWER");
    // The level of the summary is the Score of the player's state, here 40.
    EXPECT_EQ(Identity->GetAccountInfo().Level, 40);
    EXPECT_EQ(Identity->GetAccountInfo().Coins, 77);
    TakeWarnings();
}

TEST_F(IdentityTest, APlayerWhoseFirstSaveWasCutShortIsFoundThroughItsJournal) {
    const Files::Path folder = PfdSaveGame::PlayerFolder("FIRST");
    // Only the journal is written. Neither of the two save files it carries exists in the folder,
    // so the token, id and coins below can come from nowhere else.
    Files::Write(folder / SaveBatchJournal::FileName,
                 SaveBatchJournal::Encode(
                     {{.File = "PlayFabState.save", .Text = R"({"PlayFabId": "FIRST", "PlayFabConnectionId": "first"})"},
                      {.File = "PlayerState.save", .Text = R"({"Score": 3, "Coins": 12})"}}));
    EXPECT_EQ(FindToken(), "first");
    EXPECT_EQ(Identity->GetPlayerId(), "FIRST");
    EXPECT_EQ(Identity->GetAccountInfo().Coins, 12);
    EXPECT_FALSE(Files::Exists(folder / SaveBatchJournal::FileName)) << "opening the folder has finished the save";
    TakeWarnings();
}

TEST_F(IdentityTest, ADevelopmentBuildStartsFromTheReleaseValuesAndLeavesThemAlone) {
    EnvironmentScopedPlatformPreferences scoped(Stored);
    scoped.SetLocal("playerId", "release");
    // The wrapper was built before this switch and must follow it, so the same object goes from
    // the release scope to the development one. Until a development value is set, reads fall back
    // to the release value.
    Environment::Current().Build = BuildEnvironment::Development;
    EXPECT_EQ(scoped.GetLocal("playerId"), "release");
    scoped.SetLocal("playerId", "test");
    EXPECT_EQ(scoped.GetLocal("playerId"), "test");
    EXPECT_EQ(Stored->GetLocal("playerId"), "release");
}

TEST(PlayerFolderName, CannotLeadOutOfItsFolder) {
    // Slashes, the backslash and the newline are dropped and the dots kept, which leaves a
    // harmless name. An id that shrinks to "." or ".." would still be a path step, as "/.." and
    // "./." do, so those throw.
    EXPECT_EQ(PlayerFolderName("../../a\\b\n"), "....ab");
    for (const char* id : {".", "..", "/..", "./."})
        EXPECT_THROW(PlayerFolderName(id), std::invalid_argument) << id;
}

/// Answers its calls from a list, whose last entry repeats.
class ScriptedProvider : public ICreateAccountAuthProvider {
public:
    using Outcome = Task<std::shared_ptr<LoginAttemptResult>>;

    explicit ScriptedProvider(std::vector<HostedErrorCode> answers) : _answers(std::move(answers)) {}

    std::string Name() const override { return "Scripted"; }
    Task<> InitAsync() override { return {}; }
    Task<LinkAttemptResult> LinkAsync() override { co_return {}; }
    bool IsAlreadyLinked(const HostedAccountInfo&) const override { return true; }
    // An empty list stands for a provider that is not signed in. LoginAsync needs at least one
    // answer, because the size minus one would wrap around on an empty list.
    bool IsAuthenticated() const override { return !_answers.empty(); }
    Task<bool> ManualAuthenticationAsync() override { co_return false; }
    bool IsAvailable() const override { return true; }
    Outcome CreateAccountAsync(CombinedInfoRequest) override { co_return Success("created"); }
    Outcome RecreateAccountAsync(CombinedInfoRequest, std::string playerId) override {
        // The id shows up in the outcome, so a service that passes on another player than the
        // saved one fails the comparison.
        co_return Success(playerId == "SAVED" ? "recreated" : "wrong player");
    }
    Outcome LoginAsync(CombinedInfoRequest) override {
        // With three answers the calls use indexes 0, 1, 2, 2 and so on.
        const HostedErrorCode code = _answers[std::min(_calls++, _answers.size() - 1)];
        co_return code == HostedErrorCode::Success ? Success("found")
                                                   : std::make_shared<LoginAttemptResult>(HostedError{code});
    }

private:
    static std::shared_ptr<LoginAttemptResult> Success(const char* id) {
        const CombinedInfoResult info{.AccountInfo = HostedAccountInfo{.CustomId = id}};
        return std::make_shared<LoginAttemptResult>(HostedLoginResult{.PlayerId = id, .InfoResultPayload = info});
    }

    std::vector<HostedErrorCode> _answers;
    size_t _calls = 0;
};

TEST_F(IdentityTest, ProvidersCreateAnAccountOnlyWhenAllThatAnsweredKnowOfNone) {
    using enum HostedErrorCode;
    struct Case {
        std::vector<HostedErrorCode> First, Second;
        std::string Outcome;
        // Logins of both providers plus the call that makes an account. Two AccountNotFound
        // answers and one creation give 3; a lasting ConnectionError is tried three times and the
        // other provider once, giving 4; InvalidParams is not retried, giving 2.
        int Calls;
        bool HasSave = false;
    };
    const Case cases[] = {
        {{Success}, {AccountNotFound}, "found", 1},
        {{ConnectionError, ServiceUnavailable, Success}, {AccountNotFound}, "found", 3},
        {{}, {Success}, "found", 1},
        {{AccountNotFound}, {AccountNotFound}, "created", 3},
        {{AccountNotFound}, {AccountNotFound}, "recreated", 3, true},
        {{ConnectionError}, {AccountNotFound}, "MixedLoginErrors", 4, true},
        {{InvalidParams}, {AccountNotFound}, "MixedLoginErrors", 2},
        {{}, {}, "NoAvailableAuthProviders", 0},
    };
    for (const Case& test : cases) {
        // A player whose save is here is never replaced by a new one.
        Identity->SetPlayerId(test.HasSave ? "SAVED" : "");
        if (test.HasSave) Files::Write(PfdSaveGame::PlayerFolder("SAVED") / "PlayerState.save", "{}");
        // Token, providers and service are new for each row, so call counts start at zero, while
        // the identity and the stored preferences are shared by all rows.
        const auto token = std::make_shared<LoginToken>(*Identity, Stored);
        const AuthProviderLoginService::Providers providers{std::make_shared<ScriptedProvider>(test.First),
                                                            std::make_shared<ScriptedProvider>(test.Second)};
        const auto service = std::make_shared<AuthProviderLoginService>(
            Identity, token, providers, std::make_shared<LoginAnalytics>(IAnalyticsService::Default()),
            std::make_shared<LoginTelemetry>(), 3);
        const auto result = Await(service->LoginOrCreate(false));
        // A success is recognised by the id that the scripted provider put into its result, a
        // failure by its error code, so one column of the table serves both.
        EXPECT_EQ(result->IsSuccess ? token->TryGet().value() : result->ErrorCode, test.Outcome);
        EXPECT_EQ(service->TotalLoginAttempts(), test.Calls) << test.Outcome;
        // An account that is not found is news only for a player who has a save here.
        const std::vector<std::string> warnings = TakeWarnings();
        EXPECT_THAT(warnings, testing::Not(testing::Contains(testing::HasSubstr("account wasn't found"))))
            << test.Outcome;
        if (test.Outcome == "recreated")
            EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("The services do not know player SAVED")));
        service->Logout();
    }
    TakeErrors();
}

} // namespace
} // namespace pitfold
