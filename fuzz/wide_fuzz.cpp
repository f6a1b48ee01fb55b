// The software wide real against the x87 long double on operands the fuzzer chooses: every
// arithmetic operation, square root, rounding and conversion must give the same bits; the
// transcendental functions must agree within one unit in the last place.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/soft_wide.hpp"
#include "tests/support/wide_bits.hpp"

namespace {

using vk::SoftWide;
using Hard = long double;

using Bits = vk::test::WideBits;
using vk::test::bitsOf;
using vk::test::hardOf;
using vk::test::softOf;

// Only the encodings the x87 unit produces itself: the integer bit set exactly when the exponent
// is not zero.
Bits canonical(Bits b) {
    const bool normal = (b.signExponent & 0x7FFF) != 0;
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    b.significand = normal ? b.significand | integerBit : b.significand & ~integerBit;
    return b;
}

void same(Bits hard, Bits soft) {
    if (!(hard == soft)) std::abort();
}

void sameFloat(float hard, float soft) {
    std::uint32_t h = 0, s = 0;
    std::memcpy(&h, &hard, 4);
    std::memcpy(&s, &soft, 4);
    if (h != s) std::abort();
}

void sameDouble(double hard, double soft) {
    std::uint64_t h = 0, s = 0;
    std::memcpy(&h, &hard, 8);
    std::memcpy(&s, &soft, 8);
    if (h != s) std::abort();
}

// Within one unit in the last place (NaN matching NaN).
void close(Hard hard, SoftWide soft) {
    const Hard s = hardOf(bitsOf(soft));
    if (std::isnan(hard) && std::isnan(s)) return;
    if (hard == s) return;
    if (std::nextafter(hard, s) != s) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t operandSize = 10;
    if (size < 1 + 2 * operandSize) return 0;
    const std::uint8_t choice = data[0];
    Bits a, b;
    std::memcpy(&a.significand, data + 1, 8);
    std::memcpy(&a.signExponent, data + 9, 2);
    std::memcpy(&b.significand, data + 11, 8);
    std::memcpy(&b.signExponent, data + 19, 2);
    a = canonical(a);
    b = canonical(b);
    const Hard ha = hardOf(a), hb = hardOf(b);
    const SoftWide sa = softOf(a), sb = softOf(b);
    switch (choice % 16) {
        case 0:
            same(bitsOf(ha + hb), bitsOf(sa + sb));
            break;
        case 1:
            same(bitsOf(ha - hb), bitsOf(sa - sb));
            break;
        case 2:
            same(bitsOf(ha * hb), bitsOf(sa * sb));
            break;
        case 3:
            same(bitsOf(ha / hb), bitsOf(sa / sb));
            break;
        case 4:
            same(bitsOf(std::sqrt(ha)), bitsOf(vk::sqrt(sa)));
            break;
        case 5:
            same(bitsOf(std::floor(ha)), bitsOf(vk::floor(sa)));
            same(bitsOf(std::nearbyint(ha)), bitsOf(vk::nearbyInt(sa)));
            break;
        case 6:
            if ((ha < hb) != (sa < sb) || (ha == hb) != (sa == sb) || (ha <= hb) != (sa <= sb)) {
                std::abort();
            }
            break;
        case 7:
            sameFloat(static_cast<float>(ha), static_cast<float>(sa));
            sameDouble(static_cast<double>(ha), static_cast<double>(sa));
            break;
        case 8: {
            float f = 0;
            double d = 0;
            std::memcpy(&f, data + 1, 4);
            std::memcpy(&d, data + 11, 8);
            same(bitsOf(static_cast<Hard>(f)), bitsOf(SoftWide(f)));
            same(bitsOf(static_cast<Hard>(d)), bitsOf(SoftWide(d)));
            std::int64_t i = 0;
            std::memcpy(&i, data + 1, 8);
            same(bitsOf(static_cast<Hard>(i)), bitsOf(SoftWide(i)));
            break;
        }
        case 9:
            close(std::log(ha), vk::log(sa));
            break;
        case 10:
            close(std::log2(ha), vk::log2(sa));
            break;
        case 11:
            close(std::exp(ha), vk::exp(sa));
            break;
        case 12:
            close(std::pow(ha, hb), vk::pow(sa, sb));
            break;
        case 13:
            // The sine is reduced exactly only for arguments of moderate size.
            if (std::fabs(ha) < 0x1p20L) {
                close(std::sin(ha), vk::sin(sa));
                close(std::cos(ha), vk::cos(sa));
            }
            break;
        default:
            if (std::fabs(ha) < 0x1p62L) {
                const auto hi = static_cast<std::int64_t>(ha);
                const auto si = static_cast<std::int64_t>(sa);
                if (hi != si) std::abort();
            }
            break;
    }
    return 0;
}
