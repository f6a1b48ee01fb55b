// Option 1: both reference pages, the waits between them and the way back to
// the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/script_runner.hpp"
#include "support/shots.hpp"

namespace vk {
namespace {

// One entry is one screen row, 25 in all. Neighbouring literals with no comma between them join
// into a single row, so a comma added or lost there changes the row count. The wording is compared
// character by character, so an edit here must match what the program prints.
const std::vector<std::string> pageOne = {
    " Basic electrical laws and formulas:",
    "",
    " SI unit of electricity is the Coulomb (Q). One Coulomb per second = 1 "
    "Ampere",
    " Constant current verses capacitor voltage      Q = CE = IT",
    " Constant voltage verses inductor current       Q = LI = ET  (if R=0)",
    " Stored energy in a capacitor (Joules)          J = CE^2/2",
    " Stored energy in a inductor (Joules)           J = LI^2/2",
    " Instantaneous inductor current (rise)          i = (E/R) (1- "
    "e^((-T*R)/L))",
    " Instantaneous capacitor voltage (rise)        ei = E - (E * e^(-T/( "
    "R*C)))",
    " Decibel comparison - power dB = 10 Log (P2/P1), voltage dB = 20 Log "
    "(E2/E1)",
    " I (Amperes) = E (Volts) / R (Ohms)  or         E = IR or R = E/I",
    " I (Amperes) = P (Watts) / E (Volts) or         P = IE or P=I^2 R or "
    "P=E^2/R",
    " Total series resistance     (Ohms)            Rt = R1+R2+R3+R4+...",
    " Total parallel resistance   (Ohms)            Rt = 1/((1/R1)+(1/R2)+...)",
    " Total series inductance     (Henrys)          Lt = L1+L2+L3+L4+...",
    " Total parallel inductance   (Henrys)          Lt = 1/((1/L1)+(1/L2)+...)",
    " Total series capacitance    (Farads)          Ct = 1/((1/C1)+(1/C2)+...)",
    " Total parallel capacitance  (Farads)          Ct = C1+C2+C3+C4+...",
    " Inductive reactance         (Ohms)            Xl = 2 Pi F L",
    " Capacitive reactance        (Ohms)            Xc = 1/(2 Pi F C)",
    " Series impedance            (Ohms)             Z = (R^2 + X^2)^.5",
    " Parallel impedance          (Ohms)             Z = RX / (R^2 + X^2)^.5",
    " Resonant frequency          (Hertz)            F = 1/(2 Pi (LC)^.5)",
    "",
    "                             Press any key for next",
};

// Again 25 rows, with the prompt on the last one. Long rows are split over two literals only to
// keep the source lines short.
const std::vector<std::string> pageTwo = {
    " Transformers:",
    " Transformer primary/secondary voltages        Es = (Ns/Np)  Ep",
    " Transformer primary/secondary currents        Ip = (Ns/Np)  Is",
    " Transformer power in verses power out     P(out) = (efficiency factor) "
    "P(in)",
    " Ideal transformer impedance ratio             Zp = Zs (Np/Ns)^2",
    "",
    " Conversion factors for fractional and multiple units:",
    " Kilo  = 1000       Mega  = 1,000,000      Giga = 1,000,000,000",
    " Milli = 1/1000     Micro = 1/1,000,000    Nano = 1/1,000,000,000",
    " Tera  = 1,000,000,000,000                 Pico = 1/1,000,000,000,000",
    "",
    " Relative resistance of metals compared to copper (copper=1)",
    " Aluminum = 1.6   Brass  = 3.7-4.9   Chromium = 1.8   Gold = 1.4    Iron "
    "= 5.7",
    " Lead     = 12.8  Nickel = 5.1       Silver   = 0.94  Tin  = 6.7    Zinc "
    "= 3.4",
    "",
    " Color codes: Black=0   Brown=1  Red=2    Orange=3  Yellow=4    Green=5  "
    "Blue=6",
    "              Violet=7  Gray=8   White=9  Gold=5%   Silver=10%  None=20%",
    " Third band is multiplier, BROWN,BLACK,ORANGE,GOLD = 10 * 10^3 = (10K) "
    "+/- 5%",
    "",
    " Copper wire table: Gauge / Turns per enamel inch / Resistance per 1000 "
    "ft.",
    " 10/9.6/1.018    12/12/1.619     14/15/2.575     16/19/4.1       "
    "18/23.6/5.5",
    " 20/29.4/10.35   22/37/16.46     24/46.3/26.2    26/58/41.6      "
    "28/72.7/66.2",
    " 30/90.5/105     32/113/167      34/143/266      36/175/423      "
    "38/224/673",
    "",
    "                            Press any key for menu",
};

using test::shotNamed;

// Compares a whole screen, text and colour. The ASSERTs return from this helper only, so the
// calling test goes on to its next check.
void expectPage(const Shot& shot, const std::vector<std::string>& page) {
    ASSERT_EQ(shot.mode, 0);
    // The row counts must agree before the loop, which uses one index for both the shot and the
    // expected page.
    ASSERT_EQ(shot.rows.size(), page.size());
    for (std::size_t row = 0; row < page.size(); ++row) {
        std::string line = page[row];
        // The tables leave out trailing blanks, while a shot's row is the full 80 columns. Padding
        // also proves that nothing is left over to the right of the text. These rows are plain
        // ASCII, so bytes and columns agree.
        line.resize(80, ' ');
        EXPECT_EQ(shot.rows[row], line) << "row " << row + 1;
        // All cells of a page share one attribute, blank cells included. The first wrong cell ends
        // the check, so a wrong colour does not print a failure for each of the 80 columns.
        for (int attribute : shot.attributes[row]) ASSERT_EQ(attribute, 0x1F) << "row " << row + 1;
    }
}

// Recognises the menu by the title in its third row. It searches the row instead of naming a
// column, so the bytes of the frame character before the title do not matter.
bool isMenu(const Shot& shot) {
    return shot.mode == 0 && shot.rows[2].find("VKIT 2.0") != std::string::npos;
}

TEST(ReferencePages, BothPagesTurnedByKeys) {
    // The 1 chooses the option, x turns page one and Enter leaves page two. Each shot is taken
    // while the program waits on the screen it names.
    const auto shots = runScript("1{Shot one}x{Shot two}{Enter}{Shot menu}");
    expectPage(shotNamed(shots, "one"), pageOne);
    // The bottom line is printed with no line end: nothing scrolls.
    EXPECT_EQ(shotNamed(shots, "one").cursor, (TextPosition{25, 52}));
    expectPage(shotNamed(shots, "two"), pageTwo);
    // The prompt is 28 blanks and 22 characters, which end in column 50, so the cursor rests in
    // 51. Page one has one blank more and so ends at 52.
    EXPECT_EQ(shotNamed(shots, "two").cursor, (TextPosition{25, 51}));
    const Shot menu = shotNamed(shots, "menu");
    EXPECT_TRUE(isMenu(menu));
    EXPECT_EQ(menu.cursor, (TextPosition{15, 1}));
}

// The two clicks land far apart, at row 3 and at row 20, and each turns exactly one page, so the
// place of a click does not matter here.
TEST(ReferencePages, ClicksTurnThePages) {
    const auto shots = runScript("1{Click 3 3}{Shot two}{Click 20 70}{Shot menu}");
    expectPage(shotNamed(shots, "two"), pageTwo);
    EXPECT_TRUE(isMenu(shotNamed(shots, "menu")));
}

// shotNamed returns a copy, so `menu` stays valid after the temporary list of shots is gone.
TEST(ReferencePages, KeyThatLeavesPageTwoSelectsNothing) {
    // Typed ahead: "x" turns page 1 and "2" leaves page 2; the menu then waits
    // untouched.
    const Shot menu = shotNamed(runScript("1x2{Shot menu}"), "menu");
    EXPECT_TRUE(isMenu(menu));
    // This is the cursor position of an untouched menu, the same one that the test turning pages
    // by keys finds.
    EXPECT_EQ(menu.cursor, (TextPosition{15, 1}));
    // Rows count from 0 here, so this compares row 15 with row 14. Had the 2 been taken as a
    // choice, row 15 would show the prompt of option 2.
    EXPECT_EQ(menu.rows[14], menu.rows[13]);  // row 15 holds only the frame sides
}

}  // namespace
}  // namespace vk
