// Registers the scene-flow component types (LevelLoader).
#pragma once

void registerFlowTypes();
