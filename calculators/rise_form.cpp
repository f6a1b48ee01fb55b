/*
 * Runs a five-row form in which four typed values lead to the fifth. The caller supplies the
 * labels and unit factors, pointers to the quantities, and a callback that does the solving;
 * entries are stored through the pointers, and the display reads them back after the callback.
 */
#include "calculators/rise_form.hpp"

#include "calculators/calculator_screen.hpp"

namespace vk {

namespace {
constexpr float firstRow = 17;
}

// The fields array is kept by reference and must outlive the form; the pointers are copied, but
// the floats they point to must outlive it too.
RiseForm::RiseForm(OptionContext& context, const std::array<RiseField, riseFieldCount>& fields,
                   const std::array<float*, riseFieldCount>& values)
    : context_(context), fields_(fields), values_(values) {}

void RiseForm::printForm() {
    std::array<std::string_view, riseFieldCount> labels;
    for (std::size_t i = 0; i < riseFieldCount; ++i) labels[i] = fields_[i].label;
    printEntryForm(context_, "Enter 4 known values. Press <ENTER> to skip the unknown.", labels);
    EntryPositions& positions = context_.positions;
    positions.entryRow = firstRow;
    positions.entryColumn = 50;
    positions.resultColumn = 51;
}

// The row is an offset from entryRow, which stays at 17, so fields can be entered in any order.
void RiseForm::enter(std::size_t field) {
    const EntryPositions& positions = context_.positions;
    locateAt(context_.console.screen(), Wide{positions.entryRow} + field, positions.entryColumn);
    *values_[field] = toSingle(divide(enterValue(context_), fields_[field].unitsPerBase));
}

void RiseForm::showKnown() {
    for (std::size_t i = 0; i < riseFieldCount; ++i) {
        const float held = *values_[i];
        if (!(held > 0)) continue;
        const Wide shown = Wide{held} * fields_[i].unitsPerBase;
        const Number value =
            fields_[i].shownAs64Bit ? Number{toDouble(shown)} : Number{toSingle(shown)};
        showResult(context_, Wide{firstRow} + i, value);
    }
}

void RiseForm::run(const std::function<void()>& applySteps) {
    constexpr std::size_t lastField = riseFieldCount - 1;
    printForm();
    for (std::size_t field = 0; field < lastField; ++field) enter(field);
    applySteps();
    showKnown();
    // Tested after the steps, which may already have filled it.
    if (*values_[lastField] == 0) {
        enter(lastField);
        applySteps();
        showKnown();
    }
    context_.waiter.waitKeyOrClick();
}

}  // namespace vk
