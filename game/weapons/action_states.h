// The two action states of the projectile rig (ActionStateManager): DefaultState, where key R
// starts a reload when the magazine is not full and the reserve not empty, and ReloadState,
// which pulls the reload animation's trigger and then waits: only the animation's
// WeaponReloaded event brings the rig back. No data; one of each lives in the manager.
#pragma once

class ActionStateManager;

class ActionBasicState {
 public:
  virtual ~ActionBasicState() = default;
  virtual void EnterState(ActionStateManager& actions) = 0;
  virtual void UpdateState(ActionStateManager& actions) = 0;
};

class DefaultState : public ActionBasicState {
 public:
  void EnterState(ActionStateManager& actions) override;
  void UpdateState(ActionStateManager& actions) override;

 private:
  bool canReload(ActionStateManager& action);
};

class ReloadState : public ActionBasicState {
 public:
  void EnterState(ActionStateManager& actions) override;
  void UpdateState(ActionStateManager& actions) override;
};
