/*
 * Turns TrueType files into signed-distance glyphs in a shared atlas image and answers the lookups
 * that text layout makes afterwards. Each style owns a face that keeps the file bytes, the parsed
 * font and its glyph table. load() fills a face, bake() rasterizes the characters and records
 * their boxes and atlas coordinates, and only then can glyph() be called; metrics(), kerning() and
 * coverage() need just a loaded face. Looked-up glyphs point into the face's table, so another
 * bake() or a load() of that style invalidates them.
 */
#include "platform/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace cv::render {

namespace {

// clang-format off
constexpr char32_t kExtraCharacters[] = {
    U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026',
    U'\u20AC', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\u2713', U'\uFFFD',
};
// clang-format on

std::vector<char32_t> make_default_set() {
    // Gives 207 characters: 95 of printable ASCII, 96 of Latin-1 and the 16 extras. The gap from
    // U+007F to U+009F holds control codes, which have nothing to draw.
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) set.push_back(c);
    set.insert(set.end(), std::begin(kExtraCharacters), std::end(kExtraCharacters));
    return set;
}

bool read_file(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof but not bad, so a complete read counts as success and
    // only an I/O error fails.
    return !in.bad();
}

}  // namespace

std::span<const char32_t> default_character_set() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const std::vector<char32_t> set = make_default_set();
    return set;
}

struct FontAtlas::Face {
    std::vector<unsigned char> data;  // stb reads the file in place: it lives as long as the face
    stbtt_fontinfo info{};
    FontMetrics metrics;
    float units_to_em = 0.0f;
    std::vector<Glyph> glyphs;     // sorted by codepoint
    std::array<int, 256> latin{};  // index into glyphs + 1 for U+0000..U+00FF; 0: not baked

    // Latin-1 characters take one table read; the rest are found by binary search, which relies on
    // glyphs being in ascending codepoint order.
    const Glyph* find(char32_t c) const {
        if (c < 256) {
            const int i = latin[c];
            // The table stores the position plus one so that zero can mean absent: a glyph at
            // position 33 is stored as 34.
            return i > 0 ? &glyphs[static_cast<std::size_t>(i - 1)] : nullptr;
        }
        const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), c,
                                         [](const Glyph& g, char32_t v) { return g.codepoint < v; });
        return it != glyphs.end() && it->codepoint == c ? &*it : nullptr;
    }
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

// Builds the new face aside and installs it only once everything has parsed, so a failed load
// leaves the style's earlier face in place. A newly loaded face has no glyphs until the next
// bake().
bool FontAtlas::load(FontStyle style, const std::string& path, std::string* error) {
    auto f = std::make_unique<Face>();
    if (!read_file(path, f->data) || f->data.empty()) {
        if (error) *error = "cannot read the font file " + path + " (is fonts-dejavu-core installed?)";
        return false;
    }
    // A TrueType file starts with a 12-byte table directory; anything shorter is not one.
    const int offset = f->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(f->data.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&f->info, f->data.data(), offset) == 0) {
        if (error) *error = "the font file " + path + " is not a TrueType font";
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    // The scale for one pixel per em turns font units into ems: with 2048 units per em, an advance
    // of 1024 becomes 0.5.
    f->units_to_em = stbtt_ScaleForMappingEmToPixels(&f->info, 1.0f);
    f->metrics =
        FontMetrics{static_cast<float>(ascent) * f->units_to_em, static_cast<float>(descent) * f->units_to_em,
                    static_cast<float>(gap) * f->units_to_em};
    // Moving the pointer does not move the Face, so the pointer that info holds into data stays
    // valid.
    faces_[static_cast<std::size_t>(style)] = std::move(f);
    return true;
}

bool FontAtlas::has_style(FontStyle style) const {
    return faces_[static_cast<std::size_t>(style)] != nullptr;
}

// Falls back to the regular face when the style is not loaded, and is null only when that is
// missing too. find() does not use this fallback.
const FontAtlas::Face* FontAtlas::face(FontStyle style) const {
    const Face* f = faces_[static_cast<std::size_t>(style)].get();
    return f ? f : faces_[static_cast<std::size_t>(FontStyle::Regular)].get();
}

// Works face by face in three steps: collect glyph indices and advances, compute the distance
// fields in parallel, then place and copy them on the calling thread. Each face's table is rebuilt
// from scratch.
bool FontAtlas::bake(AtlasImage& image, AtlasPacker& packer, std::span<const char32_t> characters,
                     std::string* error) {
    if (!faces_[static_cast<std::size_t>(FontStyle::Regular)]) {
        if (error) *error = "no regular font loaded";
        return false;
    }
    // Sorting gives the order that Face::find() searches by, and dropping duplicates keeps a
    // repeated character from taking atlas space twice.
    std::vector<char32_t> sorted(characters.begin(), characters.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // Alpha lost per pixel of distance, 128 / 6 or about 21.3: the outline is 128, 3 pixels
    // outside gives 64, and 6 pixels outside reaches 0.
    constexpr float dist_scale = static_cast<float>(ON_EDGE) / static_cast<float>(PADDING);
    for (auto& f : faces_) {
        if (!f) continue;
        f->glyphs.clear();
        f->latin.fill(0);
        const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, BAKE_SIZE);
        // Holds a glyph with its pixels until it is placed. The offsets run from the pen to the
        // bitmap's top-left corner, y down.
        struct Baked {
            Glyph glyph;
            std::vector<std::uint8_t> sdf;
            int w = 0;
            int h = 0;
            int xoff = 0;
            int yoff = 0;
        };
        std::vector<Baked> baked;
        for (const char32_t c : sorted) {
            const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(c));
            // Glyph index 0 is the font's missing-glyph entry.
            if (index == 0) continue;  // the face lacks it
            Baked b;
            b.glyph.codepoint = c;
            b.glyph.index = index;
            int advance = 0;
            int bearing = 0;
            stbtt_GetGlyphHMetrics(&f->info, index, &advance, &bearing);
            b.glyph.advance = static_cast<float>(advance) * f->units_to_em;
            baked.push_back(std::move(b));
        }

        // The distance fields are the slow part (about a millisecond a glyph): spread them over a
        // few threads. stb only reads the font here.
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            // The atomic counter hands each index to exactly one thread, so no two threads write
            // the same entry, and baked is not resized while they run.
            for (std::size_t i = next++; i < baked.size(); i = next++) {
                Baked& b = baked[i];
                unsigned char* sdf = stbtt_GetGlyphSDF(&f->info, scale, b.glyph.index, PADDING, ON_EDGE,
                                                       dist_scale, &b.w, &b.h, &b.xoff, &b.yoff);
                // Glyphs without an outline, such as the space, leave sdf empty; they keep their
                // advance but take no room in the atlas.
                if (sdf && b.w > 0 && b.h > 0) b.sdf.assign(sdf, sdf + static_cast<std::size_t>(b.w) * b.h);
                if (sdf) stbtt_FreeSDF(sdf, nullptr);
            }
        };
        // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of
        // 1. The calling thread is one of the workers, so a count of 8 starts 7 threads.
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
        work();
        // The workers refer to locals of this loop, and the fields are read below, so all of them
        // must have finished here.
        for (std::thread& t : threads) t.join();

        for (Baked& b : baked) {
            Glyph& g = b.glyph;
            if (!b.sdf.empty()) {
                const auto region = packer.place(b.w, b.h);
                if (!region) {
                    if (error) *error = "the user-interface atlas is full while baking glyphs";
                    return false;
                }
                for (int y = 0; y < b.h; ++y) {
                    for (int x = 0; x < b.w; ++x) {
                        // White with the distance in alpha; premultiplied, as the atlas is.
                        const std::uint8_t a = b.sdf[static_cast<std::size_t>(y) * b.w + x];
                        std::uint8_t* p = image.pixel(region->x + x, region->y + y);
                        p[0] = p[1] = p[2] = p[3] = a;
                    }
                }
                g.visible = true;
                // Flips y from down to up and converts to ems: with yoff -40 and height 46, the
                // box runs from -6 / 48 = -0.125 to 40 / 48 = 0.833.
                g.box_min =
                    glm::vec2(static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.h)) / BAKE_SIZE;
                g.box_max =
                    glm::vec2(static_cast<float>(b.xoff + b.w), -static_cast<float>(b.yoff)) / BAKE_SIZE;
                g.uv_min = image.uv_min(*region);
                g.uv_max = image.uv_max(*region);
            }
            f->glyphs.push_back(g);
        }
        // Filled once the list is complete; positions match the sorted order because glyphs were
        // appended in it.
        for (std::size_t i = 0; i < f->glyphs.size(); ++i) {
            const char32_t c = f->glyphs[i].codepoint;
            if (c < 256) f->latin[c] = static_cast<int>(i) + 1;
        }
    }
    // glyph() dereferences this entry as its last resort, so a bake without it must fail. The
    // caller's character set therefore has to include '?'.
    if (!find(FontStyle::Regular, U'?')) {
        if (error) *error = "the regular font has no '?' to stand in for missing characters";
        return false;
    }
    return true;
}

const Glyph* FontAtlas::find(FontStyle style, char32_t c) const {
    const Face* f = faces_[static_cast<std::size_t>(style)].get();
    return f ? f->find(c) : nullptr;
}

// A character missing in the style is borrowed from the regular face before any '?' is tried, so a
// bold text may show a regular letter rather than a question mark.
const Glyph& FontAtlas::glyph(FontStyle style, char32_t c) const {
    if (const Glyph* g = find(style, c)) return *g;
    if (const Glyph* g = find(FontStyle::Regular, c)) return *g;
    if (const Glyph* g = find(style, U'?')) return *g;
    return *find(FontStyle::Regular, U'?');
}

// Glyph indices are particular to a font file, so both glyphs must come from the face chosen here.
float FontAtlas::kerning(FontStyle style, const Glyph& left, const Glyph& right) const {
    const Face* f = face(style);
    if (!f) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, left.index, right.index)) * f->units_to_em;
}

const FontMetrics& FontAtlas::metrics(FontStyle style) const {
    // Static because a reference is returned; with no face loaded the caller reads zeros.
    static const FontMetrics none;
    const Face* f = face(style);
    return f ? f->metrics : none;
}

// Rasterizes straight from the font file, so the character need not have been baked. An unloaded
// style uses the regular face, but a character that the chosen face lacks gives an empty result.
FontAtlas::Coverage FontAtlas::coverage(FontStyle style, char32_t c, float pixel_height) const {
    Coverage out;
    const Face* f = face(style);
    if (!f) return out;
    const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(c));
    if (index == 0) return out;
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, pixel_height);
    unsigned char* bitmap = stbtt_GetGlyphBitmap(&f->info, scale, scale, index, &out.width, &out.height,
                                                 &out.x_offset, &out.y_offset);
    if (bitmap) {
        out.pixels.assign(bitmap, bitmap + static_cast<std::size_t>(out.width) * out.height);
        stbtt_FreeBitmap(bitmap, nullptr);
    } else {
        // Keeps the size consistent with the empty pixel list.
        out.width = out.height = 0;
    }
    return out;
}

}  // namespace cv::render
