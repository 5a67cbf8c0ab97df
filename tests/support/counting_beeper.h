#pragma once

#include "platform/beeper.h"

namespace tavimo::testing {

class CountingBeeper : public Beeper {
 public:
  void beep() override { ++count; }
  int count = 0;
};

}  // namespace tavimo::testing
