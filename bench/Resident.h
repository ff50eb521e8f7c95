#pragma once
// Resident memory of this process, for benchmarks that report it.
#include <fstream>
#include <string>

namespace kes::bench {

// VmRSS in MB, or 0 where /proc is not there.
inline double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0.0;
}

}  // namespace kes::bench
