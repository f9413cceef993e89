#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/async/Task.h"
#include "engine/scene/Template.h"

namespace pitfold {

/// A fresh folder that is removed again.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Closes the display and its graphics context, as the loss of a window would. Keeps the graphics driver loaded, or
/// the leak checker would report what its globals point to.
void CloseDisplay();

/// Runs the engine in virtual time, with the shipped content mounted and an empty data folder.
/// An error in the log fails the test, unless the test takes it.
class EngineTest : public testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60;

    EngineTest();
    ~EngineTest() override;

    static void RunFrames(int count = 1);
    static void RunSeconds(double seconds);
    /// False if the time ran out first.
    static bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 60);

    /// Runs frames until the task ends, and gives its result or throws its failure.
    template <class T>
    static T Await(Task<T> task, double maxSeconds = 60) {
        if (!RunUntil([&] { return task.IsDone(); }, maxSeconds)) throw std::runtime_error("The task never ended.");
        return task.Result();
    }

    /// An instance of a template given as JSON text.
    static Ref<Node> Spawn(std::string_view json, Ref<Node> parent = {});
    /// Adds content for this test: pairs of a path, with its extension, and a text.
    static void MountFiles(const std::vector<std::pair<std::string, std::string>>& files);

    /// What was logged since the last call.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeWarnings();
    std::vector<std::string> TakeInfos();
    const std::filesystem::path& DataFolder() const { return _dataFolder.Path(); }

private:
    TempFolder _dataFolder;
    std::mutex _logMutex;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::vector<std::string> _infos;
    Log::Listener _logListener;
};

} // namespace pitfold
