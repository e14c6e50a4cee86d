#include "platform/scenes/SceneJson.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

namespace engine::scenefile {

namespace {

// Where the parser is: the containers it is inside and, in each, the key or
// the index of the element being read.
class JsonPlace {
public:
    JsonPlace(const std::string& label) : label_(label) {}

    bool on_event(int depth, json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= kMaxJsonDepth) fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                frames_.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
                break;
            case json::parse_event_t::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second) fail("duplicate key");
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                element_done();
                break;
            case json::parse_event_t::value: element_done(); break;
        }
        return true;
    }

    std::string where() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (out.size() > 4 * kMaxQuote) return "..." + out.substr(out.size() - kMaxQuote);
            out += f.array ? "[" + std::to_string(f.count) + "]" : (out.empty() ? "" : ".") + printable(f.key);
        }
        return out.empty() ? "top level" : out;
    }

    [[noreturn]] void fail(const std::string& what) const { throw LoadError{label_ + ": " + where() + ": " + what}; }

private:
    struct Frame {
        bool array;
        size_t count;
        std::string key;
        std::set<std::string> keys;
    };

    void element_done() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    const std::string& label_;
    std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at ..." without its tag.
std::string parser_text(const std::exception& e) {
    std::string s = e.what();
    if (s.rfind("[json.exception.", 0) == 0) {
        const size_t end = s.find("] ");
        if (end != std::string::npos) s = s.substr(end + 2);
    }
    return printable(s, 2 * kMaxQuote);
}

// Lines counted from 1, for a NUL byte.
size_t line_of(const std::string& text, size_t pos) {
    size_t line = 1;
    for (size_t i = 0; i < pos; ++i) line += text[i] == '\n';
    return line;
}

}  // namespace

std::string read_scene_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw LoadError{path + ": cannot be read"};
    const std::streamoff size = in.tellg();
    if (size < 0) throw LoadError{path + ": cannot be read"};
    if (static_cast<size_t>(size) > kMaxFileBytes)
        throw LoadError{path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) throw LoadError{path + ": cannot be read"};
    return text;
}

json parse_scene_json(const std::string& text, const std::string& label) {
    // The parser would take a NUL byte for the end of the text and ignore the rest.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        throw LoadError{label + ": line " + std::to_string(line_of(text, nul)) + ": a NUL byte"};
    if (text.size() > kMaxFileBytes)
        throw LoadError{label + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
    JsonPlace place(label);
    try {
        return json::parse(
            text, [&](int depth, json::parse_event_t ev, json& parsed) { return place.on_event(depth, ev, parsed); },
            /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw LoadError{label + ": not valid JSON: " + parser_text(e)};
    } catch (const json::exception& e) {
        // A number too large for a double, among others: say where it is.
        place.fail(parser_text(e));
    }
}

std::string printable(const std::string& s, size_t max) {
    std::string out;
    size_t i = 0;
    for (; i < s.size() && out.size() < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < s.size()) {
        // Never cut a character of several bytes in two.
        if ((static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) {
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
            if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0) out.pop_back();
        }
        out += "...";
    }
    return out;
}

std::string quote(const json& j) {
    if (j.is_string()) return "\"" + printable(j.get_ref<const std::string&>()) + "\"";
    return printable(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace engine::scenefile
