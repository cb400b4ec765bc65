#pragma once
// The three-valued choice of the model and prediction accessors: no, yes,
// or whatever the model's (or prediction set's) options say.
class TriState {
public:
  enum State : int { No = 0, Yes = 1, FollowOptions = 2 };

  // The choice made: state 2 takes the option's value.
  static bool Resolve(State state, bool option) { return state == Yes || (state == FollowOptions && option); }
};
