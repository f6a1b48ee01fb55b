/*
 * Runs a loop that takes one key, changes the line in memory, then repaints the text screen from
 * the first character that differs. effectOf maps the key to an action, apply carries it out,
 * redraw echoes the result and placeCursorAt puts the cursor back. redraw has to come before
 * placeCursorAt, because that is where a new character gets its entry in cells_. During an edit
 * cells_ does not shrink with the line, so positions already used are written again when the line
 * grows back.
 */
#include "console/line_editor.hpp"

#include <algorithm>
#include <array>

#include "console/characters.hpp"
#include "console/console.hpp"

namespace vk {

namespace {

using Action = LineEditor::Action;

// Keys are numbered by their code, extended keys by 256 + scan code.
constexpr int extended(int scanCode) {
    // Keeps scan codes apart from character codes: Del, scan code 83, becomes 339, while plain 83
    // is the letter S.
    return 256 + scanCode;
}

struct KeyRule {
    int first;
    int last;
    Action action;
    bool endsInsert;
};

// Codes without a rule, such as 7, 12 and 28 to 31, fall through to otherKey and beep. The ranges
// do not overlap, so their order does not matter; a new rule that overlaps one would make it
// matter, as effectOf takes the first match.
constexpr std::array keyRules = {
    KeyRule{32, 255, Action::typeCharacter, false},
    // Control characters that are entered like characters: Ctrl+A, D, O, P, Q, S, V to Z.
    KeyRule{1, 1, Action::typeCharacter, false}, KeyRule{4, 4, Action::typeCharacter, false},
    KeyRule{15, 17, Action::typeCharacter, false}, KeyRule{19, 19, Action::typeCharacter, false},
    KeyRule{22, 26, Action::typeCharacter, false}, KeyRule{8, 8, Action::backspace, false},
    KeyRule{extended(83), extended(83), Action::deleteCharacter, false},
    KeyRule{extended(75), extended(75), Action::left, true},
    KeyRule{extended(77), extended(77), Action::right, true},
    KeyRule{extended(71), extended(71), Action::home, true}, KeyRule{11, 11, Action::home, true},
    KeyRule{extended(79), extended(79), Action::end, true}, KeyRule{14, 14, Action::end, true},
    KeyRule{extended(115), extended(115), Action::wordLeft, true},
    KeyRule{2, 2, Action::wordLeft, true},
    KeyRule{extended(116), extended(116), Action::wordRight, true},
    KeyRule{6, 6, Action::wordRight, true},
    KeyRule{extended(117), extended(117), Action::deleteToEnd, true},
    KeyRule{5, 5, Action::deleteToEnd, true}, KeyRule{27, 27, Action::eraseLine, true},
    KeyRule{21, 21, Action::eraseLine, true},
    KeyRule{extended(82), extended(82), Action::toggleInsert, false},
    KeyRule{18, 18, Action::toggleInsert, false}, KeyRule{9, 9, Action::tab, false},
    KeyRule{13, 13, Action::enter, true}, KeyRule{3, 3, Action::userBreak, false},
    KeyRule{10, 10, Action::nothing, true},   // Ctrl+J
    KeyRule{20, 20, Action::nothing, false},  // Ctrl+T: no function-key line on this console
    KeyRule{extended(59), extended(68), Action::nothing, false},    // F1 to F10
    KeyRule{extended(133), extended(134), Action::nothing, false},  // F11, F12
};

constexpr LineEditor::KeyEffect otherKey{Action::refuse, false};

int keyNumber(const std::string& key) {
    // The cast keeps codes 128 to 255 positive where char is signed; as negative numbers they
    // would match no rule.
    if (key.size() == 1) return static_cast<std::uint8_t>(key[0]);
    if (key.size() == 2 && key[0] == '\0') return extended(static_cast<std::uint8_t>(key[1]));
    return -1;
}

bool isWordCharacter(char c) {
    return isLetter(c) || isDigit(c);
}

std::size_t firstDifference(const std::string& a, const std::string& b) {
    const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(ai - a.begin());
}

constexpr int viewportLastRow = 24;

}  // namespace

LineEditor::KeyEffect LineEditor::effectOf(const std::string& key) {
    const int number = keyNumber(key);
    for (const KeyRule& rule : keyRules) {
        if (number >= rule.first && number <= rule.last) return {rule.action, rule.endsInsert};
    }
    return otherKey;
}

LineEditor::LineEditor(Console& console) : console_(console) {}

std::string LineEditor::edit() {
    line_.clear();
    cursor_ = 0;
    insert_ = false;
    origin_ = console_.screen().cursor();
    cells_.clear();
    shown_ = 0;
    for (;;) {
        const std::string key = nextKey();
        const KeyEffect effect = effectOf(key);
        // Kept to find where the repaint starts: Backspace at cursor 2 of "abcd" leaves "acd", the
        // first difference is 1, and redraw writes c, d and a blank. A key that just moves the
        // cursor gives no difference and repaints nothing.
        const std::string before = line_;
        const bool done = apply(effect.action, key.size() == 1 ? key[0] : 0);
        if (effect.endsInsert) insert_ = false;
        redraw(firstDifference(before, line_));
        if (done) {
            placeCursorAt(line_.size());
            return line_;
        }
        placeCursorAt(cursor_);
    }
}

std::string LineEditor::nextKey() {
    TextScreen& screen = console_.screen();
    for (;;) {
        // Checked on every pass, so that an interrupt is noticed while waiting for a key as well
        // as between keys.
        console_.checkInterrupts();
        std::string key = console_.devices().takeKey();
        if (!key.empty()) {
            screen.hideCursor();
            return key;
        }
        screen.showCursor(insert_ ? CursorShape::lowerHalf : CursorShape::underline);
        console_.idle();
    }
}

bool LineEditor::apply(Action action, std::uint8_t code) {
    switch (action) {
        case Action::typeCharacter:
            typeCharacter(code);
            break;
        case Action::backspace:
            if (line_.empty()) break;
            // At the start of the line Backspace deletes the first character instead, and the
            // cursor stays at 0.
            if (cursor_ == 0) {
                line_.erase(0, 1);
            } else {
                line_.erase(cursor_ - 1, 1);
                --cursor_;
            }
            break;
        case Action::deleteCharacter:
            if (cursor_ < line_.size()) line_.erase(cursor_, 1);
            break;
        case Action::left:
            if (cursor_ > 0) --cursor_;
            break;
        case Action::right:
            if (cursor_ < line_.size()) {
                ++cursor_;
            } else {
                typeCharacter(' ');
            }
            break;
        case Action::home:
            cursor_ = 0;
            break;
        case Action::end:
            cursor_ = line_.size();
            break;
        // Skips the gap first and then the word, and so lands on a word's first character: in "ab
        // cd" from 5 to 3, then to 0.
        case Action::wordLeft:
            while (cursor_ > 0 && !isWordCharacter(line_[cursor_ - 1])) --cursor_;
            while (cursor_ > 0 && isWordCharacter(line_[cursor_ - 1])) --cursor_;
            break;
        // Skips the rest of the word first and then the gap: in "ab, cd" from 0 to 4.
        case Action::wordRight:
            while (cursor_ < line_.size() && isWordCharacter(line_[cursor_])) ++cursor_;
            while (cursor_ < line_.size() && !isWordCharacter(line_[cursor_])) ++cursor_;
            break;
        case Action::deleteToEnd:
            line_.erase(cursor_);
            break;
        case Action::eraseLine:
            line_.clear();
            cursor_ = 0;
            break;
        case Action::toggleInsert:
            insert_ = !insert_;
            break;
        case Action::tab: {
            // Stops count from the start of the line, not from the screen's left edge: cursor 3
            // goes to 8, and 8 goes to 16. Without insert mode the blanks replace what they pass
            // over. The loop also ends when typeCharacter reports a full line.
            const std::size_t stop = (cursor_ / 8 + 1) * 8;
            while (cursor_ < stop && typeCharacter(' ')) {
            }
            break;
        }
        case Action::enter:
            return true;
        case Action::userBreak:
            console_.userBreak();
            break;
        case Action::nothing:
            break;
        case Action::refuse:
            console_.devices().beep();
            break;
    }
    return false;
}

// False when the line is full and the character was dropped with a beep.
bool LineEditor::typeCharacter(std::uint8_t code) {
    const char c = static_cast<char>(code);
    // Overwriting does not lengthen the line, so it still works at maxLength.
    if (!insert_ && cursor_ < line_.size()) {
        line_[cursor_++] = c;
        return true;
    }
    if (line_.size() >= maxLength) {
        console_.devices().beep();
        return false;
    }
    line_.insert(cursor_++, 1, c);
    return true;
}

// Shows the line from `from` on, blanking cells that a shorter line no longer uses. Cells
// already shown are rewritten in place; new ones continue by the character rule, which wraps and
// scrolls the screen.
void LineEditor::redraw(std::size_t from) {
    TextScreen& screen = console_.screen();
    const std::size_t upto = std::max(line_.size(), shown_);
    for (std::size_t i = from; i < upto; ++i) {
        const auto code = static_cast<std::uint8_t>(i < line_.size() ? line_[i] : ' ');
        if (i < cells_.size()) {
            const TextPosition at = cells_[i];
            if (at.row < 1) continue;  // scrolled off the top
            screen.locate(at.row, at.column);
            screen.putCharacter(code);
            continue;
        }
        screen.placeCursor(
            cells_.empty() ? origin_ : TextPosition{cells_.back().row, cells_.back().column + 1});
        const TextPosition before = screen.cursor();
        // Has to be worked out before printing, while the cursor still stands past the last
        // column; putCharacter then wraps and moves it.
        const bool scrolls = before.column > screen.width() && before.row >= viewportLastRow;
        screen.putCharacter(code);
        // The old cells are shifted before the new one is added, since the new position is read
        // after the scroll and is already right.
        if (scrolls) shiftForScroll();
        const TextPosition after = screen.cursor();
        // Read back from the cursor because a wrap moves the character: at width 40, one due at
        // column 41 of row 5 lands in row 6, column 1.
        cells_.push_back({after.row, after.column - 1});
    }
    shown_ = line_.size();
}

// Rows 1 to 24 moved up one row; row 25 stays where it is.
void LineEditor::shiftForScroll() {
    const auto shift = [](TextPosition& at) {
        // Rows may drop to 0 or below; redraw and placeCursorAt skip those.
        if (at.row <= viewportLastRow) --at.row;
    };
    shift(origin_);
    for (TextPosition& at : cells_) shift(at);
}

// The cursor on character `index`, or just after the last character (pending wrap included).
void LineEditor::placeCursorAt(std::size_t index) {
    TextScreen& screen = console_.screen();
    TextPosition at = origin_;
    if (index < line_.size()) {
        at = cells_[index];
    } else if (index > 0) {
        // After a character in the last column this is one column past the width, which keeps the
        // wrap pending instead of starting the next row.
        at = {cells_[index - 1].row, cells_[index - 1].column + 1};
    }
    if (at.row < 1) return;
    screen.placeCursor(at);
}

}  // namespace vk
