/*
 * Shows two fixed pages of text one after the other, each followed by a wait for a key or click,
 * and then returns to the caller. The pages are tables of string literals: showPage prints them as
 * they stand and nothing is calculated from them. No screen mode, width or colours are set here,
 * so the pages appear in those drawMainMenu selected before the option ran.
 */
#include "shell/reference_pages.hpp"

#include <array>
#include <string_view>

namespace vk {
namespace {

// A page with more strings than this fails to compile; one with fewer ends in empty rows.
constexpr int pageLines = 23;
using PageText = std::array<std::string_view, pageLines>;

// Each page fills rows 1 to 23; row 24 stays empty and the bottom line stands on row 25.
struct ReferencePage {
    // A line must stay within the screen width, since one that wraps takes a second row and pushes
    // the later ones down.
    PageText lines;
    ItemEnd lastLineEnd;
    std::string_view bottomLine;
};

constexpr PageText lawsAndFormulas = {
    " Basic electrical laws and formulas:",
    "",
    " SI unit of electricity is the Coulomb (Q). One Coulomb per second = 1 Ampere",
    " Constant current verses capacitor voltage      Q = CE = IT",
    " Constant voltage verses inductor current       Q = LI = ET  (if R=0)",
    " Stored energy in a capacitor (Joules)          J = CE^2/2",
    " Stored energy in a inductor (Joules)           J = LI^2/2",
    " Instantaneous inductor current (rise)          i = (E/R) (1- e^((-T*R)/L))",
    " Instantaneous capacitor voltage (rise)        ei = E - (E * e^(-T/( R*C)))",
    " Decibel comparison - power dB = 10 Log (P2/P1), voltage dB = 20 Log (E2/E1)",
    " I (Amperes) = E (Volts) / R (Ohms)  or         E = IR or R = E/I",
    " I (Amperes) = P (Watts) / E (Volts) or         P = IE or P=I^2 R or P=E^2/R",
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
};

// In the colour example brown and black are the digits 1 and 0 and orange is 3, so 10 * 10^3 =
// 10,000. In the wire table 10/9.6/1.018 is gauge 10, 9.6 turns and 1.018 ohms.
constexpr PageText tablesAndFactors = {
    " Transformers:",
    " Transformer primary/secondary voltages        Es = (Ns/Np)  Ep",
    " Transformer primary/secondary currents        Ip = (Ns/Np)  Is",
    " Transformer power in verses power out     P(out) = (efficiency factor) P(in)",
    " Ideal transformer impedance ratio             Zp = Zs (Np/Ns)^2",
    "",
    " Conversion factors for fractional and multiple units:",
    " Kilo  = 1000       Mega  = 1,000,000      Giga = 1,000,000,000",
    " Milli = 1/1000     Micro = 1/1,000,000    Nano = 1/1,000,000,000",
    " Tera  = 1,000,000,000,000                 Pico = 1/1,000,000,000,000",
    "",
    " Relative resistance of metals compared to copper (copper=1)",
    " Aluminum = 1.6   Brass  = 3.7-4.9   Chromium = 1.8   Gold = 1.4    Iron = 5.7",
    " Lead     = 12.8  Nickel = 5.1       Silver   = 0.94  Tin  = 6.7    Zinc = 3.4",
    "",
    " Color codes: Black=0   Brown=1  Red=2    Orange=3  Yellow=4    Green=5  Blue=6",
    "              Violet=7  Gray=8   White=9  Gold=5%   Silver=10%  None=20%",
    " Third band is multiplier, BROWN,BLACK,ORANGE,GOLD = 10 * 10^3 = (10K) +/- 5%",
    "",
    " Copper wire table: Gauge / Turns per enamel inch / Resistance per 1000 ft.",
    " 10/9.6/1.018    12/12/1.619     14/15/2.575     16/19/4.1       18/23.6/5.5",
    " 20/29.4/10.35   22/37/16.46     24/46.3/26.2    26/58/41.6      28/72.7/66.2",
    " 30/90.5/105     32/113/167      34/143/266      36/175/423      38/224/673",
};

// The order here is the order shown, and the bottom lines depend on it: the first announces
// another page, the last the menu.
constexpr std::array<ReferencePage, 2> referencePages = {{
    {lawsAndFormulas, ItemEnd::newline, "                             Press any key for next"},
    {tablesAndFactors, ItemEnd::stay, "                            Press any key for menu"},
}};

void showPage(TextScreen& screen, const ReferencePage& page) {
    screen.clearScreen();
    for (int line = 0; line < pageLines; ++line) {
        const bool last = line == pageLines - 1;
        screen.printText(page.lines[line], last ? page.lastLineEnd : ItemEnd::newline);
    }
    // An absolute position makes the bottom line independent of how row 23 ended.
    screen.locate(25, 1);
    // A newline on the bottom row could scroll the page up.
    screen.printText(page.bottomLine, ItemEnd::stay);
}

}  // namespace

void runReferencePages(OptionContext& context) {
    for (const ReferencePage& page : referencePages) {
        showPage(context.console.screen(), page);
        // Which key ended the wait is not looked at, so no key skips the second page.
        context.waiter.waitKeyOrClick();
    }
}

}  // namespace vk
