// Built into every test program: a harness run whose frame loop caught more exceptions than the
// test allows (Harness::allowCaughtExceptions, none by default) fails the running test.
#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace {
const bool installed = [] {
    harness::Harness::unexpectedCaught = [](const std::string& what) { ADD_FAILURE() << what; };
    return true;
}();
} // namespace
