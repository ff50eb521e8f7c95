// Writes the environments' colour-grading strips into the content folder:
//   make-grade-strips [CONTENT_DIR]
#include <filesystem>
#include <iostream>

#include "effects/LookupStrip.h"
#include "platform/content/ContentReader.h"
#include "platform/render/TextureFiles.h"

int main(int argc, char** argv) {
    // Without an argument the strips go to the game's own content folder.
    const std::filesystem::path dir = argc > 1 ? std::filesystem::path(argv[1]) : kes::contentDir();
    for (kes::Grade g : {kes::Grade::WarmDesert, kes::Grade::CoolGreen}) {
        const auto file = dir / kes::gradeFileName(g);
        // Writing a file does not create missing folders, so this comes first.
        std::filesystem::create_directories(file.parent_path());
        std::string why;
        // The first failure ends the run with exit code 1; strips already written stay on disk.
        if (!kes::savePngTexture(*kes::gradeLookupStrip(g), file, &why)) {
            std::cerr << "make-grade-strips: " << why << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    return 0;
}
