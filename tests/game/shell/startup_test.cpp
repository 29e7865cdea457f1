#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/drawing/png_file.h"
#include "tests/game/shell/kelvorn_runs.h"

using nlohmann::json;
using testsupport::ReadFile;

namespace {

using StartupTest = KelvornRun;

TEST_F(StartupTest, FirstPaintShowsTheLayoutTheStatusAndTheView) {
    auto run = Run("screenshot first.png\nstate state.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::string error;
    ASSERT_TRUE(plat::ReadPng(Path("first.png").string(), &width, &height, &rgb, &error)) << error;
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 240);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &rgb[(y * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The banner line: black text on white at the top left.
    int white = 0;
    int black = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 200; ++x) {
            white += pixel(x, y) == 0xFFFFFF;
            black += pixel(x, y) == 0x000000;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(black, 100);
    // The view shows more than its ceiling and floor: walls in many colours.
    std::set<int> viewColours;
    for (int y = 40; y < 192; ++y) {
        for (int x = 40; x < 360; ++x)
            viewColours.insert(pixel(x, y));
    }
    EXPECT_GT(viewColours.size(), 20u);

    json state = State("state.json");
    EXPECT_EQ(state["paused"], 1);
    EXPECT_EQ(state["energy"], 10);
    EXPECT_EQ(state["ammo"], 50);
    EXPECT_EQ(state["playerX"], 3072);
    EXPECT_EQ(state["playerY"], 2336);
    EXPECT_EQ(state["playerAngle"], 1440);
    EXPECT_EQ(state["actorCount"], 8);
    EXPECT_EQ(state["tick"], 0u);
    // The first paint composed a frame: the centre column looks at the wall ahead.
    EXPECT_GT(state["columnDepth"][160].get<int>(), 0);
}

TEST_F(StartupTest, CreatesItsRegistryKeyWithoutValues) {
    auto run = Run("quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string registry = ReadFile(Path("device") / "registry.reg");
    std::size_t key = registry.find("[HKEY_LOCAL_MACHINE\\Software\\Apps\\Kelvorn]");
    ASSERT_NE(key, std::string::npos) << registry;
    // Nothing but blank lines up to the next key or the end.
    std::string after = registry.substr(key);
    after = after.substr(after.find('\n') + 1);
    for (char c : after.substr(0, after.find('[')))
        EXPECT_TRUE(c == '\n' || c == '\r') << registry;
}

TEST_F(StartupTest, MissingAtlasShowsTwoBoxesAndEnds) {
    auto run = Run("", {}, KELVORN_NOATLAS_BIN);
    ASSERT_EQ(run.status, 0) << run.err;
    auto events = Transcript();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "msgbox");
    EXPECT_EQ(events[0]["caption"], "Kelvorn 1.0");
    EXPECT_EQ(events[0]["text"], "An 1814 error occured.\nKelvorn, Line=366, File=RayCaster");
    EXPECT_EQ(events[0]["icon"], "warning");
    EXPECT_EQ(events[0]["buttons"], "ok");
    EXPECT_EQ(events[0]["answer"], "ok");
    EXPECT_EQ(events[1]["text"], "An 1814 error occured.\nKelvorn, Line=92, File=Init");
}

TEST_F(StartupTest, EscClosesTheGameWithExitStatusZero) {
    auto run = Run("key down 27\npass 5\nscreenshot never.png\n");
    // The window is gone after Esc: the run ends, the rest of the script is not needed.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Transcript().empty());
}

// A second copy on the same device ends at once, silently, and leaves the first alone.
TEST_F(StartupTest, SecondCopyOnTheSameDeviceEndsAtOnce) {
    std::string fifo = Path("first.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t first = testsupport::StartProgram(
        KELVORN_BIN,
        {"--headless", "--device", Device(), "--script", fifo, "--transcript", "first.jsonl"},
        dir_.path(), "first");
    std::ofstream feed(fifo);
    feed << "key down 38\nstate ready.json\n" << std::flush;
    ASSERT_TRUE(testsupport::WaitForFile(Path("ready.json"), 20000));

    auto second = Run("state second.json\nquit\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(std::filesystem::exists(Path("second.json")));
    EXPECT_TRUE(Transcript().empty());
    EXPECT_TRUE(second.err.empty()) << second.err;

    feed << "state after.json\nquit\n" << std::flush;
    feed.close();
    EXPECT_EQ(testsupport::WaitProgram(first, 20000), 0);
    json after = State("after.json");
    EXPECT_EQ(after["paused"], 0);  // the first copy kept the key press it had
    EXPECT_EQ(after["inputFlags"], 4);
}

// A copy that died without closing leaves nothing behind that stops the next one.
TEST_F(StartupTest, CrashedCopyDoesNotBlockTheNextStart) {
    std::string fifo = Path("first.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t first = testsupport::StartProgram(
        KELVORN_BIN, {"--headless", "--device", Device(), "--script", fifo}, dir_.path(), "first");
    std::ofstream feed(fifo);
    feed << "state ready.json\n" << std::flush;
    ASSERT_TRUE(testsupport::WaitForFile(Path("ready.json"), 20000));
    ::kill(first, SIGKILL);
    testsupport::WaitProgram(first, 20000);

    auto next = Run("state next.json\nquit\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(std::filesystem::exists(Path("next.json")));
}

// Copies started at the same moment on one device folder: exactly one runs, every other one
// ends as a second copy does, at once, silently, with status 0.
TEST_F(StartupTest, OfManyCopiesStartedAtOnceExactlyOneRuns) {
    constexpr int kCopies = 8;
    constexpr int kRounds = 13;  // 104 starts
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string device = Path("device" + std::to_string(round)).string();
        std::vector<std::string> fifos;
        std::vector<std::vector<std::string>> args;
        for (int i = 0; i < kCopies; ++i) {
            fifos.push_back(Path("script" + std::to_string(round) + "-" + std::to_string(i)));
            ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
            args.push_back(
                {KELVORN_BIN, "--headless", "--device", device, "--script", fifos.back()});
        }
        // Each child waits at the gate; closing it releases them all together.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int i = 0; i < kCopies; ++i) {
            std::vector<char*> argv;
            for (std::string& a : args[i])
                argv.push_back(a.data());
            argv.push_back(nullptr);
            const std::string err = Path("copy" + std::to_string(i) + ".err").string();
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(gate[1]);
                char byte;
                while (::read(gate[0], &byte, 1) > 0) {
                }
                const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(errFd, 2);
                ::dup2(errFd, 1);
                if (::chdir(dir_.path().c_str()) != 0) ::_exit(127);
                ::execv(KELVORN_BIN, argv.data());
                ::_exit(127);
            }
            pids.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);

        // All but one end by themselves, each as a second copy does. A hundred starts take
        // some 25 s under the thread sanitizer; the deadline only stops a hang.
        std::vector<int> status(kCopies, -2);
        int ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (ended < kCopies - 1 && std::chrono::steady_clock::now() < deadline) {
            for (int i = 0; i < kCopies; ++i) {
                int raw = 0;
                if (status[i] == -2 && ::waitpid(pids[i], &raw, WNOHANG) == pids[i]) {
                    status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                    ++ended;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Give a second winner, had there been one, time to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int running = -1;
        for (int i = 0; i < kCopies; ++i) {
            int raw = 0;
            if (status[i] == -2 && ::waitpid(pids[i], &raw, WNOHANG) == pids[i]) {
                status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            if (status[i] == -2) {
                EXPECT_EQ(running, -1) << "copies " << running << " and " << i << " both run";
                running = i;
            } else {
                EXPECT_EQ(status[i], 0) << "copy " << i;
                EXPECT_EQ(ReadFile(Path("copy" + std::to_string(i) + ".err")), "") << i;
            }
        }
        ASSERT_NE(running, -1) << "no copy runs";
        {
            std::ofstream feed(fifos[running]);
            feed << "state ran" << round << ".json\nquit\n";
        }
        for (int i = 0; i < kCopies; ++i) {
            if (status[i] == -2) {
                EXPECT_EQ(testsupport::WaitProgram(pids[i], 20000), 0) << i;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(Path("ran" + std::to_string(round) + ".json")));
    }
}

}  // namespace
