#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "core/data/Json.h"

struct sqlite3;

namespace pitfold::server {

/// The services' SQLite file. A statement is always a literal, and whatever comes from outside is bound to its "?"s.
class Database {
public:
    using Parameters = std::initializer_list<Json>;

    /// Opens "services.db" in `folder`, creating both if need be, and brings it to the current version. Throws for a
    /// database of a later version.
    explicit Database(const std::filesystem::path& folder);

    /// Runs `work` alone among threads and processes. If it throws, nothing that it did stays; when this returns, all
    /// of it is on disk. The calls below belong inside one.
    void Transaction(const std::function<void()>& work);

    /// Each row is an object with a member for each column.
    std::vector<Json> Rows(const char* sql, Parameters parameters = {});
    /// The first row, or null.
    Json Row(const char* sql, Parameters parameters = {});
    void Run(const char* sql, Parameters parameters = {}) { Rows(sql, parameters); }

private:
    void Migrate();
    void RunScript(const char* sql);
    void Check(int result) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
    std::mutex _mutex;
};

} // namespace pitfold::server
