# Mission scenarios: a checkpoint level and a cargo level played end to end.
tractor_scenario(missions_checkpoint_level missions_checkpoint.script SCENE missions_checkpoint)
tractor_scenario(missions_cargo_level missions_cargo.script SCENE missions_cargo)
