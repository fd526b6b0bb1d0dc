// Times a program from its start until the board's green first shows on the X screen, then ends it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The board's background, RGB(50, 130, 50).
constexpr unsigned long BOARD_GREEN = 0x328232;

// Copies the whole root window into one image and stops at the first match. An image that could
// not be had counts as not green, so the polling loop simply tries again.
bool ScreenShowsGreen(Display* pDisplay, Window root, int nWidth, int nHeight)
{
    XImage* pImage = XGetImage(pDisplay, root, 0, 0, nWidth, nHeight, AllPlanes, ZPixmap);
    if (!pImage)
        return false;
    bool bFound = false;
    // Every fourth pixel in both directions: a 480 x 392 board cannot slip through.
    for (int y = 0; y < nHeight && !bFound; y += 4)
        for (int x = 0; x < nWidth && !bFound; x += 4)
            bFound = (XGetPixel(pImage, x, y) & 0xFFFFFF) == BOARD_GREEN;
    // The image is a client-side copy made anew by each poll, so it has to be freed each time.
    XDestroyImage(pImage);
    return bFound;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(pDisplay);
    const int nWidth = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
    const int nHeight = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
    // Green that is already there would end the first poll at once and give a time that says
    // nothing about the program.
    if (ScreenShowsGreen(pDisplay, root, nWidth, nHeight)) {
        std::fprintf(stderr, "first_frame: the screen is green already\n");
        return 2;
    }

    // Taken before the fork, so that creating the process and loading the program count as
    // start-up.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // argv[1] serves as both the path and the program's own argv[0]; the arguments after it
        // are passed on unchanged.
        execv(argv[1], argv + 1);
        _exit(127);
    }
    bool bShown = false;
    // The time is only as fine as one round of this loop: a full screen read plus the pause of 200
    // microseconds.
    while (!bShown && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        bShown = ScreenShowsGreen(pDisplay, root, nWidth, nHeight);
        if (!bShown)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Read before the program is told to end, so that its shutdown is not counted.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(pDisplay);
    if (!bShown) {
        std::fprintf(stderr, "first_frame: no board appeared\n");
        return 1;
    }
    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
    return 0;
}
