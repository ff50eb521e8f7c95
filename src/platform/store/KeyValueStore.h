#pragma once
// The persistent key-value store: everything the game remembers between runs.
//
// Values are 32-bit ints, 32-bit floats or text, by case-sensitive key. Reads and writes
// go to an in-memory copy; flush() writes what changed since the last flush to an SQLite
// file (WAL, synchronous=NORMAL) in one transaction, so a flushed value survives a crash
// of the process and at most the unflushed half second of writes can be lost. A crash of
// the machine may also take the last flushes; flushDurably() (on quit and on focus loss)
// writes with synchronous=FULL, so what was flushed before then survives a power cut too.
//
// When the store flushes by itself:
//   - beginFrame: once 0.5 s of real time has passed since the first unflushed write
//   - sceneChanged, destructor: at once
//   - applicationQuit: at once and durably
//
// One game at a time: a game's store claims the file (an advisory lock held while the
// store lives). A second game on the same file reads the values but saves nothing and
// says so (saving() is InUse). Tools ("kestrovane store") share the file instead: their
// writes and the game's meet key by key.
//
// Main thread only; nothing is locked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kes {

class KeyValueStore : public System {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Real time from the first unflushed write to the automatic flush.
    static constexpr double kAutoFlushDelay = 0.5;
    // Real time between attempts to open a file that could not be written.
    static constexpr double kRetryDelay = 5.0;

    enum class Access {
        Claim,  // a game: the only writer while the store lives
        Share,  // a tool: one write among others'
    };
    // Whether progress reaches the file: the game shows a banner for anything but Yes.
    enum class Saving {
        Yes,
        InUse,    // another game holds the file; this run saves nothing
        Failing,  // the folder or disk refuses writes; every flush tries again
    };

    // Opens (or creates, with its parent folders) the store file. A file that is not a
    // readable store, or one that reads but refuses every write for a reason that will
    // not pass (a header marking it read-only, a read-only file, a dangling link), is
    // renamed aside to "<file>.damaged-<YYYYmmdd-HHMMSS>", reported once and replaced by a
    // fresh store; values a refusing file still gave are carried into the new one. When
    // the file cannot be written for a reason that may pass (read-only folder, full disk,
    // file locked by another program), the error is logged, values stay in memory
    // (isPersistent() is false, saving() is Failing) and every flush tries to open it
    // again.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file,
                                               Access access = Access::Claim);
    // A store with no file, for tests and tools; flush() only clears the change list.
    static std::unique_ptr<KeyValueStore> inMemory();

    // The most recently created store that is still alive: the one game code uses.
    // With none alive, logs an error once and hands out a memory-only stand-in.
    static KeyValueStore& current();
    static bool hasCurrent();

    ~KeyValueStore() override;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Reads: the stored value, or def when the key is missing or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string def = "") const;
    bool hasKey(std::string_view key) const;

    // Writes replace the key's value whatever its type was. A NaN float is refused
    // (logged, nothing changes): the file cannot hold one.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);
    // Removes the key; a missing key is not an error.
    void deleteKey(std::string_view key);

    // Writes every change since the last flush (upserts and deletes) in one transaction.
    // False when the file refused it (or open() could not use one): the changes stay
    // pending and are retried at the next flush.
    bool flush();
    // flush(), and the file synced to the disk, earlier flushes included.
    bool flushDurably();
    bool hasUnflushedWrites() const { return !dirty_.empty(); }

    // Every key with its value, sorted by key.
    std::vector<Entry> entries() const;

    // The file open() was given; empty for inMemory().
    const std::filesystem::path& file() const { return file_; }
    // False for inMemory() and for a file that could not be used.
    bool isPersistent() const { return db_ != nullptr; }
    Saving saving() const { return saving_; }
    // Where a damaged or unwritable file found by open() was moved to: something to tell
    // the player once.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAside_; }

    // Called with the key of every write and delete, in order (tests and tools).
    void setWriteListener(std::function<void(std::string_view key)> listener) {
        writeListener_ = std::move(listener);
    }

    void beginFrame(double realDt) override;
    void sceneChanged() override;
    void applicationQuit() override;

private:
    struct Slot {
        Value value;
        bool present = true;  // false: deleted, kept until the delete is flushed
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    enum class Attach {
        Ok,
        Damaged,  // not a store of ours
        Refused,  // read, but a write was refused: `rows` holds what it gave
        Failed,   // could not be read
    };
    enum class Mode {
        Use,   // create, check and keep the file for writing
        Look,  // only read the values
    };
    struct Attempt {
        Attach result = Attach::Failed;
        int code = 0;     // the SQLite result that decided it
        std::string why;  // for the log
        Map rows;
    };

    explicit KeyValueStore(bool becomesCurrent);

    const Value* find(std::string_view key) const;
    template <class T>
    void put(std::string_view key, T&& value);
    void markDirty(Node& node);
    void notifyWrite(std::string_view key);
    bool flush(bool retryNow);
    bool writeDirty();
    void forgetFlushed();
    Attempt attach(Mode mode);
    bool claim();
    void releaseClaim();
    bool setAside(const Attempt& attempt);
    bool reattach();
    bool writeHeader();
    void closeFile();

    Map map_;
    std::vector<Node*> dirty_;  // nodes of an unordered_map keep their address
    double unflushedAge_ = 0.0;
    double sinceRetry_ = 0.0;
    std::string flushError_;
    Saving saving_ = Saving::Yes;
    bool unsynced_ = false;  // a commit since the last durable one
    bool registered_ = false;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool claims_ = false;  // opened with Access::Claim
    int claimFd_ = -1;

    std::function<void(std::string_view)> writeListener_;
};

}  // namespace kes
