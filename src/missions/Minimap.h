#pragma once
// The driving HUD's round map: the farm's prebaked picture (roads, water)
// around the tractor, turning with it (or north up after a tap, kept under
// "MapNorthUp"), with the remaining points as dots (the next one larger and
// red), the parking bay, a line along the roads to the next point and the
// tractor as an
// arrow in the middle. It is drawn into one small texture a frame and shown
// only while a run is driven: not paused, not on foot, not after an ending.
// With no window open nothing shows it, so it is not drawn (its dots and
// its showing still follow the run).
#include <memory>
#include <vector>

#include "missions/RoadNet.h"
#include "platform/assets/Material.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class Minimap : public engine::Behaviour {
public:
    engine::Ref<engine::Image> Map;              // the round picture on the HUD
    engine::Ref<engine::GameObject> PausePanel;  // the map hides while it is up
    std::shared_ptr<engine::Texture> Farm;       // the farm from above, north up
    float FarmHalf = 200;                        // metres from the farm's centre to its edge
    float Range = 90;                            // metres from the map's centre to its rim
    std::vector<engine::Vec3> Roads;             // the roads' ends in pairs, for the line to the next point

    static constexpr int kSize = 128;  // the map's texture, pixels a side

    void wake() override;
    void late_frame() override;
    void Tap();
    // The picture around the tractor the last frame drove (none while hidden).
    void draw();

    // What it shows (world x, z): the remaining points, the next one first.
    const std::vector<engine::Vec2>& dots() const { return dots_; }

private:
    void find_marks(const engine::GameObject& tractor);
    void compose(engine::Vec2 at, float heading);
    void draw_disc(engine::Vec2 px, float radius, const unsigned char rgba[4]);
    void draw_line(engine::Vec2 from, engine::Vec2 to, const unsigned char rgba[4]);
    void draw_arrow(float angle);
    engine::Vec2 to_map(engine::Vec2 world) const;

    std::shared_ptr<engine::Texture> picture_;
    missions::RoadNet roads_;
    std::vector<engine::Ref<engine::GameObject>> bays_;  // the scene's parking bays, shown or not
    std::vector<engine::Vec2> dots_;
    bool has_bay_ = false;
    engine::Vec2 bay_{0, 0};
    std::weak_ptr<const engine::GameObject> tractor_;  // the last frame's, while driven
    engine::Vec2 centre_{0, 0};
    engine::Vec2 forward_{0, 1}, right_{1, 0};  // the map's up and right, on the ground
};
