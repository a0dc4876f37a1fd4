#include "store/mysql_database.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

#include "store/sql_dialect.h"

namespace brenlow::store {

namespace {

constexpr std::string_view address_form =
    "mysql://USER[:PASS]@HOST[:PORT]/DB[?socket=PATH][&timeout=SECONDS]";
constexpr unsigned connect_timeout_s = 10;
// How long a statement may wait for the server's answer: a frozen server ends the
// command with a message instead of hanging it for ever. Waits for another user's
// lock must end before it, on the server's side, so they are reported as such.
constexpr unsigned default_answer_timeout_s = 90;
constexpr unsigned lock_wait_margin_s = 15;
// How long a LOCK or a group waits for another user's group or lock to end.
constexpr unsigned lock_wait_max_s = 60;
// The server names this error for a user without the RELOAD privilege.
constexpr unsigned access_denied_for_flush = 1227;

DbError bad_address(const std::string& what) {
    return DbError(0, "Bad MySQL address: " + what + " (expected " + std::string(address_form) + ").");
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view s, const char* part) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        const int hi = i + 2 < s.size() ? hex_digit(s[i + 1]) : -1;
        const int lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw bad_address(std::string("a broken %-escape in the ") + part);
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string one_line(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// The program's own tables hold UTF-8 whatever the database's default character
// set: a database made with the server's latin1 would refuse Devanagari.
std::string with_utf8mb4_default(std::string_view sql) {
    std::string out(sql);
    while (!out.empty() && (out.back() == ';' || out.back() == ' ' || out.back() == '\n')) out.pop_back();
    if (out.empty() || out.back() != ')') return std::string(sql);
    out += " DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci";
    return out;
}

struct ResultDeleter {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultDeleter>;

bool is_numeric_field(enum_field_types type) {
    switch (type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return true;
        default:
            return false;
    }
}

// A field of the text protocol: `data` ends in a NUL past its `length` bytes, so a
// number is read in place.
Value field_value(const MYSQL_FIELD& field, const char* data, unsigned long length) {
    if (!data) return Value();
    switch (field.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR: {
            if ((field.flags & UNSIGNED_FLAG) && field.type == MYSQL_TYPE_LONGLONG) {
                const unsigned long long u = std::strtoull(data, nullptr, 10);
                if (u > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
                    return Value(static_cast<double>(u));
                }
            }
            return Value(static_cast<std::int64_t>(std::strtoll(data, nullptr, 10)));
        }
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return Value(std::strtod(data, nullptr));
        default: {
            Value v;
            v.set_text(std::string_view(data, length));
            return v;
        }
    }
}

std::vector<std::string> field_names(MYSQL_RES* result) {
    std::vector<std::string> names;
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < count; ++i) names.emplace_back(fields[i].name, fields[i].name_length);
    return names;
}

// Reads the current row of a result into values.
void read_row(MYSQL_RES* result, MYSQL_ROW row, std::vector<Value>& values) {
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    const unsigned long* lengths = mysql_fetch_lengths(result);
    values.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Text goes into the room the value had on the row before.
        if (row[i] && !is_numeric_field(fields[i].type))
            values[i].set_text(std::string_view(row[i], lengths[i]));
        else
            values[i] = field_value(fields[i], row[i], lengths[i]);
    }
}

}  // namespace

MysqlAddress MysqlAddress::parse(const std::string& url) {
    constexpr std::string_view scheme = "mysql://";
    std::string_view rest(url);
    if (rest.size() < scheme.size() || !equals_case_blind(rest.substr(0, scheme.size()), scheme)) {
        throw bad_address("it does not begin with mysql://");
    }
    rest.remove_prefix(scheme.size());

    MysqlAddress a;
    std::string_view options;
    if (const auto q = rest.find('?'); q != std::string_view::npos) {
        options = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    // The password may hold '/' or '@' when not escaped: the host follows the last '@'.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        const auto userinfo = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const auto colon = userinfo.find(':');
        a.user = percent_decoded(userinfo.substr(0, colon), "user name");
        if (colon != std::string_view::npos)
            a.password = percent_decoded(userinfo.substr(colon + 1), "password");
    }
    const auto slash = rest.find('/');
    std::string_view hostport = rest.substr(0, slash);
    if (slash != std::string_view::npos)
        a.database = percent_decoded(rest.substr(slash + 1), "database name");
    if (a.database.find('/') != std::string::npos) throw bad_address("a database name with '/'");

    std::string_view port;
    if (!hostport.empty() && hostport.front() == '[') {  // [::1]:3306
        const auto close = hostport.find(']');
        if (close == std::string_view::npos) throw bad_address("an unclosed '[' in the host");
        a.host = std::string(hostport.substr(1, close - 1));
        hostport.remove_prefix(close + 1);
        if (!hostport.empty() && hostport.front() != ':') throw bad_address("text after the host");
        if (!hostport.empty()) port = hostport.substr(1);
    } else {
        const auto colon = hostport.rfind(':');
        a.host = std::string(hostport.substr(0, colon));
        if (colon != std::string_view::npos) port = hostport.substr(colon + 1);
    }
    if (a.host.empty()) a.host = "localhost";
    if (!port.empty()) {
        unsigned long n = 0;
        for (char c : port) {
            if (c < '0' || c > '9' || n > 65535) throw bad_address("a port that is not a number");
            n = n * 10 + static_cast<unsigned long>(c - '0');
        }
        if (n == 0 || n > 65535) throw bad_address("a port out of range");
        a.port = static_cast<unsigned>(n);
    }

    while (!options.empty()) {
        const auto amp = options.find('&');
        const auto option = options.substr(0, amp);
        options = amp == std::string_view::npos ? std::string_view() : options.substr(amp + 1);
        const auto eq = option.find('=');
        const auto key = option.substr(0, eq);
        const auto value = eq == std::string_view::npos ? std::string_view() : option.substr(eq + 1);
        if (equals_case_blind(key, "socket")) {
            a.socket = percent_decoded(value, "socket path");
        } else if (equals_case_blind(key, "timeout")) {
            unsigned long n = 0;
            for (char c : value) {
                if (c < '0' || c > '9' || n > 3600)
                    throw bad_address("a timeout that is not a number of seconds");
                n = n * 10 + static_cast<unsigned long>(c - '0');
            }
            if (value.empty() || n < 2 || n > 3600) throw bad_address("a timeout outside 2 to 3600 seconds");
            a.timeout_s = static_cast<unsigned>(n);
        } else if (!option.empty()) {
            throw bad_address("an unknown option \"" + std::string(key) + "\"");
        }
    }
    return a;
}

std::string MysqlAddress::describe() const {
    std::string out = "mysql://";
    if (!user.empty()) out += user + "@";
    out += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != 0) out += ":" + std::to_string(port);
    out += "/" + database;
    if (!socket.empty()) out += "?socket=" + socket;
    if (timeout_s != 0)
        out += std::string(socket.empty() ? "?" : "&") + "timeout=" + std::to_string(timeout_s);
    return out;
}

MysqlDatabase::MysqlDatabase(MysqlAddress address) : address_(std::move(address)) {
    // Lock names are server-wide and at most 64 characters: one per database.
    writer_lock_name_ = "brenlow-writer:" + to_lower_ascii(address_.database);
    if (writer_lock_name_.size() > 64) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(writer_lock_name_));
        writer_lock_name_ = "brenlow-writer:" + std::string(hash);
    }
    static std::once_flag library_ready;
    std::call_once(library_ready, [] { mysql_library_init(0, nullptr, nullptr); });

    conn_ = mysql_init(nullptr);
    if (!conn_) throw DbError(0, "Cannot connect to the MySQL server " + describe() + ": out of memory.");
    const unsigned timeout = std::min(connect_timeout_s, answer_timeout_s());
    mysql_options(conn_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const unsigned answer = answer_timeout_s();
    mysql_options(conn_, MYSQL_OPT_READ_TIMEOUT, &answer);
    mysql_options(conn_, MYSQL_OPT_WRITE_TIMEOUT, &answer);
    mysql_options(conn_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const auto text_or_null = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    if (!mysql_real_connect(conn_, address_.host.c_str(), text_or_null(address_.user),
                            text_or_null(address_.password), text_or_null(address_.database), address_.port,
                            text_or_null(address_.socket), 0)) {
        const DbError e(
            static_cast<int>(mysql_errno(conn_)),
            one_line("Cannot connect to the MySQL server " + describe() + ": " + mysql_error(conn_)));
        mysql_close(conn_);
        conn_ = nullptr;
        throw e;
    }
    try {
        // Mixed-case table names only work on a server that folds them.
        const auto folding = query("SELECT @@lower_case_table_names AS lctn").first("lctn");
        if (folding.as_int() == 0) {
            throw DbError(0,
                          "The MySQL server must run with lower_case_table_names=1: the suite's tables are "
                          "named in mixed case.");
        }
        run("SET SESSION sql_mode='STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'");
        run("SET SESSION default_storage_engine=InnoDB");
        run("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
        run("SET SESSION autocommit=1");
        // The server gives up waiting for a row or table lock before the client gives
        // up waiting for the server.
        const std::string wait = std::to_string(lock_wait_s());
        run("SET SESSION innodb_lock_wait_timeout=" + wait + ", lock_wait_timeout=" + wait);
    } catch (...) {
        mysql_close(conn_);
        conn_ = nullptr;
        throw;
    }
}

MysqlDatabase::~MysqlDatabase() {
    // Closing the connection undoes an open group and frees every lock.
    if (depth_ > 0) mysql_real_query(conn_, "ROLLBACK", 8);
    mysql_close(conn_);
}

unsigned MysqlDatabase::answer_timeout_s() const {
    return address_.timeout_s != 0 ? address_.timeout_s : default_answer_timeout_s;
}

int MysqlDatabase::lock_wait_s() const {
    const unsigned t = answer_timeout_s();
    return static_cast<int>(
        std::min(lock_wait_max_s, t > 2 * lock_wait_margin_s ? t - lock_wait_margin_s : std::max(1u, t / 2)));
}

DbError MysqlDatabase::error(std::string_view sql) const {
    const unsigned code = mysql_errno(conn_);
    if (code == CR_SERVER_LOST) {
        // Lost in the middle of a statement: the server stopped answering (or went
        // away); what the open group wrote is undone by the server.
        return DbError(static_cast<int>(code),
                       "The database server did not answer within " + std::to_string(answer_timeout_s()) +
                           " seconds (" + describe() + "): " + one_line(mysql_error(conn_)) + ".",
                       std::string(sql));
    }
    return DbError(static_cast<int>(code), mysql_error(conn_), std::string(sql));
}

void MysqlDatabase::send(std::string_view sql) {
    if (mysql_real_query(conn_, sql.data(), static_cast<unsigned long>(sql.size())) == 0) return;
    // These errors take the whole transaction with them, not just the statement:
    // what the group wrote before is gone, so it must not commit what comes after.
    const unsigned code = mysql_errno(conn_);
    if (depth_ > 0 && (code == ER_LOCK_DEADLOCK || code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST)) {
        group_failed_ = true;
    }
    throw error(sql);
}

void MysqlDatabase::run(std::string_view sql) {
    send(sql);
    // A statement that returns rows anyway: read and drop them.
    if (mysql_field_count(conn_) > 0) {
        Result r(mysql_store_result(conn_));
        if (!r) throw error(sql);
    }
}

void MysqlDatabase::execute(std::string_view sql) {
    // The program's own tables hold any script, whatever the database's default.
    if (is_create_table(sql))
        run(with_utf8mb4_default(sql));
    else
        run(sql);
}

Recordset MysqlDatabase::query(std::string_view sql) {
    send(sql);
    if (mysql_field_count(conn_) == 0) return {};
    Result r(mysql_store_result(conn_));
    if (!r) throw error(sql);
    std::vector<std::vector<Value>> rows;
    rows.reserve(static_cast<std::size_t>(mysql_num_rows(r.get())));
    while (MYSQL_ROW row = mysql_fetch_row(r.get())) {
        rows.emplace_back();
        read_row(r.get(), row, rows.back());
    }
    return Recordset(field_names(r.get()), std::move(rows));
}

void MysqlDatabase::for_each_row(std::string_view sql, const std::function<void(const Row&)>& fn) {
    send(sql);
    if (mysql_field_count(conn_) == 0) return;
    // Row by row from the server; freeing the result drains what the callback left.
    Result r(mysql_use_result(conn_));
    if (!r) throw error(sql);
    const auto names = field_names(r.get());
    std::vector<Value> values;
    while (MYSQL_ROW row = mysql_fetch_row(r.get())) {
        read_row(r.get(), row, values);
        fn(Row(&names, &values));
    }
    if (mysql_errno(conn_) != 0) throw error(sql);
}

void MysqlDatabase::flush_tables() {
    // FLUSH commits implicitly: inside a group it waits for the group's COMMIT.
    if (depth_ > 0) {
        flush_pending_ = true;
        return;
    }
    flush_now();
}

void MysqlDatabase::flush_now() {
    try {
        run("FLUSH TABLES");
    } catch (const DbError& e) {
        // Without the RELOAD privilege there is nothing to flush that matters:
        // InnoDB makes every commit visible to the other connections by itself.
        if (static_cast<unsigned>(e.code()) != access_denied_for_flush) throw;
    }
}

void MysqlDatabase::take_writer_lock() {
    if (writer_lock_) return;
    const auto sql =
        "SELECT GET_LOCK(" + quoted(writer_lock_name_) + ", " + std::to_string(lock_wait_s()) + ") AS got";
    const auto got = query(sql).first("got");
    if (got.is_null() || got.as_int() != 1) {
        throw DbError(0, "Timed out waiting for another user of " + describe() + " to finish writing.", sql);
    }
    writer_lock_ = true;
}

void MysqlDatabase::release_writer_lock() {
    if (!writer_lock_) return;
    writer_lock_ = false;
    run("DO RELEASE_LOCK(" + quoted(writer_lock_name_) + ")");
}

void MysqlDatabase::lock_tables(const std::vector<std::string>& tables) {
    if (depth_ > 0) {
        // The group holds the writer lock already; a real LOCK TABLES would commit it.
        lock_held_ = true;
        return;
    }
    if (lock_held_) unlock_tables();  // a new LOCK replaces the one held, as the server does
    take_writer_lock();
    try {
        // Also the server's own lock, for any other program that writes these tables.
        std::string sql = "LOCK TABLES ";
        for (std::size_t i = 0; i < tables.size(); ++i) sql += (i ? ", " : "") + tables[i] + " WRITE";
        run(sql);
    } catch (...) {
        try {
            release_writer_lock();
        } catch (...) {
        }
        throw;
    }
    server_lock_ = true;
    lock_held_ = true;
}

void MysqlDatabase::unlock_tables() {
    lock_held_ = false;
    if (depth_ > 0) return;  // released when the group ends
    if (server_lock_) {
        server_lock_ = false;
        run("UNLOCK TABLES");
    }
    release_writer_lock();
}

void MysqlDatabase::end_group_locks() {
    if (lock_held_) return;  // the LOCK outlives the group; UNLOCK TABLES frees it
    if (server_lock_) {
        server_lock_ = false;
        run("UNLOCK TABLES");
    }
    release_writer_lock();
}

void MysqlDatabase::begin() {
    if (depth_ == 0) {
        take_writer_lock();
        try {
            // Not START TRANSACTION: that would release a LOCK TABLES taken before.
            run("SET autocommit=0");
        } catch (...) {
            if (!lock_held_) release_writer_lock();
            throw;
        }
        group_failed_ = false;
        flush_pending_ = false;
    }
    ++depth_;
}

void MysqlDatabase::commit() {
    if (depth_ == 0) throw DbError(0, "Commit without a matching begin.");
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (group_failed_) {
        rollback();
        throw DbError(0, "Nothing was saved: part of the group failed and was undone.");
    }
    try {
        run("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
    depth_ = 0;
    run("SET autocommit=1");
    end_group_locks();
    if (flush_pending_) {
        flush_pending_ = false;
        flush_now();
    }
}

void MysqlDatabase::rollback() {
    if (depth_ == 0) return;
    if (depth_ > 1) {
        // An inner group gives up: undo everything now (autocommit stays off, so what
        // the outer group still runs is held back too) and refuse its commit later.
        run("ROLLBACK");
        group_failed_ = true;
        --depth_;
        return;
    }
    depth_ = 0;
    group_failed_ = false;
    flush_pending_ = false;
    run("ROLLBACK");
    run("SET autocommit=1");
    end_group_locks();
}

std::vector<std::string> MysqlDatabase::table_names() {
    std::vector<std::string> names;
    for_each_row("SHOW TABLES", [&](const Row& row) { names.push_back(row[0].as_text()); });
    return names;
}

bool MysqlDatabase::table_exists(std::string_view name) {
    for (const auto& t : table_names()) {
        if (equals_case_blind(t, name)) return true;
    }
    return false;
}

}  // namespace brenlow::store
