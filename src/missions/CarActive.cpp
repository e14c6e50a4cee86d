/*
 * Sets the gameplay scene up from the saved level and tractor. Waking draws day or night and
 * leaves the chosen tractor active; starting then gives that tractor the level's engine torque and
 * camera distances.
 */
#include "missions/CarActive.h"

#include "content/Content.h"
#include "missions/MissionSteps.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/SavedProgress.h"

void CarActive::wake() {
    missions::draw_day_or_night(Night1, Day, NightColor, DayColor, RainParticles);
    // Replaces whatever level the scene gave the field.
    LevelCheck = SavedProgress::level();
    for (int k = 0; k < content::tractor_count(); ++k)
        missions::set_entry_active(Car, k, "CarActive.Car", false);
    // A saved tractor without an entry activates none.
    const int chosen = SavedProgress::car_no();
    // The bound is the scene's list, not the content table, as the two can differ in length.
    if (chosen >= 0 && chosen < static_cast<int>(Car.size())) Car[chosen]->set_active(true);
}

void CarActive::start() { SetLevel(); }

// Reads the saved number afresh on each call; with three entries, 3 logs an error and returns
// null.
engine::GameObject* CarActive::chosen_car() {
    const int chosen = SavedProgress::car_no();
    if (chosen >= 0 && chosen < static_cast<int>(Car.size())) return Car[chosen].get();
    engine::log::error("CarActive.Car has no entry " + std::to_string(chosen));
    return nullptr;
}

// Uses the level kept in LevelCheck, so wake must have run first.
void CarActive::SetLevel() {
    const content::Level* row = content::level(LevelCheck);
    // Without a row, or with a torque of 0, the controller keeps its own value.
    if (row && row->engine_torque > 0) {
        if (auto* car = chosen_car())
            if (auto* controller = car->get_component<engine::VehicleController>())
                controller->engine_torque = row->engine_torque;
    }
    content::CameraTuning tuning{};
    // A level without camera tuning leaves the camera as the scene set it.
    if (!content::camera_tuning(LevelCheck, tuning)) return;
    if (auto* car = chosen_car())
        if (auto* camera = car->get_component<engine::DriveCamera>()) camera->distance = tuning.distance;
    if (auto* car = chosen_car())
        if (auto* camera = car->get_component<engine::DriveCamera>()) camera->height = tuning.height;
}

REGISTER_COMPONENT(CarActive) {
    t.field("Car", &CarActive::Car);
    t.field("LevelCheck", &CarActive::LevelCheck);
    t.field("Night1", &CarActive::Night1);
    t.field("Day", &CarActive::Day);
    t.field("NightColor", &CarActive::NightColor);
    t.field("DayColor", &CarActive::DayColor);
    t.field("RainParticles", &CarActive::RainParticles);
    t.op("SetLevel", &CarActive::SetLevel);
}
