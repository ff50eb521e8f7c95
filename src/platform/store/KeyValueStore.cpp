#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"

namespace kes {

namespace {

// Marks the file as ours, so another program's database is never taken for a save.
constexpr int kApplicationId = 0x4B455354;  // "KEST"
constexpr int kFormatVersion = 1;
// Long enough to ride out a "kestrovane store" command touching the file meanwhile.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kJournalTries = 100;

// The value column has no declared type, so SQLite keeps each value's own storage class:
// INTEGER is an int, REAL a float, TEXT a text. Run inside the write transaction that
// found the file empty; IF NOT EXISTS in case another process got there first anyway.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1262834516;"
    "PRAGMA user_version = 1;";
// Rewrites the header as it stands: the smallest write, to learn whether writes land.
constexpr const char* kHeaderWrite = "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT;";
static_assert(kApplicationId == 1262834516);

std::vector<KeyValueStore*>& liveStores() {
    static std::vector<KeyValueStore*> stores;
    return stores;
}

// Errors that say something about the moment (locks, permissions, disk), not about the
// file's contents: such a file is left where it is.
bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return true;
        case SQLITE_IOERR:
            return rc != SQLITE_IOERR_SHORT_READ;
        default:
            return false;
    }
}

// Read before any ROLLBACK: that would replace the message with "not an error".
std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

bool isDanglingLink(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) &&
           !std::filesystem::exists(p, ec);
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A write refusal that no retry will cure: the folder takes files, but this file (or
// link) will never take a write. A read-only folder or a full disk may pass.
bool refusedForGood(const std::filesystem::path& file, int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            break;
        default:
            return false;
    }
    if (::access(folderOf(file).c_str(), W_OK) != 0) return false;
    if (isDanglingLink(file)) return true;
    return (rc & 0xff) == SQLITE_READONLY || ::access(file.c_str(), W_OK) != 0;
}

// Runs a statement that yields one row and reads its first column.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.assign(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, long long& out) {
    std::string text;
    int rc = queryText(db, sql, text);
    if (rc == SQLITE_OK) out = std::strtoll(text.c_str(), nullptr, 10);
    return rc;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool occupied(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// SQLite keeps the newest commits of a WAL database in these side files.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm"};

std::filesystem::path freeSetAsideName(const std::filesystem::path& file) {
    const std::filesystem::path base = withSuffix(file, ".damaged-" + timeStamp());
    std::filesystem::path candidate = base;
    for (int n = 2;; ++n) {
        bool taken = occupied(candidate);
        for (auto side : kSideFiles) taken = taken || occupied(withSuffix(candidate, side));
        if (!taken) return candidate;
        candidate = withSuffix(base, "-" + std::to_string(n));
    }
}

// Holds the folder's lock while alive (none when the folder cannot be opened).
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

bool sameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool holdsSame(const KeyValueStore::Value& v, int x) {
    auto* p = std::get_if<int>(&v);
    return p && *p == x;
}
bool holdsSame(const KeyValueStore::Value& v, float x) {
    auto* p = std::get_if<float>(&v);
    return p && sameFloat(*p, x);
}
bool holdsSame(const KeyValueStore::Value& v, const std::string& x) {
    auto* p = std::get_if<std::string>(&v);
    return p && *p == x;
}

}  // namespace

// ---- lifetime ----

KeyValueStore::KeyValueStore(bool becomesCurrent) {
    if (becomesCurrent) {
        liveStores().push_back(this);
        registered_ = true;
    }
}

KeyValueStore::~KeyValueStore() {
    flush();
    closeFile();
    releaseClaim();
    if (registered_) std::erase(liveStores(), this);
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(true));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file,
                                                   Access access) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(true));
    store->file_ = file;

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) Log::error("save store: cannot create folder ", file.parent_path(), ": ", ec.message());

    store->claims_ = access == Access::Claim;
    if (store->claims_ && !store->claim()) {
        // Two games writing one store would overwrite each other's coins: the second
        // plays on what it read and saves nothing.
        store->saving_ = Saving::InUse;
        Attempt look = store->attach(Mode::Look);
        store->map_ = std::move(look.rows);
        Log::error("save store ", file,
                   " is in use by another game; this run's progress is not being saved");
        if (look.result != Attach::Ok)
            Log::error("save store ", file, " could not be read either (", look.why, ")");
        return store;
    }

    Attempt attempt = store->attach(Mode::Use);
    Map carried;
    auto unusable = [&] {
        return attempt.result == Attach::Damaged ||
               (attempt.result != Attach::Ok && refusedForGood(file, attempt.code));
    };
    if (unusable()) {
        // One process at a time judges and moves the file: another one may have set the
        // same file aside and started the new store since this one looked, and that new
        // store, with what was written to it, must not be taken for the damaged one.
        FolderLock folderLock(file.parent_path());
        attempt = store->attach(Mode::Use);
        if (unusable()) {
            // What a refusing file still gave goes into its replacement.
            if (attempt.result == Attach::Refused) carried = std::move(attempt.rows);
            if (store->setAside(attempt)) attempt = store->attach(Mode::Use);
        }
    }
    // The rows of the file in use (none when it could not be read), then the carried ones.
    store->map_ = std::move(attempt.rows);
    for (auto& row : carried)
        std::visit([&](auto& v) { store->put(row.first, std::move(v)); }, row.second.value);
    if (attempt.result == Attach::Ok) {
        if (!carried.empty()) store->flush();
        return store;
    }
    store->saving_ = Saving::Failing;
    Log::error("save store ", file, " cannot be written (", attempt.why,
               "); progress is not being saved, will keep trying");
    return store;
}

bool KeyValueStore::claim() {
    if (claimFd_ >= 0) return true;
    // Non-blocking, so that a save.db that is a pipe cannot hold the game up.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that cannot be opened at all is no other game's either; attach() says why.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    claimFd_ = fd;
    return true;
}

// After the store's own connection is closed: closing another descriptor of the file
// drops the process's SQLite locks on it.
void KeyValueStore::releaseClaim() {
    if (claimFd_ < 0) return;
    ::close(claimFd_);
    claimFd_ = -1;
}

bool KeyValueStore::setAside(const Attempt& attempt) {
    releaseClaim();
    const std::filesystem::path aside = freeSetAsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::error("save store ", file_, " cannot be used (", attempt.why,
                   ") and could not be moved to ", aside, ": ", ec.message());
        if (claims_) claim();
        return false;
    }
    for (auto side : kSideFiles) {
        const auto from = withSuffix(file_, side);
        if (!occupied(from)) continue;
        std::filesystem::rename(from, withSuffix(aside, side), ec);
        if (ec) Log::error("save store: could not move ", from, " aside: ", ec.message());
    }
    Log::error("save store ", file_,
               attempt.result == Attach::Damaged ? " is damaged (" : " refuses every write (",
               attempt.why, "); kept it as ", aside, " and started a new store");
    setAside_ = aside;
    if (claims_) claim();
    return true;
}

KeyValueStore::Attempt KeyValueStore::attach(Mode mode) {
    Attempt out;
    sqlite3* db = nullptr;
    auto finish = [&](Attach result, int rc, std::string why) {
        out.result = result;
        out.code = rc;
        out.why = std::move(why);
        if (db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        return std::move(out);
    };
    auto fail = [&](int rc, const char* step) {
        std::string why = std::string(step) + ": " + describe(db, rc);
        return finish(isTransient(rc) ? Attach::Failed : Attach::Damaged, rc, std::move(why));
    };

    const int flags =
        mode == Mode::Use ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(file_.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The header is judged and the schema created under one write lock, so a process that
    // opens the same new file meanwhile finds either nothing or the whole store.
    int refused = SQLITE_OK;
    std::string refusedWhy;
    rc = sqlite3_exec(db, mode == Mode::Use ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return fail(rc, "locking");
        refused = rc;
        refusedWhy = "locking for writing: " + describe(db, rc);
        if ((rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "reading the header");
    }

    long long appId = 0, version = 0, objects = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(rc, "reading the schema");

    const bool fresh = appId == 0 && objects == 0;
    if (fresh) {
        if (mode == Mode::Look) return finish(Attach::Ok, SQLITE_OK, "");
        if (refused != SQLITE_OK) return finish(Attach::Refused, refused, refusedWhy);
        if ((rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            std::string why = "creating the store: " + describe(db, rc);
            return finish(isTransient(rc) ? Attach::Refused : Attach::Damaged, rc, why);
        }
    } else {
        if (appId != kApplicationId)
            return finish(Attach::Damaged, SQLITE_OK,
                          "not a Kestrovane save (application id " + std::to_string(appId) + ")");
        if (version != kFormatVersion)
            return finish(Attach::Damaged, SQLITE_OK,
                          "unknown save format " + std::to_string(version));
        std::string check;
        if ((rc = queryText(db, "PRAGMA quick_check", check)) != SQLITE_OK)
            return fail(rc, "checking");
        if (check != "ok") {
            // The report lists every bad page; its start says enough for a log line.
            std::replace(check.begin(), check.end(), '\n', ' ');
            if (check.size() > 160) check = check.substr(0, 160) + "...";
            return finish(Attach::Damaged, SQLITE_OK, "integrity check: " + check);
        }
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        std::string why = "creating the store: " + describe(db, rc);
        return finish(Attach::Refused, rc, why);
    }

    if (mode == Mode::Use && refused == SQLITE_OK) {
        // Switching to WAL needs the file to itself, and SQLite does not wait for that; a
        // process opening the same new file at this moment holds it for a few ms. Past the
        // tries the store works on in the old mode, and a later opening switches it.
        std::string journal;
        for (int tries = 0;; ++tries) {
            rc = queryText(db, "PRAGMA journal_mode = WAL", journal);
            if ((rc & 0xff) != SQLITE_BUSY || tries == kJournalTries) break;
            sqlite3_sleep(10);
        }
        if ((rc & 0xff) == SQLITE_BUSY) {
            Log::info("save store ", file_, ": journal mode stays as it is for now (",
                      describe(db, rc), ")");
        } else if (rc != SQLITE_OK) {
            refused = rc;
            refusedWhy = "setting the journal: " + describe(db, rc);
        } else if (journal != "wal") {
            Log::info("save store ", file_, ": journal mode is ", journal);
        }
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
    if (rc == SQLITE_OK) rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    Log::error("save store: key \"", key, "\" holds ", v,
                               ", beyond a 32-bit int; left unread");
                    continue;
                }
                out.rows.emplace(std::move(key), Slot{static_cast<int>(v)});
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(select, 1);
                const auto f = static_cast<float>(v);
                if (std::isinf(f) && !std::isinf(v)) {
                    Log::error("save store: key \"", key, "\" holds ", v,
                               ", beyond a 32-bit float; left unread");
                    continue;
                }
                out.rows.emplace(std::move(key), Slot{f});
                break;
            }
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                out.rows.emplace(
                    std::move(key),
                    Slot{std::string(t ? t : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))});
                break;
            }
            default:
                Log::error("save store: key \"", key,
                           "\" holds no int, float or text; left unread");
                break;
        }
    }
    std::string readWhy = rc == SQLITE_DONE ? "" : "reading the values: " + describe(db, rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        // Our header without our table is a damaged save, not a passing lock.
        const int code = rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
        out.rows.clear();
        return finish(isTransient(code) ? Attach::Failed : Attach::Damaged, code, readWhy);
    }
    if (mode == Mode::Look) return finish(Attach::Ok, SQLITE_OK, "");

    // A file can read well and still refuse every write (a header marking it read-only, a
    // read-only file, a full disk): learn it now rather than at the first flush.
    if (refused == SQLITE_OK &&
        (rc = sqlite3_exec(db, kHeaderWrite, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        refused = rc;
        refusedWhy = "writing: " + describe(db, rc);
    }
    if (refused != SQLITE_OK) return finish(Attach::Refused, refused, refusedWhy);

    if ((rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &erase_, nullptr))) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        out.rows.clear();
        return fail(rc, "preparing writes");
    }

    db_ = db;
    out.result = Attach::Ok;
    unsynced_ = true;
    return out;
}

// Called while saving is Failing: the folder or disk may take writes again.
bool KeyValueStore::reattach() {
    if (claims_ && !claim()) {
        flushError_ = "another game took the file meanwhile";
        return false;
    }
    Attempt attempt = attach(Mode::Use);
    if (attempt.result != Attach::Ok) {
        flushError_ = attempt.why;
        return false;
    }
    // What this run has in memory stands; keys it never saw come from the file.
    for (auto& row : attempt.rows) map_.try_emplace(row.first, std::move(row.second));
    return true;
}

bool KeyValueStore::writeHeader() {
    const int rc = sqlite3_exec(db_, kHeaderWrite, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    flushError_ = describe(db_, rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void KeyValueStore::closeFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close_v2(db_);
    upsert_ = erase_ = nullptr;
    db_ = nullptr;
}

KeyValueStore& KeyValueStore::current() {
    if (!liveStores().empty()) return *liveStores().back();
    static KeyValueStore standIn(false);
    static bool reported = false;
    if (!reported) {
        Log::error("save store: used before one was opened; values are kept in memory only");
        reported = true;
    }
    return standIn;
}

bool KeyValueStore::hasCurrent() {
    return !liveStores().empty();
}

// ---- reads ----

const KeyValueStore::Value* KeyValueStore::find(std::string_view key) const {
    auto it = map_.find(key);
    if (it == map_.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

int KeyValueStore::getInt(std::string_view key, int def) const {
    if (const Value* v = find(key))
        if (auto* i = std::get_if<int>(v)) return *i;
    return def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
    if (const Value* v = find(key))
        if (auto* f = std::get_if<float>(v)) return *f;
    return def;
}

std::string KeyValueStore::getString(std::string_view key, std::string def) const {
    if (const Value* v = find(key))
        if (auto* s = std::get_if<std::string>(v)) return *s;
    return def;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    out.reserve(map_.size());
    for (const auto& [key, slot] : map_)
        if (slot.present) out.push_back({key, slot.value});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

// ---- writes ----

template <class T>
void KeyValueStore::put(std::string_view key, T&& value) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        it = map_.emplace(std::string(key), Slot{Value(std::forward<T>(value))}).first;
        markDirty(*it);
    } else if (Slot& slot = it->second; !slot.present || !holdsSame(slot.value, value)) {
        // Rewriting the value the file already holds needs no flush.
        slot.value = std::forward<T>(value);
        slot.present = true;
        markDirty(*it);
    }
    notifyWrite(key);
}

void KeyValueStore::setInt(std::string_view key, int value) {
    put(key, value);
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::error("save store: refused to store NaN under \"", key, "\"");
        return;
    }
    put(key, value);
}

void KeyValueStore::setString(std::string_view key, std::string value) {
    put(key, std::move(value));
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second.present) {
        it->second.present = false;
        it->second.value = 0;  // drops a long text now rather than at the flush
        markDirty(*it);
    }
    notifyWrite(key);
}

void KeyValueStore::markDirty(Node& node) {
    if (node.second.dirty) return;
    if (dirty_.empty()) unflushedAge_ = 0.0;
    node.second.dirty = true;
    dirty_.push_back(&node);
}

void KeyValueStore::notifyWrite(std::string_view key) {
    if (writeListener_) writeListener_(key);
}

// ---- flushing ----

bool KeyValueStore::flush() {
    return flush(false);
}

bool KeyValueStore::flush(bool retryNow) {
    if (dirty_.empty()) return true;
    if (!db_ && file_.empty()) {
        forgetFlushed();
        return true;
    }
    if (saving_ == Saving::InUse) return false;
    // Opening again may wait out a lock: at most once per retry delay, or when told to.
    bool reopened = false;
    if (!db_ && (retryNow || sinceRetry_ >= kRetryDelay)) {
        sinceRetry_ = 0.0;
        reopened = reattach();
    }
    const bool wrote = (db_ || reopened) && writeDirty();
    if (!wrote) {
        if (saving_ != Saving::Failing)
            Log::error("save store ", file_, ": could not write (", flushError_,
                       "); progress is not being saved, will keep trying");
        saving_ = Saving::Failing;
        unflushedAge_ = 0.0;
        return false;
    }
    if (saving_ == Saving::Failing) Log::info("save store ", file_, ": saving again");
    saving_ = Saving::Yes;
    unsynced_ = true;
    forgetFlushed();
    return true;
}

bool KeyValueStore::flushDurably() {
    if (!db_ && !flush(true)) return false;  // may open the file again
    if (!db_) return true;
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // A commit under FULL syncs the whole log, the earlier commits' pages with its own;
    // with nothing to write, rewriting the header is that commit.
    const bool pending = hasUnflushedWrites();
    bool ok = flush();
    if (ok && !pending && unsynced_) ok = writeHeader();
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (ok) unsynced_ = false;
    return ok;
}

bool KeyValueStore::writeDirty() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        flushError_ = describe(db_, rc);
        return false;
    }
    for (Node* node : dirty_) {
        const std::string& key = node->first;
        const Slot& slot = node->second;
        sqlite3_stmt* stmt = slot.present ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (slot.present) {
            if (auto* i = std::get_if<int>(&slot.value)) {
                sqlite3_bind_int(stmt, 2, *i);
            } else if (auto* f = std::get_if<float>(&slot.value)) {
                sqlite3_bind_double(stmt, 2, *f);
            } else {
                const auto& s = std::get<std::string>(slot.value);
                sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) flushError_ = describe(db_, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        flushError_ = describe(db_, rc);
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void KeyValueStore::forgetFlushed() {
    for (Node* node : dirty_) {
        node->second.dirty = false;
        if (!node->second.present) map_.erase(map_.find(node->first));
    }
    dirty_.clear();
}

void KeyValueStore::beginFrame(double realDt) {
    if (!std::isfinite(realDt) || realDt <= 0.0) realDt = 0.0;
    sinceRetry_ += realDt;
    if (dirty_.empty()) return;
    unflushedAge_ += realDt;
    // The epsilon lets thirty frames of 1/60 s count as the full half second.
    if (unflushedAge_ >= kAutoFlushDelay - 1e-9) flush();
}

void KeyValueStore::sceneChanged() {
    flush();
}

void KeyValueStore::applicationQuit() {
    flushDurably();
}

}  // namespace kes
