#include <cstdio>
#include <thread>

#include "app/host/GameHost.h"
#include "app/host/SavedWindow.h"
#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/Memory.h"
#include "core/time/Time.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/SystemBrowser.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/FramePace.h"
#include "platform/device/Browser.h"

namespace pitfold {
namespace {

/// Minimised, the game only needs frames for its saves and requests.
constexpr double PausedFrameSeconds = FramePace::RestingSeconds;
/// The one that the desktop's menu shows too.
constexpr const char* IconFile = "content/desktop/pitfold.svg";

void SleepUntil(double realTime) {
    std::this_thread::sleep_for(std::chrono::duration<double>(realTime - Time::Real()));
}

void RunUntilClosed() {
    FramePace pace;
    for (double last = Time::Real(); !FrameLoop::IsQuitRequested();) {
        const double start = Time::Real();
        const bool paused = FrameLoop::IsPaused();
        FrameLoop::Step(paused ? 0 : start - last, [&] {
            if (!paused) pace.Count(Display::DrawFrame().Kept, FrameLoop::IsStill());
        });
        last = start;

        if (paused) {
            SleepUntil(start + PausedFrameSeconds);
        } else if (pace.Rests()) {
            // Still frames come no faster than the screen's, and the player's first touch ends the wait.
            SleepUntil(start + FramePace::FrameSeconds);
            Input::WaitForWindow(start + pace.Seconds() - Time::Real());
        } else {
            // A 60 Hz monitor paces the frames itself; sleeping a little less than a frame leaves that to it.
            SleepUntil(start + FramePace::FrameSeconds * (Display::WaitsForRefresh() ? 0.9 : 1));
        }
    }
}

void Play(const HostOptions& options) {
    GameHost host(options);
    Display::OpenWindow("Pitfold", SavedWindow::Load(options.Size, options.SizeGiven));
    Log::Guarded([] { Display::SetIcon(Bitmap::Decode(Files::Read(Environment::ShareFolder() / IconFile))); },
                 "The window's icon");
    Audio::OpenDevice();
    Browser::SetOpener(OpenInSystemBrowser);
    host.Start();
    RunUntilClosed();
    SavedWindow::Save(Display::Placement());
    host.Close();
    Audio::CloseDevice();
}

} // namespace
} // namespace pitfold

int main(int argc, char** argv) {
    using namespace pitfold;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (CommandLine::AnswerHelpOrVersion("pitfold", {argv + 1, argv + argc}, HostOptions::Usage(HostOptions::Program::Game)))
        return EXIT_SUCCESS;
    HostOptions options;
    try {
        options = HostOptions::Parse(arguments, HostOptions::Program::Game);
    } catch (const CommandLine::UsageError& error) {
        // Whoever typed the options reads standard error; a box that waits for a click would hold up a script.
        return CommandLine::ReportUsageError("pitfold", error.what());
    }
    Memory::UseLargePages(argv);
    Memory::KeepFreed();
    try {
        Play(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // Started from the desktop menu, nobody reads standard error.
        Log::Error(error.what());
        Display::ShowError("Pitfold", error.what());
        return EXIT_FAILURE;
    }
}
