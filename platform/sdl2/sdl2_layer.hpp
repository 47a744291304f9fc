// What the SDL2 layer's window half and text half need from each other.
#ifndef ARENA_SDL2_LAYER_HPP
#define ARENA_SDL2_LAYER_HPP

#include <SDL.h>

#include <string>

namespace sdl2_layer {

SDL_Renderer* current_renderer(); // null while no window is open

// Finds the default font through fontconfig and opens it; returns why it could not, or "".
std::string open_font();
void close_font(); // before the renderer that holds the glyph textures goes

} // namespace sdl2_layer

#endif
