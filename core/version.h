#pragma once
// The program's version, set in one place: the project's version in CMakeLists.txt.

#include <string_view>

namespace miravelt {

#ifndef MIRAVELT_VERSION
#error "MIRAVELT_VERSION comes from the build (project VERSION in CMakeLists.txt)"
#endif
inline constexpr std::string_view ProgramVersion = MIRAVELT_VERSION;

} // namespace miravelt
