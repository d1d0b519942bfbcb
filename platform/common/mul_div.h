// The system's MulDiv, as form scaling rounds: the product over the divisor, rounded half away from zero.
#pragma once

namespace platform {

inline int mulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace platform
