/*
 * Exercises the key-value store from plain reads and writes in memory to files that are damaged,
 * locked, read-only or shared. Writes stay pending in memory until a flush puts them in the SQLite
 * file; a flush comes from a direct call, half a second of frames, a scene change, quitting or the
 * destructor. The file tests therefore close a store, or look through a second one, to learn what
 * really reached the disk. A file that cannot be used as a store is renamed aside, whereas a lock
 * held elsewhere only stops saving.
 */
#include "platform/store/KeyValueStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/store/TempFolder.h"

namespace kes {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Collects log lines for the length of a test.
class LogCapture {
public:
    LogCapture() {
        Log::setEnabled(true);
        // The sink holds a pointer to this object, so the destructor has to take it out before the
        // vectors go. Every level other than Error lands in infos.
        Log::setSink([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Error ? errors : infos).push_back(line);
        });
    }
    ~LogCapture() { Log::setSink({}); }
    std::vector<std::string> errors, infos;
};

// Runs SQL on a file through a connection of its own, as another program would.
void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it, and the connection is closed before the
    // result is asserted, so a failing statement does not leave the file open for the rest of the
    // test.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

class StoreFileTest : public ::testing::Test {
protected:
    std::unique_ptr<KeyValueStore> reopen() { return KeyValueStore::open(file); }

    // The order of these members matters: file is built from folder, and log goes first at the
    // end, while the folder still exists. Stores that are locals of a test body are gone before
    // any of them, so messages from their destructors still reach the log.
    TempFolder folder;
    std::filesystem::path file = folder / "save.db";
    LogCapture log;
};

// ---- reads and writes ----

TEST(KeyValueStore, ReadGivesDefaultForMissingKeyOrOtherType) {
    struct Case {
        const char* name;
        void (*write)(KeyValueStore&);
        int expectInt;
        float expectFloat;
        std::string expectText;
    };
    // Each value is read back as all three types. A read of the wrong type gives the caller's
    // default and converts nothing: the text "7" still reads as -1 through getInt.
    const Case cases[] = {
        {"missing", [](KeyValueStore&) {}, -1, -1.5f, "def"},
        {"int", [](KeyValueStore& s) { s.setInt("k", 7); }, 7, -1.5f, "def"},
        {"float", [](KeyValueStore& s) { s.setFloat("k", 0.25f); }, -1, 0.25f, "def"},
        {"text", [](KeyValueStore& s) { s.setString("k", "7"); }, -1, -1.5f, "7"},
        {"empty text", [](KeyValueStore& s) { s.setString("k", ""); }, -1, -1.5f, ""},
        {"int replaced by text",
         [](KeyValueStore& s) {
             s.setInt("k", 3);
             s.setString("k", "x");
         },
         -1, -1.5f, "x"},
        {"deleted",
         [](KeyValueStore& s) {
             s.setInt("k", 3);
             s.deleteKey("k");
         },
         -1, -1.5f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = KeyValueStore::inMemory();
        c.write(*store);
        EXPECT_EQ(store->getInt("k", -1), c.expectInt);
        EXPECT_EQ(store->getFloat("k", -1.5f), c.expectFloat);
        EXPECT_EQ(store->getString("k", "def"), c.expectText);
        // The key exists in all cases but two. The names are made into strings because comparing
        // two const char pointers would compare addresses.
        EXPECT_EQ(store->hasKey("k"),
                  std::string(c.name) != "missing" && std::string(c.name) != "deleted");
    }
}

TEST(KeyValueStore, KeysAreCaseSensitive) {
    auto store = KeyValueStore::inMemory();
    store->setInt("Sound", 1);
    EXPECT_EQ(store->getInt("sound", 9), 9);
    EXPECT_FALSE(store->hasKey("SOUND"));
    EXPECT_EQ(store->getInt("Sound"), 1);
}

TEST(KeyValueStore, EntriesAreSortedAndLeaveOutDeletedKeys) {
    auto store = KeyValueStore::inMemory();
    store->setInt("score", 10);
    store->setString("LastRewardTime", "t");
    store->setFloat("MusiceValue", 0.5f);
    store->setInt("gone", 1);
    store->deleteKey("gone");
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    // The keys went in with "score" first, so this order comes from sorting and not from the order
    // of the writes.
    EXPECT_EQ(entries[0].key, "LastRewardTime");
    EXPECT_EQ(entries[1].key, "MusiceValue");
    EXPECT_EQ(entries[2].key, "score");
    EXPECT_EQ(std::get<float>(entries[1].value), 0.5f);
}

TEST(KeyValueStore, NanIsRefusedAndDoesNotBlockFlushing) {
    LogCapture log;
    TempFolder folder;
    auto store = KeyValueStore::open(folder / "save.db");
    store->setFloat("VolumnValue", 0.5f);
    // SQLite stores a NaN as NULL, which is no float to read back. The write is refused at once
    // with one logged error, the earlier 0.5 stays, and the flush below has only good values to
    // write.
    store->setFloat("VolumnValue", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->getFloat("VolumnValue"), 0.5f);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(store->flush());
}

TEST(KeyValueStore, RewritingTheStoredValueLeavesNothingToFlush) {
    auto store = KeyValueStore::inMemory();
    store->setInt("score", 5);
    store->setFloat("x", 0.0f);
    // Empties the pending changes, so the check below sees only what the two rewrites of equal
    // values add.
    store->flush();
    store->setInt("score", 5);
    store->setFloat("x", 0.0f);
    EXPECT_FALSE(store->hasUnflushedWrites());
    store->setFloat("x", -0.0f);  // a different value, however equal it compares
    EXPECT_TRUE(store->hasUnflushedWrites());
}

TEST(KeyValueStore, CurrentIsTheNewestStoreStillAlive) {
    // This test needs a process with no store left alive by an earlier one, since the current
    // store is shared by the whole process.
    ASSERT_FALSE(KeyValueStore::hasCurrent());
    auto a = KeyValueStore::inMemory();
    auto b = KeyValueStore::inMemory();
    EXPECT_EQ(&KeyValueStore::current(), b.get());
    b.reset();
    EXPECT_EQ(&KeyValueStore::current(), a.get());
    auto c = KeyValueStore::inMemory();
    // Here a dies while the newer c lives, so a store has to be taken out of the list wherever it
    // stands; dropping the last one would lose c.
    a.reset();  // out of creation order
    EXPECT_EQ(&KeyValueStore::current(), c.get());
    c.reset();
    EXPECT_FALSE(KeyValueStore::hasCurrent());
}

TEST(KeyValueStore, CurrentWithNoStoreIsAMemoryStandIn) {
    LogCapture log;
    ASSERT_FALSE(KeyValueStore::hasCurrent());
    KeyValueStore::current().setInt("score", 3);
    EXPECT_EQ(KeyValueStore::current().getInt("score"), 3);
    EXPECT_FALSE(KeyValueStore::current().isPersistent());
    EXPECT_FALSE(KeyValueStore::hasCurrent());
}

// ---- durability ----

TEST_F(StoreFileTest, ValuesSurviveAReopenBitForBit) {
    // Chosen to catch a lossy path: 0.1f has no exact decimal form, -0.0f differs from zero only
    // in its sign bit, and the others sit at the edges of the float range.
    const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    // The third text has a zero byte in the middle and is three bytes long, so it survives only if
    // its length is stored and not worked out from a terminator.
    const std::string texts[] = {"", "5/14/2024 3:07:09 PM", std::string("a\0b", 3),
                                 "\xc3\xa9t\xc3\xa9", std::string(100000, 'x')};
    {
        auto store = reopen();
        EXPECT_TRUE(store->isPersistent());
        store->setInt("min", std::numeric_limits<int>::min());
        store->setInt("max", std::numeric_limits<int>::max());
        for (int i = 0; i < 5; ++i) store->setFloat("f" + std::to_string(i), floats[i]);
        for (int i = 0; i < 5; ++i) store->setString("t" + std::to_string(i), texts[i]);
        store->setInt("", 42);
        ASSERT_TRUE(store->flush());
        EXPECT_FALSE(store->hasUnflushedWrites());
    }
    auto store = reopen();
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("max"), std::numeric_limits<int>::max());
    for (int i = 0; i < 5; ++i) {
        const float f = store->getFloat("f" + std::to_string(i), 99.0f);
        // Compared as bits because -0.0f == 0.0f, so a lost sign would pass a plain float
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(floats[i])) << i;
        EXPECT_EQ(store->getString("t" + std::to_string(i), "?"), texts[i]) << i;
    }
    EXPECT_EQ(store->getInt(""), 42);
    // Two ints, five floats, five texts and the entry under the empty key make 13.
    EXPECT_EQ(store->entries().size(), 13u);
}

TEST_F(StoreFileTest, DeletesSurviveAReopen) {
    {
        auto store = reopen();
        store->setInt("SavedDate", 1);
        store->setInt("keep", 2);
        store->setInt("back", 3);
        // Puts all three rows in the file first, so the deletes that follow must remove stored
        // rows and not merely drop pending writes.
        store->flush();
        store->deleteKey("SavedDate");
        store->deleteKey("back");
        store->setInt("back", 4);   // deleted and written again before the flush
        store->setInt("never", 5);  // written and deleted before any flush
        store->deleteKey("never");
        store->deleteKey("no such key");
        ASSERT_TRUE(store->flush());
    }
    auto store = reopen();
    EXPECT_FALSE(store->hasKey("SavedDate"));
    EXPECT_FALSE(store->hasKey("never"));
    EXPECT_EQ(store->getInt("keep"), 2);
    EXPECT_EQ(store->getInt("back"), 4);
}

TEST_F(StoreFileTest, TheDestructorFlushes) {
    // The temporary store dies at the end of this statement, and its destructor writes the score
    // before the next line opens the file again.
    reopen()->setInt("score", 1500);
    EXPECT_EQ(reopen()->getInt("score"), 1500);
}

TEST_F(StoreFileTest, AKilledProcessLosesNothingItFlushed) {
    {
        // This store is closed before the fork, because an SQLite connection must not be carried
        // into a child process. It also puts SavedDate in the file, so the child's delete has a
        // row to remove.
        auto store = reopen();
        store->setInt("SavedDate", 1);
        store->setInt("score", 1);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = KeyValueStore::open(file);
        store->setInt("score", 4200);
        store->setFloat("VolumnValue", 0.75f);
        store->setString("LastRewardTime", "now");
        store->deleteKey("SavedDate");
        for (int i = 0; i < 300; ++i) store->setInt("jet" + std::to_string(i), i);
        const char flushed = store->flush() ? 'y' : 'n';
        store->setInt("score", 9999);  // never flushed: the kill takes it
        // The byte goes out only after the flush has returned and 9999 has been set, so once the
        // parent has read it, the kill falls after both. The child then waits for ever, and no
        // destructor gets to flush 9999.
        if (write(pipeFds[1], &flushed, 1) != 1) _exit(3);
        for (;;) pause();
    }
    // With the parent's own write end closed, a child that dies early makes the read return 0,
    // which fails the assertion, instead of blocking for ever.
    close(pipeFds[1]);
    char flushed = 0;
    ASSERT_EQ(read(pipeFds[0], &flushed, 1), 1);
    close(pipeFds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(flushed, 'y');

    auto store = reopen();
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_EQ(store->getInt("score"), 4200);
    EXPECT_EQ(store->getFloat("VolumnValue"), 0.75f);
    EXPECT_EQ(store->getString("LastRewardTime"), "now");
    EXPECT_FALSE(store->hasKey("SavedDate"));
    EXPECT_EQ(store->getInt("jet299"), 299);
}

// ---- damaged and unusable files ----

std::string garbage() {
    std::string bytes;
    // The text comes to 8590 bytes, well past the 100-byte header of an SQLite file, and it does
    // not begin with the signature such a header needs.
    for (int i = 0; i < 300; ++i) bytes += "this is not a save store " + std::to_string(i) + "\n";
    return bytes;
}

// "save.db.damaged-YYYYmmdd-HHMMSS", perhaps with "-N" after it.
bool isSetAsideName(const std::string& name) {
    const std::string prefix = "save.db.damaged-";
    if (name.rfind(prefix, 0) != 0) return false;
    // Eight digits, a dash and six digits make 15 characters, with the dash at index 8. For
    // "save.db.damaged-YYYYmmdd-HHMMSS-2" the rest is "-2", which passes; a lone "-" or a side
    // file's "-wal" does not. A short name gives a short stamp and is turned down before the
    // second substr could start past the end.
    const std::string stamp = name.substr(prefix.size(), 15);
    if (stamp.size() != 15 || stamp[8] != '-') return false;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
    const std::string rest = name.substr(prefix.size() + 15);
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                            rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

TEST_F(StoreFileTest, ADamagedFileIsKeptAsideIntactAndAFreshStoreOpens) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"garbage bytes", [](const std::filesystem::path& f) { writeBytes(f, garbage()); }},
        {"another program's database",
         [](const std::filesystem::path& f) {
             runSql(f, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me');");
         }},
        {"a store of an unknown format",
         [](const std::filesystem::path& f) {
             // A table called kv is not enough to be accepted: this file is sound SQLite and has
             // one, yet it must be set aside like the others.
             runSql(f,
                    "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                    "PRAGMA application_id = 1262834516; PRAGMA user_version = 7;");
         }},
        {"a store cut short",
         [](const std::filesystem::path& f) {
             {
                 // The inner scope closes the store, so its 3000 entries are flushed before the
                 // file's bytes are read. They hold 120,000 bytes of values alone, enough for the
                 // cut to take away many pages.
                 auto store = KeyValueStore::open(f);
                 for (int i = 0; i < 3000; ++i)
                     store->setString("key" + std::to_string(i), std::string(40, 'v'));
             }
             const std::string bytes = readBytes(f);
             writeBytes(f, bytes.substr(0, bytes.size() / 2));
         }},
        {"a store with scribbled pages",
         [](const std::filesystem::path& f) {
             {
                 auto store = KeyValueStore::open(f);
                 for (int i = 0; i < 3000; ++i)
                     store->setString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::string bytes = readBytes(f);
             // Starting at 4096, SQLite's usual page size, leaves the header as it was. The file
             // still looks like a database, and the damage only shows when later pages are read.
             for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x5a';
             writeBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        const auto path = here / "save.db";
        c.make(path);
        // Taken before the store opens, so the copy set aside can be compared byte for byte, now
        // and again after the fresh store has been written.
        const std::string original = readBytes(path);
        // The log belongs to the fixture and outlives each case; without this, errors[0] would be
        // the first case's message.
        log.errors.clear();

        auto store = KeyValueStore::open(path);
        ASSERT_TRUE(store->setAsideFile());
        const auto aside = *store->setAsideFile();
        EXPECT_TRUE(isSetAsideName(aside.filename().string())) << aside;
        EXPECT_EQ(readBytes(aside), original);
        ASSERT_FALSE(log.errors.empty());
        EXPECT_NE(log.errors[0].find(path.string()), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(aside.string()), std::string::npos) << log.errors[0];
        // The reason is SQLite's own text, read before the rollback could replace it.
        EXPECT_EQ(log.errors[0].find("not an error"), std::string::npos) << log.errors[0];

        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->entries().empty());
        store->setInt("score", 1500);
        ASSERT_TRUE(store->flush());
        // Closed before the next open, because the right side of an assignment runs first: the new
        // store would otherwise find the file still in use by the old one.
        store.reset();
        store = KeyValueStore::open(path);
        EXPECT_FALSE(store->setAsideFile());
        EXPECT_EQ(store->getInt("score"), 1500);
        EXPECT_EQ(readBytes(aside), original);
    }
}

TEST_F(StoreFileTest, EachDamagedFileGetsItsOwnName) {
    writeBytes(file, "first " + garbage());
    // The temporary store leaves a fresh save.db behind, which is then overwritten with new
    // garbage. Both renames can fall within the same second, so the time stamp alone may not keep
    // the names apart.
    const auto first = *reopen()->setAsideFile();
    writeBytes(file, "second " + garbage());
    const auto second = *reopen()->setAsideFile();
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(first), "first " + garbage());
    EXPECT_EQ(readBytes(second), "second " + garbage());
}

TEST_F(StoreFileTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // A file of zero bytes is a valid empty database to SQLite, which is why it counts as new and
    // logs nothing.
    writeBytes(file, "");
    auto store = reopen();
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(StoreFileTest, ValuesOfNoStoreTypeAreSkippedAndLeftInTheFile) {
    {
        auto store = reopen();
        store->setInt("score", 3);
    }
    // None of these rows fits a store type: 1099511627776 is 2 to the power 40, beyond a 32-bit
    // int, a blob is neither number nor text, and 1e300 is far above the largest float, about
    // 3.4e38. Loading logs one error for each.
    runSql(file,
           "INSERT INTO kv VALUES('huge', 1099511627776), ('blob', x'00ff'),"
           "('wide', 1e300);");
    {
        auto store = reopen();
        EXPECT_FALSE(store->setAsideFile());
        EXPECT_EQ(store->getInt("score"), 3);
        EXPECT_FALSE(store->hasKey("huge"));
        EXPECT_FALSE(store->hasKey("blob"));
        EXPECT_FALSE(store->hasKey("wide"));
        EXPECT_EQ(log.errors.size(), 3u);
        store->setInt("score", 4);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The score and the three skipped rows make 4. Changing the score must write that row alone;
    // rewriting the table from memory would lose the rows the store could not read.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(StoreFileTest, AFileLockedByAnotherProgramIsNotTakenForDamage) {
    reopen()->setInt("score", 700);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The exclusive lock keeps other connections from even reading, so the store cannot look at
    // the contents and must not judge them. The 701 is never committed, which is why 700 is
    // expected at the end.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT OR REPLACE INTO kv VALUES('score', 701);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto store = reopen();
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_FALSE(log.errors.empty());
    store->setInt("score", 5);
    EXPECT_FALSE(store->flush());
    // Destroyed while the lock is still held, so the destructor's flush cannot get through either
    // and the pending 5 never reaches the file.
    store.reset();

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(reopen()->getInt("score"), 700);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}

TEST_F(StoreFileTest, ARefusedFlushKeepsEveryChangePendingForTheRetry) {
    auto store = reopen();
    store->setInt("score", 1);
    store->setInt("SavedDate", 1);
    ASSERT_TRUE(store->flush());

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // Takes only the write lock. The store is already open and loaded, so the refusal comes during
    // the flush and not while opening.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("score", 2);
    store->deleteKey("SavedDate");
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasUnflushedWrites());
    EXPECT_EQ(log.errors.size(), 1u);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(store->flush());
    // Opened while the first store is still alive; a second store cannot save, but it does read
    // what is in the file.
    auto other = reopen();
    EXPECT_EQ(other->getInt("score"), 2);
    EXPECT_FALSE(other->hasKey("SavedDate"));
}

TEST_F(StoreFileTest, AnUnusablePlaceKeepsValuesInMemory) {
    // A plain file where a folder should be stops the store for any user, root included, which
    // permissions would not.
    writeBytes(folder / "plain-file", "x");
    auto store = KeyValueStore::open(folder / "plain-file" / "save.db");
    EXPECT_FALSE(store->isPersistent());
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_FALSE(log.errors.empty());
    store->setInt("score", 9);
    EXPECT_EQ(store->getInt("score"), 9);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(readBytes(folder / "plain-file"), "x");
}

bool onDisk(const std::filesystem::path& file, const char* key, int value);

// ---- files that read but refuse writes ----

// Runs `scenario` in a child process that cannot override file permissions (as root it
// becomes "nobody" first) and gives its exit code: 0 when it returned true.
int asPlainUser(const std::function<bool()>& scenario) {
    const pid_t child = fork();
    if (child == 0) {
        // The group is given up first, because a process that is no longer root may not change it.
        // Code 90 tells a failed switch of user from a scenario that returned false.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit skips destructors and the rest of the test run. The child has copies of the
        // parent's objects, and its copy of the temporary folder must not clean up files the
        // parent still uses.
        _exit(scenario() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The set-aside store in a folder (not its side files); empty when there is none.
std::filesystem::path setAsideIn(const std::filesystem::path& folder) {
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (isSetAsideName(entry.path().filename().string())) found = entry.path();
    return found;
}

TEST_F(StoreFileTest, AFileThatRefusesEveryWriteIsSetAsideAndItsValuesCarriedOver) {
    struct Case {
        const char* name;
        bool hasValues;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a header marking it read-only", true,
         [](const std::filesystem::path& f) {
             std::string bytes = readBytes(f);
             bytes[18] = 3;  // the file format's write version: above 2 means read-only
             writeBytes(f, bytes);
         }},
        {"a read-only file", true,
         [](const std::filesystem::path& f) {
             std::filesystem::permissions(f, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
         }},
        {"a dangling link", false,
         [](const std::filesystem::path& f) {
             // The folder "gone" does not exist, so the link's target cannot be created by opening
             // it. The values written before are removed with the file, hence hasValues is false.
             std::filesystem::remove(f);
             std::filesystem::create_symlink(f.parent_path() / "gone" / "save.db", f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        // The child may run as another user than the one that made this folder, so everyone is
        // allowed to create and rename files in it.
        std::filesystem::permissions(here.path(), std::filesystem::perms::all);
        const auto path = here / "save.db";
        // A failed EXPECT in the child would be recorded only in the child's memory, so the
        // scenario returns a bool and the parent checks the exit code.
        const int code = asPlainUser([&] {
            {
                auto store = KeyValueStore::open(path);
                store->setInt("coins", 250);
                store->setString("LastRewardTime", "now");
            }
            c.make(path);
            LogCapture log;
            auto store = KeyValueStore::open(path);
            if (!store->setAsideFile() || store->saving() != KeyValueStore::Saving::Yes ||
                !store->isPersistent() || log.errors.size() != 1 ||
                log.errors[0].find(store->setAsideFile()->string()) == std::string::npos)
                return false;
            // The values must be in the new file already, not just in memory: nothing may be left
            // to flush right after opening.
            if (c.hasValues &&
                (store->getInt("coins") != 250 || store->getString("LastRewardTime") != "now" ||
                 store->hasUnflushedWrites()))
                return false;
            store->setInt("score", 1500);
            if (!store->flushDurably()) return false;
            store.reset();
            // The second opening must find an ordinary store with nothing more to set aside. With
            // the dangling link no coins were carried over, so getInt gives its default of 0.
            store = KeyValueStore::open(path);
            return !store->setAsideFile() && store->getInt("score") == 1500 &&
                   store->getInt("coins") == (c.hasValues ? 250 : 0);
        });
        EXPECT_EQ(code, 0);
        const auto aside = setAsideIn(here.path());
        ASSERT_FALSE(aside.empty());
        if (c.hasValues) {
            // The original stays as it was, for the player to take back.
            sqlite3* db = nullptr;
            // Opened read-only so that looking at the original cannot change it.
            ASSERT_EQ(sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            sqlite3_stmt* stmt = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'coins'", -1, &stmt,
                                         nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(stmt, 0), 250);
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(aside));
        }
    }
}

TEST_F(StoreFileTest, AReadOnlyFolderMeansNotSavingAndTryingAgain) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto data = folder / "data";
    const auto path = data / "save.db";
    const int code = asPlainUser([&] {
        KeyValueStore::open(path)->setInt("coins", 250);
        // The folder can still be listed and entered, but nothing in it can be created or renamed.
        // So SQLite cannot make its side files, and the store cannot be set aside either.
        std::filesystem::permissions(
            data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        LogCapture log;
        auto store = KeyValueStore::open(path);
        if (store->setAsideFile() || store->saving() != KeyValueStore::Saving::Failing ||
            log.errors.empty())
            return false;
        store->setInt("coins", 300);
        if (store->flush() || store->saving() != KeyValueStore::Saving::Failing) return false;
        const auto errorsBefore = log.errors.size();
        // The flush is tried and fails again, but the number of logged errors must stay the same,
        // or a game that cannot save would fill its log.
        if (store->flush() || log.errors.size() != errorsBefore) return false;  // said once

        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
        // Half the delay must not bring a retry although the folder is writable again; the second
        // half completes the delay, and that frame writes the 300.
        store->beginFrame(KeyValueStore::kRetryDelay / 2);
        if (!store->hasUnflushedWrites()) return false;     // too soon to try again
        store->beginFrame(KeyValueStore::kRetryDelay / 2);  // the flush there opens it again
        if (store->hasUnflushedWrites() || store->saving() != KeyValueStore::Saving::Yes)
            return false;
        store.reset();
        return KeyValueStore::open(path)->getInt("coins") == 300 && setAsideIn(data).empty();
    });
    EXPECT_EQ(code, 0);
}

// ---- two games on one store ----

TEST_F(StoreFileTest, ASecondGameOnTheStorePlaysOnButSavesNothing) {
    auto first = reopen();
    first->setInt("coins", 100);
    ASSERT_TRUE(first->flush());

    // The first store is still open, so this one loads the values, plays on in memory and is
    // refused every flush. Being in use is not damage, so no file is set aside.
    auto second = reopen();
    EXPECT_EQ(second->saving(), KeyValueStore::Saving::InUse);
    EXPECT_FALSE(second->setAsideFile());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("in use"), std::string::npos) << log.errors.back();
    EXPECT_EQ(second->getInt("coins"), 100);
    second->setInt("coins", 999);
    EXPECT_FALSE(second->flush());
    EXPECT_EQ(second->getInt("coins"), 999);

    first->setInt("coins", 150);
    ASSERT_TRUE(first->flush());
    // Goes away with 999 still pending. Its destructor must not write that, and the 150 read at
    // the end shows that it did not.
    second.reset();
    EXPECT_EQ(first->saving(), KeyValueStore::Saving::Yes);

    // A tool shares the file with the game: its write meets the game's by key.
    auto tool = KeyValueStore::open(file, KeyValueStore::Access::Share);
    EXPECT_EQ(tool->saving(), KeyValueStore::Saving::Yes);
    tool->setInt("score", 1500);
    ASSERT_TRUE(tool->flush());
    // The score was written by the tool while the first store, which never loaded it, was open.
    // Both values are there at the end because each side writes only the keys it changed.
    tool.reset();
    first.reset();

    auto next = reopen();
    EXPECT_EQ(next->saving(), KeyValueStore::Saving::Yes);
    EXPECT_EQ(next->getInt("coins"), 150);
    EXPECT_EQ(next->getInt("score"), 1500);
}

TEST_F(StoreFileTest, ADurableFlushWritesWhatIsPendingAndSaysWhenItCannot) {
    auto store = reopen();
    EXPECT_TRUE(store->flushDurably());  // nothing pending: the header write syncs the log
    store->setInt("coins", 5);
    EXPECT_TRUE(store->flushDurably());
    EXPECT_FALSE(store->hasUnflushedWrites());
    EXPECT_TRUE(onDisk(file, "coins", 5));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("coins", 6);
    // With the write lock held elsewhere, the durable flush returns false, keeps the 6 pending and
    // turns the state to Failing. The same call after the rollback writes it and turns the state
    // back to Yes.
    EXPECT_FALSE(store->flushDurably());
    EXPECT_EQ(store->saving(), KeyValueStore::Saving::Failing);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(store->flushDurably());
    EXPECT_EQ(store->saving(), KeyValueStore::Saving::Yes);
    EXPECT_TRUE(onDisk(file, "coins", 6));
}

TEST_F(StoreFileTest, OpenCreatesMissingFolders) {
    const auto deep = folder / "a" / "b" / "save.db";
    // Neither "a" nor "b" exists yet; opening makes both, and the temporary store saves as it is
    // destroyed at the end of the statement.
    KeyValueStore::open(deep)->setInt("score", 1);
    EXPECT_EQ(KeyValueStore::open(deep)->getInt("score"), 1);
}

// ---- automatic flushing ----

// Whether another connection to the file sees what the store wrote.
bool onDisk(const std::filesystem::path& file, const char* key, int value) {
    // A key that was never written reads as -1 and so counts as not on disk, which means callers
    // must ask for some other value. The store opened here lives only for this expression and
    // changes nothing.
    return KeyValueStore::open(file)->getInt(key, -1) == value;
}

TEST_F(StoreFileTest, FlushesHalfASecondOfRealTimeAfterTheFirstUnflushedWrite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> frames;
        bool flushed;
    };
    // At 60 Hz, 29 frames make about 0.483 seconds and 30 make 0.5, the limit. A NaN added to the
    // clock would stay there and stop every later comparison, infinity would flush at once and
    // -1.0 would put the flush off, so such frames must be ignored: 0.45 + 0.05 still reaches the
    // limit.
    const Case cases[] = {
        {"29 frames at 60 Hz", std::vector<double>(29, 1.0 / 60), false},
        {"30 frames at 60 Hz", std::vector<double>(30, 1.0 / 60), true},
        {"one long frame", {2.0}, true},
        {"no frames", {}, false},
        {"nonsense frame times count for nothing", {nan, inf, -1.0, 0.45}, false},
        {"nonsense then enough", {nan, -1.0, 0.45, 0.05}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        const auto path = here / "save.db";
        auto store = KeyValueStore::open(path);
        store->setInt("score", 10);
        for (double dt : c.frames) store->beginFrame(dt);
        // Both sides are checked while the store is alive, so the destructor's flush cannot make
        // an entry appear on disk.
        EXPECT_EQ(!store->hasUnflushedWrites(), c.flushed);
        EXPECT_EQ(onDisk(path, "score", 10), c.flushed);
    }
}

TEST_F(StoreFileTest, TheHalfSecondRunsFromTheFirstWriteNotTheLast) {
    auto store = reopen();
    store->setInt("score", 1);
    store->beginFrame(0.3);
    store->setInt("score", 2);
    // 0.3 + 0.2 reaches half a second counted from the first write. A clock restarted by the
    // second write would stand at 0.2, and a steady stream of writes could put the flush off for
    // ever. The flush takes the newest value, 2.
    store->beginFrame(0.2);
    EXPECT_TRUE(onDisk(file, "score", 2));

    store->setInt("score", 3);  // the clock starts again after a flush
    store->beginFrame(0.4);
    EXPECT_TRUE(store->hasUnflushedWrites());
    store->beginFrame(0.1);
    EXPECT_TRUE(onDisk(file, "score", 3));
}

TEST_F(StoreFileTest, SceneChangeAndQuitFlushAtOnce) {
    struct Case {
        const char* name;
        void (*hook)(KeyValueStore&);
    };
    const Case cases[] = {
        {"sceneChanged", [](KeyValueStore& s) { s.sceneChanged(); }},
        {"applicationQuit", [](KeyValueStore& s) { s.applicationQuit(); }},
    };
    int value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = reopen();
        // The value goes up to 101 and then 102, so the second case cannot pass on the row the
        // first one left in the file.
        store->setInt("score", ++value);
        c.hook(*store);
        EXPECT_TRUE(onDisk(file, "score", value));
    }
}

TEST_F(StoreFileTest, FlushesByItselfInsideTheEngineLoop) {
    Engine engine;
    // The engine takes over ownership of the store, and the raw pointer returned is only for use
    // while the engine keeps it.
    auto* store = engine.addSystem(KeyValueStore::open(file));
    store->setInt("score", 77);
    for (int i = 0; i < 29; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(store->hasUnflushedWrites());
    engine.frame(1.0 / 60);
    EXPECT_TRUE(onDisk(file, "score", 77));

    store->setInt("score", 78);
    // No frame has run since the 78 was written, so the timer cannot have flushed it; shutting
    // down has to.
    engine.shutdown();
    EXPECT_TRUE(onDisk(file, "score", 78));
}

}  // namespace
}  // namespace kes
