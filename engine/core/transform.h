// Transform: position, rotation and scale of a GameObject, local to its parent, and the
// hierarchy (parent and ordered children). World values are computed through the parents;
// scale is applied per axis without shear. Directions: forward +Z, right +X, up +Y.
#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;
  // The loader reads position, rotation and scale itself ("transform"); no reflected fields.
  static constexpr const char* kTypeName = "Transform";
  static void reflect(TypeBuilder<Transform>&) {}

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(const Vector3& p) { localPosition_ = p; }
  void setLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
  void setLocalScale(const Vector3& s) { localScale_ = s; }
  void setLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::euler(e); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
  void setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(const Vector3& f) { setRotation(Quaternion::lookRotation(f)); }

  // Local point/direction to world and back.
  Vector3 transformPoint(const Vector3& p) const;
  Vector3 inverseTransformPoint(const Vector3& p) const;
  Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 inverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }
  Vector3 transformVector(const Vector3& v) const;

  void translate(const Vector3& delta, Space space = Space::Self);
  void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vector3& axis, float angleDegrees, Space space = Space::Self);
  void rotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
  void lookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
  void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
    lookAt(target.position(), worldUp);
  }

  Transform* parent() const { return parent_; }
  Transform* root();
  // keepWorld true keeps the world position, rotation and (approximately) scale.
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }
  bool isChildOf(const Transform& ancestor) const;
  void detachChildren();

 private:
  friend class Engine;
  friend class GameObject;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
