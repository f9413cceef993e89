#include "server/Database.h"

#include <sqlite3.h>

#include "core/io/Files.h"
#include "core/text/CaseFolding.h"

namespace pitfold::server {
namespace {

constexpr int BusyTimeoutMs = 5000;
/// The smallest page that SQLite writes: a database file holds at least one.
constexpr uintmax_t SmallestDatabaseBytes = 512;
/// Pages of 4 KB.
constexpr int JournalCheckpointPages = 64;
constexpr int JournalBytesKept = 256 << 10;
/// Up to this size, the check at opening reads every page: a device's own services stay far below it, and it takes a
/// few tens of milliseconds. A server's database of many players is only measured against its header, which reading
/// whole would keep its start waiting for seconds.
constexpr uintmax_t FullyCheckedBytes = 32 << 20;

/// The first form of the database. Earlier files have no version, and these statements find them complete.
constexpr const char* FirstSchema = R"(
    CREATE TABLE IF NOT EXISTS players (
        id TEXT PRIMARY KEY, created TEXT NOT NULL, last_login TEXT, origination TEXT NOT NULL, region TEXT,
        deletion_requested_at TEXT,
        session_epoch INTEGER NOT NULL DEFAULT 0, session_device TEXT,
        client_revision INTEGER NOT NULL DEFAULT 0, admin_revision INTEGER NOT NULL DEFAULT 0,
        writer_device TEXT);
    CREATE TABLE IF NOT EXISTS credentials (
        kind TEXT, value TEXT, player TEXT NOT NULL, PRIMARY KEY (kind, value));
    CREATE INDEX IF NOT EXISTS credentials_by_player ON credentials (player);
    CREATE TABLE IF NOT EXISTS platform_secrets (platform_player TEXT PRIMARY KEY, secret_hash TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS logins (
        serial INTEGER PRIMARY KEY, player TEXT NOT NULL, ticket_hash TEXT UNIQUE, token_hash TEXT UNIQUE);
    CREATE TABLE IF NOT EXISTS devices (
        player TEXT, id TEXT, os TEXT, model TEXT, game_version TEXT, last_used TEXT NOT NULL,
        revision INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player, id));
    CREATE TABLE IF NOT EXISTS states (
        player TEXT, key TEXT, document TEXT NOT NULL, hash TEXT NOT NULL, announced_hash TEXT,
        PRIMARY KEY (player, key));
    CREATE TABLE IF NOT EXISTS profiles (player TEXT PRIMARY KEY, country TEXT, score INTEGER, document TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS profiles_by_score ON profiles (score DESC);
    CREATE TABLE IF NOT EXISTS player_data (player TEXT, key TEXT, value TEXT NOT NULL, PRIMARY KEY (player, key));
    CREATE TABLE IF NOT EXISTS rewards (
        serial INTEGER PRIMARY KEY, player TEXT NOT NULL, document TEXT NOT NULL, claimed INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS remote_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS telemetry (
        serial INTEGER PRIMARY KEY, sink TEXT NOT NULL, received TEXT NOT NULL, bytes INTEGER NOT NULL, body TEXT);
    CREATE INDEX IF NOT EXISTS telemetry_by_sink ON telemetry (sink, serial, bytes);
)";

/// What the store has taken money for. `delivered` stays null until the game has paid the goods.
constexpr const char* StorePurchases = R"(
    CREATE TABLE IF NOT EXISTS purchases (
        order_id TEXT PRIMARY KEY, player TEXT NOT NULL, product TEXT NOT NULL, no_ads INTEGER NOT NULL,
        bought TEXT NOT NULL, delivered TEXT);
    CREATE INDEX IF NOT EXISTS purchases_by_player ON purchases (player, delivered);
)";

/// Teams and their members, the lives that team mates give one another, and the team chat's channels. A player is in at
/// most one team, so a member's row is keyed by the player. Times are in seconds since 1970.
constexpr const char* Teams = R"(
    CREATE TABLE IF NOT EXISTS teams (
        id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, description TEXT NOT NULL,
        logo TEXT NOT NULL, country TEXT NOT NULL, closed INTEGER NOT NULL, required_level INTEGER NOT NULL,
        created TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS team_members (
        player TEXT PRIMARY KEY, team TEXT NOT NULL, role INTEGER NOT NULL, joined INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS team_members_by_team ON team_members (team, joined);
    CREATE TABLE IF NOT EXISTS life_gifts (
        serial INTEGER PRIMARY KEY, receiver TEXT NOT NULL, giver TEXT NOT NULL, sent INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS life_gifts_by_receiver ON life_gifts (receiver, serial);
    CREATE INDEX IF NOT EXISTS life_gifts_by_giver ON life_gifts (giver);
    CREATE TABLE IF NOT EXISTS chat_messages (
        serial INTEGER PRIMARY KEY, channel TEXT NOT NULL, sender TEXT NOT NULL, uniq TEXT NOT NULL,
        author TEXT NOT NULL, text TEXT NOT NULL, sent INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS chat_messages_by_channel ON chat_messages (channel, serial);
    CREATE INDEX IF NOT EXISTS chat_messages_by_id ON chat_messages (channel, uniq, serial);
    CREATE TABLE IF NOT EXISTS chat_tokens (token_hash TEXT PRIMARY KEY, player TEXT NOT NULL, issued TEXT NOT NULL);
)";

/// How far each player has claimed each chain of offers, and which purchase paid which paid slot of it.
constexpr const char* ChainOffersProgress = R"(
    CREATE TABLE IF NOT EXISTS chain_progress (
        player TEXT NOT NULL, chain TEXT NOT NULL, enrollment INTEGER NOT NULL, claimed INTEGER NOT NULL,
        PRIMARY KEY (player, chain, enrollment));
    CREATE TABLE IF NOT EXISTS chain_purchases (
        order_id TEXT PRIMARY KEY, player TEXT NOT NULL, chain TEXT NOT NULL, enrollment INTEGER NOT NULL,
        position INTEGER NOT NULL);
)";

/// The team battles, one a team and weekly window, with the standings they ended with; in which battle of a window
/// each player's items count; and the team events' points.
constexpr const char* TeamCompetitions = R"(
    CREATE TABLE IF NOT EXISTS team_battles (
        id TEXT PRIMARY KEY, team TEXT NOT NULL, window_start TEXT NOT NULL, created TEXT NOT NULL,
        expires TEXT NOT NULL, standings TEXT);
    CREATE TABLE IF NOT EXISTS team_battle_entries (
        window_start TEXT, player TEXT, battle TEXT NOT NULL, PRIMARY KEY (window_start, player));
    CREATE TABLE IF NOT EXISTS team_events (
        team TEXT, start INTEGER, end INTEGER NOT NULL, difficulty INTEGER NOT NULL, PRIMARY KEY (team, start));
    CREATE TABLE IF NOT EXISTS team_event_points (
        team TEXT, start INTEGER, player TEXT, points INTEGER NOT NULL, PRIMARY KEY (team, start, player));
    CREATE INDEX IF NOT EXISTS team_event_points_by_player ON team_event_points (start, player);
)";

/// Team names were once told apart by small letters of three alphabets only; now they are by Unicode's case folding.
/// A key that the new folding would give another team already is left as it was, so that neither team is lost.
constexpr const char* TeamNameFolding = R"(
    UPDATE OR IGNORE teams SET name_key = fold_case(name);
)";

/// Stored states that could not be served, as they were found, for whoever wants to look into them.
constexpr const char* QuarantinedStates = R"(
    CREATE TABLE IF NOT EXISTS quarantined_states (
        serial INTEGER PRIMARY KEY, player TEXT NOT NULL, key TEXT NOT NULL, document TEXT NOT NULL,
        found TEXT NOT NULL);
)";

/// The device that each gift, by the id that the game keeps for it, was last handed out to, and when, in seconds since
/// 1970: until the hold lapses, the gift is handed out to that device alone.
constexpr const char* RewardHolds = R"(
    CREATE TABLE IF NOT EXISTS reward_holds (
        player TEXT NOT NULL, id TEXT NOT NULL, device TEXT NOT NULL, since INTEGER NOT NULL, PRIMARY KEY (player, id));
)";

/// The device that each order still to be delivered was bought on, or last handed out to, and when, in seconds since
/// 1970: until the hold lapses, the order is handed out to that device alone.
constexpr const char* OrderHolds = R"(
    CREATE TABLE IF NOT EXISTS order_holds (order_id TEXT PRIMARY KEY, device TEXT NOT NULL, since INTEGER NOT NULL);
)";

/// Each takes the database from the version of its place to the next. Only add to the end.
constexpr std::array Migrations = {FirstSchema,     StorePurchases,    Teams,           ChainOffersProgress,
                                   TeamCompetitions, TeamNameFolding, QuarantinedStates, RewardHolds,
                                   OrderHolds};

/// `fold_case(text)`, as `Text::FoldCase`.
void FoldCase(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text) return sqlite3_result_null(context);
    try {
        const std::string folded = Text::FoldCase({text, size_t(sqlite3_value_bytes(arguments[0]))});
        sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

/// The database and its journal are the services' own files, in their folder. Through a link, the services would write
/// wherever it points, or make a file there; the save files replace a link with a file of their own, and so the
/// services take one for damage, which the game then sets aside.
void RequireOwnFiles(const std::filesystem::path& file) {
    for (const char* part : {"", "-wal", "-shm"}) {
        const std::filesystem::path path = file.string() + part;
        std::error_code ignored;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored)))
            throw DamagedDatabase(fmt::format("The services' file {} is a symbolic link; they keep their database in "
                                              "files of their own.",
                                              path.string()));
    }
}

int Bind(sqlite3_stmt* statement, int index, const Json& value) {
    if (value.IsNull()) return sqlite3_bind_null(statement, index);
    if (value.IsInteger()) return sqlite3_bind_int64(statement, index, value.AsInt64());
    const std::string text = value.ToText();
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Json ReadColumn(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL) return {};
    if (type == SQLITE_INTEGER) return int64_t(sqlite3_column_int64(statement, column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text, size_t(sqlite3_column_bytes(statement, column)));
}

} // namespace

Database::Database(const std::filesystem::path& folder) : _folder(folder), _connection(nullptr, sqlite3_close) {
    // It holds login credentials, and the journal takes its permissions from it.
    const std::filesystem::path file = FileIn(folder);
    RequireOwnFiles(file);
    if (!Files::Exists(file)) {
        Files::Append(file, "", Files::Access::OwnerOnly);
    } else if (const uintmax_t bytes = std::filesystem::file_size(file); bytes < SmallestDatabaseBytes) {
        throw DamagedDatabase(
            fmt::format("The services' database {} is damaged: it has only {} bytes.", file.string(), bytes));
    }

    sqlite3* connection = nullptr;
    const int opened = sqlite3_open(file.c_str(), &connection);
    _connection.reset(connection);
    Check(opened);
    sqlite3_busy_timeout(connection, BusyTimeoutMs);
    Check(sqlite3_create_function_v2(connection, "fold_case", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FoldCase,
                                     nullptr, nullptr, nullptr));
    // The journal is folded into the file every few hundred kilobytes, and cut back to a bound each time: left to
    // itself it keeps the largest size it ever reached, and on a nearly full disk takes the room that saves need.
    RunScript(fmt::format("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = {}; "
                          "PRAGMA journal_size_limit = {}",
                          JournalCheckpointPages, JournalBytesKept)
                  .c_str());
    RequireIntact(file);
    Transaction([this] { Migrate(); });
}

void Database::RequireIntact(const std::filesystem::path& file) {
    // A file cut short keeps a sound first page, so it opens, and only fails at the first table that reaches past its
    // end. Its header still says how many pages it had. A journal left by a program that was stopped may hold pages
    // that the file lacks for now, so then every page is read, whatever the size.
    const uintmax_t bytes = std::filesystem::file_size(file);
    const std::filesystem::path journal = file.string() + "-wal";
    const bool journalled = Files::Exists(journal) && std::filesystem::file_size(journal) > 0;
    if (bytes > FullyCheckedBytes && !journalled) {
        const int64_t pages = Row("PRAGMA page_count")["page_count"].AsInt64();
        const int64_t pageBytes = Row("PRAGMA page_size")["page_size"].AsInt64();
        if (uintmax_t(pages * pageBytes) > bytes)
            throw DamagedDatabase(fmt::format("The services' database {} is damaged: it has {} bytes of its {}.",
                                              file.string(), bytes, pages * pageBytes));
        return;
    }
    const Json verdict = Row("PRAGMA quick_check")["quick_check"];
    if (verdict != Json("ok"))
        throw DamagedDatabase(
            fmt::format("The services' database {} is damaged: {}.", file.string(), verdict.ToText()));
}

void Database::Migrate() {
    const int64_t version = Row("PRAGMA user_version")["user_version"].AsInt64();
    if (version > int64_t(Migrations.size()))
        throw std::runtime_error(fmt::format("The services' database is of version {}, newer than this program's {}.",
                                             version, Migrations.size()));
    for (size_t step = size_t(version); step < Migrations.size(); ++step)
        RunScript(Migrations[step]);
    // A pragma takes no bound values.
    if (size_t(version) < Migrations.size())
        RunScript(fmt::format("PRAGMA user_version = {}", Migrations.size()).c_str());
}

void Database::Transaction(const std::function<void()>& work) {
    const std::scoped_lock lock(_mutex);
    RunScript("BEGIN IMMEDIATE");
    try {
        work();
        RunScript("COMMIT");
    } catch (...) {
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // On a nearly full disk the journal gives back all its room after every change. That a reader holds it up now
    // and then does no harm: the next change tries again.
    if (Files::RoomLeft(_folder) < Files::SpareRoomBytes)
        sqlite3_wal_checkpoint_v2(_connection.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::vector<Json> Database::Rows(const char* sql, Parameters parameters) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(_connection.get(), sql, -1, &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);
    int index = 0;
    for (const Json& parameter : parameters)
        Check(Bind(statement, ++index, parameter));

    std::vector<Json> rows;
    int result = sqlite3_step(statement);
    for (; result == SQLITE_ROW; result = sqlite3_step(statement)) {
        Json& row = rows.emplace_back(Json::Object());
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.Set(sqlite3_column_name(statement, column), ReadColumn(statement, column));
    }
    if (result != SQLITE_DONE) Check(result);
    return rows;
}

Json Database::Row(const char* sql, Parameters parameters) {
    std::vector<Json> rows = Rows(sql, parameters);
    return rows.empty() ? Json() : std::move(rows.front());
}

void Database::RunScript(const char* sql) {
    Check(sqlite3_exec(_connection.get(), sql, nullptr, nullptr, nullptr));
}

void Database::Check(int result) const {
    if (result == SQLITE_OK) return;
    sqlite3* connection = _connection.get();
    // Only these say that the file itself is wrong; a busy, locked or unreadable one may be fine later.
    const int kind = result & 0xff;
    if (kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB) {
        const char* file = connection ? sqlite3_db_filename(connection, "main") : nullptr;
        throw DamagedDatabase(
            fmt::format("The services' database {} is damaged: {}.", file ? file : "", sqlite3_errmsg(connection)));
    }
    throw std::runtime_error(fmt::format("The services' database failed: {}", sqlite3_errmsg(connection)));
}

} // namespace pitfold::server
