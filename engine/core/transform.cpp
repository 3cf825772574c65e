/*
 * Stores only local values and computes world values on demand by walking up the parents. The
 * world setters convert back through the parent, and translate, rotateAround and lookAt go through
 * them. Links run both ways, parent_ upwards and the ordered children_ downwards, while an object
 * without a parent stands in its scene's roots_. setParent keeps these lists, the scene pointers
 * and the active state in step.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

Transform::~Transform() = default;

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor multiplies from the left, so the nearest parent applies first and the root last.
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::scale(p->localScale_, s);
  return s;
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

Vector3 Transform::transformPoint(const Vector3& p) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position (1,0,0), the point
  // (3,0,0) becomes (7,0,0) in the parent's space.
  Vector3 local = localRotation_ * Vector3::scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->transformPoint(local) : local;
}

// Undoes transformPoint from the outermost ancestor inwards: (7,0,0) minus (1,0,0), divided by 2,
// is (3,0,0) again. An axis with zero scale yields 0.
Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  Vector3 v = localRotation_.inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::transformVector(const Vector3& v) const {
  return rotation() * Vector3::scale(lossyScale(), v);
}

// In Self space delta is turned but not scaled, so its length stays in world units even under a
// scaled parent.
void Transform::translate(const Vector3& delta, Space space) {
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion r = Quaternion::euler(eulerDegrees);
  if (space == Space::Self)
    localRotation_ = (localRotation_ * r).normalized();
  else
    setRotation(r * rotation());
}

void Transform::rotate(const Vector3& axis, float angleDegrees, Space space) {
  if (space == Space::Self) {
    localRotation_ = (localRotation_ * Quaternion::angleAxis(angleDegrees, axis)).normalized();
  } else {
    setRotation(Quaternion::angleAxis(angleDegrees, axis) * rotation());
  }
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
  Quaternion q = Quaternion::angleAxis(angleDegrees, axis);
  // Turns the offset from the pivot: 180 degrees about Y around (1,0,0) takes (3,0,0) to (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  Vector3 d = worldTarget - position();
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isChildOf also counts the object itself. A cycle would make the upward walks through parent_
  // endless.
  if (parent == this || (parent && parent->isChildOf(*this))) {
    Log::error("'{}' cannot become a child of its own descendant", gameObject().name());
    return;
  }
  // These must be read before parent_ changes, because they are computed through it.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject& go = gameObject();
  Scene* oldScene = go.scene_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (oldScene) {
    auto& roots = oldScene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    Scene* newScene = parent_->gameObject().scene_;
    if (newScene != oldScene) {
      // The whole subtree moves with its new parent.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = newScene;
        for (Transform* c : t->children_) stack.push_back(c);
      }
    }
  } else if (go.scene_) {
    go.scene_->roots_.push_back(&go);
  }
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A zero parent scale cannot be divided out, so that axis takes the old world scale as its
    // local one.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Activity depends on the ancestors, so it is worked out again under the new parent; a root
  // counts as having an active one.
  bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy() : true;
  go.updateActiveInHierarchy(parentActive);
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::error("'{}' has no child at index {} (it has {})", gameObject().name(), index, childCount());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Goes down one name per round: "a/b" finds child "a", then "b" below it. Among equal names the
// first child wins, with no return to try the next. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) {
    Scene* s = gameObject().scene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), &gameObject());
    return static_cast<int>(it - s->roots_.begin());
  }
  auto it = std::find(list->begin(), list->end(), this);
  return static_cast<int>(it - list->begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, when the list is one shorter: with three children, index 3 becomes
  // 2, which is the last place. setAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::setAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::detachChildren() {
  // Loops over a copy, because setParent erases each child from children_ during the loop.
  for (Transform* c : std::vector<Transform*>(children_)) c->setParent(nullptr, true);
}

}  // namespace engine
