# The game's own scenes: the typical first run from a fresh data folder, then
# a second start of the game on the same folder (saved progress kept).
tractor_scenario(game_typical_run game_typical_run.script THEN game_progress_kept.script)
