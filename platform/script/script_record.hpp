#pragma once
// Test aid: with VOLTKIT_RECORD_SCRIPTS naming a folder, every key script that runScript plays
// is saved there, so that another build of the program (the WebAssembly one) can replay exactly
// the scripts the tests run.
#include <string_view>

namespace vk {

struct ScriptOptions;

// Saves the script as HASH.keys, or HASH-no-pointer.keys when it runs without a pointer; does
// nothing when the variable is unset or the file cannot be written.
void recordScript(std::string_view script, const ScriptOptions& options);

}  // namespace vk
