#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/data/Json.h"

struct sqlite3;

namespace pitfold::server {

/// A database file that is there but cannot be one, such as an empty file, rubbish, or a database cut short. Taking it
/// for a new database would make strangers of every player.
class DamagedDatabase : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The services' SQLite file. A statement is always a literal, and whatever comes from outside is bound to its "?"s.
class Database {
public:
    using Parameters = std::initializer_list<Json>;

    /// Opens "services.db" in `folder`, creating both if need be, and brings it to the current version. Throws for a
    /// database of a later version, and `DamagedDatabase` for a file that is too short to hold a database, is none, or
    /// fails its check, and for a database or journal that is a symbolic link.
    explicit Database(const std::filesystem::path& folder);

    static std::filesystem::path FileIn(const std::filesystem::path& folder) { return folder / "services.db"; }
    const std::filesystem::path& Folder() const { return _folder; }

    /// Runs `work` alone among threads and processes. If it throws, nothing that it did stays; when this returns, all
    /// of it is on disk. The calls below belong inside one.
    void Transaction(const std::function<void()>& work);

    /// Each row is an object with a member for each column.
    std::vector<Json> Rows(const char* sql, Parameters parameters = {});
    /// The first row, or null.
    Json Row(const char* sql, Parameters parameters = {});
    void Run(const char* sql, Parameters parameters = {}) { Rows(sql, parameters); }

private:
    void RequireIntact(const std::filesystem::path& file);
    void Migrate();
    void RunScript(const char* sql);
    void Check(int result) const;

    std::filesystem::path _folder;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
    std::mutex _mutex;
};

} // namespace pitfold::server
