// The SDL2 layer's text: the system font found through fontconfig, MeasureText and DrawTextEx.
// Glyphs are rendered once per pixel size and kept as textures, so a frame only copies them.
#include "raylib.h"
#include "sdl2_layer.hpp"
#include "window_logic.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* FONT_FAMILY = "DejaVu Sans"; // fontconfig falls back to another sans
// Advances are read at this point size, where rounding to whole pixels no longer matters, and
// scaled from there, so that MeasureText and DrawTextEx agree at every size.
constexpr int METRICS_POINTS = 1000;
constexpr int DEFAULT_BASE_SIZE = 10; // raylib's default font is 10 pixels high
constexpr int DEFAULT_HANDLE = 1;
constexpr std::size_t MAX_RENDER_SIZES = 16;
constexpr int MAX_PIXEL_SIZE = 2048;

struct RenderFont {
    int pixel_size;
    TTF_Font* font;
};

struct Glyph {
    SDL_Texture* texture; // null for a glyph with nothing to draw
    int width;
    int height;
    int offset_x; // where the bitmap starts relative to the pen
};

struct Fonts {
    std::string path;
    TTF_Font* metrics = nullptr;
    float line_height = 0.0f; // the metrics font's height: a size of N pixels means this scaled
    std::unordered_map<char32_t, float> advances;
    std::vector<RenderFont> sizes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<window_logic::PlacedGlyph> layout;
};

Fonts fonts;

std::string find_font_file(std::string& cause) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        cause = "no font: fontconfig could not load its configuration";
        return {};
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FONT_FAMILY));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    } else {
        cause = std::string("no font found through fontconfig (asked for ") + FONT_FAMILY + ")";
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

float advance_at_base(char32_t code_point) {
    const auto known = fonts.advances.find(code_point);
    if (known != fonts.advances.end()) {
        return known->second;
    }
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(fonts.metrics, code_point, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        advance = 0;
    }
    const float value = static_cast<float>(advance);
    fonts.advances.emplace(code_point, value);
    return value;
}

void drop_render_sizes() {
    for (auto& [key, glyph] : fonts.glyphs) {
        if (glyph.texture != nullptr) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    fonts.glyphs.clear();
    for (RenderFont& size : fonts.sizes) {
        TTF_CloseFont(size.font);
    }
    fonts.sizes.clear();
}

TTF_Font* render_font(int pixel_size) {
    for (const RenderFont& size : fonts.sizes) {
        if (size.pixel_size == pixel_size) {
            return size.font;
        }
    }
    const double points = pixel_size * METRICS_POINTS / static_cast<double>(fonts.line_height);
    TTF_Font* font =
        TTF_OpenFont(fonts.path.c_str(), std::max(1, static_cast<int>(std::lround(points))));
    if (font != nullptr) {
        fonts.sizes.push_back({pixel_size, font});
    }
    return font;
}

const Glyph* glyph_for(SDL_Renderer* renderer, int pixel_size, char32_t code_point) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | code_point;
    const auto known = fonts.glyphs.find(key);
    if (known != fonts.glyphs.end()) {
        return &known->second;
    }
    TTF_Font* font = render_font(pixel_size);
    if (font == nullptr) {
        return nullptr;
    }
    Glyph glyph{nullptr, 0, 0, 0};
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, code_point, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        // SDL_ttf widens the bitmap to the left for a glyph that reaches left of the pen.
        glyph.offset_x = std::min(0, minx);
    }
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, code_point, {255, 255, 255, 255});
    if (surface != nullptr) {
        glyph.texture = SDL_CreateTextureFromSurface(renderer, surface);
        glyph.width = surface->w;
        glyph.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (glyph.texture != nullptr) {
        SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    }
    return &fonts.glyphs.emplace(key, glyph).first->second;
}

} // namespace

namespace sdl2_layer {

std::string open_font() {
    if (TTF_Init() != 0) {
        return std::string("no font: TTF_Init failed: ") + TTF_GetError();
    }
    std::string cause;
    fonts.path = find_font_file(cause);
    if (fonts.path.empty()) {
        TTF_Quit();
        return cause;
    }
    fonts.metrics = TTF_OpenFont(fonts.path.c_str(), METRICS_POINTS);
    if (fonts.metrics == nullptr) {
        cause = "font " + fonts.path + " failed to load: " + TTF_GetError();
        TTF_Quit();
        return cause;
    }
    fonts.line_height = static_cast<float>(TTF_FontHeight(fonts.metrics));
    return {};
}

// Not while a frame is recorded: its commands name the glyphs' textures.
bool trim_glyph_cache() {
    if (fonts.sizes.size() <= MAX_RENDER_SIZES) {
        return false;
    }
    drop_render_sizes();
    return true;
}

void close_font() {
    if (fonts.metrics == nullptr) {
        return;
    }
    drop_render_sizes();
    TTF_CloseFont(fonts.metrics);
    TTF_Quit();
    fonts = Fonts{};
}

} // namespace sdl2_layer

Font GetFontDefault(void) {
    if (fonts.metrics == nullptr) {
        return Font{0, 0};
    }
    return Font{DEFAULT_BASE_SIZE, DEFAULT_HANDLE};
}

int MeasureText(const char* text, int fontSize) {
    if (text == nullptr || fonts.metrics == nullptr) {
        return 0;
    }
    return window_logic::measure_text_width(text, fontSize, fonts.line_height, advance_at_base);
}

// There is one font, so every Font value, even an empty one, draws with it (raylib too falls
// back to its default font for an empty Font).
void DrawTextEx(Font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    SDL_Renderer* renderer = sdl2_layer::current_renderer();
    if (text == nullptr || renderer == nullptr || fonts.metrics == nullptr || !(fontSize > 0.0f)) {
        return;
    }
    const int pixel_size =
        std::min(MAX_PIXEL_SIZE, std::max(1, static_cast<int>(std::lround(fontSize))));
    window_logic::layout_text(text, position.x, fontSize, spacing, fonts.line_height,
                              advance_at_base, fonts.layout);
    const int top = static_cast<int>(std::lround(position.y));
    for (const window_logic::PlacedGlyph& placed : fonts.layout) {
        const Glyph* glyph = glyph_for(renderer, pixel_size, placed.code_point);
        if (glyph == nullptr || glyph->texture == nullptr) {
            continue;
        }
        const SDL_Rect target{static_cast<int>(std::lround(placed.x)) + glyph->offset_x, top,
                              glyph->width, glyph->height};
        sdl2_layer::record_glyph(glyph->texture, target, tint);
    }
}
