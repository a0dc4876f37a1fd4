// The database layer, run against every backend: the suite's MySQL-flavoured
// statements must mean the same thing on SQLite and on MariaDB.

#include "store/database.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "store/fixed_schedule_store.h"
#include "store/schema.h"
#include "support/test_databases.h"

namespace brenlow::store {
namespace {

// A text literal as the suite writes one: quotes doubled, nothing else touched.
std::string literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::int64_t count_rows(Database& db, const std::string& where_sql) {
    return db.query("SELECT COUNT(*) AS n FROM " + where_sql).first("n").as_int();
}

class StoreDatabase : public test::BackendTest {};

// --- Text goes in and comes out exactly -------------------------------------------

TEST_P(StoreDatabase, HostileTextRoundTripsExactlyThroughDoubledQuotes) {
    db().execute("Create Table Notes (Id Int(11), Txt Text)");
    std::string long_text;
    while (long_text.size() < 10000) long_text += "ab'c\\d|e\"f";
    long_text.resize(10000);
    const std::vector<std::string> texts = {
        "it's",
        "''",
        "'",
        "\\",
        "back\\slash\\'",
        "\\'; --",
        "¦",
        "|",
        "a¦b|c",
        "ಕನ್ನಡ ₹",
        "",
        "  padded  ",
        "tab\there",
        "line\nbreak",
        long_text,
        "x'); DROP TABLE Notes; --",
        "it''s LOCK TABLE Notes Write",
        "UNLOCK TABLES",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        db().execute("INSERT INTO Notes Values (" + std::to_string(i) + ", " + literal(texts[i]) + ")");
    }

    ASSERT_TRUE(db().table_exists("Notes"));
    const auto rs = db().query("SELECT Id, Txt FROM Notes ORDER BY Id");
    ASSERT_EQ(rs.size(), texts.size());
    for (const auto row : rs) {
        EXPECT_EQ(row["Txt"].as_text(), texts.at(static_cast<std::size_t>(row["Id"].as_int())));
    }
    // Looked up by the same literal, each text finds exactly its own row.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty() || texts[i] == "  padded  ") continue;  // MySQL pads: 'a ' = 'a'
        EXPECT_EQ(db().query("SELECT Id FROM Notes WHERE Txt=" + literal(texts[i])).first("Id").as_int(),
                  static_cast<std::int64_t>(i))
            << texts[i].substr(0, 40);
    }
}

TEST_P(StoreDatabase, LiteralsInsideCreateTableAreLeftAlone) {
    db().execute("Create Table Defaults (Id Int(11), Note VarChar(40) Default 'x Char(5), y Text')");
    db().execute("INSERT INTO Defaults (Id) Values (1)");
    EXPECT_EQ(db().query("SELECT Note FROM Defaults").first("Note").as_text(), "x Char(5), y Text");
}

// --- MySQL's case rules -------------------------------------------------------------

TEST_P(StoreDatabase, TextColumnsCompareCaseBlindAndUcaseFolds) {
    db().execute(
        "Create Table If Not Exists NewFAGM (SrNoFAGM Int(11), Yr Int(11), Part Char(50), BlockIdIT "
        "VarChar(10), "
        "Note Text, Big LongText, Flag TinyInt(4), RateIT Double)");
    db().execute(
        "INSERT INTO NewFAGM Values (1, 2015, 'Plant ABC', 'iii', 'Some Note', 'Long Words', 1, 15)");

    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE Part='plant abc'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE BlockIdIT='III'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE Note='SOME NOTE'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE Big='long words'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE Part LIKE 'plant%'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE UCASE(Part)='PLANT ABC'"), 1);
    EXPECT_EQ(count_rows(db(), "NewFAGM WHERE Part='plant abd'"), 0);

    const auto rs =
        db().query("SELECT UCASE(Part) AS U, LCASE(Part) AS L, CONCAT(Part, '-', Yr) AS C FROM NewFAGM");
    EXPECT_EQ(rs.first("U").as_text(), "PLANT ABC");
    EXPECT_EQ(rs.first("L").as_text(), "plant abc");
    EXPECT_EQ(rs.first("C").as_text(), "Plant ABC-2015");
    EXPECT_TRUE(db().query("SELECT UCASE(NULL) AS U").first("U").is_null());
}

TEST_P(StoreDatabase, MergeWorkTablesAreCreatedAsWrittenAndCompareCaseBlind) {
    // The merge's own work tables, made as the merge makes them.
    create_merge_tables(db());
    create_merge_tables(db());  // already there: nothing happens
    db().execute(
        "INSERT INTO MergDepr2 Values (1, 'C1', 1, 7, 'Lathe', 1000, '01/04/2014', 150, 1, 0, 1000, 0, 0, 0, "
        "'01/04/2014', 'Y')");
    EXPECT_EQ(count_rows(db(), "MergDepr2 WHERE AddDepApp='y' AND code_no='c1' AND Particular='LATHE'"), 1);
    db().execute("INSERT INTO MergDepr1 (SrNo, Code_No, REF_ID, OP_BAL) Values (1, 'C1', 7, 500)");
    EXPECT_EQ(count_rows(db(), "MergDepr1 WHERE code_no='c1' AND ref_id=7"), 1);
    drop_merge_tables(db());
    EXPECT_FALSE(db().table_exists("MergDepr1"));
    EXPECT_FALSE(db().table_exists("MergDepr2"));
}

TEST_P(StoreDatabase, TableNamesAreCaseBlind) {
    db().execute("Create Table NewFATRo2015 (Code_No Char(50), SrNoFATR Int(11))");
    db().execute("INSERT INTO newfatro2015 Values ('C1', 1)");
    EXPECT_EQ(count_rows(db(), "NEWFATRO2015"), 1);
    EXPECT_TRUE(db().table_exists("newfatro2015"));
    EXPECT_TRUE(db().table_exists("NewFATRo2015"));
    EXPECT_FALSE(db().table_exists("NewFATRa2015"));

    int matches = 0;
    for (const auto& name : db().table_names()) matches += name == "NewFATRo2015" || name == "newfatro2015";
    EXPECT_EQ(matches, 1);
}

// --- Statements the suite relies on -------------------------------------------------

TEST_P(StoreDatabase, MaximumOverNoRowsIsNullAndReadsAsZero) {
    db().execute("Create Table T (Code_No Char(50), Sr Int(11))");
    const auto none = db().query("SELECT MAX(Sr) AS MaxSrNo FROM T WHERE Code_No='C1'");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none.first("MaxSrNo").is_null());
    EXPECT_EQ(none.first("MaxSrNo").as_int() + 1, 1);

    db().execute("INSERT INTO T Values ('C1', 7)");
    db().execute("INSERT INTO T Values ('C2', 9)");
    EXPECT_EQ(db().query("SELECT MAX(Sr) AS MaxSrNo FROM T WHERE Code_No='C1'").first("MaxSrNo").as_int(), 7);
}

TEST_P(StoreDatabase, InsertSelectCopiesOneClientsRows) {
    // The two chart tables as the program makes them: the copy needs their columns alike.
    create_shared_tables(db());
    db().execute(
        "INSERT INTO DeprChart (Code_No, FYr, Grp, Rate, Wdv, WdvCl) Values ('C1', 2016, 1, 15, 1000.5, 7)");
    db().execute(
        "INSERT INTO DeprChart (Code_No, FYr, Grp, Rate, Wdv, WdvCl) Values ('C1', 2016, 2, 40, 0.1, 8)");
    db().execute(
        "INSERT INTO DeprChart (Code_No, FYr, Grp, Rate, Wdv, WdvCl) Values ('C2', 2016, 1, 15, 99, 9)");

    db().execute("INSERT INTO TmpDepChart SELECT * FROM DeprChart WHERE Code_No='C1'");

    const auto rs = db().query("SELECT * FROM TmpDepChart ORDER BY Grp");
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs.row(0)["Wdv"].as_text(), "1000.5");
    EXPECT_EQ(rs.row(0)["WdvCl"].as_double(), 7.0);
    EXPECT_EQ(rs.row(1)["Rate"].as_double(), 40.0);
    EXPECT_EQ(rs.row(1)["Wdv"].as_text(), "0.1");
    EXPECT_EQ(rs.row(1)["FYr"].as_int(), 2016);
}

TEST_P(StoreDatabase, LocksReplaceEachOtherAndUnlockAndFlushAreHarmlessWhenNothingIsHeld) {
    db().execute("Create Table A (Sr Int(11))");
    db().execute("Create Table B (Sr Int(11))");
    for (const std::vector<std::string>& tables : {std::vector<std::string>{"A"}, {"A", "B"}, {"a", "b"}}) {
        db().lock_tables(tables);
        db().execute("INSERT INTO A Values (1)");
        db().flush_tables();
        db().unlock_tables();
    }
    // A second lock while one is held replaces it, as the server does.
    db().lock_tables({"A"});
    db().execute("INSERT INTO A Values (2)");
    db().lock_tables({"A", "B"});
    db().execute("INSERT INTO B Values (2)");
    db().unlock_tables();
    db().flush_tables();
    db().unlock_tables();  // nothing held: harmless
    EXPECT_EQ(count_rows(db(), "A"), 4);
    EXPECT_EQ(count_rows(db(), "B"), 1);
}

// --- Reading ------------------------------------------------------------------------

TEST_P(StoreDatabase, FieldsAreFoundByCaseBlindNameAndReadLeniently) {
    db().execute("Create Table V (Code_No Char(50), Amt Double, Qty Int(11), Note Char(20), Missing Double)");
    db().execute("INSERT INTO V Values ('C1', 1500, 3, '12.5', NULL)");
    db().execute("INSERT INTO V Values ('C2', 0.1, -4, 'abc', NULL)");
    db().execute("INSERT INTO V Values ('C3', -2.5, 0, '', NULL)");
    db().execute("INSERT INTO V Values ('C4', 123456789012345, 0, '7', NULL)");
    db().execute("INSERT INTO V Values ('C5', 0.000001, 0, '7', NULL)");

    const auto rs = db().query("SELECT Code_No, Amt, Qty, Note, Missing FROM V ORDER BY Code_No");
    ASSERT_EQ(rs.size(), 5u);
    EXPECT_EQ(rs.names().at(1), "Amt");
    EXPECT_EQ(rs.row(0)["amt"].as_text(), "1500");
    EXPECT_EQ(rs.row(0)["AMT"].as_int(), 1500);
    EXPECT_EQ(rs.row(1)["Amt"].as_text(), "0.1");
    EXPECT_EQ(rs.row(2)["Amt"].as_text(), "-2.5");
    EXPECT_EQ(rs.row(3)["Amt"].as_text(), "123456789012345");
    EXPECT_EQ(rs.row(4)["Amt"].as_text(), "0.000001");
    EXPECT_EQ(rs.row(0)["qty"].as_text(), "3");
    EXPECT_EQ(rs.row(1)["Qty"].as_double(), -4.0);
    EXPECT_EQ(rs.row(0)["note"].as_double(), 12.5);
    EXPECT_EQ(rs.row(1)["Note"].as_double(), 0.0);
    EXPECT_EQ(rs.row(2)["Note"].as_int(), 0);
    EXPECT_TRUE(rs.row(0)["missing"].is_null());
    EXPECT_EQ(rs.row(0)["Missing"].as_text(), "");
    EXPECT_EQ(rs.row(0)["Missing"].as_double(), 0.0);
    EXPECT_EQ(rs.row(0).index_of("NOTE"), std::optional<std::size_t>(3));
    EXPECT_THROW((void)rs.row(0)["NoSuchField"], DbError);

    const auto empty = db().query("SELECT Amt FROM V WHERE Code_No='nobody'");
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(empty.first("Amt").is_null());
}

TEST_P(StoreDatabase, ForEachRowHandsOverEveryRowAndSurvivesAnEarlyStop) {
    db().execute("Create Table Many (Sr Int(11), Amt Double)");
    db().begin();
    for (int i = 1; i <= 2000; ++i) {
        db().execute("INSERT INTO Many Values (" + std::to_string(i) + ", " + std::to_string(i) + ".5)");
    }
    db().commit();

    std::int64_t count = 0;
    double total = 0;
    db().for_each_row("SELECT Sr, Amt FROM Many ORDER BY Sr", [&](const Row& row) {
        ++count;
        EXPECT_EQ(row["sr"].as_int(), count);
        total += row["AMT"].as_double();
    });
    EXPECT_EQ(count, 2000);
    EXPECT_DOUBLE_EQ(total, 2000.0 * 2001.0 / 2.0 + 1000.0);

    // A reader that stops part-way leaves the connection fit for the next statement.
    struct Enough {};
    int seen = 0;
    EXPECT_THROW(db().for_each_row("SELECT Sr FROM Many ORDER BY Sr",
                                   [&](const Row&) {
                                       if (++seen == 10) throw Enough{};
                                   }),
                 Enough);
    EXPECT_EQ(count_rows(db(), "Many"), 2000);
}

// --- Groups of writes ---------------------------------------------------------------

class Rewrite {
public:
    explicit Rewrite(Database& db) : db_(db) {
        db_.execute("Create Table FIXED_1 (srno Int(11), code_no Char(50), amt Double)");
        for (int i = 1; i <= 3; ++i) {
            db_.execute("INSERT INTO FIXED_1 Values (" + std::to_string(i) + ", 'C1', " +
                        std::to_string(i * 100) + ")");
        }
        db_.execute("INSERT INTO FIXED_1 Values (1, 'C2', 5)");
        db_.flush_tables();
    }
    std::int64_t rows_of(const char* client) {
        return count_rows(db_, std::string("FIXED_1 WHERE code_no='") + client + "'");
    }
    double total_of(const char* client) {
        return db_.query(std::string("SELECT SUM(amt) AS s FROM FIXED_1 WHERE code_no='") + client + "'")
            .first("s")
            .as_double();
    }

private:
    Database& db_;
};

TEST_P(StoreDatabase, RewriteThatFailsPartWayLeavesTheOldRows) {
    Rewrite table(db());
    try {
        Transaction tx(db());
        db().execute("Delete from FIXED_1 where code_no='C1'");
        db().flush_tables();
        db().execute("INSERT INTO FIXED_1 Values (1, 'C1', 999)");
        db().flush_tables();
        db().execute("INSERT INTO NoSuchTable Values (1)");
        tx.commit();
        FAIL() << "the bad statement went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sql(), "INSERT INTO NoSuchTable Values (1)");
    }
    EXPECT_FALSE(db().in_transaction());
    EXPECT_EQ(table.rows_of("C1"), 3);
    EXPECT_EQ(table.total_of("C1"), 600.0);
    EXPECT_EQ(table.rows_of("C2"), 1);
    EXPECT_EQ(count_rows(*temp().open_another(), "FIXED_1"), 4);
}

TEST_P(StoreDatabase, SerialTakenUnderALockInsideAFailedRewriteIsUndoneToo) {
    Rewrite table(db());
    EXPECT_THROW(
        {
            Transaction tx(db());
            db().execute("Delete from FIXED_1 where code_no='C1'");
            db().lock_tables({"FIXED_1"});
            const auto next =
                db().query("SELECT MAX(srno) AS MaxSrNo FROM FIXED_1").first("MaxSrNo").as_int() + 1;
            db().execute("INSERT INTO FIXED_1 Values (" + std::to_string(next) + ", 'C1', 1)");
            db().flush_tables();
            db().unlock_tables();
            db().execute("INSERT INTO FIXED_1 Values ('not', 'a', 'row', 'at all')");
            tx.commit();
        },
        DbError);
    EXPECT_EQ(table.rows_of("C1"), 3);
    EXPECT_EQ(table.total_of("C1"), 600.0);

    // The lock went with the group: another user can take it at once.
    auto other = temp().open_another();
    other->lock_tables({"FIXED_1"});
    other->execute("INSERT INTO FIXED_1 Values (9, 'C9', 1)");
    other->unlock_tables();
    EXPECT_EQ(table.rows_of("C9"), 1);
}

TEST_P(StoreDatabase, CommittedRewriteIsSeenByAnotherConnection) {
    Rewrite table(db());
    {
        Transaction tx(db());
        db().execute("Delete from FIXED_1 where code_no='C1'");
        db().flush_tables();
        db().lock_tables({"FIXED_1"});
        db().execute("INSERT INTO FIXED_1 Values (1, 'C1', 42)");
        db().flush_tables();
        db().unlock_tables();
        tx.commit();
    }
    auto other = temp().open_another();
    EXPECT_EQ(count_rows(*other, "FIXED_1 WHERE code_no='C1'"), 1);
    other->lock_tables({"FIXED_1"});
    other->unlock_tables();
}

TEST_P(StoreDatabase, GroupBegunUnderALockIsUndoneAloneOnRollback) {
    Rewrite table(db());
    db().lock_tables({"FIXED_1"});
    db().execute("INSERT INTO FIXED_1 Values (1, 'C3', 1)");
    db().begin();
    db().execute("INSERT INTO FIXED_1 Values (2, 'C3', 2)");
    db().rollback();
    db().begin();
    db().execute("INSERT INTO FIXED_1 Values (3, 'C3', 3)");
    db().flush_tables();
    db().commit();
    db().unlock_tables();
    EXPECT_EQ(table.total_of("C3"), 4.0);
    EXPECT_EQ(count_rows(*temp().open_another(), "FIXED_1 WHERE code_no='C3'"), 2);
}

TEST_P(StoreDatabase, NestedGroupsJoinTheOuterOne) {
    db().execute("Create Table G (Sr Int(11))");
    db().begin();
    db().execute("INSERT INTO G Values (1)");
    db().begin();
    db().execute("INSERT INTO G Values (2)");
    db().commit();
    EXPECT_TRUE(db().in_transaction());
    db().rollback();
    EXPECT_FALSE(db().in_transaction());
    EXPECT_EQ(count_rows(db(), "G"), 0);

    // An inner group that gives up spoils the outer one.
    db().begin();
    db().execute("INSERT INTO G Values (3)");
    db().begin();
    db().rollback();
    db().execute("INSERT INTO G Values (4)");
    EXPECT_THROW(db().commit(), DbError);
    EXPECT_FALSE(db().in_transaction());
    EXPECT_EQ(count_rows(db(), "G"), 0);

    db().begin();
    db().execute("INSERT INTO G Values (5)");
    db().commit();
    EXPECT_EQ(count_rows(*temp().open_another(), "G"), 1);
}

// --- Two users taking serials -------------------------------------------------------

TEST_P(StoreDatabase, TwoConnectionsTakingSerialsUnderTheLockNeverCollide) {
    db().execute("Create Table NewFATRa2015 (Code_No Char(50), SrNoFATR Int(11), Who Int(11))");
    constexpr int per_user = 60;
    // One user takes serials the plain way, the other inside groups; both must be
    // kept apart by the same lock.
    auto take = [](Database& conn, int who, bool grouped) {
        for (int i = 0; i < per_user; ++i) {
            if (grouped) conn.begin();
            conn.lock_tables({"NewFATRa2015"});
            const auto max =
                conn.query("SELECT MAX(SrNoFATR) AS MaxSrNo FROM NewFATRa2015 WHERE Code_No='C1'")
                    .first("MaxSrNo");
            std::this_thread::yield();  // give the other user every chance to get in between
            conn.execute("INSERT INTO NewFATRa2015 Values ('C1', " + std::to_string(max.as_int() + 1) + ", " +
                         std::to_string(who) + ")");
            conn.flush_tables();
            conn.unlock_tables();
            if (grouped) conn.commit();
        }
    };
    std::vector<std::unique_ptr<Database>> users;
    users.push_back(temp().open_another());
    users.push_back(temp().open_another());
    std::vector<std::exception_ptr> failures(2);
    std::vector<std::thread> threads;
    for (int who = 0; who < 2; ++who) {
        threads.emplace_back([&, who] {
            try {
                take(*users[static_cast<std::size_t>(who)], who, who == 1);
            } catch (...) {
                failures[static_cast<std::size_t>(who)] = std::current_exception();
            }
        });
    }
    for (auto& t : threads) t.join();
    for (auto& f : failures) {
        if (f) {
            try {
                std::rethrow_exception(f);
            } catch (const std::exception& e) {
                FAIL() << e.what();
            }
        }
    }

    std::set<std::int64_t> serials;
    db().for_each_row("SELECT SrNoFATR FROM NewFATRa2015", [&](const Row& row) {
        EXPECT_TRUE(serials.insert(row[0].as_int()).second) << row[0].as_int();
    });
    EXPECT_EQ(serials.size(), 2u * per_user);
    EXPECT_EQ(*serials.rbegin(), 2 * per_user);
    EXPECT_EQ(count_rows(db(), "NewFATRa2015 WHERE Who=1"), per_user);
}

TEST_P(StoreDatabase, RewriteThatTakesASerialAfterDeletingDoesNotDeadlockWithAnotherUser) {
    Rewrite table(db());
    auto other = temp().open_another();
    std::exception_ptr other_failed;
    {
        std::jthread user;  // declared before the group: a failing group ends before the join
        Transaction tx(db());
        db().execute("Delete from FIXED_1 where code_no='C1'");

        // Another user wants a serial while the rewrite is under way: it waits for it.
        user = std::jthread([&] {
            try {
                other->lock_tables({"FIXED_1"});
                const auto max =
                    other->query("SELECT MAX(srno) AS MaxSrNo FROM FIXED_1").first("MaxSrNo").as_int();
                other->execute("INSERT INTO FIXED_1 Values (" + std::to_string(max + 1) + ", 'C2', 1)");
                other->flush_tables();
                other->unlock_tables();
            } catch (...) {
                other_failed = std::current_exception();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        db().lock_tables({"FIXED_1"});
        const auto max = db().query("SELECT MAX(srno) AS MaxSrNo FROM FIXED_1").first("MaxSrNo").as_int();
        db().execute("INSERT INTO FIXED_1 Values (" + std::to_string(max + 1) + ", 'C1', 7)");
        db().flush_tables();
        db().unlock_tables();
        tx.commit();
    }
    if (other_failed) std::rethrow_exception(other_failed);

    EXPECT_EQ(table.rows_of("C1"), 1);
    EXPECT_EQ(table.rows_of("C2"), 2);
    // The rewrite took 2 (C1's old rows were gone), the other user 3 after it.
    EXPECT_EQ(db().query("SELECT srno FROM FIXED_1 WHERE code_no='C1'").first("srno").as_int(), 2);
    EXPECT_EQ(count_rows(db(), "FIXED_1 WHERE srno=3 AND code_no='C2'"), 1);
}

// A connection as an ordinary user of the database: on MySQL one with rights on this
// database only (no RELOAD, so no real FLUSH), whose password needs %-escaping.
class PlainUser {
public:
    explicit PlainUser(test::TempDatabase& temp) : temp_(temp) {
        if (temp.backend() != Backend::mysql) {
            db_ = temp.open_another();
            return;
        }
        const auto& url = temp.url();
        const auto slash = url.find('/', url.find("://") + 3);
        const auto query = url.find('?');
        const auto database = url.substr(slash + 1, query - slash - 1);
        name_ = "u" + database.substr(database.size() > 30 ? database.size() - 30 : 0);
        temp.db().execute("CREATE USER '" + name_ + "'@'localhost' IDENTIFIED BY 'p@ss:w/rd'");
        temp.db().execute("GRANT ALL ON " + database + ".* TO '" + name_ + "'@'localhost'");
        db_ = open_database("mysql://" + name_ + ":p%40ss%3Aw%2Frd@localhost" + url.substr(slash));
    }
    ~PlainUser() {
        db_.reset();
        if (!name_.empty()) temp_.db().execute("DROP USER '" + name_ + "'@'localhost'");
    }
    Database& db() { return *db_; }

private:
    test::TempDatabase& temp_;
    std::string name_;
    std::unique_ptr<Database> db_;
};

TEST_P(StoreDatabase, OrdinaryUserCanLockFlushAndGroupWrites) {
    db().execute("Create Table NewFAGM (SrNoFAGM Int(11), Part Char(50))");
    PlainUser user(temp());
    user.db().lock_tables({"NewFAGM"});
    const auto max =
        user.db().query("SELECT MAX(SrNoFAGM) as MaxSrNo FROM NewFAGM").first("maxsrno").as_int();
    user.db().execute("INSERT INTO NewFAGM Values (" + std::to_string(max + 1) + ", 'Plant')");
    user.db().flush_tables();
    user.db().unlock_tables();
    {
        Transaction tx(user.db());
        user.db().execute("INSERT INTO NewFAGM Values (2, 'Furniture')");
        user.db().flush_tables();
        tx.commit();
    }
    EXPECT_EQ(count_rows(db(), "NewFAGM"), 2);
}

// --- Failures -----------------------------------------------------------------------

TEST_P(StoreDatabase, FailingStatementReportsTheServersTextAndTheStatement) {
    try {
        db().execute("INSERT INTO NoSuchTable Values (1)");
        FAIL() << "no error";
    } catch (const DbError& e) {
        std::string message = e.what();
        for (auto& c : message) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(message.find("nosuchtable"), std::string::npos) << e.what();
        EXPECT_EQ(e.sql(), "INSERT INTO NoSuchTable Values (1)");
    }
    EXPECT_THROW(db().query("SELEC 1"), DbError);

    // One statement per call: a second one glued on is refused, not run.
    db().execute("Create Table Kept (Sr Int(11))");
    EXPECT_THROW(db().execute("INSERT INTO Kept Values (1); DROP TABLE Kept"), DbError);
    EXPECT_TRUE(db().table_exists("Kept"));
    db().execute("INSERT INTO Kept Values (2);");
    EXPECT_EQ(db().query("SELECT Sr FROM Kept").first("Sr").as_int(), 2);
    EXPECT_EQ(db().query("SELECT 1 AS one").first("ONE").as_int(), 1);
}

TEST_P(StoreDatabase, UnreachableDatabaseIsOneClearLineWithoutThePassword) {
    const std::string url = GetParam() == Backend::sqlite
                                ? "sqlite:/proc/brenlow-none/x.db"
                                : "mysql://someone:s3cret@localhost:3306/x?socket=/nonexistent/brenlow.sock";
    try {
        open_database(url);
        FAIL() << "opened " << url;
    } catch (const DbError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam() == Backend::sqlite ? "/proc/brenlow-none/x.db" : "localhost"),
                  std::string::npos)
            << message;
    }
    EXPECT_THROW(open_database("postgres://someone:s3cret@localhost/x"), DbError);
    EXPECT_THROW(open_database("mysql://someone:s3cret@localhost:99999/x"), DbError);
}

BRENLOW_INSTANTIATE_BACKENDS(StoreDatabase);

}  // namespace
}  // namespace brenlow::store
