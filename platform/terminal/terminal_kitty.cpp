#include "platform/terminal/terminal_kitty.hpp"

#include <zlib.h>

#include <vector>

namespace vk {

namespace {

constexpr std::size_t chunkSize = 4096;  // the protocol's largest payload per escape
constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += base64Digits[(v >> 18) & 63];
        out += base64Digits[(v >> 12) & 63];
        out += base64Digits[(v >> 6) & 63];
        out += base64Digits[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
        out += base64Digits[(v >> 18) & 63];
        out += base64Digits[(v >> 12) & 63];
        out += two ? base64Digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

bool answerReportsKitty(std::string_view answers) {
    return answers.find("\033_Gi=31;OK") != std::string_view::npos;
}

std::string encodeKitty(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int columns,
                        int rows) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint8_t p : image.pixels) {
        const Rgb& c = colors[p & 3];
        rgb.push_back(c.r);
        rgb.push_back(c.g);
        rgb.push_back(c.b);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    const std::string payload = base64(packed);

    std::string out(kittyDelete());
    const std::string header = "a=T,i=1,f=24,o=z,s=" + std::to_string(GraphicsImage::width) +
                               ",v=" + std::to_string(GraphicsImage::height) +
                               ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) +
                               ",C=1,q=2";
    for (std::size_t at = 0; at < payload.size() || at == 0; at += chunkSize) {
        const bool last = at + chunkSize >= payload.size();
        out += "\033_G";
        if (at == 0) out += header + ",";
        out += last ? "m=0;" : "m=1;";
        out.append(payload, at, chunkSize);
        out += "\033\\";
    }
    return out;
}

std::string_view kittyDelete() {
    return "\033_Ga=d,d=I,i=1,q=2\033\\";
}

}  // namespace vk
