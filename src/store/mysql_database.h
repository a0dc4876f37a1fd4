#pragma once
// The suite's shared server: MariaDB or MySQL through Connector/C.
//
// Every session runs with utf8mb4, sql_mode STRICT_TRANS_TABLES and
// NO_BACKSLASH_ESCAPES (doubling a quote is then a complete escape), InnoDB as the
// table engine and READ COMMITTED, so that a maximum read under a lock sees every
// serial committed before the lock was granted.
//
// The server commits implicitly on "LOCK TABLES" and "Flush Tables", which would
// break a group begun with begin(). So writers are kept apart the way SQLite keeps
// them apart, by one writer lock per database (a named server lock, GET_LOCK) that
// every connection of the suite takes:
// - A group (begin() ... commit()) holds the writer lock from begin to its end. It
//   is "SET autocommit=0" ... "COMMIT" rather than START TRANSACTION, which would
//   release a LOCK TABLES taken before it.
// - "LOCK TABLE(S) ..." outside a group takes the writer lock and then runs the
//   real statement too; "UNLOCK TABLES" releases both.
// - Inside a group a LOCK needs nothing more; "UNLOCK TABLES" and "Flush Tables"
//   wait until the group ends and then run after its COMMIT.
// A lock never waits for a group that waits for it: both take the one writer lock
// first, so the server never has to pick a deadlock victim.
// Other DDL (Create/Drop Table) still commits a group implicitly on this server.
//
// for_each_row streams from the server: the callback must not run statements on
// the same connection.

#include <string>
#include <vector>

#include "store/database.h"

struct st_mysql;

namespace brenlow::store {

// "mysql://USER[:PASS]@HOST[:PORT]/DB[?socket=PATH]", user and password
// percent-decoded.
struct MysqlAddress {
    std::string user;
    std::string password;
    std::string host = "localhost";
    unsigned port = 0;
    std::string database;  // empty: a server-level connection
    std::string socket;
    // Seconds a read or a write may wait for the server ("timeout=N", 2 to 3600);
    // 0 takes the default.
    unsigned timeout_s = 0;

    // Throws DbError naming what is wrong (never the password).
    static MysqlAddress parse(const std::string& url);
    // The address without its password.
    std::string describe() const;
};

class MysqlDatabase final : public Database {
public:
    // Throws DbError when the server cannot be reached or refuses the settings.
    explicit MysqlDatabase(MysqlAddress address);
    ~MysqlDatabase() override;

    Backend backend() const override { return Backend::mysql; }
    std::string describe() const override { return address_.describe(); }

    void execute(std::string_view sql) override;
    Recordset query(std::string_view sql) override;
    void for_each_row(std::string_view sql, const std::function<void(const Row&)>& fn) override;

    void lock_tables(const std::vector<std::string>& tables) override;
    void unlock_tables() override;
    void flush_tables() override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool in_transaction() const override { return depth_ > 0; }

    std::vector<std::string> table_names() override;
    bool table_exists(std::string_view name) override;

private:
    void run(std::string_view sql);
    void send(std::string_view sql);
    void take_writer_lock();
    void release_writer_lock();
    void end_group_locks();
    void flush_now();
    DbError error(std::string_view sql) const;
    unsigned answer_timeout_s() const;
    int lock_wait_s() const;  // how long a lock is waited for, inside the answer timeout

    MysqlAddress address_;
    st_mysql* conn_ = nullptr;
    int depth_ = 0;               // nested begin() calls
    bool lock_held_ = false;      // between LOCK and UNLOCK
    bool server_lock_ = false;    // a real LOCK TABLES is in force
    bool flush_pending_ = false;  // "Flush Tables" met inside the group
    bool group_failed_ = false;   // an inner group rolled back
    std::string writer_lock_name_;
    bool writer_lock_ = false;  // the writer lock is ours
};

}  // namespace brenlow::store
