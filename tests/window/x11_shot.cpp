// Screenshots of an X display and the questions the test scripts ask of them, in one small
// program, cheap enough for the hundreds a suite takes: a screenshot is one GetImage, a pixel one
// read of the file.
//   x11_shot take OUT.ppm [WINDOW]     the whole screen of $DISPLAY, or that window alone (the
//                                      part of it on the screen), as a binary PPM (P6, 8 bits a
//                                      channel); under a compositing manager a window is what its
//                                      program drew, whatever the screen shows
//   x11_shot pixel FILE X Y            prints that pixel's colour as "R G B"
//   x11_shot has FILE "X Y R G B"...   exit 0 when every listed pixel has its colour
//   x11_shot ink-box FILE X Y W H      within that region, the bounding box of the pixels whose
//                                      colour differs from the region's top-left pixel, as
//                                      "LEFT TOP RIGHT BOTTOM" (inclusive, in the file's pixels),
//                                      or "none"
// Exit 1 when the answer is no (a pixel that differs, or lies outside the file); 2 on a usage
// error, a file that is not such a PPM, or a window that cannot be read.
#include "x11_probe.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

bool operator==(const Colour& a, const Colour& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool parse_long(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

int on_error(Display* display, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "x11_shot: cannot read the window: %s\n", text);
    std::exit(2);
}

// Whether the server refused the shared memory (a server on another host or in another IPC
// namespace cannot attach it): the picture then comes through the socket.
bool attach_refused = false;

int on_attach_error(Display* /*display*/, XErrorEvent* /*error*/) {
    attach_refused = true;
    return 0;
}

// Attaches SEGMENT on the server's side; false when the server refused it.
bool attach(Display* display, XShmSegmentInfo& segment) {
    attach_refused = false;
    auto* const previous = XSetErrorHandler(on_attach_error);
    const bool sent = XShmAttach(display, &segment) == True;
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !attach_refused;
}

// One channel of a TrueColor or DirectColor pixel: where its bits are, scaled to 0..255.
struct Channel {
    unsigned long mask = 0;
    int shift = 0;
    unsigned long max = 1;
};

Channel channel_of(unsigned long mask) {
    Channel channel{mask, 0, 1};
    if (mask == 0) {
        return channel;
    }
    while (((mask >> channel.shift) & 1U) == 0) {
        ++channel.shift;
    }
    channel.max = mask >> channel.shift;
    return channel;
}

unsigned char value(unsigned long pixel, const Channel& channel) {
    return static_cast<unsigned char>(((pixel & channel.mask) >> channel.shift) * 255 /
                                      channel.max);
}

// The image of the rectangle, through shared memory where the server offers it (no copy of the
// picture through the socket), else through the socket; null when it cannot be read.
XImage* read_image(Display* display, Window window, const XWindowAttributes& attributes, int x,
                   int y, int w, int h, XShmSegmentInfo& segment) {
    if (XShmQueryExtension(display) == True) {
        XImage* image = XShmCreateImage(
            display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
            &segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (image != nullptr) {
            segment.shmid = shmget(IPC_PRIVATE,
                                   static_cast<size_t>(image->bytes_per_line) *
                                       static_cast<size_t>(image->height),
                                   IPC_CREAT | 0600);
            if (segment.shmid >= 0) {
                void* address = shmat(segment.shmid, nullptr, 0);
                // Marked for removal at once: it goes when both sides have let go of it.
                shmctl(segment.shmid, IPC_RMID, nullptr);
                const bool attached = reinterpret_cast<std::intptr_t>(address) != -1;
                segment.shmaddr = attached ? static_cast<char*>(address) : nullptr;
                image->data = segment.shmaddr;
                segment.readOnly = False;
                if (attached && attach(display, segment)) {
                    if (XShmGetImage(display, window, image, x, y, AllPlanes) == True) {
                        return image;
                    }
                    XShmDetach(display, &segment);
                }
                if (attached) {
                    shmdt(address);
                }
            }
            image->data = nullptr;
            XDestroyImage(image);
        }
        segment = XShmSegmentInfo{};
    }
    return XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                     AllPlanes, ZPixmap);
}

int take(const char* out, const char* window_text) {
    Display* display = x11_probe::open_display("x11_shot");
    if (display == nullptr) {
        return 2;
    }
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    long id = static_cast<long>(root);
    if (window_text != nullptr && !parse_long(window_text, id)) {
        std::fprintf(stderr, "x11_shot: bad window id %s\n", window_text);
        return 2;
    }
    const auto window = static_cast<Window>(id);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);

    // The window with its border, as far as it is on the screen: only that can be read.
    const int border = attributes.border_width;
    int screen_x = 0;
    int screen_y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, root, -border, -border, &screen_x, &screen_y, &child);
    const int screen_w = DisplayWidth(display, DefaultScreen(display));
    const int screen_h = DisplayHeight(display, DefaultScreen(display));
    int x = -border;
    int y = -border;
    int w = attributes.width + 2 * border;
    int h = attributes.height + 2 * border;
    if (screen_x < 0) {
        x -= screen_x;
        w += screen_x;
    }
    if (screen_y < 0) {
        y -= screen_y;
        h += screen_y;
    }
    w = std::min(w, screen_w - std::max(screen_x, 0));
    h = std::min(h, screen_h - std::max(screen_y, 0));
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "x11_shot: window 0x%lx is off the screen\n", window);
        return 2;
    }
    XShmSegmentInfo segment{};
    XImage* image = read_image(display, window, attributes, x, y, w, h, segment);
    if (image == nullptr) {
        std::fprintf(stderr, "x11_shot: cannot read window 0x%lx\n", window);
        return 2;
    }

    const Visual* visual = attributes.visual;
    const bool masked = visual->c_class == TrueColor || visual->c_class == DirectColor;
    const Channel red = channel_of(visual->red_mask);
    const Channel green = channel_of(visual->green_mask);
    const Channel blue = channel_of(visual->blue_mask);
    // Other visuals go through the colour map, one query a pixel value.
    std::unordered_map<unsigned long, std::array<unsigned char, 3>> mapped;
    auto put = [&](unsigned long pixel, unsigned char* rgb) {
        if (masked) {
            rgb[0] = value(pixel, red);
            rgb[1] = value(pixel, green);
            rgb[2] = value(pixel, blue);
            return;
        }
        auto found = mapped.find(pixel);
        if (found == mapped.end()) {
            XColor query{};
            query.pixel = pixel;
            XQueryColor(display, attributes.colormap, &query);
            found = mapped
                        .emplace(pixel,
                                 std::array<unsigned char, 3>{
                                     static_cast<unsigned char>(query.red >> 8),
                                     static_cast<unsigned char>(query.green >> 8),
                                     static_cast<unsigned char>(query.blue >> 8)})
                        .first;
        }
        std::memcpy(rgb, found->second.data(), 3);
    };

    std::vector<unsigned char> data(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    unsigned char* at = data.data();
    const bool plain32 = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    const bool bytes32 = plain32 && masked && visual->red_mask == 0xff0000 &&
                         visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    for (int row = 0; row < h; ++row) {
        const char* line = image->data + static_cast<ptrdiff_t>(row) * image->bytes_per_line;
        for (int column = 0; column < w; ++column, at += 3) {
            if (bytes32) {
                // 0x00RRGGBB, stored lowest byte first.
                const char* pixel = line + static_cast<ptrdiff_t>(column) * 4;
                at[0] = static_cast<unsigned char>(pixel[2]);
                at[1] = static_cast<unsigned char>(pixel[1]);
                at[2] = static_cast<unsigned char>(pixel[0]);
            } else if (plain32) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, line + static_cast<ptrdiff_t>(column) * 4, 4);
                put(pixel, at);
            } else {
                put(XGetPixel(image, column, row), at);
            }
        }
    }
    if (segment.shmaddr != nullptr) {
        XShmDetach(display, &segment);
        shmdt(segment.shmaddr);
        image->data = nullptr;
    }
    XDestroyImage(image);
    XCloseDisplay(display);

    // Written beside OUT and renamed, so that a reader never sees half a picture.
    const std::string part = std::string(out) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        std::perror(part.c_str());
        return 2;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", w, h);
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    if (std::fclose(file) != 0 || !written || std::rename(part.c_str(), out) != 0) {
        std::perror(out);
        return 2;
    }
    return 0;
}

// A P6 file with 8 bits a channel, open at its first pixel.
struct Picture {
    std::FILE* file = nullptr;
    long width = 0;
    long height = 0;
    long start = 0;
};

// The next number of a PPM header, past white space and comments.
bool header_number(std::FILE* file, long& value) {
    int c = std::fgetc(file);
    while (c == '#' || (c != EOF && std::isspace(c) != 0)) {
        if (c == '#') {
            while (c != EOF && c != '\n') {
                c = std::fgetc(file);
            }
        }
        c = std::fgetc(file);
    }
    if (c == EOF || std::isdigit(c) == 0) {
        return false;
    }
    value = 0;
    while (c != EOF && std::isdigit(c) != 0) {
        value = value * 10 + (c - '0');
        c = std::fgetc(file);
    }
    // One white space character ends the header's last number.
    return c != EOF && std::isspace(c) != 0;
}

bool open_picture(const char* path, Picture& picture) {
    picture.file = std::fopen(path, "rb");
    long max = 0;
    if (picture.file == nullptr || std::fgetc(picture.file) != 'P' ||
        std::fgetc(picture.file) != '6' || !header_number(picture.file, picture.width) ||
        !header_number(picture.file, picture.height) || !header_number(picture.file, max) ||
        max != 255) {
        std::fprintf(stderr, "x11_shot: %s is not a binary PPM of 8 bits a channel\n", path);
        return false;
    }
    picture.start = std::ftell(picture.file);
    return true;
}

// Reads COUNT pixels of row Y from column X on; false outside the picture.
bool read_pixels(const Picture& picture, long x, long y, long count, unsigned char* out) {
    if (x < 0 || y < 0 || count < 0 || x + count > picture.width || y >= picture.height) {
        return false;
    }
    return std::fseek(picture.file, picture.start + (y * picture.width + x) * 3, SEEK_SET) == 0 &&
           std::fread(out, 3, static_cast<size_t>(count), picture.file) ==
               static_cast<size_t>(count);
}

bool pixel_at(const Picture& picture, long x, long y, Colour& colour) {
    std::array<unsigned char, 3> rgb{};
    if (!read_pixels(picture, x, y, 1, rgb.data())) {
        return false;
    }
    colour = Colour{rgb[0], rgb[1], rgb[2]};
    return true;
}

int pixel(const char* path, const char* x_text, const char* y_text) {
    Picture picture;
    long x = 0;
    long y = 0;
    if (!parse_long(x_text, x) || !parse_long(y_text, y)) {
        std::fprintf(stderr, "x11_shot: bad pixel %s %s\n", x_text, y_text);
        return 2;
    }
    if (!open_picture(path, picture)) {
        return 2;
    }
    Colour colour;
    if (!pixel_at(picture, x, y, colour)) {
        return 1;
    }
    std::printf("%d %d %d\n", colour.r, colour.g, colour.b);
    return 0;
}

int has(const char* path, int count, char** wants) {
    Picture picture;
    if (!open_picture(path, picture)) {
        return 2;
    }
    for (int i = 0; i < count; ++i) {
        long x = 0;
        long y = 0;
        Colour want;
        char end = 0;
        if (std::sscanf(wants[i], "%ld %ld %d %d %d %c", &x, &y, &want.r, &want.g, &want.b, &end) !=
            5) {
            std::fprintf(stderr, "x11_shot: bad pixel \"%s\" (X Y R G B)\n", wants[i]);
            return 2;
        }
        Colour seen;
        if (!pixel_at(picture, x, y, seen) || !(seen == want)) {
            return 1;
        }
    }
    return 0;
}

int ink_box(const char* path, char** region) {
    std::array<long, 4> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        if (!parse_long(region[i], r[i])) {
            std::fprintf(stderr, "x11_shot: bad region\n");
            return 2;
        }
    }
    const auto [x, y, w, h] = r;
    Picture picture;
    if (!open_picture(path, picture)) {
        return 2;
    }
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > picture.width || y + h > picture.height) {
        std::fprintf(stderr, "x11_shot: the region is not inside the picture\n");
        return 2;
    }
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    std::array<unsigned char, 3> background{};
    long left = w;
    long top = h;
    long right = -1;
    long bottom = -1;
    for (long j = 0; j < h; ++j) {
        if (!read_pixels(picture, x, y + j, w, row.data())) {
            std::fprintf(stderr, "x11_shot: %s ends early\n", path);
            return 2;
        }
        if (j == 0) {
            std::memcpy(background.data(), row.data(), 3);
        }
        for (long i = 0; i < w; ++i) {
            if (std::memcmp(&row[static_cast<size_t>(i) * 3], background.data(), 3) != 0) {
                left = std::min(left, i);
                right = std::max(right, i);
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
        }
    }
    if (right < 0) {
        std::printf("none\n");
    } else {
        std::printf("%ld %ld %ld %ld\n", x + left, y + top, x + right, y + bottom);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "take" && (argc == 3 || argc == 4)) {
        return take(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (command == "pixel" && argc == 5) {
        return pixel(argv[2], argv[3], argv[4]);
    }
    if (command == "has" && argc >= 3) {
        return has(argv[2], argc - 3, argv + 3);
    }
    if (command == "ink-box" && argc == 7) {
        return ink_box(argv[2], argv + 3);
    }
    std::fprintf(stderr, "usage: x11_shot take OUT.ppm [WINDOW] | pixel FILE X Y | has FILE "
                         "\"X Y R G B\"... | ink-box FILE X Y W H\n");
    return 2;
}
