#pragma once
// printf-style text for the messages of failed expectations, which name the values involved.
#include <string>

namespace wine_tests {

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace wine_tests
