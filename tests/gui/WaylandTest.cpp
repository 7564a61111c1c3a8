// The program on Wayland, on weston's headless backend (given a seat by WestonSeat.c): the
// window shows its content, at twice the pixels on an output of scale 2; and where X11 is
// there too, the program stays on X11.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "GuiSupport.h"
#include "ProgramSession.h"
#include "ScreenImage.h"
#include "TestHome.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = VERBARIUM_BINARY_DIR "/verbarium";
const std::string kArtifacts = VERBARIUM_BINARY_DIR "/artifacts";
constexpr int kTimeoutMs = 5000;

// A weston of its own on the headless backend, drawing with pixman so that screenshots can be
// taken (weston-screenshooter, which --debug allows).
class Weston {
public:
    bool Start(const std::string& folder, const std::string& runtime, int scale) {
        if (!gui::RequireTool("weston", "weston") ||
            !gui::RequireTool("weston-screenshooter", "weston"))
            return false;
        fFolder = folder;
        fRuntime = runtime;
        fSocket = "verbarium-test-" + std::to_string(getpid()) + "-" + std::to_string(scale);
        // Without animations a window shows at once in its own colours.
        const std::string config = folder + "/weston.ini";
        WriteFileText(config, "[shell]\nanimation=none\nstartup-animation=none\n"
                              "focus-animation=none\nclose-animation=none\n");
        const std::string script = folder + "/weston.sh";
        WriteFileText(script, "#!/bin/sh\nexec weston --config=" + config +
                                  " --backend=headless-backend.so --use-pixman --width=1024 "
                                  "--height=768 --debug --scale=" +
                                  std::to_string(scale) + " --socket=" + fSocket +
                                  " --modules=" WESTON_SEAT_MODULE "\n");
        chmod(script.c_str(), 0755);
        if (!fProcess.Start(script, {}, {"XDG_RUNTIME_DIR=" + runtime}, folder + "/weston.out"))
            return false;
        for (int waited = 0; waited < kTimeoutMs; waited += 20) {
            if (fs::exists(runtime + "/" + fSocket))
                return true;
            usleep(20000);
        }
        ADD_FAILURE() << "weston did not start:\n" << ReadFileText(folder + "/weston.out");
        return false;
    }

    const std::string& Socket() const { return fSocket; }

    // The output as it is now; the picture is kept in the build's artifacts as name.
    ScreenImage Screenshot(const std::string& name) const {
        const std::string shots = fFolder + "/shots";
        fs::remove_all(shots);
        fs::create_directories(shots);
        gui::Run({"sh", "-c",
                  "cd '" + shots + "' && XDG_RUNTIME_DIR='" + fRuntime + "' WAYLAND_DISPLAY='" +
                      fSocket + "' timeout 5 weston-screenshooter"},
                 "");
        for (const fs::directory_entry& shot : fs::directory_iterator(shots)) {
            fs::create_directories(kArtifacts);
            fs::copy_file(shot.path(), kArtifacts + "/" + name,
                          fs::copy_options::overwrite_existing);
            return ScreenImage::FromPpm(gui::Run({"convert", shot.path(), "ppm:-"}, "").output);
        }
        return {};
    }

private:
    ChildProcess fProcess;
    std::string fFolder;
    std::string fRuntime;
    std::string fSocket;
};

// Where the blue frame of the focused Word field shows, once it does: the one strong blue
// of the idle window, and nothing of the compositor's.
PixelBox WaitForContent(const Weston& weston, const std::string& name) {
    PixelBox box;
    for (int waited = 0; waited < kTimeoutMs && box.Empty(); waited += 200) {
        box = weston.Screenshot(name).BlueBox(0);
        if (box.Empty())
            usleep(200000);
    }
    return box;
}

TEST(WaylandTest, TheWindowShowsItsContentAtTheOutputScale) {
    PixelBox boxes[2];
    for (int scale : {1, 2}) {
        ProgramSession session;
        ASSERT_TRUE(session.Prepare());
        ASSERT_TRUE(session.WriteDefaultSettings());
        Weston weston;
        ASSERT_TRUE(weston.Start(session.RuntimeFolder() + "/..", session.RuntimeFolder(), scale));
        ChildProcess program;
        const std::string output = session.RuntimeFolder() + "/../wayland.out";
        ASSERT_TRUE(program.Start(kProgram, {},
                                  {"XDG_RUNTIME_DIR=" + session.RuntimeFolder(),
                                   "WAYLAND_DISPLAY=" + weston.Socket(), "SDL_VIDEODRIVER=wayland",
                                   "VERBARIUM_DISPLAY=sdl"},
                                  output));
        const std::string name = "wayland-" + std::to_string(scale) + "x.png";
        PixelBox& box = boxes[scale - 1];
        box = WaitForContent(weston, name);
        ASSERT_FALSE(box.Empty()) << "nothing of the window shows at scale " << scale << ":\n"
                                  << ReadFileText(output);
        EXPECT_EQ(ReadFileText(output).find("Cannot draw"), std::string::npos);
    }
    const int width = boxes[0].right - boxes[0].left + 1;
    const int height = boxes[0].bottom - boxes[0].top + 1;
    EXPECT_GT(width, 100) << "the Word field is about 150 units wide";
    EXPECT_NEAR(boxes[1].right - boxes[1].left + 1, 2 * width, 2);
    EXPECT_NEAR(boxes[1].bottom - boxes[1].top + 1, 2 * height, 2);
}

TEST(WaylandTest, WhereX11IsThereTooTheProgramStaysOnX11) {
    ProgramSession session;
    ASSERT_TRUE(session.Prepare());
    ASSERT_TRUE(session.WriteDefaultSettings());
    Weston weston;
    ASSERT_TRUE(weston.Start(session.RuntimeFolder() + "/..", session.RuntimeFolder(), 1));
    ChildProcess program;
    ASSERT_TRUE(
        program.Start(kProgram, {},
                      {"DISPLAY=" + session.Display(), "XDG_RUNTIME_DIR=" + session.RuntimeFolder(),
                       "WAYLAND_DISPLAY=" + weston.Socket(), "VERBARIUM_DISPLAY=sdl"},
                      session.RuntimeFolder() + "/../both.out"));
    EXPECT_NE(session.WaitForWindow("Verbarium"), 0u);
    EXPECT_TRUE(weston.Screenshot("wayland-beside-x11.png").BlueBox(0).Empty());
}

} // namespace
