#include "engine/storage/SqlitePreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// Marks a database file as this store's ("LFPS").
constexpr sqlite3_int64 ApplicationId = 0x4C465053;

// How a value's type is stored in the `kind` column.
enum class Kind : int { String = 0, Int = 1, Float = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Creates every missing folder on the way to `folder`, each with mode 0700.
bool MakeFolders(const std::filesystem::path& folder, std::string& error)
{
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                error = current.string() + " is not a folder";
                return false;
            }
            continue;
        }
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + current.string() + ": " + ErrnoText(errno);
            return false;
        }
    }
    return true;
}

// Creates the database file with mode 0600 before SQLite sees it (SQLite would
// create it with the umask's default), and narrows an existing file to 0600.
bool PrepareFile(const std::string& path, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Kept at once: the checks below set errno of their own (Exists of a file that is not there, say).
    int openError = fd < 0 ? errno : 0;
    if (fd < 0 && openError == EACCES && Exists(path)) {
        ::chmod(path.c_str(), 0600);
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        openError = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        error = ErrnoText(openError);
        return false;
    }
    struct stat info {};
    bool ok = true;
    if (::fstat(fd, &info) != 0) {
        error = ErrnoText(errno);
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ok = false;
    } else if ((info.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        error = "cannot set mode 0600: " + ErrnoText(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

// "20250102-030405" for the current UTC time (the fakeable clock).
std::string UtcStamp()
{
    std::time_t now = Time::WallClock::to_time_t(Time::UtcNow());
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* SideFileSuffixes[] = {"-wal", "-journal", "-shm"};

// Renames `path` (and its side files) to "<path>.corrupt-<stamp>"; returns the new
// name, or an empty string with `error` set.
std::string MoveAside(const std::string& path, std::string& error)
{
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 2; Exists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = ErrnoText(errno);
        return {};
    }
    for (const char* suffix : SideFileSuffixes) {
        std::string side = path + suffix;
        // A side file left behind would be applied to the fresh database.
        if (Exists(side) && ::rename(side.c_str(), (target + suffix).c_str()) != 0) {
            ::unlink(side.c_str());
        }
    }
    return target;
}

// Which of the side files are there now, in SideFileSuffixes order.
std::array<bool, std::size(SideFileSuffixes)> SideFilesPresent(const std::string& path)
{
    std::array<bool, std::size(SideFileSuffixes)> present{};
    for (size_t i = 0; i < present.size(); ++i) {
        present[i] = Exists(path + SideFileSuffixes[i]);
    }
    return present;
}

// Removes the side files that were not there `before`: SQLite made them while it looked at the file, and
// they hold nothing of it.
void RemoveSideFilesMadeSince(const std::string& path, const std::array<bool, std::size(SideFileSuffixes)>& before)
{
    for (size_t i = 0; i < before.size(); ++i) {
        if (!before[i]) {
            ::unlink((path + SideFileSuffixes[i]).c_str());
        }
    }
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A column's bytes as they are (SQLite gives no pointer for an empty value).
std::string ColumnBytes(sqlite3_stmt* row, int column)
{
    const void* bytes = sqlite3_column_blob(row, column);
    const int size = sqlite3_column_bytes(row, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Runs a prepared statement that returns no rows, then makes it ready for reuse.
int Run(sqlite3_stmt* statement)
{
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement clear;

    ~Connection()
    {
        upsert.reset();
        remove.reset();
        clear.reset();
        if (db != nullptr) {
            sqlite3_close_v2(db);
        }
    }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    int Prepare(const char* sql, Statement& out)
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc;
    }
    std::string Error() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path(std::move(path))
{
    std::string error;
    OpenResult result = TryOpen(error);
    if (result == OpenResult::Opened) {
        return;
    }
    if (result == OpenResult::Unavailable) {
        Log::Error("Preferences: cannot open " + this->path + " (" + error +
                   "); preferences are kept in memory only and will not be saved this run");
        return;
    }
    std::string moveError;
    std::string kept = MoveAside(this->path, moveError);
    if (kept.empty()) {
        Log::Error("Preferences: " + this->path + " is not a readable preference database (" + error +
                   ") and could not be moved aside (" + moveError +
                   "); preferences are kept in memory only and will not be saved this run");
        return;
    }
    std::string freshError;
    if (TryOpen(freshError) != OpenResult::Opened) {
        Log::Error("Preferences: " + this->path + " is not a readable preference database (" + error +
                   "); it was kept as " + kept + ", but a fresh database could not be created (" + freshError +
                   "); preferences are kept in memory only and will not be saved this run");
        return;
    }
    Log::Error("Preferences: " + this->path + " is not a readable preference database (" + error +
               "); it was kept as " + kept + " and a fresh, empty store was started");
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

namespace {

// Corrupt, not-a-database or foreign-schema results mean the file's content is bad; anything else (locked,
// I/O, permissions) says nothing about the content.
bool MeansBadContent(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

} // namespace

// Whether the database that `c` has open is one this store can use: it passes SQLite's quick check and is
// this store's own (or empty). Sets `error` and gives the SQLite result code, or SQLITE_NOTADB for a verdict
// against the content; SQLITE_OK with `applicationId` when it is usable.
int SqlitePreferenceStore::CheckContent(Connection& c, std::string& error, long long& applicationId)
{
    // SQLite reads the file's header lazily: this is where garbage is found.
    Statement check;
    int rc = c.Prepare("PRAGMA quick_check", check);
    if (rc == SQLITE_OK && (rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        error = c.Error();
        return rc;
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
        // The verdict spans lines; the log line keeps its start on one line.
        std::string detail = verdict != nullptr ? std::string(verdict).substr(0, 160) : "no verdict";
        std::replace(detail.begin(), detail.end(), '\n', ' ');
        error = "integrity check failed: " + detail;
        return SQLITE_NOTADB;
    }
    check.reset();

    // Only a file this store made, or an empty one, is used: nothing is written to another program's
    // database.
    Statement identity;
    if ((rc = c.Prepare("SELECT (SELECT application_id FROM pragma_application_id), "
                        "(SELECT count(*) FROM sqlite_master)",
                        identity)) != SQLITE_OK ||
        (rc = sqlite3_step(identity.get())) != SQLITE_ROW) {
        error = c.Error();
        return rc;
    }
    applicationId = sqlite3_column_int64(identity.get(), 0);
    const bool empty = sqlite3_column_int64(identity.get(), 1) == 0;
    if (applicationId != ApplicationId && !(applicationId == 0 && empty)) {
        error = "not a preference database of this game";
        return SQLITE_NOTADB;
    }
    return SQLITE_OK;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& error)
{
    if (!MakeFolders(std::filesystem::path(path).parent_path(), error) || !PrepareFile(path, error)) {
        return OpenResult::Unavailable;
    }
    long long applicationId = 0;
    const auto sideFilesBefore = SideFilesPresent(path);
    // The content is judged through a read-only connection first: a file that is refused, and the side files
    // beside it, must be moved aside exactly as they were. A read-write connection would write on its own:
    // closing it folds a write-ahead log into the file (even another program's log, left beside ours), and
    // opening it rolls a leftover journal back into the file.
    int verdict = SQLITE_OK;
    {
        Connection look;
        verdict = sqlite3_open_v2(path.c_str(), &look.db, SQLITE_OPEN_READONLY, nullptr);
        if (verdict == SQLITE_OK) {
            sqlite3_extended_result_codes(look.db, 1);
            sqlite3_busy_timeout(look.db, 2000);
            sqlite3_db_config(look.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            verdict = CheckContent(look, error, applicationId);
        } else {
            error = look.Error();
        }
    }
    if (verdict != SQLITE_OK && MeansBadContent(verdict)) {
        RemoveSideFilesMadeSince(path, sideFilesBefore);
        return OpenResult::Unreadable;
    }
    // Otherwise (no verdict read-only: a locked file, say) the read-write connection below decides.

    auto next = std::make_unique<Connection>();
    auto fail = [&](int rc) {
        error = next->Error();
        return MeansBadContent(rc) ? OpenResult::Unreadable : OpenResult::Unavailable;
    };
    int rc = sqlite3_open_v2(path.c_str(), &next->db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(next->db, 1);
    sqlite3_busy_timeout(next->db, 2000);
    // Nothing is folded into a file that is refused after all; a store's own file folds its log on close.
    sqlite3_db_config(next->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if ((rc = CheckContent(*next, error, applicationId)) != SQLITE_OK) {
        if (!MeansBadContent(rc)) {
            return OpenResult::Unavailable;
        }
        next.reset();
        RemoveSideFilesMadeSince(path, sideFilesBefore);
        return OpenResult::Unreadable;
    }
    sqlite3_db_config(next->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Write-ahead log with full sync: a commit is durable when Save() returns, and
    // a process killed mid-commit leaves the previous commit intact.
    if ((rc = next->Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (rc = next->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) {
        return fail(rc);
    }
    if (applicationId == 0) {
        // Under the write lock, so two processes starting on one new file agree.
        const std::string create =
            "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(ApplicationId) +
            "; CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "value) WITHOUT ROWID; COMMIT";
        if ((rc = next->Exec(create.c_str())) != SQLITE_OK) {
            return fail(rc);
        }
    }
    if ((rc = next->Prepare("INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            next->upsert)) != SQLITE_OK ||
        (rc = next->Prepare("DELETE FROM preferences WHERE key = ?1", next->remove)) != SQLITE_OK ||
        (rc = next->Prepare("DELETE FROM preferences", next->clear)) != SQLITE_OK) {
        return fail(rc);
    }

    ValueMap loaded;
    Statement select;
    if ((rc = next->Prepare("SELECT key, kind, value FROM preferences", select)) != SQLITE_OK) {
        return fail(rc);
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key = ColumnBytes(row, 0);
        switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
        case Kind::String:
            loaded.insert_or_assign(std::move(key), ColumnBytes(row, 2));
            break;
        case Kind::Int: {
            sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                ++skipped;
                break;
            }
            loaded.insert_or_assign(std::move(key), static_cast<int>(number));
            break;
        }
        case Kind::Float:
            // SQLite stores NaN as NULL.
            loaded.insert_or_assign(std::move(key), sqlite3_column_type(row, 2) == SQLITE_NULL
                                                        ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(sqlite3_column_double(row, 2)));
            break;
        default:
            ++skipped;
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        return fail(rc);
    }
    select.reset();
    if (skipped > 0) {
        Log::Warning("Preferences: " + std::to_string(skipped) + " entries of " + path +
                     " have an unknown type or range and were ignored");
    }
    MutableValues() = std::move(loaded);
    connection = std::move(next);
    return OpenResult::Opened;
}

void SqlitePreferenceStore::OnSet(const std::string& key, const PreferenceValue& value)
{
    pending.insert_or_assign(key, value);
}

void SqlitePreferenceStore::OnDelete(std::string_view key)
{
    auto it = pending.find(key);
    if (it != pending.end()) {
        it->second.reset();
    } else {
        pending.emplace(std::string(key), std::nullopt);
    }
}

void SqlitePreferenceStore::OnDeleteAll()
{
    pending.clear();
    clearAll = true;
}

void SqlitePreferenceStore::Save()
{
    if (!connection) {
        // Memory only: the open already said nothing is saved this run.
        pending.clear();
        clearAll = false;
        lastSaveSucceeded = false;
        return;
    }
    if (!HasUnsavedChanges()) {
        lastSaveSucceeded = true;
        return;
    }
    Connection& c = *connection;
    int rc = c.Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearAll) {
        rc = Run(c.clear.get());
    }
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
        const auto& [key, value] = *it;
        if (!value) {
            BindText(c.remove.get(), 1, key);
            rc = Run(c.remove.get());
            continue;
        }
        sqlite3_stmt* upsert = c.upsert.get();
        BindText(upsert, 1, key);
        if (const auto* text = std::get_if<std::string>(&*value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::String));
            rc = BindText(upsert, 3, *text);
        } else if (const auto* number = std::get_if<int>(&*value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Int));
            rc = sqlite3_bind_int(upsert, 3, *number);
        } else {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Float));
            rc = sqlite3_bind_double(upsert, 3, std::get<float>(*value));
        }
        if (rc == SQLITE_OK) {
            rc = Run(upsert);
        } else {
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
        }
    }
    if (rc == SQLITE_OK) {
        rc = c.Exec("COMMIT");
    }
    if (rc != SQLITE_OK) {
        std::string error = c.Error();
        if (sqlite3_get_autocommit(c.db) == 0) {
            c.Exec("ROLLBACK");
        }
        lastSaveSucceeded = false;
        Log::Error("Preferences: saving to " + path + " failed (" + error +
                   "); the changes are kept and the next save tries again");
        return;
    }
    pending.clear();
    clearAll = false;
    lastSaveSucceeded = true;
}

} // namespace Engine
