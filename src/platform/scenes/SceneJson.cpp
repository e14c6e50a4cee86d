#include "platform/scenes/SceneJson.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/log/Log.h"

namespace engine::scenefile {

namespace {

// Where the parser is: the containers it is inside and, in each, the key or
// the index of the element being read.
class JsonPlace {
public:
    explicit JsonPlace(const std::string& label) : label_(label) {}

    void start(bool array) {
        if (frames_.size() >= kMaxJsonDepth)
            fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        frames_.push_back({array, 0, {}, {}});
    }
    void key(const std::string& k) {
        Frame& f = frames_.back();
        f.key = k;
        if (!f.keys.insert(k).second) fail("duplicate key");
    }
    void end() {
        frames_.pop_back();
        value_done();
    }
    void value_done() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    std::string where() const {
        std::string out;
        for (const Frame& f : frames_)
            out +=
                f.array ? "[" + std::to_string(f.count) + "]" : (out.empty() ? "" : ".") + printable(f.key);
        if (out.empty()) return "top level";
        // A deep place keeps its start (the part of the file) and its end.
        if (out.size() > 2 * kMaxQuote)
            out = out.substr(0, kMaxQuote / 2) + "..." + out.substr(out.size() - kMaxQuote / 2);
        return out;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw LoadError{label_ + ": " + where() + ": " + what};
    }

private:
    struct Frame {
        bool array;
        size_t count;
        std::string key;
        std::set<std::string> keys;
    };

    const std::string& label_;
    std::vector<Frame> frames_;
};

std::string parser_text(const std::exception& e);

// The library's own tree builder, with the place kept alongside.
class PlacedReader {
public:
    PlacedReader(json& root, const std::string& label) : dom_(root), place_(label), label_(label) {}

    bool null() { return value(dom_.null()); }
    bool boolean(bool v) { return value(dom_.boolean(v)); }
    bool number_integer(json::number_integer_t v) { return value(dom_.number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return value(dom_.number_unsigned(v)); }
    bool number_float(json::number_float_t v, const std::string& s) { return value(dom_.number_float(v, s)); }
    bool string(std::string& v) { return value(dom_.string(v)); }
    bool binary(json::binary_t& v) { return value(dom_.binary(v)); }
    bool start_object(size_t n) {
        place_.start(false);
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        place_.key(k);
        return dom_.key(k);
    }
    bool end_object() {
        place_.end();
        return dom_.end_object();
    }
    bool start_array(size_t n) {
        place_.start(true);
        return dom_.start_array(n);
    }
    bool end_array() {
        place_.end();
        return dom_.end_array();
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        // A number too large for a double among them: say where it is.
        if (e.id == 406) place_.fail(parser_text(e));
        throw LoadError{label_ + ": not valid JSON: " + parser_text(e)};
    }

private:
    bool value(bool ok) {
        place_.value_done();
        return ok;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    JsonPlace place_;
    const std::string& label_;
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
    // A folder, a device or a pipe named like a scene file is no file to read (a pipe would block).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw LoadError{path + ": not a regular file"};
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
    json root;
    PlacedReader reader(root, label);
    json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    return root;
}

std::string printable(const std::string& s, size_t max) {
    std::string out;
    size_t i = 0;
    for (; i < s.size() && out.size() < max; ++i) log::append_escaped(out, static_cast<unsigned char>(s[i]));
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
    if (j.is_string()) {
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
        std::string q = "\"";
        q += printable(j.get_ref<const std::string&>());
        q += '"';
        return q;
    }
    return printable(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace engine::scenefile
