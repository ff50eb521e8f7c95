/*
 * Converts clips to mono 16-bit PCM wave files and back. writeWaveFile builds the whole file in
 * memory, header first, and then puts it in place with a rename; readWaveFile loads the whole file
 * and walks its chunks until it reaches the samples. The put and get helpers fix the byte order as
 * little-endian on any machine.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace kes {

namespace {
void put32(std::vector<char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::vector<char>& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
std::uint32_t get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting 128 or more by 24 would not fit
    // an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

bool writeWaveFile(const AudioClip& clip, const std::filesystem::path& file) {
    const auto& s = clip.samples();
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 1000 samples make 2000 data bytes and a size
    // of 2036.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<std::uint32_t>(clip.sampleRate()));
    put32(b, static_cast<std::uint32_t>(clip.sampleRate()) * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    // Clamped before scaling, since a value beyond 1 would not fit 16 bits and would wrap to the
    // opposite sign.
    for (float v : s)
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                     std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    // Written beside the file and renamed over it, so a crash never leaves half a clip.
    const auto partial = std::filesystem::path(file.string() + ".partial");
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(b.data(), static_cast<std::streamsize>(b.size()))) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

std::shared_ptr<AudioClip> readWaveFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return nullptr;
    int rate = 0;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = get32(&b[at + 4]);
        const std::size_t body = at + 8;
        // Written as a subtraction so a huge size cannot overflow; the loop condition guarantees
        // that body is within the buffer.
        if (size > b.size() - body) return nullptr;
        if (!std::memcmp(&b[at], "fmt ", 4)) {
            if (size < 16 || get16(&b[body]) != 1 || get16(&b[body + 2]) != 1 ||
                get16(&b[body + 14]) != 16)
                return nullptr;
            rate = static_cast<int>(get32(&b[body + 4]));
            format = rate > 0 && rate <= 192000;
        } else if (!std::memcmp(&b[at], "data", 4)) {
            // The rate must be known before the samples can become a clip, so data ahead of a
            // format chunk is refused.
            if (!format) return nullptr;
            std::vector<float> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(get16(&b[body + 2 * i])) / 32768.0f;
            return std::make_shared<AudioClip>(std::move(name), rate, std::move(samples));
        }
        // Chunks are padded to an even length, so a size of 5 advances 6 bytes. Chunks of other
        // kinds are skipped this way.
        at = body + size + (size & 1);
    }
    return nullptr;
}

}  // namespace kes
