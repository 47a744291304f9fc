// Watches one program's menu from outside, as a client of the same X server. It starts the
// program and times how long until a screen pixel shows the menu's colour. Then, for a number of
// seconds, it reads the program's CPU time and peak memory from /proc and records every frame
// the X server receives (DAMAGE events). With --perf it then records, for as many seconds more,
// every frame the program hands to the server and every sleep it takes (perf trace of its writev
// and clock_nanosleep calls): afterwards, so that the tracing's cost is not counted as the
// program's. Prints one line of key=value figures.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: menu_watch [--perf FILE] SECONDS X Y R G B PROGRAM [ARGS...]\n"
    "  waits for pixel (X, Y) to have colour (R, G, B), then watches for SECONDS\n";
constexpr double PERIOD_MS = 1000.0 / 60.0;
// Events closer than this to the previous one belong to the same frame.
constexpr double SAME_FRAME_MS = 4.0;
constexpr double SHOW_TIMEOUT_MS = 10'000.0;
constexpr long PIXEL_POLL_NS = 250'000;

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void stop(pid_t pid, int signal) {
    if (pid > 0) {
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
    }
}

[[noreturn]] void die(const std::string& why, pid_t program) {
    std::fprintf(stderr, "menu_watch: %s\n", why.c_str());
    stop(program, SIGKILL);
    std::exit(1);
}

pid_t spawn(char** argv, int close_fd) {
    const pid_t child = fork();
    if (child == 0) {
        close(close_fd);
        execvp(argv[0], argv);
        std::fprintf(stderr, "menu_watch: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

// Time on a CPU, user and system, of the program's threads, in nanoseconds: the first field of
// each thread's schedstat. Exact where /proc/PID/stat counts clock ticks.
double cpu_ns(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0.0;
    bool any = false;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "schedstat");
        double ns = 0.0;
        if (file >> ns) {
            total += ns;
            any = true;
        }
    }
    return any ? total : -1.0;
}

long peak_kb(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

bool pixel_is(Display* display, Window root, int x, int y, const int rgb[3]) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
        return static_cast<int>((pixel & mask) >> __builtin_ctzl(mask));
    };
    const bool same = channel(image->red_mask) == rgb[0] && channel(image->green_mask) == rgb[1] &&
                      channel(image->blue_mask) == rgb[2];
    XDestroyImage(image);
    return same;
}

// The topmost viewable top-level window that contains the point.
Window window_at(Display* display, Window root, int x, int y) {
    Window root_out = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root_out, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned int i = 0; i < count; ++i) { // bottom to top
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable &&
            x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Adds an event to a list of frame times unless it belongs to the last frame.
void add_frame(std::vector<double>& frames, double at) {
    if (frames.empty() || at - frames.back() > SAME_FRAME_MS) {
        frames.push_back(at);
    }
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double rank = p / 100.0 * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(rank);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

// Interval figures of a list of frame times, as key=value pairs named PREFIX_...; dev99 is the
// 99th percentile of the distance between an interval and 1/60 s, on either side.
std::string interval_figures(const std::string& prefix, const std::vector<double>& frames) {
    if (frames.size() < 3) {
        return prefix + "_frames=" + std::to_string(frames.size());
    }
    std::vector<double> intervals;
    std::vector<double> deviations;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        intervals.push_back(frames[i] - frames[i - 1]);
        deviations.push_back(std::fabs(intervals.back() - PERIOD_MS));
    }
    const double mean = (frames.back() - frames.front()) / static_cast<double>(intervals.size());
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s_frames=%zu %s_mean_ms=%.4f %s_p1_ms=%.3f %s_p50_ms=%.3f %s_p99_ms=%.3f "
                  "%s_max_ms=%.3f %s_dev99_ms=%.3f",
                  prefix.c_str(), frames.size(), prefix.c_str(), mean, prefix.c_str(),
                  percentile(intervals, 1.0), prefix.c_str(), percentile(intervals, 50.0),
                  prefix.c_str(), percentile(intervals, 99.0), prefix.c_str(),
                  *std::max_element(intervals.begin(), intervals.end()), prefix.c_str(),
                  percentile(deviations, 99.0));
    return text;
}

// perf trace's lines: "  16.683 ( 0.014 ms): writev(fd: 3, ...) = 44", times in milliseconds.
// Each writev starts a frame handed to the server (SDL sends a frame's image request and the
// round trip after it in one call); the sleeps are counted, absolute or relative.
std::string traced_figures(const std::string& path) {
    static const std::regex line(R"(^\s*([0-9.]+) \(\s*([0-9.]+) ms\): (?:\S+/\d+ )?(\w+)\((.*))");
    std::ifstream file(path);
    std::string text;
    std::vector<double> handed;
    long absolute_sleeps = 0;
    long relative_sleeps = 0;
    while (std::getline(file, text)) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) {
            continue;
        }
        const double at = std::stod(m[1].str());
        if (m[3] == "writev") {
            add_frame(handed, at);
        } else if (m[3] == "clock_nanosleep" || m[3] == "nanosleep") {
            ++(m[4].str().find("flags: 1") != std::string::npos ? absolute_sleeps
                                                                : relative_sleeps);
        }
    }
    if (handed.size() < 3) {
        return "program_frames=" + std::to_string(handed.size());
    }
    const double frames = static_cast<double>(handed.size());
    char sleeps[160];
    std::snprintf(sleeps, sizeof sleeps,
                  " absolute_sleeps_per_frame=%.2f relative_sleeps_per_frame=%.2f",
                  static_cast<double>(absolute_sleeps) / frames,
                  static_cast<double>(relative_sleeps) / frames);
    return interval_figures("program", handed) + sleeps;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string perf_file;
    if (argc > 2 && std::strcmp(argv[1], "--perf") == 0) {
        perf_file = argv[2];
        first = 3;
    }
    if (argc - first < 7) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const double seconds = std::atof(argv[first]);
    const int x = std::atoi(argv[first + 1]);
    const int y = std::atoi(argv[first + 2]);
    const int rgb[3] = {std::atoi(argv[first + 3]), std::atoi(argv[first + 4]),
                        std::atoi(argv[first + 5])};
    char** program_argv = argv + first + 6;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        die("cannot open the display", 0);
    }
    int damage_event = 0;
    int damage_error = 0;
    if (XDamageQueryExtension(display, &damage_event, &damage_error) == 0) {
        die("the X server has no DAMAGE extension", 0);
    }
    const Window root = DefaultRootWindow(display);

    const double started = now_ms();
    const pid_t program = spawn(program_argv, ConnectionNumber(display));
    if (program < 0) {
        die(std::string("fork: ") + std::strerror(errno), 0);
    }
    const timespec pause{0, PIXEL_POLL_NS};
    while (!pixel_is(display, root, x, y, rgb)) {
        if (waitpid(program, nullptr, WNOHANG) == program) {
            die("the program ended before its menu was shown", 0);
        }
        if (now_ms() - started > SHOW_TIMEOUT_MS) {
            die("the menu's pixel never showed", program);
        }
        nanosleep(&pause, nullptr);
    }
    const double shown = now_ms();
    const double cpu_shown = cpu_ns(program);
    const Window window = window_at(display, root, x, y);
    if (window == 0) {
        die("no window under the menu's pixel", program);
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XFlush(display);
    std::vector<double> received;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const double end = shown + seconds * 1000.0;
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damage_event + XDamageNotify) {
                add_frame(received, now_ms());
                XDamageSubtract(display, damage, None, None);
                XFlush(display);
            }
        }
        const double left = end - now_ms();
        if (left <= 0.0) {
            break;
        }
        poll(&connection, 1, static_cast<int>(std::ceil(left)));
    }
    const double finished = now_ms();
    const double cpu_end = cpu_ns(program);
    const long peak = peak_kb(program);
    XDamageDestroy(display, damage); // before the window goes with the program
    XSync(display, False);
    if (cpu_shown < 0.0 || cpu_end < 0.0) {
        die("cannot read the program's CPU time", program);
    }

    if (!perf_file.empty()) {
        std::string pid = std::to_string(program);
        std::vector<char*> perf_argv = {const_cast<char*>("perf"),
                                        const_cast<char*>("trace"),
                                        const_cast<char*>("--no-summary"),
                                        const_cast<char*>("-e"),
                                        const_cast<char*>("writev,clock_nanosleep,nanosleep"),
                                        const_cast<char*>("-o"),
                                        perf_file.data(),
                                        const_cast<char*>("-p"),
                                        pid.data(),
                                        nullptr};
        const pid_t tracer = spawn(perf_argv.data(), ConnectionNumber(display));
        const timespec traced{static_cast<time_t>(seconds),
                              static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
        nanosleep(&traced, nullptr);
        stop(tracer, SIGINT);
    }
    XCloseDisplay(display);
    stop(program, SIGTERM);

    std::printf("start_ms=%.1f cpu_pct=%.3f start_cpu_ms=%.1f peak_kb=%ld %s", shown - started,
                100.0 * (cpu_end - cpu_shown) / 1e6 / (finished - shown), cpu_shown / 1e6, peak,
                interval_figures("server", received).c_str());
    if (!perf_file.empty()) {
        std::printf(" %s", traced_figures(perf_file).c_str());
    }
    std::printf("\n");
    return 0;
}
