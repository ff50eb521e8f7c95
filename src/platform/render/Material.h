#pragma once
// A material: which built-in shader draws it, its colour and textures, shader keywords and
// named float / colour / vector / texture properties.
//
// Built-in shaders: "Lit" (vertex colour x _Color x _MainTex, lights, fog; _Specular and _Rim
// add a sun glint and an edge light, both 0 unless set), "Unlit",
// "Water" (lit, colour drifting between _Color and _DeepColor over time), "Cloud" (soft
// white, alpha from _Color.a), "Sky" (gradient _TopColor / _HorizonColor / _BottomColor with
// a sun at _SunDirection in _SunColor), "Blit" (copy), "PostProcess" (pass 0 downsample and
// blur, pass 1 composite with the keywords BLUR, BLOOM, LUT, FILTER, SHARPEN, CHROMA,
// DISTORTION and the vignette), "TitleCard" (the intro animation at _Time).
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace kes {

class Shader {
public:
    // A stable number for a property name (the same name always gives the same number).
    static int propertyToID(const std::string& name);
    static const std::string& propertyName(int id);
    // Textures every material can read by name (for example "_MaskTex").
    static void setGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> globalTexture(const std::string& name);
    static void setGlobalFloat(const std::string& name, float value);
    static float globalFloat(const std::string& name, float fallback = 0.0f);
    // Forgets every global (tests).
    static void clearGlobals();
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    explicit Material(std::string shader = "Lit");

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool depthWrite = true;
    // Lower draws first; transparent materials draw after opaque ones, far to near.
    int renderQueue = 2000;

    // "_Color".
    Color color() const { return getColor("_Color", colors::white); }
    void setColor(Color c) { setColor("_Color", c); }
    // "_MainTex" and its offset / tiling.
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    glm::vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(glm::vec2 o) { setTextureOffset("_MainTex", o); }

    void enableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void disableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool isKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    void setFloat(const std::string& name, float v) { setFloat(Shader::propertyToID(name), v); }
    void setFloat(int id, float v) { floats_[id] = v; }
    float getFloat(const std::string& name, float fallback = 0.0f) const;
    float getFloat(int id, float fallback = 0.0f) const;
    void setColor(const std::string& name, Color c) { setVector(Shader::propertyToID(name), c); }
    void setColor(int id, Color c) { setVector(id, c); }
    Color getColor(const std::string& name, Color fallback = colors::white) const;
    void setVector(const std::string& name, glm::vec4 v) {
        setVector(Shader::propertyToID(name), v);
    }
    void setVector(int id, glm::vec4 v) { vectors_[id] = v; }
    glm::vec4 getVector(const std::string& name, glm::vec4 fallback = glm::vec4(0)) const;
    glm::vec4 getVector(int id, glm::vec4 fallback = glm::vec4(0)) const;
    // A null texture clears the property.
    void setTexture(const std::string& name, std::shared_ptr<Texture> t) {
        setTexture(Shader::propertyToID(name), std::move(t));
    }
    void setTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    std::shared_ptr<Texture> getTexture(int id) const;
    void setTextureOffset(const std::string& name, glm::vec2 offset);
    glm::vec2 getTextureOffset(const std::string& name) const;
    void setTextureScale(const std::string& name, glm::vec2 scale);
    glm::vec2 getTextureScale(const std::string& name) const;
    bool hasProperty(const std::string& name) const;

    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, glm::vec4>& vectors() const { return vectors_; }
    const std::map<int, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // An independent copy (same textures, own values).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

private:
    std::string shader_;
    std::set<std::string> keywords_;
    std::map<int, float> floats_;
    std::map<int, glm::vec4> vectors_;
    std::map<int, std::shared_ptr<Texture>> textures_;
};

}  // namespace kes
