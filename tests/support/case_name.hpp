#pragma once
// Names each case of a parameterised test after the `name` member of its row.
#include <gtest/gtest.h>

#include <string>

namespace vk::test {

struct CaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& tested) const {
        return std::string(tested.param.name);
    }
};

}  // namespace vk::test
