#pragma once
// The runner's own commands (time and acts) and checks; the registry adds
// them before any other.
namespace tractor {

void register_builtin_acts();
void register_builtin_checks();

}  // namespace tractor
