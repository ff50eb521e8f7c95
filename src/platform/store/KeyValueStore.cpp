#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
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

// The value column has no declared type, so SQLite keeps each value's own storage class:
// INTEGER is an int, REAL a float, TEXT a text.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1262834516;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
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

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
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
    if (registered_) std::erase(liveStores(), this);
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(true));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(true));
    store->file_ = file;

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) Log::error("save store: cannot create folder ", file.parent_path(), ": ", ec.message());

    std::string why;
    Attach result = store->attach(file, why);
    if (result == Attach::Damaged) {
        const std::filesystem::path aside = freeSetAsideName(file);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::error("save store ", file, " is damaged (", why, ") and could not be moved to ",
                       aside, ": ", ec.message());
            result = Attach::Failed;
        } else {
            for (auto side : kSideFiles) {
                const auto from = withSuffix(file, side);
                if (!occupied(from)) continue;
                std::filesystem::rename(from, withSuffix(aside, side), ec);
                if (ec) Log::error("save store: could not move ", from, " aside: ", ec.message());
            }
            Log::error("save store ", file, " is damaged (", why, "); kept it as ", aside,
                       " and started a new store");
            store->setAside_ = aside;
            result = store->attach(file, why);
        }
    }
    if (result != Attach::Ok) {
        Log::error("save store ", file, " cannot be used (", why,
                   "); this run's progress is kept in memory only");
    }
    return store;
}

KeyValueStore::Attach KeyValueStore::attach(const std::filesystem::path& file, std::string& why) {
    sqlite3* db = nullptr;
    auto fail = [&](int rc, const char* step) {
        why = std::string(step) + ": " + describe(db, rc);
        sqlite3_close_v2(db);
        return isTransient(rc) ? Attach::Failed : Attach::Damaged;
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    long long appId = 0, version = 0, objects = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(rc, "reading the schema");

    const bool fresh = appId == 0 && objects == 0;
    if (!fresh) {
        if (appId != kApplicationId) {
            why = "not a Kestrovane save (application id " + std::to_string(appId) + ")";
            sqlite3_close_v2(db);
            return Attach::Damaged;
        }
        if (version != kFormatVersion) {
            why = "unknown save format " + std::to_string(version);
            sqlite3_close_v2(db);
            return Attach::Damaged;
        }
        std::string check;
        if ((rc = queryText(db, "PRAGMA quick_check", check)) != SQLITE_OK)
            return fail(rc, "checking");
        if (check != "ok") {
            // The report lists every bad page; its start says enough for a log line.
            std::replace(check.begin(), check.end(), '\n', ' ');
            if (check.size() > 160) check = check.substr(0, 160) + "...";
            why = "integrity check: " + check;
            sqlite3_close_v2(db);
            return Attach::Damaged;
        }
    }

    std::string journal;
    if ((rc = queryText(db, "PRAGMA journal_mode = WAL", journal)) != SQLITE_OK)
        return fail(rc, "setting the journal");
    if (journal != "wal") Log::info("save store ", file, ": journal mode is ", journal);
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)))
        return fail(rc, "setting synchronous");
    if (fresh && (rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr))) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(rc, "creating the store");
    }

    Map rows;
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
                rows.emplace(std::move(key), Slot{static_cast<int>(v)});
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
                rows.emplace(std::move(key), Slot{f});
                break;
            }
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                rows.emplace(std::move(key),
                             Slot{std::string(t ? t : "", static_cast<std::size_t>(
                                                              sqlite3_column_bytes(select, 1)))});
                break;
            }
            default:
                Log::error("save store: key \"", key,
                           "\" holds no int, float or text; left unread");
                break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        // Our header without our table is a damaged save, not a passing lock.
        return fail(rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc, "reading the values");
    }

    if ((rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &erase_, nullptr))) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        return fail(rc, "preparing writes");
    }

    db_ = db;
    map_ = std::move(rows);
    return Attach::Ok;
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
    if (dirty_.empty()) return true;
    // A file that open() could not use was reported there; its changes stay pending.
    if (!db_ && !file_.empty()) return false;
    if (db_ && !writeDirty()) {
        if (!flushFailing_)
            Log::error("save store ", file_, ": could not write (", flushError_, "); will retry");
        flushFailing_ = true;
        unflushedAge_ = 0.0;
        return false;
    }
    if (flushFailing_) Log::info("save store ", file_, ": writing again");
    flushFailing_ = false;
    forgetFlushed();
    return true;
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
    if (dirty_.empty()) return;
    if (std::isfinite(realDt) && realDt > 0.0) unflushedAge_ += realDt;
    // The epsilon lets thirty frames of 1/60 s count as the full half second.
    if (unflushedAge_ >= kAutoFlushDelay - 1e-9) flush();
}

void KeyValueStore::sceneChanged() {
    flush();
}

void KeyValueStore::applicationQuit() {
    flush();
}

}  // namespace kes
