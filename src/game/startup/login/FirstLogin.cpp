/*
 * Remembers a completed login as a marker file in the persistent directory; whether the file
 * exists is the whole answer.
 */
#include "game/startup/login/FirstLogin.h"

#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

constexpr const char* MarkerFile = "first_time_online.flag";

} // namespace

FirstLogin::FirstLogin(std::shared_ptr<IFileSystem> fileSystem) : _fileSystem(std::move(fileSystem)) {
    Instance = this;
}

bool FirstLogin::IsFirstLoginCompleted() const {
    return _fileSystem->FileExists(MarkerFile, TargetDirectory::Persistent);
}

void FirstLogin::SetFirstLoginCompleted() {
    // The text is empty because the content is never read.
    _fileSystem->WriteTextFile(MarkerFile, TargetDirectory::Persistent, "");
}

// Afterwards IsFirstLoginCompleted gives false until the marker is written again.
void FirstLogin::ResetFirstLoginCompleted() {
    _fileSystem->DeleteFile(MarkerFile, TargetDirectory::Persistent);
}

} // namespace pitfold
