// Watches one program's menu from outside, as a client of the same X server. It starts the
// program and times how long until a screen pixel shows the menu's colour. Then, after --settle
// seconds (what follows the first picture under a window manager is not the idle menu's cost),
// for a number of seconds, it reads from /proc the CPU time of the program, of the X server
// (--server PID) and of a window manager's session (--desktop NAME=VALUE: every process whose
// environment holds that entry) over the same interval, and the program's peak memory. With --perf
// it then records, for as many seconds more, every sleep the program takes (perf trace of its
// clock_nanosleep calls) while the pointer moves over the menu: the menu draws frames only when
// its window has events, and their pacing is what is measured then. Afterwards, so that neither
// the tracing's cost nor the pointer's is counted as the idle menu's.
// Prints one line of key=value figures.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
#include <map>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: menu_watch [--server PID] [--desktop NAME=VALUE] [--settle SECONDS] [--perf FILE]\n"
    "                  SECONDS X Y R G B PROGRAM [ARGS...]\n"
    "  waits for pixel (X, Y) to have colour (R, G, B), then watches for SECONDS\n";
constexpr double PERIOD_MS = 1000.0 / 60.0;
constexpr double SHOW_TIMEOUT_MS = 10'000.0;
constexpr long PIXEL_POLL_NS = 250'000;

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

timespec duration(double seconds) {
    return {static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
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

// CPU time of each process whose environment holds ENTRY, by pid.
std::map<pid_t, double> session_cpu_ns(const std::string& entry) {
    std::map<pid_t, double> times;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(process.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(file, variable, '\0')) {
            if (variable == entry) {
                const auto pid = static_cast<pid_t>(std::stol(name));
                if (const double ns = cpu_ns(pid); ns >= 0.0) {
                    times[pid] = ns;
                }
                break;
            }
        }
    }
    return times;
}

// What the session's processes spent between two readings. One started in between counts from
// nothing; one that ended in between is lost.
double session_spent_ns(const std::map<pid_t, double>& before,
                        const std::map<pid_t, double>& after) {
    double spent = 0.0;
    for (const auto& [pid, ns] : after) {
        const auto earlier = before.find(pid);
        spent += ns - (earlier == before.end() ? 0.0 : earlier->second);
    }
    return spent;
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

// perf trace's lines: "  16.683 ( 0.014 ms): clock_nanosleep(which_clock: ..., flags: 1, ...)",
// times in milliseconds. A frame ends in one sleep to an absolute deadline (flags: 1), so the
// frames' intervals are those between the ends of these sleeps; any relative sleep is counted.
std::string traced_figures(const std::string& path) {
    static const std::regex line(R"(^\s*([0-9.]+) \(\s*([0-9.]+) ms\): (?:\S+/\d+ )?(\w+)\((.*))");
    std::ifstream file(path);
    std::string text;
    std::vector<double> wake_ups;
    long relative_sleeps = 0;
    while (std::getline(file, text)) {
        std::smatch m;
        if (!std::regex_search(text, m, line) ||
            (m[3] != "clock_nanosleep" && m[3] != "nanosleep")) {
            continue;
        }
        if (m[4].str().find("flags: 1") != std::string::npos) {
            wake_ups.push_back(std::stod(m[1].str()) + std::stod(m[2].str()));
        } else {
            ++relative_sleeps;
        }
    }
    // Over the span the trace saw: tracing starts a little after it is asked to.
    const double span_s = wake_ups.size() > 1 ? (wake_ups.back() - wake_ups.front()) / 1e3 : 0.0;
    char sleeps[160];
    std::snprintf(sleeps, sizeof sleeps, " absolute_sleeps_per_s=%.2f relative_sleeps=%ld",
                  span_s > 0.0 ? static_cast<double>(wake_ups.size() - 1) / span_s : 0.0,
                  relative_sleeps);
    return interval_figures("program", wake_ups) + sleeps;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string perf_file;
    std::string desktop;
    double settle = 0.0;
    pid_t server = 0;
    while (argc - first > 2 && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--perf") == 0) {
            perf_file = argv[first + 1];
        } else if (std::strcmp(argv[first], "--server") == 0) {
            server = static_cast<pid_t>(std::atol(argv[first + 1]));
        } else if (std::strcmp(argv[first], "--desktop") == 0) {
            desktop = argv[first + 1];
        } else if (std::strcmp(argv[first], "--settle") == 0) {
            settle = std::atof(argv[first + 1]);
        } else {
            break;
        }
        first += 2;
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
    const timespec settling = duration(settle);
    nanosleep(&settling, nullptr);
    const double watch_start = now_ms();
    const double cpu_watched = cpu_ns(program);
    const double server_shown = server > 0 ? cpu_ns(server) : 0.0;
    const auto desktop_shown =
        desktop.empty() ? std::map<pid_t, double>{} : session_cpu_ns(desktop);
    const timespec watched = duration(seconds);
    nanosleep(&watched, nullptr);
    const double finished = now_ms();
    const double cpu_end = cpu_ns(program);
    const double server_end = server > 0 ? cpu_ns(server) : 0.0;
    const auto desktop_end = desktop.empty() ? std::map<pid_t, double>{} : session_cpu_ns(desktop);
    const long peak = peak_kb(program);
    if (cpu_shown < 0.0 || cpu_watched < 0.0 || cpu_end < 0.0) {
        die("cannot read the program's CPU time", program);
    }
    if (server_shown < 0.0 || server_end < 0.0) {
        die("cannot read the X server's CPU time", program);
    }
    if (!desktop.empty() && (desktop_shown.empty() || desktop_end.empty())) {
        die("no process runs with " + desktop, program);
    }

    if (!perf_file.empty()) {
        std::string pid = std::to_string(program);
        std::vector<char*> perf_argv = {const_cast<char*>("perf"),
                                        const_cast<char*>("trace"),
                                        const_cast<char*>("--no-summary"),
                                        const_cast<char*>("-e"),
                                        const_cast<char*>("clock_nanosleep,nanosleep"),
                                        const_cast<char*>("-o"),
                                        perf_file.data(),
                                        const_cast<char*>("-p"),
                                        pid.data(),
                                        nullptr};
        const pid_t tracer = spawn(perf_argv.data(), ConnectionNumber(display));
        // A pointer motion every 4 ms, a few pixels about (x, y): more events than frames.
        const timespec step = duration(0.004);
        for (int i = 0; now_ms() - finished < seconds * 1e3; ++i) {
            XWarpPointer(display, None, root, 0, 0, 0, 0, x + i % 8, y);
            XFlush(display);
            nanosleep(&step, nullptr);
        }
        stop(tracer, SIGINT);
    }
    XCloseDisplay(display);
    stop(program, SIGTERM);

    const double watched_ms = finished - watch_start;
    const double cpu = 100.0 * (cpu_end - cpu_watched) / 1e6 / watched_ms;
    const double server_cpu = 100.0 * (server_end - server_shown) / 1e6 / watched_ms;
    const double desktop_cpu =
        100.0 * session_spent_ns(desktop_shown, desktop_end) / 1e6 / watched_ms;
    std::printf("start_ms=%.1f cpu_pct=%.3f start_cpu_ms=%.1f peak_kb=%ld", shown - started, cpu,
                cpu_shown / 1e6, peak);
    if (!desktop.empty()) {
        std::printf(" desktop_cpu_pct=%.3f desktop_processes=%zu", desktop_cpu, desktop_end.size());
    }
    if (server > 0) {
        std::printf(" server_cpu_pct=%.3f total_cpu_pct=%.3f", server_cpu,
                    cpu + server_cpu + desktop_cpu);
    }
    if (!perf_file.empty()) {
        std::printf(" %s", traced_figures(perf_file).c_str());
    }
    std::printf("\n");
    return 0;
}
