// Kelvorn in a real window on a virtual X display with no window manager: what happens to the
// window from outside ends the game quietly, and F11 covers the screen and comes back. Needs
// Xvfb and xdotool; skipped where they are missing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/game/shell/kelvorn_runs.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// What a shell command prints, without its last line end.
std::string Output(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

class WindowTest : public KelvornRun {
  protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        // A server of our own; several tests start theirs at once, so one that does not
        // answer on the display it reported is replaced.
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt)
            StartServer();
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", display_.c_str(), 1);
        // No leak check in these windowed runs: the message bus library that SDL loads keeps
        // memory to the end and is unloaded before the check, so no suppression can name it.
        const char* options = std::getenv("ASAN_OPTIONS");
        savedAsanOptions_ = options != nullptr ? options : "";
        ::setenv("ASAN_OPTIONS", (savedAsanOptions_ + ":detect_leaks=0").c_str(), 1);
        // SDL's software renderer and window surface: GL on a virtual display runs Mesa's own
        // threads, whose locking the thread sanitizer cannot follow and reports as races.
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    void TearDown() override {
        if (game_ > 0) testsupport::WaitProgram(game_, 1);
        if (server_ <= 0) return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        ::unsetenv("DISPLAY");
        ::setenv("ASAN_OPTIONS", savedAsanOptions_.c_str(), 1);
        ::unsetenv("SDL_RENDER_DRIVER");
        ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }

    // Xvfb picks a display number nobody uses and tells it through a pipe; display_ is set
    // once the server answers there. No reset when its last client leaves: the probes of
    // xdotool come and go while the game connects, and a connection during a reset fails.
    void StartServer() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        server_ = ::fork();
        if (server_ == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string number;
        char c;
        while (server_ > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (server_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!number.empty() && std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(server_, nullptr, WNOHANG) != 0) {
                server_ = -1;  // gone, already reaped
                return;
            }
            if (Output("DISPLAY=:" + number + " xdotool getdisplaygeometry 2>/dev/null") ==
                "1280 800") {
                display_ = ":" + number;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    // Starts the game in a window and gives its window's id.
    std::string StartGameWindow() {
        game_ = testsupport::StartProgram(KELVORN_BIN, {"--device", Device()}, dir_.path(), "game");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string id;
        while (id.empty() && std::chrono::steady_clock::now() < deadline) {
            id = Output("xdotool search --name 'Kelvorn 1.0' 2>/dev/null | head -n 1");
            if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (id.empty()) {
            ADD_FAILURE() << "no game window on " << display_ << " (server "
                          << (::kill(server_, 0) == 0 ? "running" : "gone") << ", screen "
                          << Output("xdotool getdisplaygeometry 2>&1")
                          << "); windows: " << Output("xwininfo -root -tree")
                          << "\ngame: " << testsupport::ReadFile(Path("game.err"));
        }
        return id;
    }
    std::string Geometry(const std::string& id) {
        return Output("xdotool getwindowgeometry " + id +
                      " | tail -n 2 | tr '\\n' ' ' | tr -s ' '");
    }
    int EndOfGame() {
        const int status = testsupport::WaitProgram(game_, 20000);
        game_ = -1;
        return status;
    }

    std::string display_;
    std::string savedAsanOptions_;
    pid_t server_ = -1;
    pid_t game_ = -1;
};

class LostWindowTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// xdotool's windowclose destroys the window under the program; windowkill kills its
// connection, as a window manager's kill does.
TEST_P(LostWindowTest, EndsTheGameQuietly) {
    const std::string id = StartGameWindow();
    ASSERT_FALSE(id.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(std::system(("xdotool " + std::string(GetParam()) + " " + id).c_str()), 0);
    EXPECT_EQ(EndOfGame(), 0) << testsupport::ReadFile(Path("game.err"));
    // Nothing on the terminal: no X error report, nothing of the audio libraries.
    EXPECT_EQ(testsupport::ReadFile(Path("game.err")), "");
}

INSTANTIATE_TEST_SUITE_P(FromOutside, LostWindowTest,
                         ::testing::Values("windowclose", "windowkill"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WindowTest, FullScreenWithoutAWindowManagerCoversTheScreenAndComesBack) {
    const std::string id = StartGameWindow();
    ASSERT_FALSE(id.empty());
    const std::string windowed = Geometry(id);
    EXPECT_EQ(windowed, " Position: 0,160 (screen: 0) Geometry: 1280x480 ");
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id).c_str()), 0);
    auto pressF11 = [&](const std::string& expected) {
        ASSERT_EQ(std::system("xdotool key F11"), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Geometry(id) != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Geometry(id), expected);
    };
    pressF11(" Position: 0,0 (screen: 0) Geometry: 1280x800 ");
    pressF11(windowed);
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_EQ(EndOfGame(), 0) << testsupport::ReadFile(Path("game.err"));
}

}  // namespace
