#pragma once
// A font baked at one pixel size into a glyph atlas texture (white glyphs,
// coverage in alpha), for drawing and measuring labels. Pure CPU work: the
// renderer uploads the texture when it is first drawn.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"

namespace engine::ui {

struct FontFile;

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, relative to the pen on the baseline
    Vec4 uv;
};

class FontAtlas {
public:
    // Cached per file and size; null (one log line per file) when the file
    // cannot be read as a font.
    static FontAtlas* get(const std::string& path, float pixel_size);
    // Bakes the glyphs of the sizes above small text (the steps that larger
    // labels share) on a thread of its own, so that a screen full of new
    // labels does not bake them in its first frame; get() waits for a size
    // still under way. The future is done when all are.
    static std::future<void> bake_ahead(const std::string& path);

    float line_height() const { return line_height_; }
    float ascent() const { return ascent_; }
    float measure(std::string_view utf8_line) const;
    // Lays a line out from the pen at (x, baseline); calls fn for each glyph.
    template <class Fn>
    void layout(std::string_view utf8_line, float x, float baseline, Fn fn) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    struct Glyph {
        GlyphQuad quad;
        float advance;
    };
    const Glyph* glyph(uint32_t cp) const;
    float kern(uint32_t a, uint32_t b) const;
    bool bake(const std::string& path, std::shared_ptr<FontFile> file, float pixel_size);

    std::shared_ptr<FontFile> file_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
    float size_ = 0, scale_ = 1, kern_scale_ = 0, line_height_ = 0, ascent_ = 0;
};

std::vector<uint32_t> decode_utf8(std::string_view s);
// The lines of a text, split at "\n".
std::vector<std::string_view> split_lines(std::string_view s);

template <class Fn>
void FontAtlas::layout(std::string_view line, float x, float baseline, Fn fn) const {
    uint32_t prev = 0;
    for (uint32_t cp : decode_utf8(line)) {
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (prev) x += kern(prev, cp);
        fn(GlyphQuad{x + g->quad.x0, baseline + g->quad.y0, x + g->quad.x1, baseline + g->quad.y1,
                     g->quad.uv});
        x += g->advance;
        prev = cp;
    }
}

}  // namespace engine::ui
