#include "platform/content/ContentReader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kes {

namespace {
// Escapes a key for a JSON pointer (RFC 6901).
std::string pointerToken(const std::string& key) {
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
}  // namespace

ContentError::ContentError(std::string file, std::string jsonPath, std::string fault)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " +
                         fault),
      file_(std::move(file)),
      path_(std::move(jsonPath)),
      fault_(std::move(fault)) {}

std::filesystem::path contentDir() {
    if (const char* env = std::getenv("KESTROVANE_CONTENT_DIR"); env && *env) return env;
    return KESTROVANE_CONTENT_DIR;
}

nlohmann::json ContentNode::parseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string(), "", "cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file.string(), "",
                           "is not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
}

void ContentNode::fail(const std::string& fault) const {
    throw ContentError(*file_, path_, fault);
}

bool ContentNode::has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

ContentNode ContentNode::operator[](const std::string& key) const {
    object();
    auto it = value_->find(key);
    if (it == value_->end()) fail("missing member \"" + key + "\"");
    return ContentNode(*it, *file_, path_ + "/" + pointerToken(key));
}

ContentNode ContentNode::operator[](std::size_t index) const {
    return ContentNode(value_->at(index), *file_, path_ + "/" + std::to_string(index));
}

ContentNode ContentNode::object() const {
    if (!value_->is_object()) fail("must be an object, not " + typeName(*value_));
    return *this;
}

ContentNode ContentNode::array(std::size_t minSize, std::size_t maxSize) const {
    if (!value_->is_array()) fail("must be an array, not " + typeName(*value_));
    if (value_->size() < minSize || value_->size() > maxSize) {
        std::string want = maxSize == minSize ? "exactly " + std::to_string(minSize)
                           : maxSize == SIZE_MAX
                               ? "at least " + std::to_string(minSize)
                               : std::to_string(minSize) + " to " + std::to_string(maxSize);
        fail("must hold " + want + " entries, not " + std::to_string(value_->size()));
    }
    return *this;
}

int ContentNode::integer(int min, int max) const {
    if (!value_->is_number_integer()) fail("must be a whole number, not " + typeName(*value_));
    const auto v = value_->get<long long>();
    if (v < min || v > max)
        fail(std::to_string(v) + " is out of range " + std::to_string(min) + ".." +
             std::to_string(max));
    return static_cast<int>(v);
}

float ContentNode::number(float min, float max) const {
    if (!value_->is_number()) fail("must be a number, not " + typeName(*value_));
    const double v = value_->get<double>();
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
    if (s.size() != 7 || s[0] != '#') fail("must be a colour \"#rrggbb\", not \"" + s + "\"");
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hex(s[i + 1])) < 0) fail("must be a colour \"#rrggbb\", not \"" + s + "\"");
    return {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
            1.0f};
}

int ContentNode::integerOr(const std::string& key, int def, int min, int max) const {
    return has(key) ? (*this)[key].integer(min, max) : def;
}

float ContentNode::numberOr(const std::string& key, float def, float min, float max) const {
    return has(key) ? (*this)[key].number(min, max) : def;
}

std::string ContentNode::textOr(const std::string& key, std::string def) const {
    return has(key) ? (*this)[key].text(true) : def;
}

}  // namespace kes
