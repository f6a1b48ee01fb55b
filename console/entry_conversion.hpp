#pragma once
// Turning an edited entry line into the item prompted entry asked for.
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Why a line was refused; each adds its own message before "Redo from start".
enum class EntryRefusal { none, redo, overflow, typeMismatch };

struct NumberEntry {
    float value = 0;
    EntryRefusal refusal = EntryRefusal::none;
};

// A number and nothing but blanks after it; an empty or blank line is 0.
NumberEntry convertNumberEntry(std::string_view line);

// A quoted text, or the line up to the end without its outer blanks; a comma refuses it.
std::optional<std::string> convertTextEntry(std::string_view line);

}  // namespace vk
