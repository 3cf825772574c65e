// The four movement states of the keyboard walker (MovementScript): Idle, Walking, Running and
// Crouching. Each chooses the walker's speed and drives one animation flag; they hold no data,
// so one object of each lives in the walker and is reused. Idle switches without an exit (its
// tests can both fire in one frame); the other three clear their own flag on the way out.
// Called by MovementScript every frame; main thread only.
#pragma once

class MovementScript;

class Move_BaseScript {
 public:
  virtual ~Move_BaseScript() = default;
  virtual void EnterState(MovementScript& movement) = 0;
  virtual void UpdateState(MovementScript& movement) = 0;
};

class Idle : public Move_BaseScript {
 public:
  void EnterState(MovementScript& movement) override;
  void UpdateState(MovementScript& movement) override;
};

class Walking : public Move_BaseScript {
 public:
  void EnterState(MovementScript& movement) override;
  void UpdateState(MovementScript& movement) override;
  void ExitState(MovementScript& movement, Move_BaseScript& state);
};

class Running : public Move_BaseScript {
 public:
  void EnterState(MovementScript& movement) override;
  void UpdateState(MovementScript& movement) override;
  void ExitState(MovementScript& movement, Move_BaseScript& state);
};

class Crouching : public Move_BaseScript {
 public:
  void EnterState(MovementScript& movement) override;
  void UpdateState(MovementScript& movement) override;
  void ExitState(MovementScript& movement, Move_BaseScript& state);
};
