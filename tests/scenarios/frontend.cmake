# Scenarios of the front end and the in-game controls, on the fixture scenes
# tests/scenes/frontend_*.json. Their scene changes land in the game's own
# "main" and "Gameplay" scenes.
tractor_scenario(frontend_loading frontend_loading.script SCENE FrontendLoading)
tractor_scenario(frontend_menu_first_start frontend_menu_first_start.script SCENE FrontendMenu)
tractor_scenario(frontend_menu_unlocks frontend_menu_unlocks.script SCENE FrontendMenu)
tractor_scenario(frontend_pause frontend_pause.script SCENE FrontendGameplay)
tractor_scenario(frontend_pause_exits frontend_pause_exits.script SCENE FrontendGameplay)
