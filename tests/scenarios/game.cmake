# The game's own scenes. The typical first run from a fresh data folder, then
# a second start of the game on the same folder (saved progress kept); and a
# cargo run: parking at a pick-up, pause and control modes, a lost load.
tractor_scenario(game_typical_run game_typical_run.script THEN game_progress_kept.script)
tractor_scenario(game_cargo_run game_cargo_run.script)
tractor_scenario(game_level_guard game_level_guard.script)
tractor_scenario(game_cargo_drop game_cargo_drop.script)
tractor_scenario(game_menu_turntable game_menu_turntable.script)
