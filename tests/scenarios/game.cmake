# The game's own scenes. The typical first run from a fresh data folder, then
# a second start of the game on the same folder (saved progress kept); and a
# cargo run: parking at a pick-up, pause and control modes, a lost load.
tractor_scenario(game_typical_run game_typical_run.script THEN game_progress_kept.script)
tractor_scenario(game_cargo_run game_cargo_run.script)
tractor_scenario(game_level_guard game_level_guard.script)
tractor_scenario(game_cargo_drop game_cargo_drop.script)
# Each kind of level won with a full counter, and a pick-up from empty to loaded.
tractor_scenario(game_level_content game_level_content.script)
# The menu's volume slider, the locked-level word, the steering slider and the rate link.
tractor_scenario(game_menu_controls game_menu_controls.script)
tractor_scenario(game_graphics_choice game_graphics_choice.script THEN game_graphics_kept.script)
tractor_scenario(game_menu_turntable game_menu_turntable.script)
