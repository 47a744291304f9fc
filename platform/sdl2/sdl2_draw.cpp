// The SDL2 layer's frame: the drawing calls of a frame are recorded, and EndDrawing plays them
// to SDL's software renderer, which draws into the window's framebuffer. The framebuffer keeps
// its pixels between frames, so a frame that repeats the one played last (a menu at rest) is
// not drawn again, and a clear repaints only what was drawn since the last clear of its colour.
#include "raylib.h"
#include "sdl2_layer.hpp"
#include "window_logic.hpp"

#include <cstddef>
#include <vector>

namespace {

// The texture is borrowed: it must stay alive until play_frame has run, since only then is it
// drawn. Fields a kind doesn't use are recorded as zeros or null, so they never make two equal
// commands differ.
struct Command {
    enum class Kind : unsigned char { clear, fill, glyph };
    Kind kind;
    Color colour;
    SDL_Rect rect;        // fill, glyph
    SDL_Texture* texture; // glyph
};

// Compares field by field because the struct can have padding, whose bytes a memcmp would read
// too. Textures are compared by address alone, so a new texture at a freed one's address would
// pass for the old; forget_played_frame rules that out.
bool same(const Command& a, const Command& b) {
    return a.kind == b.kind && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
           a.colour.b == b.colour.b && a.colour.a == b.colour.a && a.rect.x == b.rect.x &&
           a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
           a.texture == b.texture;
}

// Order counts, as later commands paint over earlier ones.
bool same(const std::vector<Command>& a, const std::vector<Command>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

struct Frames {
    std::vector<Command> recording;
    std::vector<Command> played;
    bool played_shown = false; // the framebuffer holds what `played` draws
    window_logic::ClearTracker clear;
    std::vector<window_logic::PixelBox> clear_boxes; // kept to spare allocations every frame
    std::vector<SDL_Rect> clear_rects;
};

Frames frames;

window_logic::PixelBox box_of(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

void play_clear(SDL_Renderer* renderer, Color colour) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return;
    }
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    // False means the whole window has to be cleared; true leaves in clear_boxes the parts to
    // repaint, possibly none.
    if (!window_logic::clear_boxes(frames.clear, colour, width, height, frames.clear_boxes)) {
        SDL_RenderClear(renderer);
        return;
    }
    if (frames.clear_boxes.empty()) {
        return;
    }
    frames.clear_rects.clear();
    for (const window_logic::PixelBox& box : frames.clear_boxes) {
        // x1 and y1 lie just past the box: {10, 20, 30, 50} becomes a rectangle at 10, 20 that is
        // 20 wide and 30 high.
        frames.clear_rects.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    }
    // An earlier translucent fill may have left blending on, and SDL_RenderFillRects obeys it,
    // unlike SDL_RenderClear.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(renderer, frames.clear_rects.data(),
                        static_cast<int>(frames.clear_rects.size()));
}

void play(SDL_Renderer* renderer, const Command& command) {
    switch (command.kind) {
    case Command::Kind::clear:
        play_clear(renderer, command.colour);
        break;
    case Command::Kind::fill:
        SDL_SetRenderDrawBlendMode(renderer, command.colour.a == 255 ? SDL_BLENDMODE_NONE
                                                                     : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, command.colour.r, command.colour.g, command.colour.b,
                               command.colour.a);
        SDL_RenderFillRect(renderer, &command.rect);
        // Without this note the next partial clear could miss these pixels and leave them on
        // screen.
        window_logic::clear_note_drawn(frames.clear, box_of(command.rect));
        break;
    case Command::Kind::glyph:
        // The tint stays set on the texture, and one texture may be drawn in several colours, so
        // it is set before each copy.
        SDL_SetTextureColorMod(command.texture, command.colour.r, command.colour.g,
                               command.colour.b);
        SDL_SetTextureAlphaMod(command.texture, command.colour.a);
        SDL_RenderCopy(renderer, command.texture, nullptr, &command.rect);
        window_logic::clear_note_drawn(frames.clear, box_of(command.rect));
        break;
    }
}

} // namespace

namespace sdl2_layer {

void record_clear(Color colour) {
    frames.recording.push_back({Command::Kind::clear, colour, {0, 0, 0, 0}, nullptr});
}

void record_fill(const SDL_Rect& rect, Color colour) {
    frames.recording.push_back({Command::Kind::fill, colour, rect, nullptr});
}

void record_glyph(SDL_Texture* texture, const SDL_Rect& target, Color tint) {
    frames.recording.push_back({Command::Kind::glyph, tint, target, texture});
}

void play_frame(SDL_Renderer* renderer) {
    // A skipped frame leaves the clear tracker alone too, so it still matches the framebuffer.
    if (!frames.played_shown || !same(frames.recording, frames.played)) {
        for (const Command& command : frames.recording) {
            play(renderer, command);
        }
        // Swapping copies no commands and gives the old frame's storage to the next recording; the
        // clear below empties it but keeps its capacity.
        frames.played.swap(frames.recording);
        frames.played_shown = true;
    }
    frames.recording.clear();
}

// The pixels are still there, so the clear tracker is kept.
void forget_played_frame() { frames.played_shown = false; }

void forget_framebuffer() {
    frames.played_shown = false;
    window_logic::clear_forget(frames.clear);
}

// Frees the lists but destroys no textures, which the commands don't own.
void drop_frames() { frames = Frames{}; }

} // namespace sdl2_layer
