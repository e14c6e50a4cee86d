#pragma once
// The tags and object names the game's code looks up in its scenes, in one
// place: the scene generator writes them (tools/scenes), and a test checks
// that the generated scenes still hold every one of them.
namespace Tags {

inline constexpr const char* kCheckPoints = "CheckPoints";
// A point that hides the arrow as it is passed.
inline constexpr const char* kCheckPoint2 = "CheckPoint2";
inline constexpr const char* kEndPoint = "EndPoint";
inline constexpr const char* kBusPark = "Bus_Park";
// The completion point of a cargo run.
inline constexpr const char* kComleting = "comleting";
inline constexpr const char* kCubeFinish = "CubeFinish";
inline constexpr const char* kThirdCheck = "ThirdCheck";
inline constexpr const char* kWater = "Water";
// Loose cargo that may slide about, and cargo that must stay on the bed.
inline constexpr const char* kCargo = "Cargo";
inline constexpr const char* kDroping = "droping";

inline constexpr const char* kAll[] = {kCheckPoints, kCheckPoint2, kEndPoint, kBusPark, kComleting,
                                       kCubeFinish,  kThirdCheck,  kWater,    kCargo,   kDroping};

}  // namespace Tags

namespace ObjectNames {

// The first point of a run and the group of a run's points.
inline constexpr const char* kFirstPoint = "P1";
inline constexpr const char* kCheckPoints = "CheckPoints";
// The barn door's mark the farmer walks to.
inline constexpr const char* kCylinder = "Cylinder";
// A graphics button's text.
inline constexpr const char* kLabel = "Label";

inline constexpr const char* kAll[] = {kFirstPoint, kCheckPoints, kCylinder, kLabel};

}  // namespace ObjectNames
