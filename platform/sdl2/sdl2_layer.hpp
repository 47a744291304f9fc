// What the parts of the SDL2 layer (window, frame, text, X11) need from each other.
#ifndef ARENA_SDL2_LAYER_HPP
#define ARENA_SDL2_LAYER_HPP

#include <SDL.h>

#include <string>

struct Color; // raylib.h's, left out here for sdl2_x11.cpp, where Xlib has another Font

namespace sdl2_layer {

SDL_Renderer* current_renderer(); // null while no window is open

// A frame's drawing (sdl2_draw.cpp): recorded by the drawing calls, played to the renderer by
// EndDrawing before it presents, and left out when the framebuffer already shows that frame.
void record_clear(Color colour);
void record_fill(const SDL_Rect& rect, Color colour); // blended when colour is not opaque
void record_glyph(SDL_Texture* texture, const SDL_Rect& target, Color tint);
void play_frame(SDL_Renderer* renderer);
void forget_played_frame(); // textures it used are gone: the next frame is played in full
void forget_framebuffer();  // SDL gave the renderer a new framebuffer (opened, resized)
void drop_frames();         // the window closes

// Finds the default font through fontconfig and opens it; returns why it could not, or "".
std::string open_font();
void close_font(); // before the renderer that holds the glyph textures goes
// After a frame is played: drops the glyph textures when too many sizes were drawn, so that a
// program that keeps changing sizes does not grow without bound. True when it dropped them.
bool trim_glyph_cache();

// On SDL's x11 driver, from SDL_Init to SDL_Quit: once the connection to the X server is lost,
// print window_error::lost_display_line on standard error and exit at once with status 1.
void watch_display_connection();
void stop_watching_display_connection();

// False when the window is on an X display that no window manager manages, where asking for
// full screen through the window manager would only wait for nothing.
bool window_manager_running(SDL_Window* window);

} // namespace sdl2_layer

#endif
