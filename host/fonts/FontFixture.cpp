// Reads the fonts fixture and answers its maps.
#include "host/fonts/detail/FontFixture.h"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace json = boost::json;

namespace {

// Turns a JSON description of fonts into glyph ranges and answers lookups between characters and
// glyphs. The readers throw on malformed input, and FontFixture::Parse catches that and reports it
// as a message. The built-in fixture is parsed once, on first use, and shared by the static
// queries; if it is malformed they see an empty font list and the error. ReadFont sorts and checks
// the ranges, and the character lookup relies on that order.
uint32_t CodePoint(const json::value& v) {
    if (v.is_string()) {
        const std::string s(v.as_string());
        // At most six hex digits get through, so the conversion cannot overflow. "U+110000" passes
        // this test but fails the range test below.
        if (s.size() > 2 && s.size() <= 8 && s.rfind("U+", 0) == 0 &&
            s.find_first_not_of("0123456789ABCDEFabcdef", 2) == std::string::npos) {
            const unsigned long c = std::stoul(s.substr(2), nullptr, 16);
            if (c <= 0x10FFFF) return uint32_t(c);
        }
    }
    throw std::runtime_error("a code point is written \"U+XXXX\", not " + json::serialize(v));
}

double Number(const json::value& v, const char* what) {
    if (!v.is_number()) throw std::runtime_error(std::string(what) + " must be a number");
    return v.to_number<double>();
}

std::string TextOf(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    if (!v || !v->is_string() || v->as_string().empty())
        throw std::runtime_error(std::string("a font needs \"") + key + "\"");
    return std::string(v->as_string());
}

FixtureFont ReadFont(const json::value& v) {
    if (!v.is_object()) throw std::runtime_error("a font is an object");
    const json::object& o = v.as_object();
    FixtureFont font;
    font.family = TextOf(o, "family");
    font.style = TextOf(o, "style");
    font.fullName = TextOf(o, "full");
    font.units = o.contains("units") ? Number(o.at("units"), "\"units\"") : 1000;
    if (!(font.units > 0)) throw std::runtime_error(font.fullName + ": \"units\" must be positive");
    const json::value* glyphs = o.if_contains("glyphs");
    if (!glyphs || !glyphs->is_array()) throw std::runtime_error(font.fullName + " needs \"glyphs\"");
    for (const json::value& g : glyphs->as_array()) {
        if (!g.is_object()) throw std::runtime_error(font.fullName + ": a glyph range is an object");
        const json::object& r = g.as_object();
        FixtureGlyphRange range;
        // A range without "count" maps characters to glyphs; one with "count" describes glyphs
        // that no character reaches directly.
        range.mapped = !r.contains("count");
        if (range.mapped) {
            // A missing key makes `at` throw, which Parse reports like the other errors.
            range.first = CodePoint(r.at("first"));
            range.last = CodePoint(r.at("last"));
            if (range.first > range.last) throw std::runtime_error(font.fullName + ": a glyph range is out of order");
            // Both ends are included: U+0041 to U+005A gives 26 glyphs.
            range.count = int32_t(range.last - range.first) + 1;
        } else {
            const double count = Number(r.at("count"), "\"count\"");
            // The bounds are tested first so that the conversion to an integer is in range; the
            // last test then refuses fractions.
            if (count < 1 || count > 0xFFFF || count != int32_t(count))
                throw std::runtime_error(font.fullName + ": \"count\" must be a whole number of glyphs");
            range.count = int32_t(count);
        }
        if (r.contains("stage-of")) range.stageOf = CodePoint(r.at("stage-of"));
        const double glyph = Number(r.at("glyph"), "\"glyph\"");
        range.advance = Number(r.at("advance"), "\"advance\"");
        const json::value& box = r.at("box");
        if (!box.is_array() || box.as_array().size() != 4)
            throw std::runtime_error(font.fullName + ": a box is [left, top, right, bottom]");
        const json::array& b = box.as_array();
        range.box = PMRect(Number(b[0], "a box"), Number(b[1], "a box"), Number(b[2], "a box"), Number(b[3], "a box"));
        // Glyph 0 is refused because GlyphOf answers 0 for a character without a glyph. The last
        // glyph must fit too: 65000 with a count of 600 would end at 65599, past 65535.
        if (glyph < 1 || glyph > 0xFFFF || glyph != int32_t(glyph) || glyph + range.count - 1 > 0xFFFF)
            throw std::runtime_error(font.fullName + ": a glyph range is out of the glyph IDs");
        range.glyph = int32_t(glyph);
        (range.mapped ? font.ranges : font.unmapped).push_back(range);
    }
    std::sort(font.unmapped.begin(), font.unmapped.end(),
              [](const FixtureGlyphRange& a, const FixtureGlyphRange& b) { return a.glyph < b.glyph; });
    // GlyphOf's binary search needs this order. It also lets the overlap check below compare
    // neighbours only.
    std::sort(font.ranges.begin(), font.ranges.end(),
              [](const FixtureGlyphRange& a, const FixtureGlyphRange& b) { return a.first < b.first; });
    for (size_t i = 1; i < font.ranges.size(); ++i)
        if (font.ranges[i].first <= font.ranges[i - 1].last)
            throw std::runtime_error(font.fullName + ": two glyph ranges share code points");
    return font;
}

struct Loaded {
    std::vector<FixtureFont> fonts;
    std::string defaultName, error;
    Loaded() {
        // Parse fills the outputs only on success, so after a failure the default name stays empty
        // as well.
        if (!FontFixture::Parse(FontFixture::Text(), fonts, defaultName, error)) {
            fonts.clear();
            std::fprintf(stderr, "the fonts fixture is malformed: %s\n", error.c_str());
        }
    }
};

const Loaded& TheFixture() {
    // A local static is initialised once even when several threads arrive together, and references
    // into it stay valid while the program runs.
    static const Loaded loaded;
    return loaded;
}

std::atomic<uint64_t> gGeneration{0};

}  // namespace

// Finds the first range that starts after the character; the one before it is the only one that
// can hold it. With a range from U+0020 at glyph 1, U+0041 gives 1 + 33 = 34.
int32_t FixtureFont::GlyphOf(uint32_t c) const {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                               [](uint32_t v, const FixtureGlyphRange& r) { return v < r.first; });
    if (it == ranges.begin()) return 0;
    --it;
    return c <= it->last ? it->glyph + int32_t(c - it->first) : 0;
}

// A linear search, since mapped ranges are ordered by character and not by glyph. Where ranges
// share a glyph, a mapped one wins because that list is searched first.
const FixtureGlyphRange* FixtureFont::RangeOfGlyph(int32_t glyph) const {
    for (const auto* list : {&ranges, &unmapped})
        for (const FixtureGlyphRange& r : *list)
            if (glyph >= r.glyph && glyph < r.glyph + r.count) return &r;
    return nullptr;
}

// Answers 0 both for an unmapped glyph and for one in no range.
uint32_t FixtureFont::CharacterOf(int32_t glyph) const {
    const FixtureGlyphRange* r = RangeOfGlyph(glyph);
    return r && r->mapped ? r->first + uint32_t(glyph - r->glyph) : 0;
}

// One more than the highest glyph ID, so gaps count too; glyph 0 alone makes it 1. A range of 5
// from glyph 10 gives 15.
int32_t FixtureFont::GlyphCount() const {
    int32_t count = 1;
    for (const auto* list : {&ranges, &unmapped})
        for (const FixtureGlyphRange& r : *list) count = std::max(count, r.glyph + r.count);
    return count;
}

// The stage is the distance from the base character's glyph, not from the start of the range: with
// the base at glyph 9, glyph 12 is stage 3. The result is 0, and `character` is left alone, when
// the range names no base, the font does not map it, or the glyph does not come after it.
int32_t FixtureFont::StageOf(int32_t glyph, uint32_t* character) const {
    const FixtureGlyphRange* r = RangeOfGlyph(glyph);
    const int32_t base = r && r->stageOf ? GlyphOf(r->stageOf) : 0;
    if (!base || glyph <= base) return 0;
    if (character) *character = r->stageOf;
    return glyph - base;
}

bool FontFixture::Parse(const std::string& text, std::vector<FixtureFont>& fonts, std::string& defaultName,
                        std::string& error) {
    try {
        const json::value doc = json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("the fixture is an object");
        const json::value* list = doc.as_object().if_contains("fonts");
        if (!list || !list->is_array()) throw std::runtime_error("the fixture needs \"fonts\"");
        // Fonts are gathered in a local list, so a failure part way leaves the caller's list and
        // default name unchanged.
        std::vector<FixtureFont> read;
        for (const json::value& f : list->as_array()) {
            read.push_back(ReadFont(f));
            // Compares the newest font with the earlier ones. A repeated full name is refused, and
            // so is a repeated pair of family and style.
            for (size_t i = 0; i + 1 < read.size(); ++i)
                if (read[i].fullName == read.back().fullName ||
                    (read[i].family == read.back().family && read[i].style == read.back().style))
                    throw std::runtime_error(read.back().fullName + " is in the fixture twice");
        }
        const std::string def = TextOf(doc.as_object(), "default");
        if (std::none_of(read.begin(), read.end(), [&](const FixtureFont& f) { return f.fullName == def; }))
            throw std::runtime_error("the default font " + def + " is not in the fixture");
        fonts = std::move(read);
        defaultName = def;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

const std::vector<FixtureFont>& FontFixture::Fonts() { return TheFixture().fonts; }

// The match is exact, including case. The pointer refers into the shared fixture, so the caller
// does not own it.
const FixtureFont* FontFixture::Find(const std::string& fullName) {
    for (const FixtureFont& f : Fonts())
        if (f.fullName == fullName) return &f;
    return nullptr;
}

std::string FontFixture::DefaultFontName() { return TheFixture().defaultName; }

const std::string& FontFixture::Error() { return TheFixture().error; }

uint64_t FontFixture::Generation() { return gGeneration.load(); }

// Advances the counter atomically; the loaded fonts are not read again.
void FontFixture::FontsChanged() { ++gGeneration; }
