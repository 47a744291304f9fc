// The terminal among the game's ancestors, and i3's IPC: a message is the magic "i3-ipc", the
// payload's length and the message's type (each a 32-bit number in the machine's order), then
// the payload; RUN_COMMAND (type 0) is answered in the same form with a JSON list holding one
// {"success": ...} per command.
#include "handover.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char IPC_MAGIC[] = "i3-ipc";
constexpr std::size_t IPC_MAGIC_SIZE = sizeof IPC_MAGIC - 1;
// 6 magic bytes and two 4-byte numbers make 14; the string's terminating NUL is not part of the
// message, hence the - 1 above.
constexpr std::size_t IPC_HEADER_SIZE = IPC_MAGIC_SIZE + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t IPC_RUN_COMMAND = 0;
constexpr int IPC_ANSWER_MS = 1000;
// Bounds the buffer that ipc_command allocates from a length the other side sent: 65536 bytes.
constexpr std::size_t MAX_REPLY = 1 << 16;
constexpr int MAX_ANCESTORS = 64; // a loop in what /proc says cannot hold the game

// Gives 0 when the process is already gone: the stream then reads as empty text, in which
// parent_in_stat finds no parenthesis.
int parent_of(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // The whole file is read rather than one line, since a command's name may hold a newline.
    const std::string line((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    return handover::parent_in_stat(line);
}

// A descriptor that closes itself.
struct Socket {
    int fd = -1;
    Socket() = default;
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL turns
        // a closed peer into an error return; without it SIGPIPE would by default end the game.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly size bytes, waiting at most until the window manager's time is up.
bool receive_all(int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, IPC_ANSWER_MS);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = recv(fd, into + got, size - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // 0 means the peer closed before size bytes came, so a short message counts as a failure.
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// An unset variable and an empty one both give ""; building a string from getenv's null pointer
// would be undefined.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

namespace handover {

int parent_in_stat(std::string_view stat) {
    // The last parenthesis ends the name: "42 (a) b) S 7 1" gives 7, where a search for the first
    // would take "b" as the state and fail on the parent.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string_view::npos) {
        return 0;
    }
    // ") S 1234 ...": the state, then the parent.
    const std::string rest(stat.substr(name_end + 1));
    char state = 0;
    int parent = 0;
    return std::sscanf(rest.c_str(), " %c %d", &state, &parent) == 2 && parent > 0 ? parent : 0;
}

std::vector<int> ancestor_pids() {
    std::vector<int> pids;
    int pid = parent_of(static_cast<int>(getpid()));
    // Stops at init (1) and at the 0 that parent_of gives when it can't tell, so neither gets into
    // the list.
    while (pid > 1 && static_cast<int>(pids.size()) < MAX_ANCESTORS) {
        pids.push_back(pid);
        pid = parent_of(pid);
    }
    return pids;
}

std::string ipc_socket(const std::string& from_display) {
    for (const char* name : {"SWAYSOCK", "I3SOCK"}) {
        std::string path = variable(name);
        if (!path.empty()) {
            return path;
        }
    }
    return from_display;
}

// Scans the text for each "success" key instead of parsing JSON. One value other than true fails
// the whole reply, and so does a reply without the key, such as "[]".
bool ipc_succeeded(std::string_view reply) {
    bool any = false;
    for (std::size_t at = reply.find("\"success\""); at != std::string_view::npos;
         at = reply.find("\"success\"", at + 1)) {
        // 9 is the length of the key with its quotes; the colon and blanks after it are skipped to
        // reach the value.
        std::size_t value = reply.find_first_not_of(" \t\r\n:", at + 9);
        if (value == std::string_view::npos || reply.compare(value, 4, "true") != 0) {
            return false;
        }
        any = true;
    }
    return any;
}

bool ipc_command(const std::string& socket_path, const std::string& command) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path must be shorter than sun_path, because the copy below takes its terminating NUL
    // along.
    if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    Socket peer;
    peer.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer.fd < 0 ||
        connect(peer.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return false;
    }
    std::string message(IPC_MAGIC, IPC_MAGIC_SIZE);
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(command.size()), IPC_RUN_COMMAND};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += command;
    char reply_header[IPC_HEADER_SIZE];
    if (!send_all(peer.fd, message) || !receive_all(peer.fd, reply_header, sizeof reply_header) ||
        std::memcmp(reply_header, IPC_MAGIC, IPC_MAGIC_SIZE) != 0) {
        return false;
    }
    std::uint32_t size = 0;
    // Copied out because the number starts 6 bytes into a char array, where it need not be aligned
    // for a direct 32-bit read.
    std::memcpy(&size, reply_header + IPC_MAGIC_SIZE, sizeof size);
    if (size > MAX_REPLY) {
        return false;
    }
    std::string reply(size, '\0');
    return receive_all(peer.fd, reply.data(), reply.size()) && ipc_succeeded(reply);
}

bool ipc_make_way(const std::string& socket, const std::string& game, const std::string& terminal,
                  const std::vector<int>& ancestors) {
    if (!game.empty()) {
        // The comma keeps the criteria for both commands, where a semicolon would drop them. The
        // result is ignored, so the terminal is still focused when this fails.
        ipc_command(socket, game + " fullscreen disable, floating disable");
    }
    return terminal.empty() ? ipc_focus_process(socket, ancestors)
                            : ipc_command(socket, terminal + " focus");
}

bool ipc_focus_process(const std::string& socket, const std::vector<int>& pids) {
    for (const int pid : pids) {
        // Each try is a connection of its own, and a refused one just moves on to the next pid; an
        // empty list gives false.
        if (ipc_command(socket, "[pid=" + std::to_string(pid) + "] focus")) {
            return true;
        }
    }
    return false;
}

} // namespace handover
