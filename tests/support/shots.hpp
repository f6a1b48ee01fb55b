#pragma once
// Finding a script's shot by its name.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/script_runner.hpp"

namespace vk::test {

// Throws std::logic_error naming the shot when the script took none by that name.
inline Shot shotNamed(const std::vector<Shot>& shots, const std::string& name) {
    for (const Shot& shot : shots) {
        if (shot.name == name) return shot;
    }
    throw std::logic_error("no shot " + name);
}

}  // namespace vk::test
