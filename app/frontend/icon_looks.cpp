/*
 * Turns a JSON description of icons into a list of painted layers per icon, and measures how far a
 * point lies from the outline of a layer's shape. Reading goes through a Reader, which follows
 * names of shapes and parts within the document and throws a Problem at the first mistake; the
 * table catches it per icon, so one bad icon keeps its plain disc while the others are still read.
 * A shape is a tree of forms, and its distance is found by recursion from the root down to the
 * primitives. The shared table is loaded once, on first use.
 */
#include "app/frontend/icon_looks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/frontend/font.h"
#include "app/frontend/looks_file.h"
#include "engine/assets/resources.h"

namespace app {

namespace {

using glm::vec2;
using Json = nlohmann::json;

// The enumerator named `name` (IconNamed also finds the table's further icons, so the table
// cannot use it while it is being read).
std::optional<Icon> Enumerator(std::string_view name) {
    // Finding nothing is an ordinary answer here: FromJson then gives the name a cell of its own
    // after the built-in icons.
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        if (IconName(static_cast<Icon>(i)) == name) return static_cast<Icon>(i);
    }
    return std::nullopt;
}

// Parts may name parts; deeper than this is a loop.
constexpr int kMaxPartDepth = 8;

// Signed distances (negative inside) of the primitives.
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Box(vec2 p, vec2 c, vec2 half, float r) {
    // `half` includes the rounding: the box is shrunk by `r` and then grown again, so its sides
    // stay at `half`. With half (0.5, 0.3), r 0.1 and p 0.7 to the right of c, q is (0.3, -0.2)
    // and the result 0.3 - 0.1 = 0.2, which is 0.7 - 0.5.
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point of the segment as a fraction from a to b; the clamp is what gives the
    // capsule its round ends.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// An ellipse of half axes `ab`, near enough to a distance for shapes a few texels across.
float Ellipse(vec2 p, vec2 c, vec2 ab) {
    // Exact along the shorter axis and too small along the longer: for half axes (2, 1) the point
    // (4, 0) gives 1, though it is 2 away.
    return (glm::length((p - c) / ab) - 1) * std::min(ab.x, ab.y);
}
// Any simple polygon, corners in order.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Squared distance to the nearest edge so far; the root is taken once, at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    // `j` trails `i` by one corner and begins at the last, so the first edge handled is the one
    // that closes the polygon.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Crossings of the edge by a ray from p towards +x flip the sign (inside or out).
        const bool fromBelow = p.y >= v[i].y;
        const bool toAbove = p.y < v[j].y;
        const bool leftOf = e.x * w.y > e.y * w.x;
        // Both directions of crossing are counted, so corners may run either way round. One
        // comparison includes equality and the other does not, so a corner level with p is not
        // counted twice.
        if ((fromBelow && toAbove && leftOf) || (!fromBelow && !toAbove && !leftOf)) sign = -sign;
    }
    return sign * std::sqrt(d);
}
// A blade's streak along the unit direction `along`: widest (`halfWidth`) where it crosses the
// middle, tapering to points `halfLength` away, shifted `offset` across.
float Streak(vec2 p, vec2 along, float halfLength, float halfWidth, float offset) {
    const vec2 across{-along.y, along.x};
    const float t = glm::dot(p, along), s = glm::dot(p, across);
    // The taper is a parabola: halfway to a point the streak still has three quarters of
    // `halfWidth`.
    const float width = halfWidth * std::max(0.0f, 1 - (t * t) / (halfLength * halfLength));
    // Past the points `width` is 0, and the first term alone would be 0 all along the axis; the
    // second keeps the distance positive there.
    return std::max(std::abs(s - offset) - width, std::abs(t) - halfLength);
}
// `p` turned clockwise by `degrees` about the origin.
vec2 Turn(vec2 p, float degrees) {
    // With y up, (0, 1) turned by 90 becomes (1, 0). Callers turn the sample point, so the shape
    // itself appears turned counter-clockwise by the same angle.
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// The part of a shape `d` seen from `c` between two directions (degrees counter-clockwise from
// +x, `from` < `to`); outside them the distance is that to the nearer bounding ray.
float Sector(float d, vec2 p, vec2 c, float from, float to) {
    // Turning the sector's middle onto +x leaves one symmetric test. From 30 to 90 the middle is
    // 60 and the half angle 30, so a point at 100 degrees lands at 40 and is 10 outside.
    const vec2 q = Turn(p - c, (from + to) / 2);
    const float outside = std::abs(glm::degrees(std::atan2(q.y, q.x))) - (to - from) / 2;
    if (outside <= 0) return d;
    // More than 90 degrees past a ray, the nearest point of the sector is its tip, so the sine is
    // held at 1 and the distance is the length of q.
    return std::max(d, glm::length(q) * std::sin(glm::radians(std::min(outside, 90.0f))));
}

// --- reading -----------------------------------------------------------------------------------

struct Primitive {
    const char* key;
    IconForm::Kind kind;
    size_t numbers;  // 0: not a list of numbers
};
// The counts must cover each index that IconForm::Distance reads for the kind: a box uses n(0) to
// n(4), hence 5. A new kind needs a row here and a case there.
constexpr Primitive kPrimitives[] = {
    {"circle", IconForm::Kind::Circle, 3},       {"box", IconForm::Kind::Box, 5},
    {"capsule", IconForm::Kind::Capsule, 5},     {"ellipse", IconForm::Kind::Ellipse, 4},
    {"half", IconForm::Kind::Half, 3},           {"streak", IconForm::Kind::Streak, 5},
    {"polygon", IconForm::Kind::Polygon, 0},     {"union", IconForm::Kind::Union, 0},
    {"intersect", IconForm::Kind::Intersect, 0}, {"cut", IconForm::Kind::Cut, 0},
    {"repeat", IconForm::Kind::Repeat, 0}};

// Returns nothing on a wrong count or a non-number instead of throwing, so that each caller can
// word its own message.
std::optional<std::vector<float>> Numbers(const Json& value, size_t count) {
    if (!value.is_array() || value.size() != count) return std::nullopt;
    std::vector<float> numbers;
    for (const Json& n : value) {
        if (!n.is_number()) return std::nullopt;
        numbers.push_back(n.get<float>());
    }
    return numbers;
}

// What stops the reading of an icon; caught per icon and reported as a line.
struct Problem {
    std::string text;
};

// Reads shapes and layers, resolving the names of shapes and parts in `document`. Problems are
// thrown as Problem from deep inside a shape and caught by FromJson for the icon at hand.
class Reader {
public:
    explicit Reader(const Json& document) : document_(document) {}

    // Reads a shape.
    IconForm Form(const Json& json, int depth = 0) const {
        // Each step into a name or a child adds one, so a shape that names itself ends as a
        // Problem at depth 9 instead of recursing without end.
        if (depth > kMaxPartDepth) Fail("shapes nested too deep");
        if (json.is_string()) {
            const auto shapes = document_.find("shapes");
            const std::string name = json.get<std::string>();
            if (shapes == document_.end() || !shapes->is_object() || !shapes->contains(name))
                Fail(fmt::format("unknown shape \"{}\"", name));
            return Form(shapes->at(name), depth + 1);
        }
        if (!json.is_object()) Fail(fmt::format("shape {} is not an object or a name", json.dump()));
        IconForm form;
        const Primitive* primitive = nullptr;
        for (const Primitive& p : kPrimitives) {
            if (!json.contains(p.key)) continue;
            // A form has exactly one primitive; combining several takes a union, intersect or cut.
            if (primitive) Fail(fmt::format("both \"{}\" and \"{}\"", primitive->key, p.key));
            primitive = &p;
        }
        if (!primitive) Fail(fmt::format("shape {} names no primitive", json.dump()));
        form.kind = primitive->kind;
        const Json& value = json.at(primitive->key);
        if (primitive->numbers > 0) {
            std::optional<std::vector<float>> numbers = Numbers(value, primitive->numbers);
            if (!numbers)
                Fail(
                    fmt::format("{} {} is not {} numbers", primitive->key, value.dump(), primitive->numbers));
            form.numbers = std::move(*numbers);
        } else if (form.kind == IconForm::Kind::Polygon) {
            if (!value.is_array() || value.size() < 3) Fail("a polygon needs three corners or more");
            for (const Json& corner : value) {
                const std::optional<std::vector<float>> xy = Numbers(corner, 2);
                if (!xy) Fail(fmt::format("corner {} is not [x, y]", corner.dump()));
                form.corners.push_back({(*xy)[0], (*xy)[1]});
            }
        } else if (form.kind == IconForm::Kind::Repeat) {
            // The upper limit bounds the work of Distance, which measures the child once per copy.
            if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 64)
                Fail(fmt::format("repeat {} is not a count of 1 to 64", value.dump()));
            // Only the presence of "turn" is checked here; its type is checked with the other
            // modifiers below.
            if (!json.contains("of") || !json.contains("turn")) Fail("a repeat needs \"of\" and \"turn\"");
            form.repeat = value.get<int>();
            form.children.push_back(Form(json.at("of"), depth + 1));
        } else {
            // A cut takes exactly two shapes, the others one or more. Distance relies on this when
            // it takes the first child without a check.
            const size_t needed = form.kind == IconForm::Kind::Cut ? 2 : 0;
            if (!value.is_array() || value.empty() || (needed && value.size() != needed))
                Fail(fmt::format("{} needs {}", primitive->key, needed ? "two shapes" : "a list of shapes"));
            for (const Json& child : value) form.children.push_back(Form(child, depth + 1));
        }
        // Goes over every key, so a misspelt modifier is reported and not silently ignored. "of"
        // is accepted only on a repeat.
        for (const auto& [key, v] : json.items()) {
            if (key == primitive->key || (key == "of" && form.kind == IconForm::Kind::Repeat)) continue;
            if (key == "move") {
                const std::optional<std::vector<float>> xy = Numbers(v, 2);
                if (!xy) Fail(fmt::format("move {} is not [x, y]", v.dump()));
                form.move = {(*xy)[0], (*xy)[1]};
            } else if (key == "within") {
                const std::optional<std::vector<float>> w = Numbers(v, 4);
                if (!w || (*w)[2] >= (*w)[3])
                    Fail(fmt::format("within {} is not [cx, cy, from, to]", v.dump()));
                form.within = glm::vec4((*w)[0], (*w)[1], (*w)[2], (*w)[3]);
            } else if (key == "mirror" || key == "flip") {
                if (!v.is_boolean()) Fail(fmt::format("{} {} is not true or false", key, v.dump()));
                (key == "mirror" ? form.mirror : form.flip) = v.get<bool>();
            } else if (key == "turn" || key == "scale" || key == "ring" || key == "grow") {
                if (!v.is_number()) Fail(fmt::format("{} {} is not a number", key, v.dump()));
                const float n = v.get<float>();
                if (key == "scale" && n <= 0) Fail("scale must be above 0");
                // On a repeat, "turn" is the angle between copies. To turn the whole repeat, wrap
                // it in a union of one and turn that.
                if (key == "turn")
                    (form.kind == IconForm::Kind::Repeat ? form.repeatTurn : form.turn) = n;
                else
                    (key == "scale" ? form.scale : key == "ring" ? form.ring : form.grow) = n;
            } else {
                Fail(fmt::format("unknown key \"{}\"", key));
            }
        }
        return form;
    }

    // Appends the layers of `list` to `out`.
    void Layers(const Json& list, std::vector<IconLayer>& out, int depth = 0) const {
        if (depth > kMaxPartDepth) Fail("parts nested too deep");
        if (!list.is_array() || list.empty()) Fail("the layers are not a list of one or more");
        for (size_t i = 0; i < list.size(); ++i) {
            try {
                Layer(list[i], out, depth);
            } catch (const Problem& problem) {
                // Each level of parts puts its own number in front, counted from 1, as in "layer
                // 2: layer 1: unknown tone ...".
                Fail(fmt::format("layer {}: {}", i + 1, problem.text));
            }
        }
    }

private:
    // Never returns, so code after a failed check may use the value as valid without an else.
    [[noreturn]] static void Fail(std::string problem) { throw Problem{std::move(problem)}; }

    static float Tone(const Json& value) {
        static const std::pair<const char*, float> kTones[] = {
            {"outline", 1}, {"shade", 2}, {"base", 3}, {"light", 4}};
        for (const auto& [name, tone] : kTones) {
            if (value.is_string() && value.get<std::string>() == name) return tone;
        }
        Fail(fmt::format("unknown tone {}", value.dump()));
    }

    void Layer(const Json& json, std::vector<IconLayer>& out, int depth) const {
        if (!json.is_object() || json.size() > 2) Fail("not a layer");
        if (json.contains("part")) {
            const auto parts = document_.find("parts");
            const Json& name = json.at("part");
            if (!name.is_string() || parts == document_.end() || !parts->is_object() ||
                !parts->contains(name.get<std::string>()))
                Fail(fmt::format("unknown part {}", name.dump()));
            // The part's layers go straight into the same list, at the place where the part is
            // named, so their order is kept.
            Layers(parts->at(name.get<std::string>()), out, depth + 1);
            return;
        }
        IconLayer layer;
        if (json.contains("glint")) {
            const std::optional<std::vector<float>> g = Numbers(json.at("glint"), 3);
            if (!g || json.size() != 1)
                Fail(fmt::format("glint {} is not [cx, cy, r]", json.at("glint").dump()));
            layer.kind = IconLayer::Kind::Glint;
            layer.glint = {(*g)[0], (*g)[1], (*g)[2]};
        } else {
            // With two keys at most and "shape" required, a layer naming both a sticker and a fill
            // fails below for want of a shape.
            const bool sticker = json.contains("sticker");
            if (!sticker && !json.contains("fill")) Fail("not a sticker, fill, glint or part");
            if (!json.contains("shape")) Fail("no \"shape\"");
            layer.kind = sticker ? IconLayer::Kind::Sticker : IconLayer::Kind::Fill;
            layer.tone = Tone(json.at(sticker ? "sticker" : "fill"));
            // Shape nesting is counted from 0 again for each layer, apart from the depth of the
            // parts.
            layer.form = Form(json.at("shape"));
        }
        out.push_back(std::move(layer));
    }

    // Held by reference: the document must outlive the reader.
    const Json& document_;
};

}  // namespace

// The modifiers are undone on the point in reverse, so the shape is scaled first, then flipped,
// mirrored, turned and moved last. A circle of radius 1 with scale 2 and move (3, 0), seen from
// (6, 0): 3, then 1.5, distance 0.5, times 2 gives 1.
float IconForm::Distance(vec2 p) const {
    p -= move;
    if (turn != 0) p = Turn(p, turn);
    // Folding the plane shows the +x half on both sides and hides what is drawn at -x. With `flip`
    // as well, it is the -x half that is shown.
    if (mirror) p.x = std::abs(p.x);
    if (flip) p.x = -p.x;
    p /= scale;
    const auto n = [this](size_t i) { return numbers[i]; };
    float d = 0;
    switch (kind) {
        case Kind::Circle:
            d = Circle(p, {n(0), n(1)}, n(2));
            break;
        case Kind::Box:
            d = Box(p, {n(0), n(1)}, {n(2), n(3)}, n(4));
            break;
        case Kind::Capsule:
            d = Capsule(p, {n(0), n(1)}, {n(2), n(3)}, n(4));
            break;
        case Kind::Ellipse:
            d = Ellipse(p, {n(0), n(1)}, {n(2), n(3)});
            break;
        case Kind::Polygon:
            d = Polygon(p, corners);
            break;
        case Kind::Half:
            // Inside is where the dot product with (n0, n1) is below n2; the result is a true
            // distance only when that vector has length 1.
            d = n(0) * p.x + n(1) * p.y - n(2);
            break;
        case Kind::Streak:
            // Streak needs a unit direction, while the file may give one of another length.
            d = Streak(p, glm::normalize(vec2{n(0), n(1)}), n(2), n(3), n(4));
            break;
        case Kind::Union:
        case Kind::Intersect: {
            d = children.front().Distance(p);
            for (size_t i = 1; i < children.size(); ++i) {
                const float c = children[i].Distance(p);
                d = kind == Kind::Union ? std::min(d, c) : std::max(d, c);
            }
            break;
        }
        case Kind::Cut:
            d = std::max(children[0].Distance(p), -children[1].Distance(p));
            break;
        case Kind::Repeat:
            d = children.front().Distance(p);
            // Copy 0 is the unturned child measured above. Copies go round the origin of this
            // form's own space: 5 copies at a turn of 72 make a full circle.
            for (int k = 1; k < repeat; ++k)
                d = std::min(d, children.front().Distance(Turn(p, static_cast<float>(k) * repeatTurn)));
            break;
    }
    // Back to the units outside the scaling, so `ring` and `grow` are not enlarged by this form's
    // own scale.
    d *= scale;
    // Keeps a band of `ring` to either side of the outline, so its full width is twice `ring`.
    if (ring != 0) d = std::abs(d) - ring;
    d -= grow;
    // Comes last so that it also cuts a ring, leaving an arc. `p * scale` undoes the division
    // above, so the centre is in the same units as `ring`, still within the move and turn.
    if (within) d = Sector(d, p * scale, {within->x, within->y}, within->z, within->w);
    return d;
}

// Built-in icons are indexed by enumerator value, and each has a drawable entry before anything is
// read.
IconLookTable::IconLookTable() : icons_(static_cast<size_t>(Icon::Count), PlainDisc()) {}

std::vector<IconLayer> IconLookTable::PlainDisc() {
    IconLayer disc;
    // Centre x, centre y and radius; everything else stays at the defaults of IconLayer.
    disc.form.numbers = {0, 0, 0.84f};
    return {disc};
}

IconLookTable IconLookTable::FromJson(const Json& document, std::vector<std::string>& errors) {
    IconLookTable table;
    const auto icons = document.is_object() ? document.find("icons") : document.end();
    if (icons == document.end() || !icons->is_object()) {
        errors.push_back("no \"icons\" object; every icon is a plain disc");
        return table;
    }
    const Reader reader(document);
    for (const auto& [name, layers] : icons->items()) {
        std::optional<Icon> icon = Enumerator(name);
        if (!icon) {
            // Only further icons can run out of cells; the built-in ones had theirs from the
            // start.
            if (table.icons_.size() == static_cast<size_t>(GlyphAtlas::kIconCount)) {
                errors.push_back(fmt::format("icon {}: no atlas cell left for it", name));
                continue;
            }
            // The new cell is the present end of `icons_`. As `icons_` and `further_` grow
            // together, Further can work the cell out from the name's position alone.
            icon = static_cast<Icon>(table.icons_.size());
            table.icons_.push_back(PlainDisc());
            table.further_.push_back(name);
        }
        // Read into a list of its own, so that a failure at a later layer leaves no half-read icon
        // in the table.
        std::vector<IconLayer> read;
        try {
            reader.Layers(layers, read);
        } catch (const Problem& problem) {
            errors.push_back(fmt::format("icon {}: {}; painted as a plain disc", name, problem.text));
            // A further icon that fails keeps its name and cell, and so can still be found and
            // shows the disc.
            continue;
        }
        table.icons_[static_cast<size_t>(*icon)] = std::move(read);
    }
    // Looks for the key alone, so an icon that is present but failed above is not reported a
    // second time.
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const std::string_view name = IconName(static_cast<Icon>(i));
        if (!icons->contains(std::string(name)))
            errors.push_back(fmt::format("icon {}: missing; painted as a plain disc", name));
    }
    return table;
}

IconLookTable IconLookTable::Load(const std::filesystem::path& file) {
    // Starts as plain discs and stays so unless the callback below replaces it.
    IconLookTable table;
    ReadLooksTable(
        file, "icon looks", "every icon is a plain disc",
        [&](const Json& document, std::vector<std::string>& errors) { table = FromJson(document, errors); });
    return table;
}

const std::vector<IconLayer>& IconLookTable::Layers(Icon icon) const {
    // Static because a reference is returned: a value out of range gets a disc that outlives the
    // call.
    static const std::vector<IconLayer> kPlainDisc = PlainDisc();
    const auto cell = static_cast<size_t>(icon);
    return cell < icons_.size() ? icons_[cell] : kPlainDisc;
}

std::optional<Icon> IconLookTable::Further(std::string_view name) const {
    const auto at = std::find(further_.begin(), further_.end(), name);
    if (at == further_.end()) return std::nullopt;
    // Further icons are numbered from Icon::Count on, in the order they were added: the first is
    // Count itself, the second Count + 1.
    return static_cast<Icon>(static_cast<int>(Icon::Count) + static_cast<int>(at - further_.begin()));
}

const IconLookTable& IconLooks() {
    // Built by the first call and kept until the program ends, so references to its layers stay
    // valid. Loading must not call this function again, as the static is still being initialised
    // then.
    static const IconLookTable table =
        IconLookTable::Load(engine::Resources::FileOf("Data/IconLooks", "json"));
    return table;
}

}  // namespace app
