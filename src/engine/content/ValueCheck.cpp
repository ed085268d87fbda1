/*
 * Turns a value that breaks a rule into a refusal of the content: a check returns quietly when the
 * value fits, and otherwise words a message for Fail, which does not return.
 */
#include "engine/content/ValueCheck.h"

#include <sstream>

namespace Engine {

void ValueCheck::Fail(const std::string& field, const std::string& what) const {
    // A copy, so naming the field here leaves the loader's context unchanged.
    LoadContext at = ctx_;
    at.field = field;
    at.Fail(what);
}

void ValueCheck::NotNegative(const std::string& field, double value) const {
    // Zero passes, while NaN fails this comparison and is refused.
    if (value >= 0) return;
    std::ostringstream text;
    text << "must not be negative, found " << value;
    Fail(field, text.str());
}

void ValueCheck::NotEmpty(const std::string& field, std::size_t size, const std::string& why) const {
    if (size == 0) Fail(field, "must not be empty: " + why);
}

void ValueCheck::AtLeast(const std::string& field, std::size_t size, std::size_t needed,
                         const std::string& why) const {
    if (size >= needed) return;
    Fail(field, "has " + std::to_string(size) + " entries, " + std::to_string(needed) + " needed: " + why);
}

} // namespace Engine
