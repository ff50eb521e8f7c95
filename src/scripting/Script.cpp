#include "scripting/Script.h"

#include <charconv>
#include <sstream>

namespace kes {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool toInt(const std::string& s, std::int64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};

}  // namespace

bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = raw.substr(0, raw.find('#'));
        const auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + raw + "\")";
            result.commands.clear();
            return result;
        };
        ScriptCommand c{};
        c.line = lineNo;
        c.text = raw;
        const std::string& verb = w[0];
        auto want = [&](std::size_t n) { return w.size() == n; };
        if (verb == "wait") {
            if (!want(2) || !parseNumber(w[1], c.number) || c.number < 0)
                return fail("wait needs a number of seconds");
            c.op = ScriptOp::Wait;
        } else if (verb == "frames") {
            if (!want(2) || !toInt(w[1], c.count) || c.count < 0)
                return fail("frames needs a whole number");
            c.op = ScriptOp::Frames;
        } else if (verb == "press") {
            if (!want(2)) return fail("press needs one button name");
            c.op = ScriptOp::Press;
            c.name = w[1];
        } else if (verb == "hold" || verb == "release") {
            if (!want(2)) return fail(verb + " needs one button name");
            c.op = verb == "hold" ? ScriptOp::Hold : ScriptOp::Release;
            c.name = w[1];
        } else if (verb == "axis") {
            // Axis names may hold a space ("Mouse X"): the value is the last word.
            if (w.size() < 3 || !parseNumber(w.back(), c.number))
                return fail("axis needs a name and a number");
            c.op = ScriptOp::Axis;
            for (std::size_t i = 1; i + 1 < w.size(); ++i) c.name += (i > 1 ? " " : "") + w[i];
        } else if (verb == "autopilot") {
            if (!want(2) || (w[1] != "on" && w[1] != "off"))
                return fail("autopilot needs on or off");
            c.op = ScriptOp::Autopilot;
            c.on = w[1] == "on";
        } else if (verb == "scene") {
            if (!want(2)) return fail("scene needs a scene name");
            c.op = ScriptOp::Scene;
            c.name = w[1];
        } else if (verb == "expect") {
            if (!want(4)) return fail("expect needs KEY OP VALUE");
            bool known = false;
            for (const char* op : kOps) known = known || w[2] == op;
            if (!known) return fail("unknown operator '" + w[2] + "'");
            c.op = ScriptOp::Expect;
            c.name = w[1];
            c.compare = w[2];
            c.value = w[3];
        } else if (verb == "screenshot") {
            if (!want(2)) return fail("screenshot needs a file");
            c.op = ScriptOp::Screenshot;
            c.name = w[1];
        } else {
            return fail("unknown command '" + verb + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace kes
