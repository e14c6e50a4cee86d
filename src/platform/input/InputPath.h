#pragma once
// The one way player input reaches the game: the window's mouse, fingers,
// keys and gamepad (input/InputService.h) and a script's taps and keys all
// come through here, so a script can do only what a player can.
//   - A full-screen ad on screen takes every press and key: a press goes to
//     the ad (its close button), a key does nothing. When one appears,
//     whatever is held (keys, pointers) is let go.
//   - A press on a shown banner is the banner's.
//   - Otherwise presses go to the UI's pointer path (ui/Pointer.h), and a
//     key drives (arrows / WASD, Space brakes, Q / E lean) and taps the
//     button whose KeyShortcut names it, when a finger could tap that
//     button (ui/KeyShortcut.h).
// Keys are named as SDL names them: "Escape", "Return", "Up", "Left",
// "Space", "C" (letter case ignored).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/input/Event.h"
#include "platform/input/KeyboardDrive.h"
#include "platform/math/Math.h"

namespace engine::input {

// Sees every press and key before the path takes it; true swallows it (a
// replay records what a script does between frames, and keeps it from the
// game while a recorded run plays). Null: none.
using PathObserver = bool (*)(const Event& e);
void set_path_observer(PathObserver observer);

// Whether a full-screen ad is on screen now.
bool ad_takes_input();

void pointer_down(int id, Vec2 pos);
void pointer_move(int id, Vec2 pos);
void pointer_up(int id, Vec2 pos);

// A key goes down (not a repeat). True when it drove or tapped a button.
bool key_down(const std::string& name);
void key_up(const std::string& name);
// The driving keys held now.
const KeyboardDrive& held_keys();
// The driving keys held now, one name each ("Up", "Space", "Q").
std::vector<std::string> held_key_names();
// Lets go of every key and pointer (focus lost, an ad appeared).
void release_all();

// Lets go of everything held in the frame a full-screen ad appears. Install
// it in every run, headless too.
std::unique_ptr<Service> make_input_path_service();

}  // namespace engine::input
