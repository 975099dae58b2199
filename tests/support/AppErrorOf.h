#pragma once

#include "vb/AppError.h"

#include <functional>
#include <gtest/gtest.h>

// The error number a call raises, or 0 when it raises none. Any other exception escapes, so that
// the test fails on it.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::AppError& e) {
        return e.number();
    }
    return 0;
}

// Expects the statement to raise the program's error of that number.
#define EXPECT_APP_ERROR(statement, number) EXPECT_EQ(ErrorOf([&] { statement; }), (number))
#define ASSERT_APP_ERROR(statement, number) ASSERT_EQ(ErrorOf([&] { statement; }), (number))
