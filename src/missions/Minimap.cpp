/*
 * Paints the round map on the CPU into one texture that the HUD image shares. Each frame
 * late_frame finds the active controller, decides whether the map shows and collects the remaining
 * points; draw then looks for the parking bay and has compose paint the picture. compose sets the
 * centre and the two map axes first, because to_map reads them for every mark. The layers go from
 * back to front: ground, route, bay, points, tractor.
 */
#include "missions/Minimap.h"

#include <algorithm>
#include <cmath>

#include "content/ObjectNames.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "missions/RoadNet.h"
#include "missions/RunOutcome.h"
#include "platform/render/Window.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/Heading.h"
#include "platform/vehicle/Walker.h"
#include "progress/SavedProgress.h"

namespace {

using engine::Vec2;

constexpr unsigned char kOutside[4] = {70, 110, 55, 255};  // beyond the farm's fence
constexpr unsigned char kRim[4] = {40, 30, 20, 255};
constexpr unsigned char kPoint[4] = {250, 200, 60, 255};
constexpr unsigned char kNext[4] = {230, 50, 40, 255};
constexpr unsigned char kBay[4] = {60, 110, 230, 255};
constexpr unsigned char kRoute[4] = {255, 110, 20, 255};
constexpr unsigned char kTractor[4] = {255, 245, 220, 255};

bool usable(const engine::GameObject* o) { return o && o->active_in_hierarchy() && !o->is_destroyed(); }

Vec2 ground(const engine::GameObject& o) { return {o.position().x, o.position().z}; }

// The points from the controller's current one on, then its arrow's target
// when no point is left.
template <class Controller>
void remaining_points(const Controller& c, std::vector<Vec2>& out) {
    // A negative index starts from the first point, and an entry whose reference gives null is
    // left out.
    for (size_t k = size_t(std::max(c.i, 0)); k < c.CheckPoint.size(); ++k)
        if (const engine::GameObject* p = c.CheckPoint[k].get()) out.push_back(ground(*p));
    if (out.empty() && usable(c.target.get())) out.push_back(ground(*c.target.get()));
}

}  // namespace

// The image receives the same shared texture that compose writes to, so it is handed over once
// here. The zeroed pixels are fully transparent until the first draw.
void Minimap::wake() {
    picture_ = std::make_shared<engine::Texture>();
    picture_->name = "minimap";
    picture_->width = picture_->height = kSize;
    picture_->pixels.assign(size_t(kSize * kSize * 4), 0);
    picture_->repeat = false;
    if (auto* map = Map.get()) map->texture = picture_;
    std::vector<Vec2> ends;
    // Height is dropped: on the map a Vec2 holds world x and world z, so its y is the world's z.
    // The order is kept, since the ends come in pairs.
    for (const engine::Vec3& end : Roads) ends.push_back({end.x, end.z});
    roads_ = missions::RoadNet(ends);
    // The bays are collected once, so find_marks tests only this list each frame instead of
    // walking the whole scene.
    engine::World::current().for_each_object([this](engine::GameObject& o) {
        if (o.tag() == Tags::kBusPark) bays_.push_back(o.ref());
    });
}

void Minimap::Tap() { SavedProgress::set_map_north_up(!SavedProgress::map_north_up()); }

void Minimap::late_frame() {
    engine::Image* map = Map.get();
    if (!map) return;
    auto* gp = engine::World::current().first_active<GamePlay>();
    // GamePlay1 is looked up only when no GamePlay is active, so at most one controller supplies
    // the tractor and the points.
    auto* gp1 = gp ? nullptr : engine::World::current().first_active<GamePlay1>();
    engine::GameObject* tractor = gp ? &gp->object() : gp1 ? &gp1->object() : nullptr;
    const bool paused = usable(PausePanel.get()) || engine::time::scale() <= 0;
    const bool driving = tractor && !RunOutcome::decided() && !paused &&
                         !engine::World::current().first_active<engine::Walker>();
    map->object().set_active(driving);
    // Cleared before the early return, so a draw() called while the map is hidden finds no tractor
    // and leaves the picture alone.
    tractor_.reset();
    if (!driving) return;
    // Held weakly, so the map does not keep a destroyed tractor alive between frames.
    tractor_ = tractor->weak_from_this();
    dots_.clear();
    if (gp) remaining_points(*gp, dots_);
    if (gp1) remaining_points(*gp1, dots_);
    if (engine::render::window().open) draw();
}

void Minimap::draw() {
    const auto tractor = tractor_.lock();
    if (!tractor) return;
    find_marks(*tractor);
    compose(ground(*tractor), engine::vehicle::heading_of(*tractor, 0));
}

// The first bay shown now, as the levels show one at a time.
void Minimap::find_marks(const engine::GameObject& tractor) {
    has_bay_ = false;
    for (const auto& ref : bays_)
        if (const engine::GameObject* bay = ref.get(); usable(bay) && bay != &tractor) {
            has_bay_ = true;
            bay_ = ground(*bay);
            return;
        }
}

// Projects the offset from the centre on the map's axes and scales Range metres to half the
// texture. With Range 90, a point 45 m straight ahead lands at (64, 32): y shrinks going forward
// because row 0 is the top. Points beyond Range give pixels outside the circle, which the drawing
// methods handle.
Vec2 Minimap::to_map(Vec2 world) const {
    const Vec2 rel = world - centre_;
    const float half = kSize / 2.0f;
    return {half + glm::dot(rel, right_) / Range * half, half - glm::dot(rel, forward_) / Range * half};
}

void Minimap::compose(Vec2 at, float heading) {
    centre_ = at;
    // A turn of 0 puts world +z at the top; otherwise the heading does. At a heading of a quarter
    // turn, forward_ is (1, 0) and right_ is (0, -1).
    const float turn = SavedProgress::map_north_up() ? 0.0f : heading;
    forward_ = {std::sin(turn), std::cos(turn)};
    right_ = {std::cos(turn), -std::sin(turn)};
    const engine::Texture* farm = Farm.get();
    // The size test covers four bytes for each pixel, so the lookup below stays inside the farm's
    // data. Without a usable picture the plain outside colour is drawn.
    const bool has_farm = farm && farm->width > 0 && farm->height > 0 &&
                          farm->pixels.size() >= size_t(farm->width * farm->height * 4);
    const float half = kSize / 2.0f;
    auto& px = picture_->pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            unsigned char* out = &px[size_t((y * kSize + x) * 4)];
            // Measured at the pixel's middle and scaled so that the rim is at 1: column 0 gives
            // (0.5 - 64) / 64, about -0.99.
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 1) {
                // Zero alpha cuts the square texture to a circle.
                out[3] = 0;
                continue;
            }
            const unsigned char* c = r > 0.95f ? kRim : kOutside;
            const Vec2 w = at + right_ * (dx * Range) + forward_ * (-dy * Range);
            // The farm picture has north in its first row, so v runs against world z. With
            // FarmHalf 200, the farm's centre gives u = v = 0.5, and z = 200 gives v = 0.
            const float u = (w.x + FarmHalf) / (2 * FarmHalf), v = (FarmHalf - w.y) / (2 * FarmHalf);
            // u and v must stay below 1, as exactly 1 would index one column or row past the
            // picture.
            if (r <= 0.95f && has_farm && u >= 0 && u < 1 && v >= 0 && v < 1)
                c = &farm->pixels[size_t(
                    (int(v * float(farm->height)) * farm->width + int(u * float(farm->width))) * 4)];
            // Only the colour is copied; alpha is set to opaque whatever the farm picture holds.
            std::copy(c, c + 3, out);
            out[3] = 255;
        }
    if (!dots_.empty()) {
        const std::vector<Vec2> route = roads_.route(at, dots_.front());
        for (size_t k = 1; k < route.size(); ++k) draw_line(to_map(route[k - 1]), to_map(route[k]), kRoute);
    }
    if (has_bay_) draw_disc(to_map(bay_), 5, kBay);
    // Runs backwards so that the next point, index 0, is painted last and lies over the others.
    // The test before the decrement keeps the unsigned index from wrapping, also with an empty
    // list.
    for (size_t k = dots_.size(); k-- > 0;)
        draw_disc(to_map(dots_[k]), k == 0 ? 5.0f : 3.0f, k == 0 ? kNext : kPoint);
    // While the map turns with the tractor the difference is 0 and the arrow points up; with north
    // up it is the heading itself.
    draw_arrow(heading - turn);
    // The pixels change in place under the same texture object, so the version is what tells one
    // picture from the next.
    ++picture_->version;
}

// A dot beyond the rim sits on it, so the way to it shows.
void Minimap::draw_disc(Vec2 p, float radius, const unsigned char rgba[4]) {
    const Vec2 mid(kSize / 2.0f);
    const float reach = kSize / 2.0f * 0.9f;
    // The reach is 57.6 pixels. With Range 90, a point 180 m ahead maps to y = -64 and is pulled
    // back to y = 6.4, in the same direction.
    if (glm::length(p - mid) > reach) p = mid + glm::normalize(p - mid) * reach;
    for (int y = int(p.y - radius); y <= int(p.y + radius); ++y)
        for (int x = int(p.x - radius); x <= int(p.x + radius); ++x) {
            if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
            if (glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - p) > radius) continue;
            std::copy(rgba, rgba + 4, &picture_->pixels[size_t((y * kSize + x) * 4)]);
        }
}

// A dashed leg of the route, inside the rim only.
void Minimap::draw_line(Vec2 from, Vec2 to, const unsigned char rgba[4]) {
    const float len = glm::length(to - from);
    // Also keeps the division below from a zero length when both ends fall on the same spot.
    if (len < 1) return;
    const Vec2 dir = (to - from) / len, mid(kSize / 2.0f);
    // Steps one pixel at a time, four drawn and two left out. Samples past the reach are skipped
    // here, because draw_disc would otherwise pull them back and smear them along the rim.
    for (float s = 0; s < len; s += 1)
        if (int(s) % 6 < 4 && glm::length(from + dir * s - mid) < kSize / 2.0f * 0.9f)
            draw_disc(from + dir * s, 1, rgba);
}

// The tractor: a wedge pointing where it drives, at the centre.
void Minimap::draw_arrow(float angle) {
    const Vec2 mid(kSize / 2.0f);
    // The y part is negated because rows grow downwards: angle 0 gives fwd (0, -1), up the map,
    // and side (1, 0).
    const Vec2 fwd(std::sin(angle), -std::cos(angle)), side(-fwd.y, fwd.x);
    // Sweeps from a base 3 pixels behind the centre, 5 to each side, to a point about 5 pixels
    // ahead. The half-pixel steps across leave no gaps when the wedge is turned.
    for (float t = 0; t <= 1; t += 0.05f) {
        const float width = 5 * (1 - t);
        for (float s = -width; s <= width; s += 0.5f) {
            const Vec2 p = mid + fwd * (8 * t - 3) + side * s;
            const int x = int(p.x), y = int(p.y);
            if (x >= 0 && y >= 0 && x < kSize && y < kSize)
                std::copy(kTractor, kTractor + 4, &picture_->pixels[size_t((y * kSize + x) * 4)]);
        }
    }
}

REGISTER_COMPONENT(Minimap) {
    t.field("Map", &Minimap::Map);
    t.field("PausePanel", &Minimap::PausePanel);
    t.field("Farm", &Minimap::Farm);
    t.field("FarmHalf", &Minimap::FarmHalf);
    t.field("Range", &Minimap::Range);
    t.field("Roads", &Minimap::Roads);
    t.op("Tap", &Minimap::Tap);
}
