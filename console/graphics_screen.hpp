#pragma once
// The 320x200 four-colour graphics screen, its text grid record and the drawing-string pen.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/screen_types.hpp"

namespace vk {

// One point of a curve an option drew on the graphics screen, as the numbers it stands for.
struct CurvePoint {
    float frequencyHz = 0;
    float levelDb = 0;
    bool operator==(const CurvePoint&) const = default;
};

class GraphicsScreen {
  public:
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr int textRows = 25;
    static constexpr int textColumns = 40;

    GraphicsScreen();

    // Every pixel to colour 0, text record and curve emptied, pen to (160,100), turn and prefixes
    // cleared.
    void clear();
    // Background colour (argument mod 16) and palette (odd second argument: 1); 0..255 each.
    void setColors(int background, int palette);

    // Draws one character in its 8x8 text cell (shape colour 3, rest 0) and records it.
    void putCharacter(TextPosition cell, std::uint8_t code);
    // Moves text rows 1..24 (pixel rows 0..191) up 8 pixels; row 24 becomes colour 0.
    void scrollText();

    // Interprets a drawing string from the current pen.
    void drawString(std::string_view commands);

    int pixel(PixelPosition at) const;  // colour number 0..3
    int background() const { return background_; }
    int palette() const { return palette_; }
    // The PC colour (0..15) a colour number is shown in: background, or the palette's bright forms.
    int shownColor(int colorNumber) const;
    // The character last printed in a text cell and still standing there.
    std::optional<std::uint8_t> textAt(TextPosition cell) const;
    PixelPosition pen() const { return {penX_, penY_}; }
    // Every pixel, row by row from the top left.
    const std::array<std::uint8_t, width * height>& pixels() const { return pixels_; }

    // The curve drawn since the screen was cleared, point by point in the order drawn, so that a
    // front end can offer it as data (a table, a shot's numbers) without reading pixels back.
    void addCurvePoint(CurvePoint point) { curve_.push_back(point); }
    const std::vector<CurvePoint>& curve() const { return curve_; }

    // Change tracking: every change to what the screen shows raises the revision, and each text
    // row (8 pixel rows) keeps the revision of its last change.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t rowRevision(int textRow) const { return rowRevisions_[textRow - 1]; }

  private:
    std::array<std::uint8_t, width * height> pixels_{};
    std::array<std::int16_t, textRows * textColumns> text_{};  // -1 when empty
    std::vector<CurvePoint> curve_;
    int background_ = 0;
    int palette_ = 1;
    std::int16_t penX_ = 160;
    std::int16_t penY_ = 100;
    int accumulatorX_ = 128;
    int accumulatorY_ = 128;
    bool turned_ = false;
    float turnC_ = 1, turnP_ = 0, turnQ_ = 0;
    bool blankPrefix_ = false;
    bool returnPrefix_ = false;
    std::uint64_t revision_ = 1;
    std::array<std::uint64_t, textRows> rowRevisions_{};

    void touchAll();
    void touchPixelRow(int y) { rowRevisions_[y / 8] = ++revision_; }

    // Sets one pixel to the drawing colour; pixels off the screen are ignored.
    void plot(PixelPosition at);
    static bool onScreen(PixelPosition at);
    static int cellIndex(TextPosition cell);

    friend class DrawStringInterpreter;
};

}  // namespace vk
