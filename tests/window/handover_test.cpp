// Tests of the handover's pure rules and of its i3-IPC exchange, against a window manager's
// socket played by the test.
#include "handover.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The stat line is pid, name in parentheses, state letter, then parent. The name may hold
// parentheses and spaces itself, so the parent has to be counted from the last closing one: in
// "4242 (a) b) S 99 1" a search stopping at the first would go on with "b) S 99" and miss 99.
// Input that is empty or ends inside the name gives 0, the same answer as for a process without a
// parent.
TEST(handover_test, the_parent_is_read_past_the_command_name) {
    struct Case {
        const char* stat;
        int parent;
    };
    const Case cases[] = {
        {"4242 (bash) S 4100 4242 4242 34816", 4100},
        {"4242 (my (odd) name) R 17 4242", 17}, // parentheses and spaces in the name
        {"4242 (a) b) S 99 1", 99},
        {"1 (systemd) S 0 1 1", 0}, // the init process has none
        {"", 0},
        {"4242 (truncated", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        EXPECT_EQ(handover::parent_in_stat(c.stat), c.parent);
    }
}

TEST(handover_test, the_game_descends_from_this_test_s_parent) {
    const std::vector<int> ancestors = handover::ancestor_pids();
    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(ancestors.empty());
    // The list runs from the nearest ancestor outwards and leaves out the process itself.
    EXPECT_EQ(ancestors.front(), static_cast<int>(getppid()));
    for (const int pid : ancestors) {
        // The walk up stops before the init process, 1, and the 0 that stands for no parent.
        EXPECT_GT(pid, 1);
    }
}

// Success needs at least one result and no failed one, so an empty list, an empty reply and a
// reply cut off in the middle all count as failure.
TEST(handover_test, a_command_line_succeeds_only_when_every_command_did) {
    struct Case {
        const char* reply;
        bool succeeded;
    };
    const Case cases[] = {
        {R"([{"success":true}])", true},
        {R"([{"success":true},{"success":true}])", true},
        {"[ {\n  \"success\": true\n} ]", true}, // sway's layout
        {R"([{"success":true},{"success":false,"error":"No matching node."}])", false},
        {R"([{"success":false,"parse_error":true}])", false},
        {"[]", false},
        {"", false},
        {R"([{"success":)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(handover::ipc_succeeded(c.reply), c.succeeded);
    }
}

TEST(handover_test, the_socket_comes_from_the_session_first) {
    const char* sway = std::getenv("SWAYSOCK");
    const char* i3 = std::getenv("I3SOCK");
    // The values are copied before the environment is changed, since setenv and unsetenv may
    // invalidate what getenv returned. Afterwards the two pointers serve only to tell whether each
    // variable was set.
    const std::string saved_sway = sway != nullptr ? sway : "";
    const std::string saved_i3 = i3 != nullptr ? i3 : "";
    unsetenv("SWAYSOCK");
    unsetenv("I3SOCK");
    EXPECT_EQ(handover::ipc_socket(""), "");
    EXPECT_EQ(handover::ipc_socket("/run/i3/from-root"), "/run/i3/from-root");
    // Each step adds a source that outranks the one before: the argument, then I3SOCK, then
    // SWAYSOCK.
    setenv("I3SOCK", "/run/i3/ipc", 1);
    EXPECT_EQ(handover::ipc_socket("/run/i3/from-root"), "/run/i3/ipc");
    setenv("SWAYSOCK", "/run/sway/ipc", 1);
    EXPECT_EQ(handover::ipc_socket("/run/i3/from-root"), "/run/sway/ipc");
    // A variable that was unset is unset again rather than left empty. The checks above are all
    // EXPECTs, so a failing one still gets here.
    sway != nullptr ? setenv("SWAYSOCK", saved_sway.c_str(), 1) : unsetenv("SWAYSOCK");
    i3 != nullptr ? setenv("I3SOCK", saved_i3.c_str(), 1) : unsetenv("I3SOCK");
}

// A window manager's command socket: each connection gets one message read and the next of
// replies sent (an empty reply: none, the connection closed at once).
class fake_window_manager {
public:
    explicit fake_window_manager(std::vector<std::string> replies) : replies_(std::move(replies)) {
        path_ = ::testing::TempDir() + "handover_test." + std::to_string(getpid()) + ".sock";
        // A socket file left at this path would make bind fail.
        unlink(path_.c_str());
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short, so the path stays
        // terminated.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        // Started last, once the socket is listening: a client may connect as soon as the
        // constructor returns, even before the thread reaches accept.
        server_ = std::thread([this] { serve(); });
    }
    // The thread holds this object's address, and the descriptor and socket file have one owner,
    // so the object must stay where it was built.
    fake_window_manager(const fake_window_manager&) = delete;
    fake_window_manager& operator=(const fake_window_manager&) = delete;
    ~fake_window_manager() {
        shutdown(listener_, SHUT_RDWR); // a connection that never came ends the wait for it
        server_.join();
        // Closed only after the join, so that the thread cannot call accept on a descriptor
        // already given up.
        close(listener_);
        unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    // Each message's type and payload as received, once the server is done.
    std::vector<std::string> received() {
        // Returns once every reply has been used, so call it after the client has made one
        // connection per reply. The join also makes received_ readable without a lock.
        server_.join();
        // A thread can be joined only once; this empty one gives the destructor, or a second call,
        // something to join.
        server_ = std::thread([] {});
        return received_;
    }

private:
    void serve() {
        for (const std::string& reply : replies_) {
            const int peer = accept(listener_, nullptr, nullptr);
            if (peer < 0) {
                return;
            }
            // Six bytes of "i3-ipc", then payload length and message type, four bytes each in the
            // machine's own byte order.
            char header[14];
            std::uint32_t size = 0;
            std::uint32_t type = 0;
            // A stream may deliver the header in pieces; MSG_WAITALL waits for all 14 bytes.
            if (recv(peer, header, sizeof header, MSG_WAITALL) == sizeof header) {
                // Copied out because offsets 6 and 10 are not aligned for a 32-bit read.
                std::memcpy(&size, header + 6, 4);
                std::memcpy(&type, header + 10, 4);
                std::string payload(size, '\0');
                recv(peer, payload.data(), size, MSG_WAITALL);
                received_.push_back(std::string(header, 6) + " " + std::to_string(type) + " " +
                                    payload);
            }
            if (!reply.empty()) {
                std::string message("i3-ipc");
                // The reply has the same layout: for the 18 bytes of [{"success":true}] the header
                // says 18 and type 0, and 32 bytes go out.
                const std::uint32_t fields[2] = {static_cast<std::uint32_t>(reply.size()), 0};
                message.append(reinterpret_cast<const char*>(fields), sizeof fields);
                message += reply;
                // Without MSG_NOSIGNAL, a client that had already hung up would end the whole test
                // program with SIGPIPE.
                send(peer, message.data(), message.size(), MSG_NOSIGNAL);
            }
            close(peer);
        }
    }
    std::vector<std::string> replies_;
    std::string path_;
    int listener_ = -1;
    std::vector<std::string> received_;
    std::thread server_;
};

TEST(handover_test, a_command_is_sent_as_run_command_and_its_answer_read) {
    fake_window_manager wm({R"([{"success":true},{"success":true}])",
                            R"([{"success":false,"error":"No matching node."}])", ""});
    // The comma makes two commands of one payload, hence two results in the first reply.
    EXPECT_TRUE(handover::ipc_command(wm.path(), "[id=42] fullscreen disable, floating disable"));
    EXPECT_FALSE(handover::ipc_command(wm.path(), "[id=43] focus"));
    EXPECT_FALSE(handover::ipc_command(wm.path(), "[id=44] focus")); // no answer at all
    const std::vector<std::string> expected = {
        "i3-ipc 0 [id=42] fullscreen disable, floating disable", "i3-ipc 0 [id=43] focus",
        "i3-ipc 0 [id=44] focus"};
    EXPECT_EQ(wm.received(), expected);
}

TEST(handover_test, the_nearest_process_with_a_window_is_focused) {
    fake_window_manager wm(
        {R"([{"success":false,"error":"No matching node."}])", R"([{"success":true}])"});
    // Process 300 has no window and 200 has, so the search ends there and 100 is not asked.
    EXPECT_TRUE(handover::ipc_focus_process(wm.path(), {300, 200, 100}));
    const std::vector<std::string> expected = {"i3-ipc 0 [pid=300] focus",
                                               "i3-ipc 0 [pid=200] focus"};
    EXPECT_EQ(wm.received(), expected);
}

TEST(handover_test, making_way_tiles_the_game_then_focuses_the_terminal) {
    const std::string ok = R"([{"success":true}])";
    const std::string none = R"([{"success":false,"error":"No matching node."}])";
    {
        // Each block ends its server before the next one starts, as they all use the same path,
        // made from the process id.
        fake_window_manager wm({ok, ok});
        // The terminal's window is found by its id, so process 300 is not asked for.
        EXPECT_TRUE(handover::ipc_make_way(wm.path(), "[id=7]", "[id=9]", {300}));
        const std::vector<std::string> expected = {
            "i3-ipc 0 [id=7] fullscreen disable, floating disable", "i3-ipc 0 [id=9] focus"};
        EXPECT_EQ(wm.received(), expected);
    }
    {
        // No terminal window known, as for a Wayland terminal: its process is asked for.
        fake_window_manager wm({ok, none, ok});
        EXPECT_TRUE(handover::ipc_make_way(wm.path(), "[pid=5]", "", {300, 200}));
        const std::vector<std::string> expected = {
            "i3-ipc 0 [pid=5] fullscreen disable, floating disable", "i3-ipc 0 [pid=300] focus",
            "i3-ipc 0 [pid=200] focus"};
        EXPECT_EQ(wm.received(), expected);
    }
    {
        // The game's window not known; the terminal not found: false, for the caller to try on.
        fake_window_manager wm({none});
        // With no criteria for the game the tiling command is left out, and a failed focus by
        // window id does not fall back to process 300.
        EXPECT_FALSE(handover::ipc_make_way(wm.path(), "", "[id=9]", {300}));
        EXPECT_EQ(wm.received(), std::vector<std::string>{"i3-ipc 0 [id=9] focus"});
    }
}

TEST(handover_test, no_socket_no_command) {
    EXPECT_FALSE(handover::ipc_command("", "[id=1] focus"));
    EXPECT_FALSE(handover::ipc_command(::testing::TempDir() + "no-such-window-manager", "x"));
    // The path field of a Unix socket address holds 108 bytes on Linux, so 200 characters must be
    // refused, not cut short.
    EXPECT_FALSE(handover::ipc_command(std::string(200, 'x'), "x")); // longer than a socket path
}

} // namespace
