#include "app/StoreCommand.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"

namespace kes {

namespace {

constexpr const char* kUsage =
    "usage: kestrovane store dump | get KEY | set KEY VALUE [int|float|text]\n";

int usage(std::ostream& err, const std::string& problem = "") {
    if (!problem.empty()) err << "kestrovane store: " << problem << "\n";
    err << kUsage;
    return 2;
}

// A leading '+' is accepted as people type it; from_chars alone refuses it.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it instead of reading
    // -5. A lone "+" is also kept and fails to parse.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<int> parseInt(std::string_view text) {
    text = withoutPlus(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops after 12 and is refused, as is 2147483648,
    // which is out of range for an int.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    text = withoutPlus(text);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // from_chars accepts "inf" and "nan", so they have to be turned away here; a set without a
    // type then stores them as text.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same float.
std::string floatText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the string is built from the range up to end.
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* typeName(const KeyValueStore::Value& v) {
    if (std::holds_alternative<int>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "text";
}

nlohmann::json jsonValue(const KeyValueStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Through the shortest text, so 0.1f shows as 0.1 and not as its double expansion.
    if (auto* f = std::get_if<float>(&v)) {
        // JSON has no infinity or NaN, so such a stored float is shown as null.
        if (!std::isfinite(*f)) return nullptr;
        return std::strtod(floatText(*f).c_str(), nullptr);
    }
    return std::get<std::string>(v);
}

std::string plainValue(const KeyValueStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return floatText(*f);
    return std::get<std::string>(v);
}

std::unique_ptr<KeyValueStore> openStore(const std::filesystem::path& file, bool create,
                                         std::ostream& err) {
    std::error_code ec;
    // Reading a missing store gives an empty one in memory: dump prints {} and get returns 1, with
    // no file made. The error_code form of exists reports a failed check as false instead of
    // throwing.
    if (!create && !std::filesystem::exists(file, ec)) return KeyValueStore::inMemory();
    // A tool's write meets the game's key by key; it does not wait for the game to quit.
    auto store = KeyValueStore::open(file, KeyValueStore::Access::Share);
    if (store->setAsideFile())
        err << "kestrovane store: " << file << " could not be used; kept it as "
            << *store->setAsideFile() << " and started a new store\n";
    // A store without a usable file behind it would lose a write on exit, so callers get null and
    // return 1.
    if (!store->isPersistent()) {
        err << "kestrovane store: cannot use " << file << "\n";
        return nullptr;
    }
    return store;
}

int dump(const KeyValueStore& store, std::ostream& out) {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& entry : store.entries())
        all[entry.key] = {{"type", typeName(entry.value)}, {"value", jsonValue(entry.value)}};
    // The replace handler swaps invalid UTF-8 in a stored text for the replacement character; the
    // default handler would throw and lose the whole dump.
    out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

// A key holding empty text prints a bare newline and returns 0, so the exit code is what tells it
// from a missing key.
int get(const KeyValueStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    for (const auto& entry : store.entries()) {
        if (entry.key != key) continue;
        out << plainValue(entry.value) << "\n";
        return 0;
    }
    err << "kestrovane store: no key \"" << key << "\"\n";
    return 1;
}

}  // namespace

int runStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err);
    const std::string& command = args[0];
    const auto file = storeFile(dataDir);

    if (command == "dump" || command == "get") {
        if (args.size() != (command == "dump" ? 1u : 2u)) return usage(err);
        auto store = openStore(file, false, err);
        if (!store) return 1;
        return command == "dump" ? dump(*store, out) : get(*store, args[1], out, err);
    }
    if (command != "set" || args.size() < 3 || args.size() > 4) return usage(err);

    const std::string& key = args[1];
    const std::string& text = args[2];
    const std::string type = args.size() == 4 ? args[3] : "";
    KeyValueStore::Value value;
    if (type == "text") {
        value = text;
    } else if (type == "int" || type.empty()) {
        // Without a type word, "7" is stored as an int, "3000000000" does not fit one and becomes
        // a float, and "7x" stays text. With "int", the last two are usage errors.
        if (auto i = parseInt(text))
            value = *i;
        else if (type == "int")
            return usage(err, "\"" + text + "\" is not a 32-bit integer");
        else if (auto f = parseFloat(text))
            value = *f;
        else
            value = text;
    } else if (type == "float") {
        auto f = parseFloat(text);
        if (!f) return usage(err, "\"" + text + "\" is not a finite float");
        value = *f;
    } else {
        return usage(err, "unknown type \"" + type + "\"");
    }

    auto store = openStore(file, true, err);
    if (!store) return 1;
    // The setter follows the type the parsing settled on, so the stored type matches what dump
    // later names.
    if (auto* i = std::get_if<int>(&value))
        store->setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
        store->setFloat(key, *f);
    else
        store->setString(key, std::get<std::string>(value));
    // Exit code 0 is given only once the flush has reported success.
    if (!store->flushDurably()) {
        err << "kestrovane store: could not write " << file << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kes
