#include <sys/stat.h>

#include <thread>

#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "engine/input/SystemBrowser.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// Stands in for the desktop's opener: it writes each argument that it was given on a line of its own.
class SystemBrowserTest : public testing::Test {
protected:
    SystemBrowserTest() {
        const std::filesystem::path opener = _folder.Path() / "xdg-open";
        Files::Write(opener, "#!/bin/sh\nfor each in \"$@\"; do printf '%s\\n' \"$each\"; done > \"$0.args.tmp\"\n"
                             "mv \"$0.args.tmp\" \"$0.args\"\n");
        chmod(opener.c_str(), 0700);
        setenv("PATH", (_folder.Path().string() + ":" + std::getenv("PATH")).c_str(), 1);
    }

    /// What the opener was given, once it has run.
    std::string Arguments() const {
        const std::filesystem::path written = _folder.Path() / "xdg-open.args";
        for (int tries = 0; tries < 500 && !Files::Exists(written); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Files::Exists(written) ? Files::Read(written) : "(it never ran)";
    }

    TempFolder _folder;
};

TEST_F(SystemBrowserTest, TheAddressReachesTheOpenerAsOneArgumentThatNoShellReads) {
    const std::string address = "https://a.test/?q=1;touch $HOME/x&b=`id` 'c' \"d\"";
    ASSERT_TRUE(OpenInSystemBrowser(address));
    EXPECT_EQ(Arguments(), address + "\n");
}

} // namespace
} // namespace pitfold
