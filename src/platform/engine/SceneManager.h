#pragma once
// Named scenes: registered with a builder, loaded by name (replacing the open
// scenes at the end of the frame) or additively in the background.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kes {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

enum class LoadMode { Single, Additive };

// Progress of a background load. Progress stops at 0.9 until activation is allowed;
// the scene is built at the end of the frame in which it is allowed. A replace cancels
// the loads still pending when it happens (the scenes that began them close).
struct AsyncLoad {
    std::string scene;
    LoadMode mode = LoadMode::Additive;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool cancelled = false;  // never built
};

struct SceneInfo {
    std::string name;
    int handle = 0;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(const std::string& name, SceneBuilder builder);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredScenes() const;

    // Replaces every open scene with `name` at the end of this frame. An unknown
    // name is logged as an error and changes nothing.
    void loadScene(const std::string& name);
    // Loads in the background; nullptr (and an error line) for an unknown name.
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name,
                                              LoadMode mode = LoadMode::Additive);

    // The scene new objects go into: the one being built, else the first open one.
    int activeSceneHandle() const;
    std::string activeSceneName() const;
    bool isOpen(const std::string& name) const;
    std::vector<SceneInfo> openScenes() const { return open_; }
    static constexpr int kKeptHandle = -1;  // objects kept across loads

    // Called by the engine at the end of each frame.
    void endOfFrame();

private:
    void build(const std::string& name, LoadMode mode);
    void cancelLoads(bool additiveOnly);

    Engine& engine_;
    std::map<std::string, SceneBuilder> builders_;
    std::vector<SceneInfo> open_;
    std::string pendingSingle_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    int nextHandle_ = 1;
    int building_ = 0;
};

}  // namespace kes
