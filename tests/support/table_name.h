#pragma once

#include <string>

#include <gtest/gtest.h>

namespace tavimo::testing {

// Names each row of a parameterised table after its `name` field, so a failure reads as the
// case it broke.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace tavimo::testing
