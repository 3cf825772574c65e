// Forward declarations of the core types, for headers that only pass them around.
#pragma once

namespace engine {
class Object;
class Component;
class Behaviour;
class GameObject;
class Transform;
class Scene;
class SceneManager;
class Engine;
class ObjectPool;
class Routine;
struct TypeInfo;
template <class T>
class Ref;
template <class C>
class TypeBuilder;
// Defined by the physics module; the core only passes them to callbacks.
class Collider;
struct Collision;
struct ControllerColliderHit;
namespace detail {
// Tells a new behaviour which per-frame calls its type T overrides (component.h).
template <class T>
void noteBehaviourCalls(Component* c);
}  // namespace detail
}  // namespace engine
