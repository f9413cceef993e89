#pragma once

#include "game/backend/SessionModels.h"
#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class AccountChangeService;
class IFileSystem;
class ILogger;
class ILoginService;
class ISaveGame;
class SessionService;

/// When the login led to another account than last time, lets the player keep that account's progress, or bring the
/// progress of this device into it.
class DetectAccountChangedStep final : public IInitStep {
public:
    DetectAccountChangedStep(std::shared_ptr<AccountChangeService> accountChangeService,
                             std::shared_ptr<ILoginService> loginService, std::shared_ptr<IFileSystem> fileSystem,
                             std::shared_ptr<ISaveGame> saveGame, std::shared_ptr<SessionService> sessionService);

    Task<> ExecuteAsync() override;

private:
    Task<> HandleConflict(std::string currentId, std::string lastId);
    /// True for the account that was logged in.
    Task<bool> GetUserResolutionWithConflictDialog(std::string lastId);
    Task<> ResolveLocal(std::string currentId, std::string lastId, UserMetaState::DeviceInfo lastDevice);
    void CopyFiles(const std::filesystem::path& sourceFolder, const std::filesystem::path& destinationFolder);
    void CopyFile(const std::filesystem::path& source, const std::filesystem::path& target);
    const UserMetaState& MetaState() const;
    UserMetaState::DeviceInfo LastUsedDevice() const;

    std::shared_ptr<AccountChangeService> _accountChangeService;
    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<ISaveGame> _saveGame;
    std::shared_ptr<SessionService> _sessionService;
    std::shared_ptr<ILogger> _logger;
};

/// When the backend last saw this device. If it does not list it, that is logged, and the answer is now.
DateTime LastUseOfThisDevice(const UserMetaState& metaState, ILogger& logger);

} // namespace pitfold
