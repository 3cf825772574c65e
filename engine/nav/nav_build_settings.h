// NavBuildSettings: how the navmesh is baked — the walker it is cut for and the voxel grid the
// bake works on. The defaults fit our characters (0.4 m radius, 1.8 m tall, 0.4 m steps, 45°
// slopes) on a 0.2 m grid. Plain data; part of the bake's cache key, so changing a value
// re-bakes every level on its next load.
#pragma once

namespace engine {

struct NavBuildSettings {
  float agentRadius = 0.4f;     // metres kept clear of walls
  float agentHeight = 1.8f;     // metres of headroom a walkable spot needs
  float agentMaxClimb = 0.4f;   // highest step in metres
  float agentMaxSlope = 45.0f;  // steepest walkable slope in degrees
  float cellSize = 0.2f;        // horizontal voxel size in metres
  float cellHeight = 0.1f;      // vertical voxel size in metres
  float regionMinSize = 8.0f;   // cells per side: smaller islands are dropped
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;        // metres; longer border edges are split
  float edgeMaxError = 1.3f;          // cells the simplified border may stray from the voxels
  float detailSampleDistance = 6.0f;  // cells between height samples (0: no detail mesh)
  float detailSampleMaxError = 1.0f;  // cell heights the detail mesh may stray from the floor
};

}  // namespace engine
