#pragma once
// Sources of the built-in shaders, kept to the GLSL ES 3.0 subset (a "#version 330 core"
// line and the keyword defines are put in front when compiled).
#include <string>
#include <vector>

namespace kes::shaders {

struct Source {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    std::vector<std::string> keywords;  // keywords that change this shader
    const char* defines = "";           // fixed defines of this shader
};

// nullptr for a shader or pass we do not have.
const Source* find(const std::string& shader, int pass);

}  // namespace kes::shaders
