#pragma once
// The names every scene change of the game loads. Names match without regard
// to letter case: the loading scene asks for the menu as "main", the pause
// menu as "Main", and both load the same scene. The loading scene itself is
// the first scene and is never loaded by name.
namespace SceneNames {

inline constexpr const char* kMenu = "Main";
inline constexpr const char* kMenuFromLoading = "main";
inline constexpr const char* kGameplay = "Gameplay";

}  // namespace SceneNames
