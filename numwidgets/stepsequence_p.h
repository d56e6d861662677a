// The value steps of NumSpinBox's step types, in decimal: a step lands on
// the decimal it means (0.1 + 0.2 is 0.3, 0.7 x 10 is 7), not on the
// rounding error of binary arithmetic. No Qt. Not installed.
#pragma once

namespace numwidgets {

enum class SequenceKind { Linear, Decade, OneTwoFive, Adaptive };

struct SequenceSettings {
  SequenceKind kind = SequenceKind::Linear;
  // Linear: the step. Decade and OneTwoFive: the smallest magnitude that a
  // step reaches on its way to zero, and where a step from 0 goes.
  double singleStep = 1;
  // Adaptive: the smallest step (the format's resolution).
  double smallestStep = 1;
  // The range: a walk of Decade or OneTwoFive steps ends where it leaves it.
  double low = 0, high = 0;
};

// The value steps further from value (finite), before the range is applied:
//   Linear      value + steps x singleStep
//   Decade      per step up: x10 above 0, /10 below 0; down the other way;
//               a step toward 0 that would come below singleStep gives 0,
//               and from 0 a step gives +-singleStep
//   OneTwoFive  per step the next of ..., 0.5, 1, 2, 5, 10, ... above or
//               below, of either sign; from 0 a step gives +-f and from +-f
//               a step toward 0 gives 0, where f is singleStep, or the
//               largest such number below it
//   Adaptive    value + steps x 10^(d - 1), d the decade of |value| (that
//               of the number below |value| when the step goes toward 0),
//               and never less than smallestStep
// The result may lie outside the range (or be infinite): the caller bounds
// it.
//   Linear 0.1: 0.2, +1 -> 0.3;  Decade 1: 0.7, +1 -> 7;  -1, +1 -> 0
//   OneTwoFive 1: 2, +1 -> 5;  1, -1 -> 0;  0, -2 -> -2;  3.7, -1 -> 2
//   Adaptive 0.01: 100, -1 -> 99;  100, +1 -> 110;  0, +1 -> 0.01
double StepSequence(const SequenceSettings& settings, double value, int steps);

} // namespace numwidgets
