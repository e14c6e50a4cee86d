#pragma once
// The names every scene change of the game loads. Names match without regard
// to letter case: the loading scene asks for the menu as "main", the pause
// menu as "Main", and both load the same scene. The loading scene is the first
// scene: the game never loads it by name, tools and tests start from it.
namespace SceneNames {

inline constexpr const char* kLoading = "loading";
inline constexpr const char* kMenu = "Main";
inline constexpr const char* kMenuFromLoading = "main";
inline constexpr const char* kGameplay = "Gameplay";

}  // namespace SceneNames
