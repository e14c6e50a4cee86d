# The flow of a run on the game's own scenes: one ending per run, endings
# that stay ended, input that reaches only what the player can see, the
# picker and the menu panels.
tractor_scenario(flow_timeout_then_final_point flow_timeout_then_final_point.script)
tractor_scenario(flow_resume_during_ending flow_resume_during_ending.script)
tractor_scenario(flow_tap_covered flow_tap_covered.script
  EXPECT_FAILURE "tap: /UI/Hud/PauseButton is covered by /UI/GameOverPanel" "1 failed")
tractor_scenario(flow_ad_takes_input flow_ad_takes_input.script)
tractor_scenario(flow_picker flow_picker.script)
tractor_scenario(flow_panels flow_panels.script)
tractor_scenario(flow_restart_mode_and_car flow_restart_mode_and_car.script)
# QUIT and HOME ask before they act.
tractor_scenario(flow_confirm flow_confirm.script)
tractor_scenario(sound_controls sound_controls.script)
