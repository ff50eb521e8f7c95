#pragma once
// Reading content files with a precise complaint: every fault names the file, the JSON
// path (a JSON pointer such as /levels/3/killTarget) and what is wrong.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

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

// The folder content files are read from: $KESTROVANE_CONTENT_DIR when set, else the
// source tree's content/ folder.
std::filesystem::path contentDir();

// A position in a parsed file.
class ContentNode {
public:
    ContentNode(const nlohmann::json& value, const std::string& file, std::string path)
        : value_(&value), file_(&file), path_(std::move(path)) {}

    // Parses a whole file; a missing or unreadable file or bad JSON is a ContentError.
    static nlohmann::json parseFile(const std::filesystem::path& file);

    const nlohmann::json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    bool has(const std::string& key) const;
    // A required member of an object.
    ContentNode operator[](const std::string& key) const;
    // An element of an array.
    ContentNode operator[](std::size_t index) const;

    ContentNode object() const;
    // An array with at least minSize (and at most maxSize) elements.
    ContentNode array(std::size_t minSize = 0, std::size_t maxSize = SIZE_MAX) const;
    std::size_t size() const { return value_->size(); }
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
    std::string textOr(const std::string& key, std::string def) const;

    [[noreturn]] void fail(const std::string& fault) const;

private:
    const nlohmann::json* value_;
    const std::string* file_;
    std::string path_;
};

}  // namespace kes
