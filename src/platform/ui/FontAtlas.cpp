/*
 * Bakes a font's glyphs into textures and measures text with them. FontAtlas::get() rounds the
 * wanted size, reads the file once and bakes or reuses glyphs through a cache shared with
 * bake_ahead(), then scales their metrics to the label, so several label sizes can draw from one
 * texture. The bake cache has a lock because a worker thread bakes for it; the file and atlas
 * caches have none, so get() and bake_ahead() are to be called from one thread.
 */
#include "platform/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/core/Threads.h"
#include "platform/log/Log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::ui {

// The parsed info points into bytes, so bytes must stay unchanged once stbtt_InitFont has run.
struct FontFile {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {

// Larger labels scale the glyphs of this size up: the atlas stays small.
constexpr float kMaxBakedSize = 96;

// Sizes above small text bake in steps of 8 pixels and are drawn scaled
// down a little, so a screen needs few atlases and a resize few new ones.
float baked_size(float px) {
    if (px <= 24) return px;
    // 30 px bakes at 32 and 120 px at 96, so above 24 the result is always a multiple of 8 from 32
    // to 96.
    return std::min(kMaxBakedSize, std::ceil(px / 8.0f) * 8.0f);
}
constexpr int kMaxAtlasSide = 2048;

std::vector<int> codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    // Degrees, times and the like; other accented letters show as "?".
    for (int c : {0xA9, 0xB0, 0xD7}) cps.push_back(c);
    // Arrows, play/pause shapes, stars, ticks and crosses for buttons.
    for (int c : {0x2190, 0x2191, 0x2192, 0x2193, 0x2022, 0x2026, 0x25B2, 0x25B6, 0x25BC, 0x25C0,
                  0x25CF, 0x2605, 0x2606, 0x2713, 0x2715, 0x2716, 0x275A, 0x266A, 0x2699, 0x21BB})
        cps.push_back(c);
    return cps;
}

std::shared_ptr<FontFile> read_font(const std::string& path) {
    static std::map<std::string, std::shared_ptr<FontFile>> files;
    // Paths that failed are kept so that each is logged once and not read again.
    static std::set<std::string> failed;
    if (auto it = files.find(path); it != files.end()) return it->second;
    if (failed.count(path)) return nullptr;
    auto f = std::make_shared<FontFile>();
    std::ifstream in(path, std::ios::binary);
    f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty or unopened file takes the failure path here, before the parser sees any data.
    int offset = f->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->bytes.data(), offset)) {
        log::error("font file " + path + " could not be read");
        failed.insert(path);
        return nullptr;
    }
    files[path] = f;
    return f;
}

}  // namespace

FontAtlas* FontAtlas::get(const std::string& path, float pixel_size) {
    // The cache owns the atlases: a returned pointer lasts until a later miss finds more than 48
    // entries and clears them.
    static std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> cache;
    if (!(pixel_size > 0) || !std::isfinite(pixel_size)) return nullptr;
    // Sizes are keyed by whole pixels, and 0.3 px counts as 1 rather than 0.
    int px = std::max(1, int(std::lround(pixel_size)));
    auto key = std::make_pair(path, px);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto file = read_font(path);
    if (!file) return nullptr;
    // A window resized many times leaves many sizes behind.
    if (cache.size() > 48) cache.clear();
    auto atlas = std::make_unique<FontAtlas>();
    if (!atlas->bake(path, file, float(px))) return nullptr;
    return (cache[key] = std::move(atlas)).get();
}

namespace {

// Glyph bitmaps of one file at one baked size, shared by every label size
// that draws from it.
struct BakedFont {
    // Runs parallel to packed: entry i of both describes the same character.
    std::vector<int> codepoints;
    std::vector<stbtt_packedchar> packed;
    std::shared_ptr<Texture> texture;
    bool full = false;      // not every glyph fitted the largest atlas
    bool reported = false;  // that was logged (main thread only)
};

// Pure CPU work on the font's bytes: it may run on a thread of its own.
std::shared_ptr<BakedFont> bake_glyphs(const FontFile& file, float size) {
    auto b = std::make_shared<BakedFont>();
    b->codepoints = codepoints();
    // Sized before the range below takes raw pointers into both vectors; growing either one later
    // would leave those dangling.
    b->packed.resize(b->codepoints.size());
    stbtt_pack_range range{};
    range.font_size = size;
    range.array_of_unicode_codepoints = b->codepoints.data();
    range.num_chars = int(b->codepoints.size());
    range.chardata_for_range = b->packed.data();

    int w = 256, h = 256;
    std::vector<unsigned char> alpha;
    for (;;) {
        // Each try starts from a blank bitmap, since a failed one leaves part of its glyphs
        // behind. The shorter side doubles: 256x256, 512x256, 512x512, up to 2048x2048.
        alpha.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pc;
        // The 1 is the padding, an empty pixel between glyphs that keeps smooth sampling from
        // picking up a neighbour.
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return nullptr;
        int ok = stbtt_PackFontRanges(&pc, file.bytes.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (w == kMaxAtlasSide && h == kMaxAtlasSide) {
            b->full = true;
            break;
        }
        (w <= h ? w : h) *= 2;
    }

    auto tex = std::make_shared<Texture>();
    tex->name = "font-atlas";
    tex->width = w;
    tex->height = h;
    tex->repeat = false;
    tex->smooth = true;
    tex->pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // White even where alpha is zero, so blending between neighbouring pixels changes the
        // coverage and not the colour.
        tex->pixels[i * 4 + 0] = tex->pixels[i * 4 + 1] = tex->pixels[i * 4 + 2] = 255;
        tex->pixels[i * 4 + 3] = alpha[i];
    }
    tex->version = 1;
    b->texture = tex;
    return b;
}

using BakeKey = std::pair<std::string, int>;
using BakeResult = std::shared_future<std::shared_ptr<BakedFont>>;

// Every bake, done or under way (on the bake-ahead thread), by file and size.
struct BakeCache {
    // Guards the map only; glyphs are baked and waited for outside it.
    std::mutex lock;
    std::map<BakeKey, BakeResult> sizes;
};

BakeCache& bake_cache() {
    static BakeCache c;
    return c;
}

std::shared_ptr<BakedFont> baked_glyphs(const std::string& path, const FontFile& file, float size) {
    BakeCache& c = bake_cache();
    // Baked sizes are whole numbers here, so the cast loses nothing.
    const BakeKey key(path, int(size));
    std::promise<std::shared_ptr<BakedFont>> here;
    BakeResult result;
    bool bake_here = false;
    {
        // Lookup and claim happen under one lock, so a size gets a single baker and later callers
        // share its future.
        std::lock_guard<std::mutex> guard(c.lock);
        if (auto it = c.sizes.find(key); it != c.sizes.end()) {
            result = it->second;
        } else {
            result = here.get_future().share();
            c.sizes.emplace(key, result);
            bake_here = true;
        }
    }
    // Baking after the lock is released lets the worker's claims and other lookups go on
    // meanwhile.
    if (bake_here) here.set_value(bake_glyphs(file, size));
    // A size the bake-ahead thread has in hand is waited for: it is under way.
    std::shared_ptr<BakedFont> b = result.get();
    if (!b) {
        std::lock_guard<std::mutex> guard(c.lock);
        // A failed bake is forgotten, so the next request tries again instead of getting the
        // stored null.
        c.sizes.erase(key);
    } else if (b->full && !b->reported) {
        b->reported = true;
        log::error("font atlas full at size " + std::to_string(int(size)));
    }
    return b;
}

}  // namespace

std::future<void> FontAtlas::bake_ahead(const std::string& path) {
    auto file = read_font(path);
    if (!file) return {};
    struct Work {
        std::vector<float> sizes;
        std::vector<std::promise<std::shared_ptr<BakedFont>>> results;
    };
    // Shared between this function and the worker, because the promises can't be copied and the
    // fallback below still needs the sizes.
    auto work = std::make_shared<Work>();
    BakeCache& c = bake_cache();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        // These are the nine results baked_size() can give above 24: 32, 40 and so on to 96.
        for (float size = 32; size <= kMaxBakedSize; size += 8) {
            const BakeKey key(path, int(size));
            if (c.sizes.count(key)) continue;
            work->sizes.push_back(size);
            work->results.emplace_back();
            // The claims are stored before the thread starts, so a get() that comes early waits
            // instead of baking the same size twice.
            c.sizes.emplace(key, work->results.back().get_future().share());
        }
    }
    if (work->sizes.empty()) return {};
    if (app::kThreads) {
        try {
            // The future of std::async waits in its destructor, so a caller that drops it blocks
            // until all sizes are baked. Capturing file keeps the font's bytes alive for the
            // worker.
            return std::async(std::launch::async, [file, work] {
                for (size_t i = 0; i < work->sizes.size(); ++i)
                    work->results[i].set_value(bake_glyphs(*file, work->sizes[i]));
            });
        } catch (const std::system_error&) {
        }
    }
    // No thread: the sizes are baked when drawn.
    std::lock_guard<std::mutex> guard(c.lock);
    // Withdraws the claims, whose promises nobody will fulfil; left in the map, they would make
    // baked_glyphs() fail on a broken promise.
    for (float size : work->sizes) c.sizes.erase(BakeKey(path, int(size)));
    return {};
}

bool FontAtlas::bake(const std::string& path, std::shared_ptr<FontFile> file, float pixel_size) {
    // Kept for the atlas's lifetime, because kern() reads the font's tables on each call.
    file_ = std::move(file);
    size_ = pixel_size;
    float baked = baked_size(pixel_size);
    // A 30 px label drawn from glyphs baked at 32 gets 0.9375, and a 120 px one from 96 gets 1.25.
    scale_ = pixel_size / baked;
    auto glyphs = baked_glyphs(path, *file_, baked);
    if (!glyphs) return false;
    texture_ = glyphs->texture;
    float w = float(texture_->width), h = float(texture_->height);
    for (size_t i = 0; i < glyphs->codepoints.size(); ++i) {
        const stbtt_packedchar& p = glyphs->packed[i];
        // A space has no ink but does advance, so it stays. An entry with neither, as when a glyph
        // found no room, is dropped and glyph() falls back.
        if (p.x1 <= p.x0 && p.xadvance == 0) continue;
        Glyph g;
        // Offsets are scaled to the label's pixels, while the uv stay fractions of the unscaled
        // atlas.
        g.quad = {p.xoff * scale_, p.yoff * scale_, p.xoff2 * scale_, p.yoff2 * scale_,
                  Vec4(float(p.x0) / w, float(p.y0) / h, float(p.x1) / w, float(p.y1) / h)};
        g.advance = p.xadvance * scale_;
        glyphs_[uint32_t(glyphs->codepoints[i])] = g;
    }

    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&file_->info, &ascent, &descent, &gap);
    // Taken from the label's own size, not the baked one, so these metrics and the kerning need no
    // scale_.
    float s = stbtt_ScaleForPixelHeight(&file_->info, pixel_size);
    ascent_ = float(ascent) * s;
    // Descent is negative below the baseline, so subtracting it adds its depth to the height.
    line_height_ = float(ascent - descent + gap) * s;
    kern_scale_ = s;
    return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t cp) const {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    // Characters the atlas lacks show as a question mark.
    auto q = glyphs_.find('?');
    return q != glyphs_.end() ? &q->second : nullptr;
}

float FontAtlas::kern(uint32_t a, uint32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&file_->info, int(a), int(b))) * kern_scale_;
}

float FontAtlas::measure(std::string_view line) const {
    // The pen's end, not the last glyph's ink.
    float right = 0;
    // Zero means no character yet, so the first gets no kerning. The pen moves as in layout();
    // change both together or measured and drawn widths will differ.
    uint32_t prev = 0;
    for (uint32_t cp : decode_utf8(line)) {
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (prev) right += kern(prev, cp);
        right += g->advance;
        prev = cp;
    }
    return right;
}

std::vector<uint32_t> decode_utf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Catches a stray continuation byte, an invalid lead byte and a sequence cut off by the
        // end of the text.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C2 B0, C2 & 1F gives 2, and adding six
        // bits from B0 makes B0, the degree sign.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // still decodes.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

// The views point into the caller's text, which must outlive them. An empty text gives one empty
// line, and a trailing newline adds one.
std::vector<std::string_view> split_lines(std::string_view s) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = s.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(s.substr(start));
            return lines;
        }
        lines.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace engine::ui
