/*
 * Encodes the graphics screen as a palette PNG and wraps it in kitty escape sequences. encodeKitty
 * drives the work: palettePng packs and compresses the pixels, base64 makes the result printable,
 * and the text is then cut into chunks behind a delete command. A zlib failure travels up as an
 * empty PNG and then an empty string, so in that case not even the delete is sent. No state is
 * kept between calls.
 */
#include "platform/terminal/terminal_kitty.hpp"

#include <zlib.h>

#include <vector>

namespace vk {

namespace {

// A multiple of 4, so each chunk but the last holds whole base64 groups.
constexpr std::size_t chunkSize = 4096;  // the protocol's largest payload per escape
constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<unsigned char>& bytes) {
    std::string out;
    // Rounds up to whole groups of four digits: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += base64Digits[(v >> 18) & 63];
        out += base64Digits[(v >> 12) & 63];
        out += base64Digits[(v >> 6) & 63];
        out += base64Digits[v & 63];
    }
    // One byte left over gives two digits and "==", two bytes give three digits and "=". The
    // missing low bits are zero.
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

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    // The highest byte goes first, as PNG requires: 320 becomes 0, 0, 1, 64.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void appendChunk(std::vector<unsigned char>& out, std::string_view type,
                 const std::vector<unsigned char>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC starts at typeAt because it leaves out the length field. The inner call only yields
    // zlib's starting value.
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The screen as a PNG of four palette colours, two bits a pixel, each row unfiltered; empty
// when zlib fails.
std::vector<unsigned char> palettePng(const GraphicsImage& image,
                                      const std::array<Rgb, 4>& colors) {
    constexpr int rowBytes = GraphicsImage::width / 4;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>((rowBytes + 1) * GraphicsImage::height));
    const std::uint8_t* pixel = image.pixels.data();
    for (int y = 0; y < GraphicsImage::height; ++y) {
        raw.push_back(0);  // filter type: none
        for (int x = 0; x < rowBytes; ++x, pixel += 4) {
            // The leftmost pixel takes the highest bits: colours 1, 2, 3, 0 pack to 64 + 32 + 12 +
            // 0 = 108. The masks keep a larger pixel value from spilling into its neighbours.
            raw.push_back(static_cast<unsigned char>(((pixel[0] & 3) << 6) | ((pixel[1] & 3) << 4) |
                                                     ((pixel[2] & 3) << 2) | (pixel[3] & 3)));
        }
    }
    // The worst-case size, so the output buffer can't be too small. compress2 replaces it with the
    // size used, and the resize then cuts off the unused tail that would otherwise end up in IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian(header, GraphicsImage::width);
    appendBigEndian(header, GraphicsImage::height);
    // 2 bits a pixel, palette colours, deflate, no filtering across rows, no interlace.
    for (const int field : {2, 3, 0, 0, 0}) header.push_back(static_cast<unsigned char>(field));
    appendChunk(png, "IHDR", header);
    std::vector<unsigned char> palette;
    for (const Rgb& c : colors) {
        palette.push_back(c.r);
        palette.push_back(c.g);
        palette.push_back(c.b);
    }
    appendChunk(png, "PLTE", palette);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace

bool answerReportsKitty(std::string_view answers) {
    return answers.find("\033_Gi=31;OK") != std::string_view::npos;
}

std::string encodeKitty(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int columns,
                        int rows) {
    const std::vector<unsigned char> png = palettePng(image, colors);
    if (png.empty()) return {};
    const std::string payload = base64(png);

    std::string out(kittyDelete());
    // Only the first chunk carries these settings. C=1 keeps the cursor in place, and q=2 silences
    // the terminal's replies, which would otherwise arrive among the keys.
    const std::string header =
        "a=T,i=1,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2";
    for (std::size_t at = 0; at < payload.size() || at == 0; at += chunkSize) {
        // With >= a payload of exactly 8192 characters ends at its second chunk, with no empty
        // third one.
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
