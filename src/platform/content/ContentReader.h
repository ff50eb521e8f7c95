#pragma once
// Reading content files with a precise complaint: every fault names the file, the JSON
// path (a JSON pointer such as /levels/3/killTarget) and what is wrong. This is the one
// place the game turns content JSON into values; nothing else walks JSON pointers.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace kes {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string fault);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }
    const std::string& fault() const { return fault_; }

private:
    std::string file_, path_, fault_;
};

// The folder content files are read from (findContentDir for this binary).
std::filesystem::path contentDir();
// Where the content folder is: KESTROVANE_CONTENT_DIR when set, else the first of
// <binary's folder>/content, <binary's folder>/../share/kestrovane/content, the source tree's
// and the installed one that holds levels.json; the source tree's when none does.
std::filesystem::path findContentDir(const char* fromEnvironment,
                                     const std::filesystem::path& executableDir,
                                     const std::filesystem::path& installedDir,
                                     const std::filesystem::path& sourceDir);

// Parses a content file's bytes; `file` names it in errors. Any fault is a ContentError.
nlohmann::json parseContentText(std::string_view bytes, const std::string& file);
// Reads and parses a file; missing, unreadable, a folder or bad JSON is a ContentError.
nlohmann::json parseContentFile(const std::filesystem::path& file);

class ContentNode;

// Parses bytes or a file and reads it through `read` (given the root), then refuses any
// member `read` never asked for. Any fault is a ContentError.
void readContentText(std::string_view bytes, const std::string& file,
                     const std::function<void(const ContentNode&)>& read);
void readContentFile(const std::filesystem::path& file,
                     const std::function<void(const ContentNode&)>& read);

// One parsed file being read. It notes every object member a reader asks for, so that
// afterwards a member nobody asked for (a typo such as "timeLimt") can be refused.
class ContentDocument {
public:
    ContentDocument(const nlohmann::json& doc, std::string file);
    ContentDocument(const ContentDocument&) = delete;
    ContentDocument& operator=(const ContentDocument&) = delete;

    ContentNode root() const;
    // Throws a ContentError naming the first object member that was never read.
    void refuseUnread() const;

private:
    friend class ContentNode;

    // Parses bytes or a file and reads it through `read` (given the root), then refuses any
    // member `read` never asked for. Any fault is a ContentError.
    void readContentText(std::string_view bytes, const std::string& file,
                         const std::function<void(const ContentNode&)>& read);
    void readContentFile(const std::filesystem::path& file,
                         const std::function<void(const ContentNode&)>& read);
    const nlohmann::json* doc_;
    std::string file_;
    mutable std::set<const nlohmann::json*> read_;
};

// A position in a parsed file.
class ContentNode {
public:
    ContentNode(const nlohmann::json& value, const ContentDocument& doc, std::string path)
        : value_(&value), doc_(&doc), path_(std::move(path)) {}

    // parseContentFile, kept under the reader's name.
    static nlohmann::json parseFile(const std::filesystem::path& file);

    const nlohmann::json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    bool has(const std::string& key) const;
    // A required member of an object.
    ContentNode operator[](const std::string& key) const;
    // An element of an array.
    ContentNode operator[](std::size_t index) const;
    // Every member of an object (a table of named entries), in key order.
    std::vector<std::pair<std::string, ContentNode>> members() const;

    ContentNode object() const;
    // An array with at least minSize (and at most maxSize) elements.
    ContentNode array(std::size_t minSize = 0, std::size_t maxSize = SIZE_MAX) const;
    std::size_t size() const;
    bool isObject() const;
    bool isArray() const;
    bool isNumber() const;
    bool isText() const;
    int integer(int min = INT32_MIN, int max = INT32_MAX) const;
    float number(float min = -1e30f, float max = 1e30f) const;
    bool boolean() const;
    std::string text(bool mayBeEmpty = false) const;
    // [x, y, z].
    glm::vec3 vec3() const;
    // "#rrggbb".
    glm::vec4 color() const;

    // Optional members with a default when absent.
    int integerOr(const std::string& key, int def, int min = INT32_MIN, int max = INT32_MAX) const;
    float numberOr(const std::string& key, float def, float min = -1e30f, float max = 1e30f) const;
    bool booleanOr(const std::string& key, bool def) const;
    std::string textOr(const std::string& key, std::string def) const;

    [[noreturn]] void fail(const std::string& fault) const;

private:
    const nlohmann::json* value_;
    const ContentDocument* doc_;
    std::string path_;
};

// Reads a parsed file through `read` (given the root), then refuses members it never asked
// for. Returns what `read` returns.
template <class Read>
auto readContent(const nlohmann::json& doc, const std::string& file, Read&& read) {
    ContentDocument d(doc, file);
    auto out = std::invoke(std::forward<Read>(read), d.root());
    d.refuseUnread();
    return out;
}

}  // namespace kes
