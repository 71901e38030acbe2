#pragma once
// The scene inspector's record: the running scene as JSON, every object with its path, activation,
// tag, layer and world pose, and every component with its fields as they are now (interface texts,
// image colours and enabled flags included). Tests and level designers read it to see what the
// player sees; see docs/scene-dump.md.

#include <string>

namespace eng {

class Runtime;
class GameObject;

/// The scene now: {"scene", "time", "frame", "objects": [...]} with objects nested as in the scene.
/// Objects kept across scene loads are listed after the scene's own roots.
std::string DumpScene(Runtime& rt);

/// One object as DumpScene writes it, with its children or without them.
std::string DumpObject(GameObject& object, bool withChildren = true);

/// Writes DumpScene(rt) to `file`. False (and `error` says why) when the file cannot be written.
bool WriteSceneDump(Runtime& rt, const std::string& file, std::string& error);

}  // namespace eng
