#pragma once
// One connection to the suite's database, whichever server holds it. The suite
// speaks MySQL-flavoured SQL (UCASE, CONCAT, case-blind names and comparisons) and
// every backend gives its statements the same meaning. Table locks and flushes are
// operations of their own, each backend doing what they mean.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brenlow::store {

enum class Backend { sqlite, mysql };

// A database failure: the server's own text plus the statement that failed.
class DbError : public std::runtime_error {
public:
    DbError(int code, std::string message, std::string sql = {})
        : std::runtime_error(std::move(message)), code_(code), sql_(std::move(sql)) {}
    int code() const { return code_; }
    const std::string& sql() const { return sql_; }

private:
    int code_;
    std::string sql_;
};

// One field value as read: NULL, a whole number, a double or text.
class Value {
public:
    Value() = default;
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}

    bool is_null() const { return std::holds_alternative<std::monostate>(v_); }
    // Text set in place: a value that holds text already keeps its room, so a row
    // read into the same values again and again allocates nothing for short changes.
    void set_text(std::string_view text) {
        if (auto* s = std::get_if<std::string>(&v_))
            s->assign(text);
        else
            v_.emplace<std::string>(text);
    }
    // The conversions are lenient as a recordset's fields are: NULL reads as 0 / "",
    // numeric text reads as its number, a number reads as its plain decimal text.
    double as_double() const;
    std::int64_t as_int() const;
    std::string as_text() const;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// A row being read: fields by position or by case-blind name (rs!MaxSrNo, rs("rate")).
class Row {
public:
    Row(const std::vector<std::string>* names, const std::vector<Value>* values)
        : names_(names), values_(values) {}
    std::size_t size() const { return values_->size(); }
    const Value& operator[](std::size_t i) const { return values_->at(i); }
    // Throws DbError when the row has no such field.
    const Value& operator[](std::string_view name) const;
    std::optional<std::size_t> index_of(std::string_view name) const;
    const std::vector<std::string>& names() const { return *names_; }

private:
    const std::vector<std::string>* names_;
    const std::vector<Value>* values_;
};

// All rows of one query, read at once; for large tables use Database::for_each_row.
class Recordset {
public:
    Recordset() = default;
    Recordset(std::vector<std::string> names, std::vector<std::vector<Value>> rows)
        : names_(std::move(names)), rows_(std::move(rows)) {}

    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    Row row(std::size_t i) const { return Row(&names_, &rows_.at(i)); }
    // Field of the first row; a NULL Value when there are no rows.
    Value first(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

    // Range-for over rows.
    class iterator {
    public:
        iterator(const Recordset* rs, std::size_t i) : rs_(rs), i_(i) {}
        Row operator*() const { return rs_->row(i_); }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

    private:
        const Recordset* rs_;
        std::size_t i_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, rows_.size()}; }

private:
    std::vector<std::string> names_;
    std::vector<std::vector<Value>> rows_;
};

// A connection is used by one thread at a time; a thread of its own opens its own
// connection (open_database, or the test fixtures' open_another).
class Database {
public:
    virtual ~Database() = default;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual Backend backend() const = 0;
    // The connection string without its password, for messages.
    virtual std::string describe() const = 0;

    // A statement that returns no rows (insert, update, delete, create, drop).
    // Throws DbError.
    virtual void execute(std::string_view sql) = 0;
    // A statement that returns rows, read whole. Throws DbError.
    virtual Recordset query(std::string_view sql) = 0;
    // A statement that returns rows, handed over one at a time (the Row is valid only
    // during the call). Throws DbError.
    virtual void for_each_row(std::string_view sql, const std::function<void(const Row&)>& fn) = 0;

    // "LOCK TABLE t Write" on each table, until unlock_tables(): no other user writes
    // them meanwhile. A new lock replaces the one held.
    virtual void lock_tables(const std::vector<std::string>& tables) = 0;
    // "UNLOCK TABLES": releases the lock held, if any.
    virtual void unlock_tables() = 0;
    // "Flush Tables": what was written is seen by every other user. Inside a group it
    // takes effect when the group commits.
    virtual void flush_tables() = 0;

    // All-or-nothing groups of writes. Nested begin() calls join the outer group.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool in_transaction() const = 0;

    // Names of the tables that exist (as the server spells them).
    virtual std::vector<std::string> table_names() = 0;
    // Case-blind: "newfatro2015" finds "NewFATRo2015".
    virtual bool table_exists(std::string_view name) = 0;
};

// Opens "sqlite:PATH" or "mysql://USER[:PASS]@HOST[:PORT]/DB[?socket=PATH]".
// Throws DbError with one clear line for a bad URL or an unreachable server.
std::unique_ptr<Database> open_database(const std::string& url);

// The embedded default: a SQLite file in the user's data folder
// ($XDG_DATA_HOME or ~/.local/share, then tarrow/tarrow.db).
std::string default_database_url();

// Why a write failed, in the program's own words, as a sentence to put after a
// message that says what was not done (" The database user may not write to the
// database."); "" when the failure is none the program can name.
std::string failure_reason(Backend backend, const std::exception& failure);
// The same from a failure's code and text as a log keeps them (code 0: the program's
// own text).
std::string failure_reason(Backend backend, long code, std::string_view text);

// Rolls back in its destructor unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace brenlow::store
