/*
 * Turns a class-wide request into typed text. frame sees isText and calls take_request, which
 * copies the request into this object and restarts DisplayTimer; that routine then lengthens the
 * label by one unit per wait. IndexNo, FontNo and color are read in the frame that sees isText, so
 * they must be set by then.
 */
#include "missions/ActiveText.h"

#include "missions/MissionSteps.h"
#include "missions/TextUnits.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace {
// Colour names a request may give; others leave the label's colour.
bool named_color(const std::string& name, engine::Color& out) {
    // The match is exact, case included, and out is written only when a name matches.
    if (name == "Red")
        out = {1, 0, 0, 1};
    else if (name == "Green")
        out = {0, 1, 0, 1};
    else if (name == "Yellow")
        out = {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    else
        return false;
    return true;
}
}  // namespace

const std::string* ActiveText::current_text(const char* step) {
    if (stringIndex >= 0 && stringIndex < static_cast<int>(strings.size())) return &strings[stringIndex];
    engine::log::error(std::string("ActiveText.strings has no entry ") + std::to_string(stringIndex) + " (" +
                       step + ")");
    return nullptr;
}

void ActiveText::start() {
    const std::string* text = current_text("start");
    // Counted in UTF-16 units, the same measure DisplayTimer types by.
    myLength = text ? missions::utf16_length(*text) : 0;
    // The class-wide flags can still hold values from an earlier scene, so they are set afresh.
    isText = false;
    textClear = false;
    textArea->text.clear();
    isLevel = true;
    CompCheck = true;
}

void ActiveText::frame() {
    if (isText) take_request();
    // Turning isLevel off makes this happen once after each start.
    if (characterIndex > myLength && isLevel) {
        isLevel = false;
        CompCheck = false;
    }
    if (textClear) {
        textClear = false;
        textArea->text.clear();
    }
}

void ActiveText::take_request() {
    isText = false;
    textArea->text.clear();
    characterIndex = 0;
    stringIndex = IndexNo;
    // When the lookup gives null, the label keeps its font.
    if (auto* f = missions::table_entry(font, FontNo, "ActiveText.font")) textArea->font = *f;
    engine::Color c;
    if (named_color(color, c)) textArea->color = c;
    // A new request replaces the text being typed.
    stop_routines("DisplayTimer");
    start_routine("DisplayTimer", DisplayTimer());
}

engine::Routine ActiveText::DisplayTimer() {
    for (;;) {
        const std::string* text = current_text("typing");
        // Ending only past the length lets the whole text appear: 3 units show prefixes of 0, 1, 2
        // and 3, and the routine ends at 4.
        if (!text || characterIndex > missions::utf16_length(*text)) co_return;
        co_await engine::wait_seconds(missions::wait_of(speed));
        // Looked up again because strings or stringIndex may have changed during the wait.
        text = current_text("typing");
        if (!text) co_return;
        textArea->text = missions::utf16_prefix(*text, characterIndex);
        ++characterIndex;
    }
}

REGISTER_COMPONENT(ActiveText) {
    t.static_field("isText", &ActiveText::isText);
    t.static_field("textClear", &ActiveText::textClear);
    t.static_field("isLevel", &ActiveText::isLevel);
    t.static_field("CompCheck", &ActiveText::CompCheck);
    t.static_field("IndexNo", &ActiveText::IndexNo);
    t.static_field("FontNo", &ActiveText::FontNo);
    t.static_field("color", &ActiveText::color);
    t.field("textArea", &ActiveText::textArea);
    t.field("strings", &ActiveText::strings);
    t.field("speed", &ActiveText::speed);
    t.field("font", &ActiveText::font);
    t.field("stringIndex", &ActiveText::stringIndex);
    t.field("characterIndex", &ActiveText::characterIndex);
    t.field("myLength", &ActiveText::myLength);
}
