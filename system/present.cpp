// Presentation of the 8-bit frame through an SDL renderer and one streaming texture.
#include "system/present.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "console/osd.h"
#include "system/system.h"

// Shows an 8-bit indexed frame in the game window by converting it to 32-bit colour and letting
// SDL scale it. createpresentation must come first, as it makes the renderer and a texture of the
// frame's size; presentframe then locks the texture, fills it through palettewords, draws it
// centred on black and presents it. The palette is applied during conversion, so a change by
// setpalettewords appears with the next presentframe. capturepresentation draws the texture's last
// contents again and reads them back.
SDL_Renderer* framerenderer = nullptr;
SDL_Texture* frametexture = nullptr;
uint32_t palettewords[256];
SDL_Rect presentrect = {0, 0, 0, 0};
int32_t vsyncsetting = 1;
bool softwarepresent = false;
// This runs during static initialisation, where the processor data may not be set up yet, so the
// init call comes first in the comma expression.
bool wideconversion = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

int32_t integerscale(int32_t drawablewidth, int32_t drawableheight, int32_t framewidth, int32_t frameheight) {
    if (framewidth <= 0 || frameheight <= 0) return 0;
    // The tighter side decides: a 640x480 frame on 1920x1080 fits 3 times across and 2 times down,
    // giving 2. The result is 0 when the frame does not fit even once.
    return std::max(0, std::min(drawablewidth / framewidth, drawableheight / frameheight));
}

SDL_Rect presentationrect(int32_t drawablewidth, int32_t drawableheight, int32_t framewidth, int32_t frameheight) {
    const int32_t scale = integerscale(drawablewidth, drawableheight, framewidth, frameheight);
    int32_t width = framewidth * scale, height = frameheight * scale;
    // An empty frame also has scale 0 but skips this branch, which divides by the frame's sides;
    // its rectangle stays 0 by 0.
    if (scale == 0 && framewidth > 0 && frameheight > 0) {
        // Smaller than one frame: shrink to the tighter side, keeping the aspect.
        const int64_t across = static_cast<int64_t>(drawablewidth) * frameheight;
        const int64_t down = static_cast<int64_t>(drawableheight) * framewidth;
        // Comparing the cross products compares the aspect ratios without fractions. For 640x480
        // on 500x400, across is 240000 and down 256000, so the width is 500, the height 375 and
        // the top margin 12.
        if (across <= down) {
            width = drawablewidth;
            height = static_cast<int32_t>(across / framewidth);
        } else {
            height = drawableheight;
            width = static_cast<int32_t>(down / frameheight);
        }
    }
    return {(drawablewidth - width) / 2, (drawableheight - height) / 2, width, height};
}

void openingwindowsize(int32_t desktopwidth, int32_t desktopheight, int32_t framewidth, int32_t frameheight,
                       int32_t pixelpercent, int32_t* windowwidth, int32_t* windowheight) {
    // Keeps the divisions below away from zero.
    pixelpercent = std::max(pixelpercent, 1);
    const int64_t pixelswide = static_cast<int64_t>(desktopwidth) * pixelpercent / 100;
    const int64_t pixelshigh = static_cast<int64_t>(desktopheight) * pixelpercent / 100;
    // The scale is chosen in pixels and the result turned back into window units. A 1280x720
    // desktop at 150 percent has 1920x1080 pixels, so a 640x480 frame gets scale 2 and a window of
    // 853x640. The minimum of 1 means that a frame larger than the desktop gets a window larger
    // than the desktop.
    const int32_t scale = std::max(1, integerscale(static_cast<int32_t>(pixelswide), static_cast<int32_t>(pixelshigh),
                                                   framewidth, frameheight));
    *windowwidth = static_cast<int32_t>(static_cast<int64_t>(framewidth) * scale * 100 / pixelpercent);
    *windowheight = static_cast<int32_t>(static_cast<int64_t>(frameheight) * scale * 100 / pixelpercent);
}

void setpalettewords(int32_t first, int32_t count, const uint8_t* rgb, int32_t stride) {
    // The words are opaque ARGB, matching the texture format: red 255, green 128, blue 0 gives
    // 0xFFFF8000. The stride lets source entries be wider than three bytes. The range is not
    // checked, so first + count must not exceed 256.
    for (int32_t i = 0; i < count; i++, rgb += stride)
        palettewords[first + i] = 0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 |
                                  static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
}

// Eight pixels per step: widen eight indices to words, gather their colours, store them.
__attribute__((target("avx2"))) static void convertrowsavx2(const uint8_t* source, int32_t sourcepitch,
                                                            uint32_t* target, int32_t targetpitch,
                                                            int32_t width, int32_t height) {
    const int* table = reinterpret_cast<const int*>(palettewords);
    for (int32_t y = 0; y < height; y++) {
        // Both pitches are in bytes, so rows are found through byte pointers even though the
        // target holds 32-bit words.
        const uint8_t* from = source + static_cast<ptrdiff_t>(y) * sourcepitch;
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                                   static_cast<ptrdiff_t>(y) * targetpitch);
        int32_t x = 0;
        // Stops while eight whole pixels remain, so that neither the load nor the store passes the
        // row's width. A width of 500 takes 62 steps for 496 pixels and leaves 4 to the loop
        // below.
        for (; x + 8 <= width; x += 8) {
            const __m128i indices = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + x));
            const __m256i colours = _mm256_i32gather_epi32(table, _mm256_cvtepu8_epi32(indices), 4);
            // The unaligned store is needed because the texture's memory and pitch need not be
            // multiples of 32 bytes.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), colours);
        }
        for (; x < width; x++) to[x] = palettewords[from[x]];
    }
}

static void convertrowsplain(const uint8_t* source, int32_t sourcepitch, uint32_t* target, int32_t targetpitch,
                             int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* from = source + static_cast<ptrdiff_t>(y) * sourcepitch;
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                                   static_cast<ptrdiff_t>(y) * targetpitch);
        for (int32_t x = 0; x < width; x++) to[x] = palettewords[from[x]];
    }
}

void convertframe(const uint8_t* source, int32_t sourcepitch, uint32_t* target, int32_t targetpitch, int32_t width,
                  int32_t height) {
    // Both routines give the same pixels. The first uses AVX2 instructions, which would fault on a
    // processor without them, so wideconversion must not be forced on there.
    if (wideconversion)
        convertrowsavx2(source, sourcepitch, target, targetpitch, width, height);
    else
        convertrowsplain(source, sourcepitch, target, targetpitch, width, height);
}

bool createpresentation(int32_t width, int32_t height) {
    // Calling this again for a new frame size or vsync setting replaces the old renderer and
    // texture.
    destroypresentation();
    if (!gamewindow) return false;
    const Uint32 vsync = vsyncsetting ? SDL_RENDERER_PRESENTVSYNC : 0;
    framerenderer = SDL_CreateRenderer(gamewindow, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Recorded before the fallback below fills framerenderer, after which the two cases would look
    // alike.
    softwarepresent = framerenderer == nullptr;
    // Without an accelerated renderer SDL's own draws into the window (shared memory on X11).
    if (!framerenderer) framerenderer = SDL_CreateRenderer(gamewindow, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!framerenderer) return false;
    // The texture has exactly the frame's size, so presentframe must not be given a larger width
    // or height: convertframe would write beyond the locked memory.
    frametexture = SDL_CreateTexture(framerenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frametexture) {
        destroypresentation();
        return false;
    }
    SDL_SetTextureScaleMode(frametexture, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(framerenderer, 0, 0, 0, 255);
    // The flags tell whether vsync was really granted, which may differ from what was requested.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(framerenderer, &info) == 0)
        OSD_PrintText("Presenting through the %s renderer%s\n", info.name,
                      (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
    return true;
}

void destroypresentation() {
    // The texture goes first, because destroying a renderer also frees its textures and would
    // leave this pointer dangling.
    if (frametexture) SDL_DestroyTexture(frametexture);
    frametexture = nullptr;
    if (framerenderer) SDL_DestroyRenderer(framerenderer);
    framerenderer = nullptr;
}

// Clears the drawable to black and copies the texture into its place.
static void drawpresentation(int32_t width, int32_t height) {
    int drawablewidth = 0, drawableheight = 0;
    SDL_GetRendererOutputSize(framerenderer, &drawablewidth, &drawableheight);
    presentrect = presentationrect(drawablewidth, drawableheight, width, height);
    // The whole drawable, also when the window was resized since the renderer last looked.
    SDL_RenderSetViewport(framerenderer, nullptr);
    SDL_RenderClear(framerenderer);
    SDL_RenderCopy(framerenderer, frametexture, nullptr, &presentrect);
}

void presentframe(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height) {
    if (!framerenderer || !frametexture) return;
    void* texels = nullptr;
    int texturepitch = 0;
    // A locked streaming texture does not promise its old contents, so convertframe has to write
    // the whole frame, not just what changed.
    if (SDL_LockTexture(frametexture, nullptr, &texels, &texturepitch) != 0) {
        OSD_PrintText("Failed locking the frame texture: %s\n", SDL_GetError());
        return;
    }
    convertframe(pixels, pitch, static_cast<uint32_t*>(texels), texturepitch, width, height);
    // The new pixels must be handed back before the texture is drawn.
    SDL_UnlockTexture(frametexture);
    drawpresentation(width, height);
    SDL_RenderPresent(framerenderer);
}

SDL_Surface* capturepresentation() {
    if (!framerenderer || !frametexture) return nullptr;
    int width = 0, height = 0;
    SDL_QueryTexture(frametexture, nullptr, nullptr, &width, &height);
    // The back buffer's contents are undefined after a present, so the frame is drawn again before
    // it is read. Nothing is presented here, and the window does not change.
    drawpresentation(width, height);
    int drawablewidth = 0, drawableheight = 0;
    SDL_GetRendererOutputSize(framerenderer, &drawablewidth, &drawableheight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, drawablewidth, drawableheight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(framerenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The caller owns the surface and frees it with SDL_FreeSurface.
    return surface;
}

int32_t windowpixelpercent() {
    if (!gamewindow) return 100;
    int windowwidth = 0, windowheight = 0, pixelwidth = 0, pixelheight = 0;
    SDL_GetWindowSize(gamewindow, &windowwidth, &windowheight);
    SDL_GetWindowSizeInPixels(gamewindow, &pixelwidth, &pixelheight);
    // A window 1280 units wide with 1920 pixels gives 150. The height is not consulted, and an
    // unknown width counts as 100.
    return windowwidth > 0 && pixelwidth > 0 ? pixelwidth * 100 / windowwidth : 100;
}
