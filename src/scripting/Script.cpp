/*
 * Turns the text of a script into a list of commands, or into one error that names the line.
 * parseScript takes the text line by line: splitWords cuts the line into words, the first word
 * picks an entry of commandTable, and that entry's parser checks the other words and fills in a
 * ScriptCommand. Verbs without a parser of their own go to parseKey, parseMouseButton or
 * parseEvent. The parsers share a Line, which carries the words, the command and the reason for a
 * failure. Nothing is run here, and the first bad line ends the parse and drops the commands read
 * before it.
 */
#include "scripting/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "platform/input/DeviceInput.h"

namespace kes {

namespace {

constexpr double kMaxClockMove = 3660.0 * 24.0 * 60.0 * 60.0;  // ten years and a bit
// Applies to both signs, and bounds the wheel's amount as well as positions and screen sizes.
constexpr double kMaxCoordinate = 100000.0;

// The quotes themselves are gone from the text, so the flag is what tells a quoted "@coins" (plain
// text to parseValue) from a remembered key, and a quoted first word from a command.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words. "Double quotes" hold spaces and '#'; inside them a backslash
// escapes the next character, and backslash-n is a newline. A '#' outside quotes starts a
// comment. False on an unclosed quote.
bool splitWords(const std::string& line, std::vector<Word>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Word w{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape: it is kept as it is, and
                // the text then counts as unclosed.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    w.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    w.text += d;
                }
            }
            if (!closed) return false;
            // An empty pair of quotes still makes a word, which is how a script can give an empty
            // value. The closing quote ends the word even with no space after it.
            out.push_back(std::move(w));
        } else {
            // Only a space or tab ends a plain word, so a '#' or a quote in the middle belongs to
            // it: a#b is one word.
            Word w;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w.text += line[i++];
            out.push_back(std::move(w));
        }
    }
    return true;
}

// The number must fill the whole word: "12" and "-12" pass, while "12a", "1.0", "+3" and an empty
// word do not. On "12a" `out` has already become 12 when this returns false, so callers must not
// use it after a failure. Callers that need zero or more check the sign themselves.
bool toInt(const std::string& s, std::int64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The operator has to be a word of its own. splitWords keeps "lives>=3" whole, so such a line
// already fails on its word count.
bool isCompareOp(const std::string& op) {
    for (const char* known : {"==", "!=", "<", "<=", ">", ">="})
        if (op == known) return true;
    return false;
}

// Key names as the platform's key names or as SDL writes them ("Left Shift", "Return"):
// case and spaces do not matter.
int keyCode(const std::string& name) {
    std::string flat;
    for (char c : name)
        if (c != ' ') flat += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Spellings that still differ from the platform's once case and spaces are gone: "Left
    // Control" has become "leftcontrol" here and leaves as "leftctrl".
    if (flat == "return") flat = "enter";
    if (flat == "leftcontrol") flat = "leftctrl";
    if (flat == "rightcontrol") flat = "rightctrl";
    if (flat == "esc") flat = "escape";
    // Starts at 1 because 0 is the answer for an unknown name, which parseKey turns into an error.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        std::string known;
        for (char c : keyName(static_cast<Key>(k)))
            known += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (known == flat) return k;
    }
    return 0;
}

// Joins the words from `from` up to but not including `to` with single spaces, whatever spacing
// the line had. An empty range gives an empty string.
std::string joined(const std::vector<Word>& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i > from ? " " : "") + w[i].text;
    return out;
}

// Lives only while one line is parsed, since it refers to parseScript's own word list and command.
// fail() returns false so that a parser can record the reason and give up in one statement.
struct Line {
    const std::vector<Word>& w;
    ScriptCommand& c;
    std::string error;
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

// VALUE, or "@KEY", "@KEY + N", "@KEY - N", "@KEY+N": from word `from` to the end.
bool parseValue(Line& l, std::size_t from, const char* usage) {
    const auto& w = l.w;
    ScriptCommand& c = l.c;
    if (from >= w.size()) return l.fail(usage);
    std::string rest = joined(w, from, w.size());
    // A plain value must be a single word, so text with spaces needs quotes. Quoting also keeps a
    // leading '@' literal.
    if (rest.empty() || rest[0] != '@' || w[from].quoted) {
        if (w.size() != from + 1) return l.fail(usage);
        c.value = w[from].text;
        return true;
    }
    // Dropping the spaces makes all spellings alike. "@coins + 50" becomes "@coins+50", the sign
    // is found at index 6, the key is the 5 characters after the '@', and delta is 50. With '-'
    // delta becomes -50, and with no sign it is left alone.
    std::string flat;
    for (char ch : rest)
        if (ch != ' ') flat += ch;
    const auto sign = flat.find_first_of("+-", 1);
    c.relative = true;
    c.rememberedKey = flat.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
    if (c.rememberedKey.empty()) return l.fail(std::string(usage) + ": @ needs a key");
    if (sign != std::string::npos) {
        if (!parseNumber(flat.substr(sign + 1), c.delta))
            return l.fail(std::string(usage) + ": @KEY + N needs a number");
        if (flat[sign] == '-') c.delta = -c.delta;
    }
    // Keeps the expression as it was written, spaces included, next to the parts taken from it.
    c.value = rest;
    return true;
}

// An optional limit in seconds at word `at`.
bool parseLimit(Line& l, std::size_t at, const char* what) {
    // Set first, so that a line without a limit keeps the default.
    l.c.number = kScriptDefaultUntil;
    if (at >= l.w.size()) return true;
    if (l.w.size() != at + 1 || !parseNumber(l.w[at].text, l.c.number) || l.c.number < 0 ||
        l.c.number > kScriptMaxSeconds)
        return l.fail(std::string(what) + " limit must be 0 to 86400 seconds");
    return true;
}

bool oneName(Line& l, const char* usage) {
    if (l.w.size() != 2) return l.fail(usage);
    l.c.name = l.w[1].text;
    return true;
}

// Reads the words at `at` and `at + 1` without a check, so every caller tests the word count first
// and relies on || to stop there. The script's error is the caller's to set.
bool coordinates(Line& l, std::size_t at) {
    return parseNumber(l.w[at].text, l.c.x) && parseNumber(l.w[at + 1].text, l.c.y) &&
           std::abs(l.c.x) <= kMaxCoordinate && std::abs(l.c.y) <= kMaxCoordinate;
}

// An empty `parse` means that parseScript picks one of the shared parsers by the op.
struct CommandForm {
    const char* verb;
    ScriptOp op;
    std::function<bool(Line&)> parse;
};

// Built on the first call and kept for the rest of the run. A new verb with nullptr as its parser
// ends up in parseEvent unless parseScript's chain of ops is extended too.
const std::vector<CommandForm>& commandTable() {
    static const std::vector<CommandForm> table = {
        {"wait", ScriptOp::Wait,
         [](Line& l) {
             if (l.w.size() != 2 || !parseNumber(l.w[1].text, l.c.number) || l.c.number < 0)
                 return l.fail("wait needs a number of seconds");
             if (l.c.number > kScriptMaxSeconds) return l.fail("wait is at most 86400 seconds");
             return true;
         }},
        {"frames", ScriptOp::Frames,
         [](Line& l) {
             if (l.w.size() != 2 || !toInt(l.w[1].text, l.c.count) || l.c.count < 0)
                 return l.fail("frames needs a whole number");
             // Kept in step with the limit on wait: 86400 seconds times 60 frames is 5184000.
             if (l.c.count > static_cast<std::int64_t>(kScriptMaxSeconds * 60))
                 return l.fail("frames is at most 5184000 (a day at 60 a second)");
             return true;
         }},
        {"press", ScriptOp::Press,
         [](Line& l) { return oneName(l, "press needs one button name"); }},
        {"hold", ScriptOp::Hold, [](Line& l) { return oneName(l, "hold needs one button name"); }},
        {"release", ScriptOp::Release,
         [](Line& l) { return oneName(l, "release needs one button name"); }},
        {"axis", ScriptOp::Axis,
         [](Line& l) {
             // Axis names may hold a space ("Mouse X"): the value is the last word.
             if (l.w.size() < 3 || !parseNumber(l.w.back().text, l.c.number))
                 return l.fail("axis needs a name and a number");
             // Out-of-range values are pulled to the nearest end instead of refused: "axis Mouse X
             // 3" gives the name "Mouse X" and the number 1.
             l.c.number = std::clamp(l.c.number, -1.0, 1.0);
             l.c.name = joined(l.w, 1, l.w.size() - 1);
             return true;
         }},
        {"autopilot", ScriptOp::Autopilot,
         [](Line& l) {
             if (l.w.size() != 2 || (l.w[1].text != "on" && l.w[1].text != "off"))
                 return l.fail("autopilot needs on or off");
             l.c.on = l.w[1].text == "on";
             return true;
         }},
        {"invulnerable", ScriptOp::Invulnerable,
         [](Line& l) {
             if (l.w.size() != 2 || (l.w[1].text != "on" && l.w[1].text != "off"))
                 return l.fail("invulnerable needs on or off");
             l.c.on = l.w[1].text == "on";
             return true;
         }},
        {"scene", ScriptOp::Scene, [](Line& l) { return oneName(l, "scene needs a scene name"); }},
        {"expect", ScriptOp::Expect,
         [](Line& l) {
             // Replaces the op that parseScript set from the table. The test on three words keeps
             // "expect KEY == missing" an ordinary comparison with the text "missing".
             if (l.w.size() == 3 && l.w[2].text == "missing") {
                 l.c.op = ScriptOp::ExpectMissing;
                 l.c.name = l.w[1].text;
                 return true;
             }
             if (l.w.size() < 4) return l.fail("expect needs KEY OP VALUE or KEY missing");
             if (!isCompareOp(l.w[2].text)) return l.fail("unknown operator '" + l.w[2].text + "'");
             l.c.name = l.w[1].text;
             l.c.compare = l.w[2].text;
             return parseValue(l, 3, "expect needs KEY OP VALUE");
         }},
        {"until", ScriptOp::Until,
         [](Line& l) {
             if (l.w.size() < 4 || l.w.size() > 5)
                 return l.fail("until needs KEY OP VALUE [SECONDS]");
             if (!isCompareOp(l.w[2].text)) return l.fail("unknown operator '" + l.w[2].text + "'");
             l.c.name = l.w[1].text;
             l.c.compare = l.w[2].text;
             l.c.value = l.w[3].text;
             // The value is exactly one word here, because a fifth word is the limit. An '@' is
             // refused even in quotes, as only the text is looked at.
             if (l.c.value.empty() || l.c.value[0] == '@')
                 return l.fail("until compares with a value, not a remembered key");
             return parseLimit(l, 4, "until");
         }},
        {"until-shown", ScriptOp::UntilShown,
         [](Line& l) {
             if (l.w.size() < 2 || l.w.size() > 3)
                 return l.fail("until-shown needs NAME [SECONDS]");
             l.c.name = l.w[1].text;
             return parseLimit(l, 2, "until-shown");
         }},
        {"remember", ScriptOp::Remember,
         [](Line& l) { return oneName(l, "remember needs one store key"); }},
        {"screenshot", ScriptOp::Screenshot,
         [](Line& l) { return oneName(l, "screenshot needs a file"); }},
        {"ui", ScriptOp::Ui, [](Line& l) { return oneName(l, "ui needs a file"); }},
        {"key", ScriptOp::Key, nullptr},
        {"keydown", ScriptOp::KeyDown, nullptr},
        {"keyup", ScriptOp::KeyUp, nullptr},
        {"click", ScriptOp::Click,
         [](Line& l) {
             if (l.w.size() != 3 || !coordinates(l, 1)) return l.fail("click needs X Y");
             return true;
         }},
        {"drag", ScriptOp::Drag,
         [](Line& l) {
             if (l.w.size() != 4 || !coordinates(l, 2)) return l.fail("drag needs NAME X Y");
             l.c.name = l.w[1].text;
             return true;
         }},
        {"expect-shown", ScriptOp::ExpectShown,
         [](Line& l) { return oneName(l, "expect-shown needs one widget name"); }},
        {"expect-hidden", ScriptOp::ExpectHidden,
         [](Line& l) { return oneName(l, "expect-hidden needs one widget name"); }},
        {"expect-live", ScriptOp::ExpectLive,
         [](Line& l) { return oneName(l, "expect-live needs one widget name"); }},
        {"expect-dead", ScriptOp::ExpectDead,
         [](Line& l) { return oneName(l, "expect-dead needs one widget name"); }},
        {"expect-text", ScriptOp::ExpectText,
         [](Line& l) {
             const char* usage = "expect-text needs NAME == TEXT or NAME contains TEXT";
             // Needs at least one word of text; an empty text has to be written as a pair of
             // quotes.
             if (l.w.size() < 4 || (l.w[2].text != "==" && l.w[2].text != "contains"))
                 return l.fail(usage);
             l.c.name = l.w[1].text;
             l.c.compare = l.w[2].text;
             if (l.w[3].quoted) {
                 if (l.w.size() != 4)
                     return l.fail("expect-text: nothing may follow the quoted text");
                 l.c.value = l.w[3].text;
             } else {
                 // Unquoted text runs to the end of the line with its spacing reduced to single
                 // spaces. Text that depends on its exact spacing has to be quoted.
                 l.c.value = joined(l.w, 3, l.w.size());
             }
             return true;
         }},
        {"expect-event", ScriptOp::ExpectEvent, nullptr},
        {"expect-no-event", ScriptOp::ExpectNoEvent, nullptr},
        {"events-since-here", ScriptOp::EventsSinceHere,
         [](Line& l) {
             if (l.w.size() != 1) return l.fail("events-since-here takes nothing more");
             return true;
         }},
        {"step", ScriptOp::Step,
         [](Line& l) {
             // A long frame (a stall while loading) is kept as it was: the engine caps the
             // game's time step the same way in the window and in the replay.
             if (l.w.size() != 2 || !parseNumber(l.w[1].text, l.c.number) || l.c.number < 0 ||
                 l.c.number > kScriptMaxSeconds)
                 return l.fail("step needs the next frame's time, 0 to 86400 seconds");
             return true;
         }},
        {"mouse", ScriptOp::Mouse,
         [](Line& l) {
             if (l.w.size() != 3 || !coordinates(l, 1)) return l.fail("mouse needs X Y");
             return true;
         }},
        {"mousedown", ScriptOp::MouseDown, nullptr},
        {"mouseup", ScriptOp::MouseUp, nullptr},
        {"wheel", ScriptOp::Wheel,
         [](Line& l) {
             if (l.w.size() != 2 || !parseNumber(l.w[1].text, l.c.number) ||
                 std::abs(l.c.number) > kMaxCoordinate)
                 return l.fail("wheel needs an amount");
             return true;
         }},
        {"touch", ScriptOp::Touch,
         [](Line& l) {
             const char* usage = "touch needs ID X Y began|moved|stationary|ended|canceled";
             // The ID may be negative; only its form is checked.
             if (l.w.size() != 5 || !toInt(l.w[1].text, l.c.count) || !coordinates(l, 2))
                 return l.fail(usage);
             l.c.phase = l.w[4].text;
             // These are the words the recorder writes for a touch's phase, so the two lists must
             // change together.
             for (const char* p : {"began", "moved", "stationary", "ended", "canceled"})
                 if (l.c.phase == p) return true;
             return l.fail(usage);
         }},
        {"focus", ScriptOp::Focus,
         [](Line& l) {
             if (l.w.size() != 2 || (l.w[1].text != "lost" && l.w[1].text != "gained"))
                 return l.fail("focus needs lost or gained");
             l.c.on = l.w[1].text == "gained";
             return true;
         }},
        {"gamepad", ScriptOp::Gamepad,
         [](Line& l) {
             if (l.w.size() != 2 || (l.w[1].text != "on" && l.w[1].text != "off"))
                 return l.fail("gamepad needs on or off");
             l.c.on = l.w[1].text == "on";
             return true;
         }},
        {"pad-axis", ScriptOp::PadAxis,
         [](Line& l) {
             bool ok = false;
             // The lookup is made only to learn whether the name exists; the command keeps the
             // name. With a wrong word count `ok` stays false, which also stops the next test
             // before it reads a third word that may not be there.
             if (l.w.size() == 3) gamepadAxisFromName(l.w[1].text, &ok);
             if (!ok || !parseNumber(l.w[2].text, l.c.number))
                 return l.fail("pad-axis needs a gamepad axis and a number");
             l.c.name = l.w[1].text;
             l.c.number = std::clamp(l.c.number, -1.0, 1.0);
             return true;
         }},
        {"pad-button", ScriptOp::PadButton,
         [](Line& l) {
             bool ok = false;
             if (l.w.size() == 3) gamepadButtonFromName(l.w[1].text, &ok);
             if (!ok || (l.w[2].text != "down" && l.w[2].text != "up"))
                 return l.fail("pad-button needs a gamepad button and down or up");
             l.c.name = l.w[1].text;
             l.c.on = l.w[2].text == "down";
             return true;
         }},
        {"screen", ScriptOp::Screen,
         [](Line& l) {
             // coordinates() has filled x and y by the time they are compared with 1, so the order
             // of these tests matters.
             if (l.w.size() != 3 || !coordinates(l, 1) || l.c.x < 1 || l.c.y < 1)
                 return l.fail("screen needs WIDTH HEIGHT");
             return true;
         }},
        {"clock", ScriptOp::Clock,
         [](Line& l) {
             const char* usage = "clock needs +SECONDS or -SECONDS";
             if (l.w.size() != 2 || l.w[1].text.size() < 2) return l.fail(usage);
             const std::string& t = l.w[1].text;
             // The sign is required and is cut off before parsing, since parseNumber takes no
             // leading '+'. For "-90" it reads 90, and the sign is put back at the end.
             if ((t[0] != '+' && t[0] != '-') || !parseNumber(t.substr(1), l.c.number))
                 return l.fail(usage);
             if (l.c.number > kMaxClockMove) return l.fail("clock moves at most ten years");
             if (t[0] == '-') l.c.number = -l.c.number;
             return true;
         }},
    };
    return table;
}

bool parseKey(Line& l) {
    const std::string verb = l.w[0].text;
    if (l.w.size() < 2) return l.fail(verb + " needs a key name");
    // Key names may be several words, so the rest of the line is the name: "key Left Shift" needs
    // no quotes.
    l.c.name = joined(l.w, 1, l.w.size());
    l.c.key = keyCode(l.c.name);
    if (l.c.key == 0) return l.fail("unknown key '" + l.c.name + "'");
    return true;
}

bool parseMouseButton(Line& l) {
    const std::string verb = l.w[0].text;
    if (l.w.size() != 2 ||
        (l.w[1].text != "Left" && l.w[1].text != "Right" && l.w[1].text != "Middle"))
        return l.fail(verb + " needs Left, Right or Middle");
    l.c.name = l.w[1].text;
    return true;
}

// Reads NAME, then PARAM=VALUE words, then for expect-event an optional "N times" or "once". For
// "expect-event win level=3 2 times" there are five words: count becomes 2, `end` drops from 5 to
// 3, and only level=3 is left for the loop.
bool parseEvent(Line& l) {
    const std::string verb = l.w[0].text;
    if (l.w.size() < 2) return l.fail(verb + " needs an event name");
    l.c.name = l.w[1].text;
    // Stands for no count given, which differs from "0 times".
    l.c.count = -1;
    std::size_t end = l.w.size();
    // The verb is tested because expect-no-event takes no count: there a trailing "once" reaches
    // the loop and fails as a word without '='.
    if (verb == "expect-event" && end >= 4 && l.w[end - 1].text == "times") {
        if (!toInt(l.w[end - 2].text, l.c.count) || l.c.count < 0)
            return l.fail("expect-event: N times needs a whole number");
        end -= 2;
    } else if (verb == "expect-event" && end >= 3 && l.w[end - 1].text == "once") {
        l.c.count = 1;
        end -= 1;
    }
    for (std::size_t i = 2; i < end; ++i) {
        const std::string& p = l.w[i].text;
        // Splits at the first '=', so a value may hold more of them or be empty ("a=b=c" gives "a"
        // and "b=c"), but a parameter must have a name.
        const auto eq = p.find('=');
        if (eq == std::string::npos || eq == 0)
            return l.fail(verb + ": '" + p + "' is not PARAM=VALUE");
        l.c.params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
    }
    return true;
}

}  // namespace

// Takes a word only if all of it is one finite number. "1.5" and "-2e3" pass; "1.5x", "+2", an
// empty word, "inf" and "nan" do not. `out` is written only on success, so a default set
// beforehand survives a failure.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    double v = 0.0;
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Files with Windows line ends leave a '\r' here. splitWords would keep it in the last
        // word, and "on\r" would not match "on".
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + raw + "\")";
            result.errorLine = lineNo;
            // A caller gets either the whole script or none of it, never the part before the
            // error.
            result.commands.clear();
            return result;
        };
        std::vector<Word> w;
        if (!splitWords(raw, w)) return fail("a quoted text is not closed");
        // Blank lines and comment lines give no command but have been counted, so line numbers
        // agree with the file.
        if (w.empty()) continue;
        // Made afresh for each line, so no field carries over from the command before.
        ScriptCommand c{};
        c.line = lineNo;
        c.text = raw;
        const CommandForm* form = nullptr;
        for (const auto& s : commandTable())
            if (w[0].text == s.verb && !w[0].quoted) form = &s;
        if (!form) return fail("unknown command '" + w[0].text + "'");
        // Set before the parser runs, because the one for "expect" may replace it.
        c.op = form->op;
        Line l{w, c, {}};
        bool ok = false;
        if (form->parse)
            ok = form->parse(l);
        else if (c.op == ScriptOp::Key || c.op == ScriptOp::KeyDown || c.op == ScriptOp::KeyUp)
            ok = parseKey(l);
        else if (c.op == ScriptOp::MouseDown || c.op == ScriptOp::MouseUp)
            ok = parseMouseButton(l);
        else
            ok = parseEvent(l);
        if (!ok) return fail(l.error);
        // The Line still refers to `c`, so the move has to come after its last use.
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace kes
