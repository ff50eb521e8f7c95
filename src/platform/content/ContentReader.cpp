/*
 * Turns JSON content into checked C++ values and throws a ContentError at the first fault. Bytes
 * go through parseContentText, whose parser callback tracks the current position. ContentNode
 * views then walk the parsed document, borrowing it and extending a JSON pointer at each step
 * down. Looking a member up by key records its address in the shared ContentDocument, and
 * refuseUnread later compares the whole tree with that record. The document must therefore stay
 * alive and unchanged while nodes are in use, and the unread check must come after the reader has
 * finished. The content folder is also located here.
 */
#include "platform/content/ContentReader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace kes {

namespace {
// Escapes a key for a JSON pointer (RFC 6901).
std::string pointerToken(const std::string& key) {
    // One pass over the characters keeps the escapes themselves from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string typeName(const nlohmann::json& j) {
    return j.type_name();
}

// The first member under `value` that is not in `read`, as (path, key); false when none.
bool findUnread(const nlohmann::json& value, const std::string& path,
                const std::set<const nlohmann::json*>& read, std::string& where, std::string& key) {
    // Depth first, with a member tested before its contents, so an unread table is reported itself
    // rather than through something inside it. Array elements are not tested, only the object
    // members beneath them.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string here = path + "/" + pointerToken(it.key());
            if (!read.count(&*it)) {
                where = here;
                key = it.key();
                return true;
            }
            if (findUnread(*it, here, read, where, key)) return true;
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (findUnread(value[i], path + "/" + std::to_string(i), read, where, key)) return true;
    }
    return false;
}
}  // namespace

// The base class is initialised first, so the message is built from the arguments before the
// members move them away. An empty path shows as "/" in the message, but jsonPath() still returns
// it empty.
ContentError::ContentError(std::string file, std::string jsonPath, std::string fault)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " +
                         fault),
      file_(std::move(file)),
      path_(std::move(jsonPath)),
      fault_(std::move(fault)) {}

std::filesystem::path findContentDir(const char* fromEnvironment,
                                     const std::filesystem::path& executableDir,
                                     const std::filesystem::path& installedDir,
                                     const std::filesystem::path& sourceDir) {
    // The override is taken as it stands, without looking for levels.json in it. A variable set to
    // an empty text counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be examined is passed over.
    // Without the empty test, an empty sourceDir or installedDir would search the working
    // directory.
    auto holdsContent = [&](const std::filesystem::path& dir) {
        return !dir.empty() && std::filesystem::is_regular_file(dir / "levels.json", ec);
    };
    // Beside the binary (a folder unpacked anywhere), the share folder of the prefix the
    // binary sits in (installed), the source tree (a build), the prefix it was built for.
    for (const auto& dir :
         {executableDir / "content", executableDir / ".." / "share" / "kestrovane" / "content",
          sourceDir, installedDir})
        if (holdsContent(dir)) return dir.lexically_normal();
    // Nothing was found, yet a path is still returned, so a missing file is reported later by
    // parseContentFile under a concrete name.
    return sourceDir;
}

std::filesystem::path contentDir() {
    std::error_code ec;
    // Linux's link to the running binary, which gives its real folder however it was started.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return findContentDir(std::getenv("KESTROVANE_CONTENT_DIR"),
                          ec ? std::filesystem::path() : exe.parent_path(),
                          KESTROVANE_INSTALLED_CONTENT_DIR, KESTROVANE_CONTENT_DIR);
}

namespace {
// Follows the parser through the document so that a fault while parsing (bad syntax, a
// number beyond double range) can still name the place it happened. It also refuses a
// member written twice in one object, which the parser would settle by silently keeping
// the last copy.
class ParsePath {
public:
    explicit ParsePath(const std::string& file) : file_(file) {}

    // frames_ holds the chain of containers still open, outermost first. When parsing throws, the
    // frames stay as they were, which is what lets pointer() name the place afterwards.
    bool step(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                frames_.push_back({false, 0, "", {}});
                break;
            case Event::array_start:
                frames_.push_back({true, 0, "", {}});
                break;
            case Event::key:
                if (!frames_.empty()) {
                    Frame& f = frames_.back();
                    // Stored before the duplicate test so that pointer() already names the
                    // repeated member in the error.
                    f.key = parsed.get<std::string>();
                    if (!f.keys.insert(f.key).second)
                        throw ContentError(file_, pointer(),
                                           "member \"" + f.key + "\" is written twice");
                }
                break;
            case Event::object_end:
            case Event::array_end:
                // The pop must come first: the container just closed counts as one finished value
                // of its parent, so the parent's index is the one to advance.
                if (!frames_.empty()) frames_.pop_back();
                finishedValue();
                break;
            case Event::value:
                finishedValue();
                break;
        }
        // Returning false would make the parser drop the value from the result.
        return true;
    }
    // In an array the index is that of the next unfinished entry: after [1, 2, a fault gives /2.
    // In an object the last key stays until another replaces it, and an object whose first key has
    // not been read adds nothing.
    std::string pointer() const {
        std::string out;
        for (const Frame& f : frames_)
            if (f.isArray)
                out += "/" + std::to_string(f.index);
            else if (!f.key.empty())
                out += "/" + pointerToken(f.key);
        return out;
    }

private:
    struct Frame {
        bool isArray;
        std::size_t index;
        std::string key;
        std::set<std::string> keys;  // an object's members so far
    };
    void finishedValue() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    // Borrowed, so the name must outlive the parse.
    const std::string& file_;
    std::vector<Frame> frames_;
};
}  // namespace

nlohmann::json parseContentText(std::string_view bytes, const std::string& file) {
    ParsePath at(file);
    // The duplicate member error from step() passes through these handlers untouched, because
    // ContentError is not one of the JSON library's exceptions. The general handler has to stay
    // last, as it would also match the two specific ones.
    try {
        return nlohmann::json::parse(
            bytes.begin(), bytes.end(),
            [&at](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return at.step(event, parsed);
            });
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, at.pointer(),
                           "is not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond what a double holds, such as 1e400.
        throw ContentError(file, at.pointer(), "holds a number too large to read");
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file, at.pointer(),
                           std::string("cannot be read as JSON (") + e.what() + ")");
    }
}

nlohmann::json parseContentFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // Tested first because on Linux a folder can be opened as a stream and fails only once it is
    // read.
    if (std::filesystem::is_directory(file, ec)) throw ContentError(name, "", "is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name, "", "cannot be read");
    std::string text;
    try {
        // These iterators read the stream's buffer directly, so a read error may arrive as an
        // exception instead of a stream flag; both are checked.
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        throw ContentError(name, "", "cannot be read");
    }
    if (in.bad()) throw ContentError(name, "", "cannot be read");
    return parseContentText(text, name);
}

void readContentText(std::string_view bytes, const std::string& file,
                     const std::function<void(const ContentNode&)>& read) {
    // The document lives only for this call, so a node that `read` keeps must not be used
    // afterwards.
    const nlohmann::json doc = parseContentText(bytes, file);
    readContent(doc, file, [&](const ContentNode& root) {
        // readContent stores the callback's result in a variable, which cannot be void, hence the
        // dummy true.
        read(root);
        return true;
    });
}

void readContentFile(const std::filesystem::path& file,
                     const std::function<void(const ContentNode&)>& read) {
    const nlohmann::json doc = parseContentFile(file);
    readContent(doc, file.string(), [&](const ContentNode& root) {
        read(root);
        return true;
    });
}

nlohmann::json ContentNode::parseFile(const std::filesystem::path& file) {
    return parseContentFile(file);
}

// Keeps the address of doc without copying it, so a temporary must not be passed.
ContentDocument::ContentDocument(const nlohmann::json& doc, std::string file)
    : doc_(&doc), file_(std::move(file)) {}

ContentNode ContentDocument::root() const {
    return ContentNode(*doc_, *this, "");
}

void ContentDocument::refuseUnread() const {
    std::string where, key;
    if (findUnread(*doc_, "", read_, where, key))
        throw ContentError(file_, where, "unknown member \"" + key + "\"");
}

void ContentNode::fail(const std::string& fault) const {
    throw ContentError(doc_->file_, path_, fault);
}

// Asking does not mark the member as read: one that is only tested for is still refused at the
// end. A value that is not an object gives false instead of a fault.
bool ContentNode::has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

ContentNode ContentNode::operator[](const std::string& key) const {
    object();
    auto it = value_->find(key);
    if (it == value_->end()) fail("missing member \"" + key + "\"");
    // Marks this member alone. Members nested inside it must be read in their own right, even if
    // the caller takes the raw value through json().
    doc_->read_.insert(&*it);
    return ContentNode(*it, *doc_, path_ + "/" + pointerToken(key));
}

ContentNode ContentNode::operator[](std::size_t index) const {
    // Nothing is recorded for an entry, since findUnread does not test array entries themselves.
    array();
    if (index >= value_->size()) fail("has no entry " + std::to_string(index));
    return ContentNode((*value_)[index], *doc_, path_ + "/" + std::to_string(index));
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::members() const {
    object();
    std::vector<std::pair<std::string, ContentNode>> out;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        // Marks each entry as read, so a table may use free names while unknown members inside its
        // entries are still caught.
        doc_->read_.insert(&*it);
        out.emplace_back(it.key(), ContentNode(*it, *doc_, path_ + "/" + pointerToken(it.key())));
    }
    return out;
}

ContentNode ContentNode::object() const {
    if (!value_->is_object()) fail("must be an object, not " + typeName(*value_));
    return *this;
}

ContentNode ContentNode::array(std::size_t minSize, std::size_t maxSize) const {
    if (!value_->is_array()) fail("must be an array, not " + typeName(*value_));
    // Both bounds are inclusive. With array(3, 3), two entries give "must hold exactly 3 entries,
    // not 2".
    if (value_->size() < minSize || value_->size() > maxSize) {
        std::string want = maxSize == minSize ? "exactly " + std::to_string(minSize)
                           : maxSize == SIZE_MAX
                               ? "at least " + std::to_string(minSize)
                               : std::to_string(minSize) + " to " + std::to_string(maxSize);
        fail("must hold " + want + " entries, not " + std::to_string(value_->size()));
    }
    return *this;
}

std::size_t ContentNode::size() const {
    // For values that are not containers the library gives 0 for null and 1 for the rest, so check
    // the type first where that matters.
    return value_->size();
}

bool ContentNode::isObject() const {
    return value_->is_object();
}

bool ContentNode::isArray() const {
    return value_->is_array();
}

bool ContentNode::isNumber() const {
    return value_->is_number();
}

bool ContentNode::isText() const {
    return value_->is_string();
}

int ContentNode::integer(int min, int max) const {
    // Goes by how the number is written: 3 passes, 3.0 is a float and is refused.
    if (!value_->is_number_integer()) fail("must be a whole number, not " + typeName(*value_));
    const std::string range =
        " is out of range " + std::to_string(min) + ".." + std::to_string(max);
    // Numbers above the signed range arrive unsigned; reading them signed would wrap.
    if (value_->is_number_unsigned()) {
        const auto v = value_->get<std::uint64_t>();
        // The sign tests guard the casts, as a negative limit cast to unsigned would become huge.
        // Comparing at 64 bits makes 4294967297 fail instead of narrowing to 1.
        if (max < 0 || v > static_cast<std::uint64_t>(max)) fail(std::to_string(v) + range);
        if (min > 0 && v < static_cast<std::uint64_t>(min)) fail(std::to_string(v) + range);
        return static_cast<int>(v);
    }
    const auto v = value_->get<std::int64_t>();
    if (v < min || v > max) fail(std::to_string(v) + range);
    return static_cast<int>(v);
}

float ContentNode::number(float min, float max) const {
    if (!value_->is_number()) fail("must be a number, not " + typeName(*value_));
    const double v = value_->get<double>();
    // The range is checked as a double, before narrowing to float. NaN would slip past both
    // comparisons, so it needs the finite test.
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream msg;
        msg << v << " is out of range " << min << ".." << max;
        fail(msg.str());
    }
    return static_cast<float>(v);
}

bool ContentNode::boolean() const {
    if (!value_->is_boolean()) fail("must be true or false, not " + typeName(*value_));
    return value_->get<bool>();
}

std::string ContentNode::text(bool mayBeEmpty) const {
    if (!value_->is_string()) fail("must be a text, not " + typeName(*value_));
    auto s = value_->get<std::string>();
    if (!mayBeEmpty && s.empty()) fail("must not be empty");
    return s;
}

glm::vec3 ContentNode::vec3() const {
    // Checking the length first makes a short array one fault on the array itself, while a bad
    // entry is named by its own index.
    array(3, 3);
    return {(*this)[0].number(), (*this)[1].number(), (*this)[2].number()};
}

glm::vec4 ContentNode::color() const {
    const std::string s = text();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // The length must be settled before the loop below reads characters 1 to 6.
    if (s.size() != 7 || s[0] != '#') fail("must be a colour \"#rrggbb\", not \"" + s + "\"");
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hex(s[i + 1])) < 0) fail("must be a colour \"#rrggbb\", not \"" + s + "\"");
    // Each pair of digits forms one byte scaled to 0..1: "#ff8000" gives 1.0, about 0.502 and 0.0.
    // Alpha is always 1.
    return {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
            1.0f};
}

int ContentNode::integerOr(const std::string& key, int def, int min, int max) const {
    // The default is returned without a range check. A member that is present but wrong, null
    // included, fails instead of falling back to it.
    return has(key) ? (*this)[key].integer(min, max) : def;
}

float ContentNode::numberOr(const std::string& key, float def, float min, float max) const {
    return has(key) ? (*this)[key].number(min, max) : def;
}

bool ContentNode::booleanOr(const std::string& key, bool def) const {
    return has(key) ? (*this)[key].boolean() : def;
}

std::string ContentNode::textOr(const std::string& key, std::string def) const {
    // Unlike a plain text() call, an optional text may be empty.
    return has(key) ? (*this)[key].text(true) : def;
}

}  // namespace kes
