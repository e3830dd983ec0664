#pragma once
// Call paths: texts naming a chain of members, elements separated by "␞".
// The first element is "this" (the start object) or a qualified class name (its
// static members); then member names, or "$name" for a direct child of that name.
// A method ends the walk: the element after it, if any, is its one text argument.
#include "engine/system/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::system {

// The separator, U+241E.
inline constexpr std::string_view CALL_SEPARATOR = "\xE2\x90\x9E";

std::vector<std::string> splitCallPath(std::string_view path);

// Walks the path and invokes the method at its end; returns its result, or none.
// Never throws: failures log "Call error: <path>; <error>" and give none.
Value call(const std::string& path, Reflected* start);

// Walks the path; returns the method reached (not invoked) or the value at the end.
// Never throws and logs nothing; failures give none.
Value getObjectByName(const std::string& path, Reflected* start);

} // namespace engine::system
