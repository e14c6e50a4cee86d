#pragma once
// Runs scenario scripts against the engine, headless: one command a line,
// `#` starts a comment (a whole line, or a lone `#` token and the rest of the
// line; `#Tag` is a tag reference). Failed checks print
// "FILE:LINE: expected ..., got ..." and the run goes on; the run ends with
// one line "N passed, N failed". A game that quits ends the run (a failure
// when commands were left).
//
// Time (1/60 s frames of the real game loop):
//   frames N · wait SECONDS (scaled game time; gives up after an hour of
//   unscaled time) · wait-real SECONDS · wait-until CHECK [ARGS] TIMEOUT
//   (a check below without its `expect-` word, or `Class.field OP VALUE`;
//   TIMEOUT in unscaled seconds; checked before each frame)
// Acts:
//   load NAME (requested as the game does; then the frame that applies it and the
//   new scene's first frame, so its starts have run)
//   tap REF (Button::tap) · press REF / release REF (Slider::press/release;
//   other controls through the input path at their centre, when a finger
//   there would reach them)
//   call Class.Operation [ARG] (a bound operation on the one active behaviour)
//   set-int KEY V · set-float KEY V · mark (log checks look after this point)
// Checks:
//   expect-active REF true|false (active in the hierarchy)
//   expect-text REF "TEXT" · expect-interactable REF true|false (the Button component enabled and
//   interactable, shown or not)
//   expect-int KEY V · expect-float KEY V
//   expect Class.field OP VALUE (OP == != < <= > >=; field or field[i]; VALUE a
//     number, true/false, none, "text", another Class.field[i], or an object REF)
//   expect-log "LINE" · expect-no-log "LINE" (exact lines since the start or mark)
//   expect-scene NAME (case ignored) · expect-timescale V · expect-volume V
// Floats are equal within 1e-6 times the larger of 1 and the values. REF forms
// are listed at ScriptContext::resolve_object.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tractor {

struct ScriptResult {
    int passed = 0;
    int failed = 0;
};

// Splits one line into tokens. Double quotes group a token; inside them `\n`
// is a line break, `\"` a quote and `\\` a backslash. False with `err` set
// on an unclosed quote.
bool tokenize_script_line(const std::string& line, std::vector<std::string>& tokens,
                          std::vector<bool>& quoted, std::string& err);

ScriptResult run_script_text(engine::Engine& engine, const std::string& text, const std::string& file,
                             std::ostream& out);
// An unreadable file counts as one failure, and so does one that is not a
// regular file (a FIFO, a device) or is longer than kMaxScriptBytes. A
// byte-order mark at its start is skipped.
inline constexpr size_t kMaxScriptBytes = 1 << 20;
ScriptResult run_script_file(engine::Engine& engine, const std::string& path, std::ostream& out);

}  // namespace tractor
