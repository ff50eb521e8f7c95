/*
 * Bakes a TrueType file into a sorted glyph table and one atlas texture, then places text as quads
 * that point into that atlas. Text is split into lines, decoded from UTF-8 to code points and
 * looked up in the table, with U+FFFD standing in for a code point the table lacks. Metrics are
 * kept at kBakeSize and scaled by size / kBakeSize on use. Measuring and placing use the same
 * advances and fallbacks, so the two must change together or wrapped and aligned text will no
 * longer fit its rect.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/engine/Log.h"

namespace kes {

namespace {

// The largest side tried; baking starts at 256 and doubles.
constexpr int kAtlasSize = 1024;
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Both ends are included, so 0x20 to 0x7E is 95 glyphs.
struct Range {
    char32_t first, last;
};
// ASCII, Latin-1, and the symbols the interface uses (dashes, arrows, stars, ticks).
const Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2022, 0x2022},
                         {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x25B6, 0x25B6},
                         {0x25C0, 0x25C0}, {0x2605, 0x2606}, {0x2665, 0x2665}, {0x2699, 0x2699},
                         {0x2713, 0x2717}, {0xFFFD, 0xFFFD}};

}  // namespace

// Reads the length from the lead byte, then appends six bits from each continuation byte. E2 82 AC
// starts as 0x2, becomes 0x82 and ends as 0x20AC.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        // A broken sequence becomes one replacement character, continuation bytes and all.
        auto skipBroken = [&] {
            out.push_back(0xFFFD);
            // Starting past the lead byte guarantees progress. The skip stops at the first byte
            // that is not a continuation, so E2 41 gives U+FFFD and then a normal 'A'.
            std::size_t j = i + 1;
            while (len > 1 && j < s.size() && j < i + static_cast<std::size_t>(len) &&
                   (static_cast<unsigned char>(s[j]) >> 6) == 0x2)
                ++j;
            i = j;
        };
        // A sequence cut off by the end of the text is caught here, so the loop below can index
        // s[i + k] without a bounds check.
        if (len == 0 || i + len > s.size()) {
            skipBroken();
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            skipBroken();
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

Font& Font::get(bool bold) {
    // Both faces are built on the first call, whichever one is asked for.
    static Font regular(false);
    static Font heavy(true);
    return bold ? heavy : regular;
}

Font::Font(bool bold) {
    const std::string path =
        std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    // A transparent placeholder, so atlas() is not null even when loading fails below.
    atlas_ = std::make_shared<Texture2D>(1, 1, colors::clear);
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error_ = "cannot read font " + path;
        Log::error(error_, "; text will not be drawn");
        return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    // stb gives the descent as a negative number below the baseline, which is why heights are
    // computed as ascent_ - descent_.
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    // The smallest square atlas that holds every glyph (memory matters on phones).
    for (int size = 256; size <= kAtlasSize && !loaded_; size *= 2) {
        std::vector<unsigned char> alpha(static_cast<std::size_t>(size) * size);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), size, size, 0, 2, nullptr)) break;
        bool fits = true;
        // Drops entries from a smaller attempt, whose atlas coordinates were divided by a
        // different size.
        glyphs_.clear();
        for (const Range& r : kRanges) {
            const int count = static_cast<int>(r.last - r.first + 1);
            std::vector<stbtt_packedchar> chars(count);
            if (!stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, static_cast<int>(r.first),
                                     count, chars.data())) {
                fits = false;
                break;
            }
            for (int i = 0; i < count; ++i) {
                const auto& pc = chars[i];
                const char32_t cp = r.first + static_cast<char32_t>(i);
                // Glyph index 0 means the font lacks the code point. Leaving it out makes glyph()
                // return null, so callers fall back to U+FFFD instead of using the packed box.
                if (cp != 0x20 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
                Glyph g;
                g.present = true;
                g.advance = pc.xadvance;
                // stb's offsets are y-down from the baseline; ours are y-up.
                g.offset = {pc.xoff, -pc.yoff2};
                g.size = {pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff};
                // Atlas rows are stored bottom-up, so flip v.
                g.uvMin = {pc.x0 / float(size), 1.0f - pc.y1 / float(size)};
                g.uvMax = {pc.x1 / float(size), 1.0f - pc.y0 / float(size)};
                glyphs_.emplace_back(cp, g);
            }
        }
        stbtt_PackEnd(&pack);
        // Only after PackEnd, so the packing context is released before the next size is tried.
        if (!fits) continue;
        // glyph() does a binary search and needs this order.
        std::sort(glyphs_.begin(), glyphs_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // White glyphs over their coverage; only the coverage stays in memory, a quarter of
        // the picture, which is painted from it when needed.
        auto coverage = std::make_shared<std::vector<unsigned char>>(std::move(alpha));
        atlas_ = Texture2D::painted(size, size, colors::clear, [coverage, size](Texture2D& t) {
            auto& data = t.data();
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Coverage row 0 is the top and goes to the last texture row, matching the
                    // flipped v stored in the glyphs.
                    auto* p = &data[(static_cast<std::size_t>(size - 1 - y) * size + x) * 4];
                    p[0] = p[1] = p[2] = 255;
                    p[3] = (*coverage)[static_cast<std::size_t>(y) * size + x];
                }
        });
        atlas_->name = bold ? "font bold" : "font";
        loaded_ = true;
    }
    if (!loaded_) {
        glyphs_.clear();
        error_ = "cannot pack font " + path;
        Log::error(error_);
        return;
    }
    atlas_->apply();
}

const Font::Glyph* Font::glyph(char32_t cp) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const auto& g, char32_t c) { return g.first < c; });
    if (it != glyphs_.end() && it->first == cp) return &it->second;
    return nullptr;
}

float Font::lineHeight(float size) const {
    // A nominal height, so a face that failed to load still gives text a size.
    if (!loaded_) return size * 1.2f;
    return (ascent_ - descent_ + lineGap_) * (size / kBakeSize);
}

float Font::lineWidth(std::string_view line, float size) const {
    float w = 0.0f;
    for (char32_t cp : decodeUtf8(line)) {
        const Glyph* g = glyph(cp);
        if (!g) g = glyph(0xFFFD);
        // With not even U+FFFD available, a character counts as half the text size, the same step
        // layout() takes.
        w += g ? g->advance : kBakeSize * 0.5f;
    }
    return w * (size / kBakeSize);
}

// Each newline starts a new paragraph, and an empty one still gives an empty line, so "a\n"
// returns "a" and "". The result therefore has at least one line.
std::vector<std::string> Font::wrapLines(const std::string& text, float size,
                                         float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0.0f || lineWidth(para, size) <= maxWidth) {
            lines.push_back(para);
        } else {
            // Greedy by words; a word longer than the line is broken between characters.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string::npos) j = para.size();
                // Two spaces in a row give an empty word here, which keeps the extra space inside
                // a line but drops it at the start of one.
                std::string word = para.substr(i, j - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (lineWidth(candidate, size) <= maxWidth) {
                    line = candidate;
                } else {
                    if (!line.empty()) lines.push_back(line);
                    line.clear();
                    while (lineWidth(word, size) > maxWidth && word.size() > 1) {
                        // The whole word is known to be too wide, so the search starts one byte
                        // shorter. The cut is at least 1, so each pass shortens the word and the
                        // loop ends.
                        std::size_t cut = word.size() - 1;
                        while (cut > 1 && lineWidth(word.substr(0, cut), size) > maxWidth) --cut;
                        // Do not split a UTF-8 sequence.
                        while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                            --cut;
                        lines.push_back(word.substr(0, cut));
                        word = word.substr(cut);
                    }
                    // What is left of the word opens the next line, and following words may still
                    // join it.
                    line = word;
                }
                i = j + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<GlyphQuad> Font::layout(const std::string& text, float size, glm::vec2 rectSize,
                                    TextAnchor alignment, bool wrap, float lineSpacing) const {
    std::vector<GlyphQuad> quads;
    if (!loaded_ || text.empty() || size <= 0.0f) return quads;
    const float k = size / kBakeSize;
    // A width of 0 turns wrapping off, leaving only the newlines to split the text.
    const auto lines = wrapLines(text, size, wrap ? rectSize.x : 0.0f);
    const float lh = lineHeight(size) * lineSpacing;
    // The last line counts only its glyph height, without the spacing below it. Three lines with
    // lh 20 and glyph height 16 make 60 - 4 = 56.
    const float blockH = lh * float(lines.size()) - (lh - (ascent_ - descent_) * k);
    // The enum's values must run row by row from the top left: 5 gives column 2 and row 1, the
    // right end of the middle row.
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;
    // y points up, so a 40 high block centred in a 100 high rect has its top at 70 and its foot at
    // 30. Bottom alignment puts the foot at 0.
    float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + blockH) * 0.5f : blockH;
    float baseline = top - ascent_ * k;
    for (const auto& line : lines) {
        const float w = lineWidth(line, size);
        // A line wider than the rect gets a negative x, spilling over both sides when centred and
        // over the left when right-aligned.
        float x = col == 0 ? 0.0f : col == 1 ? (rectSize.x - w) * 0.5f : rectSize.x - w;
        for (char32_t cp : decodeUtf8(line)) {
            const Glyph* g = glyph(cp);
            if (!g) g = glyph(0xFFFD);
            if (!g) {
                x += kBakeSize * 0.5f * k;
                continue;
            }
            // A glyph without area, such as a space, only moves the pen.
            if (g->size.x > 0 && g->size.y > 0) {
                const glm::vec2 lo(x + g->offset.x * k, baseline + g->offset.y * k);
                quads.push_back({lo, lo + g->size * k, g->uvMin, g->uvMax});
            }
            x += g->advance * k;
        }
        baseline -= lh;
    }
    return quads;
}

}  // namespace kes
