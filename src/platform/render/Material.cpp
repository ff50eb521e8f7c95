/*
 * Keeps material properties under numbers instead of names. Shader hands out the numbers from one
 * process-wide table and holds the global textures and floats in maps of their own, by name. A
 * Material's getters by name turn the name into its number and call the version that takes a
 * number; they do not look at the globals.
 */
#include "platform/render/Material.h"

#include <unordered_map>
#include <vector>

namespace kes {

namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& propertyNames() {
    static PropertyNames p;
    return p;
}

struct Globals {
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, float> floats;
};
Globals& globals() {
    static Globals g;
    return g;
}

std::string offsetName(const std::string& tex) {
    return tex + "_ST";
}

}  // namespace

int Shader::propertyToID(const std::string& name) {
    auto& p = propertyNames();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    // The number is the name's place in the list, so with three names known the next new one gets
    // 3. Names are not removed, so a number holds for the whole run, but it depends on the order
    // of first use and can differ in another run.
    const int id = static_cast<int>(p.names.size());
    p.names.push_back(name);
    p.ids.emplace(name, id);
    return id;
}

// A number out of range gives an empty name. The reference points into a growing vector, so copy
// the name before a new one is registered.
const std::string& Shader::propertyName(int id) {
    static const std::string none;
    auto& p = propertyNames();
    return (id >= 0 && id < static_cast<int>(p.names.size())) ? p.names[id] : none;
}

void Shader::setGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture)
        globals().textures[name] = std::move(texture);
    else
        globals().textures.erase(name);
}

std::shared_ptr<Texture> Shader::globalTexture(const std::string& name) {
    auto it = globals().textures.find(name);
    return it == globals().textures.end() ? nullptr : it->second;
}

void Shader::setGlobalFloat(const std::string& name, float value) {
    globals().floats[name] = value;
}

float Shader::globalFloat(const std::string& name, float fallback) {
    auto it = globals().floats.find(name);
    return it == globals().floats.end() ? fallback : it->second;
}

void Shader::clearGlobals() {
    globals().textures.clear();
    globals().floats.clear();
}

Material::Material(std::string shader) : shader_(std::move(shader)) {}

float Material::getFloat(const std::string& name, float fallback) const {
    return getFloat(Shader::propertyToID(name), fallback);
}
float Material::getFloat(int id, float fallback) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? fallback : it->second;
}
Color Material::getColor(const std::string& name, Color fallback) const {
    // Colours live among the vectors, so a colour and a vector of one name are the same property.
    return getVector(Shader::propertyToID(name), fallback);
}
glm::vec4 Material::getVector(const std::string& name, glm::vec4 fallback) const {
    return getVector(Shader::propertyToID(name), fallback);
}
glm::vec4 Material::getVector(int id, glm::vec4 fallback) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? fallback : it->second;
}
void Material::setTexture(int id, std::shared_ptr<Texture> t) {
    if (t)
        textures_[id] = std::move(t);
    else
        textures_.erase(id);
}
std::shared_ptr<Texture> Material::getTexture(const std::string& name) const {
    return getTexture(Shader::propertyToID(name));
}
std::shared_ptr<Texture> Material::getTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

// Offset and tiling live together in one "<name>_ST" vector: (scale.x, scale.y, offset.x,
// offset.y).
void Material::setTextureOffset(const std::string& name, glm::vec2 offset) {
    // A texture without the vector starts at scale 1 and offset 0. With scale (2, 2) already set,
    // an offset of (0.5, 0) stores (2, 2, 0.5, 0).
    glm::vec4 st = getVector(offsetName(name), glm::vec4(1, 1, 0, 0));
    setVector(offsetName(name), glm::vec4(st.x, st.y, offset.x, offset.y));
}
glm::vec2 Material::getTextureOffset(const std::string& name) const {
    const glm::vec4 st = getVector(offsetName(name), glm::vec4(1, 1, 0, 0));
    return {st.z, st.w};
}
void Material::setTextureScale(const std::string& name, glm::vec2 scale) {
    glm::vec4 st = getVector(offsetName(name), glm::vec4(1, 1, 0, 0));
    setVector(offsetName(name), glm::vec4(scale.x, scale.y, st.z, st.w));
}
glm::vec2 Material::getTextureScale(const std::string& name) const {
    const glm::vec4 st = getVector(offsetName(name), glm::vec4(1, 1, 0, 0));
    return {st.x, st.y};
}
bool Material::hasProperty(const std::string& name) const {
    // Asking about an unknown name also registers it.
    const int id = Shader::propertyToID(name);
    return floats_.count(id) || vectors_.count(id) || textures_.count(id);
}

}  // namespace kes
