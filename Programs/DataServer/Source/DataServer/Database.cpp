/*
 * Wraps one SQLite connection, its prepared statements and its transactions, reporting failures as
 * DatabaseError. A Statement is prepared on construction, bound, stepped through its rows and
 * finalised on destruction. A Transaction holds the connection's lock for its whole life and rolls
 * back unless Commit succeeded. WriteCount rises with row changes and with calls to Exec, so it
 * shows that something may have changed, not how many rows did.
 */
#include "DataServer/Database.h"

#include <sqlite3.h>

namespace DataServer
{

	Database::Database(const std::string& path)
	{
		// NOMUTEX turns off SQLite's own locking of the connection, so threads that share it must
		// take turns through Lock.
		const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
		if (sqlite3_open_v2(path.c_str(), &Db, flags, nullptr) != SQLITE_OK)
		{
			// A failed open can still leave a handle, which holds the message and needs closing.
			// The text is copied first, and the destructor will not run after this throw.
			std::string message = Db ? sqlite3_errmsg(Db) : "out of memory";
			sqlite3_close(Db);
			Db = nullptr;
			throw DatabaseError("cannot open database " + path + ": " + message);
		}
		// Waits up to 5 seconds for another connection's lock before reporting the database as
		// busy.
		sqlite3_busy_timeout(Db, 5000);
		// Called for changed rows with `this` as its argument, so the object must stay at the same
		// address while the connection is open.
		sqlite3_update_hook(
		    Db,
		    [](void* self, int, const char*, const char*, sqlite3_int64)
		    { static_cast<Database*>(self)->WriteCount.fetch_add(1, std::memory_order_acq_rel); },
		    this);
		sqlite3_extended_result_codes(Db, 1);
		// SQLite applies this setting per connection, so it is issued at each open.
		Exec("PRAGMA foreign_keys = ON");
		// An in-memory database has no file to keep a write-ahead log beside.
		if (path != ":memory:")
			Exec("PRAGMA journal_mode = WAL");
	}

	Database::~Database() { sqlite3_close(Db); }

	void Database::Exec(const char* constantSql)
	{
		// A DELETE without WHERE skips the update hook; count the statement itself.
		WriteCount.fetch_add(1, std::memory_order_acq_rel);
		char* error = nullptr;
		if (sqlite3_exec(Db, constantSql, nullptr, nullptr, &error) != SQLITE_OK)
		{
			std::string message = error ? error : "unknown error";
			sqlite3_free(error);
			throw DatabaseError(message);
		}
	}

	int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(Db); }

	// Holds the lock throughout so that threads which take it cannot change tables between
	// queries. Ordering by name and rowid makes dumps of equal content comparable as text.
	std::string Database::Dump()
	{
		auto lock = Lock();
		std::vector<std::string> tables;
		{
			Statement list(Db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
			while (list.Step())
				tables.push_back(list.Text(0));
		}
		std::string out;
		for (const std::string& table : tables)
		{
			out += "== " + table + "\n";
			// Table names come from the schema itself, not from a request; quoting guards the
			// odd character all the same.
			std::string quoted = "\"";
			// An inner quote is doubled, as SQL requires: a"b becomes "a""b".
			for (const char c : table)
			{
				quoted += c;
				if (c == '"')
					quoted += '"';
			}
			quoted += '"';
			Statement rows(Db, "SELECT * FROM " + quoted + " ORDER BY rowid");
			while (rows.Step())
			{
				for (int c = 0; c < rows.Columns(); ++c)
				{
					if (c > 0)
						out += '|';
					out += rows.IsNull(c) ? "NULL" : rows.Text(c);
				}
				out += '\n';
			}
		}
		return out;
	}

	Database::Statement::Statement(sqlite3* db, std::string_view sql) : Db(db)
	{
		// SQLite leaves the handle null on failure, so nothing leaks even though the destructor
		// does not run after the throw.
		if (sqlite3_prepare_v2(Db, sql.data(), static_cast<int>(sql.size()), &Handle, nullptr) != SQLITE_OK)
		{
			throw DatabaseError(std::string("cannot prepare statement: ") + sqlite3_errmsg(Db));
		}
	}

	Database::Statement::~Statement() { sqlite3_finalize(Handle); }

	// Parameters count from 1, while the columns read back count from 0. Returning the statement
	// lets calls be chained.
	Database::Statement& Database::Statement::Bind(int index, int64_t value)
	{
		sqlite3_bind_int64(Handle, index, value);
		return *this;
	}

	Database::Statement& Database::Statement::Bind(int index, double value)
	{
		sqlite3_bind_double(Handle, index, value);
		return *this;
	}

	Database::Statement& Database::Statement::Bind(int index, std::string_view value)
	{
		// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
		// Step.
		sqlite3_bind_text64(Handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
		return *this;
	}

	Database::Statement& Database::Statement::BindBlob(int index, const std::vector<unsigned char>& value)
	{
		sqlite3_bind_blob64(Handle, index, value.data(), value.size(), SQLITE_TRANSIENT);
		return *this;
	}

	Database::Statement& Database::Statement::BindNull(int index)
	{
		sqlite3_bind_null(Handle, index);
		return *this;
	}

	// True means a row is ready to read, false that the statement has finished; other results
	// throw.
	bool Database::Statement::Step()
	{
		const int rc = sqlite3_step(Handle);
		if (rc == SQLITE_ROW)
			return true;
		if (rc == SQLITE_DONE)
			return false;
		throw DatabaseError(std::string("statement failed: ") + sqlite3_errmsg(Db));
	}

	void Database::Statement::Run()
	{
		while (Step())
		{
		}
	}

	int64_t Database::Statement::Int(int column) const { return sqlite3_column_int64(Handle, column); }

	double Database::Statement::Double(int column) const { return sqlite3_column_double(Handle, column); }

	std::string Database::Statement::Text(int column) const
	{
		// The text is fetched before its size, because fetching may convert the value and change
		// its length. Using the size keeps embedded zero bytes; NULL reads as an empty string.
		const unsigned char* text = sqlite3_column_text(Handle, column);
		const int size = sqlite3_column_bytes(Handle, column);
		return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
	}

	std::vector<unsigned char> Database::Statement::Blob(int column) const
	{
		const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(Handle, column));
		const int size = sqlite3_column_bytes(Handle, column);
		// SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read
		// as empty.
		return data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
	}

	int Database::Statement::Columns() const { return sqlite3_column_count(Handle); }

	bool Database::Statement::IsNull(int column) const { return sqlite3_column_type(Handle, column) == SQLITE_NULL; }

	// The lock is held before BEGIN runs. IMMEDIATE claims the write lock up front, so waiting for
	// another writer happens here and not at the first write.
	Transaction::Transaction(Database& db) : Db(db), Held(db.Lock()) { Db.Exec("BEGIN IMMEDIATE"); }

	Transaction::~Transaction()
	{
		if (!Done)
		{
			// A destructor must not let an exception out, least of all while another is unwinding
			// the stack.
			try
			{
				Db.Exec("ROLLBACK");
			}
			catch (const DatabaseError&)
			{
			}
		}
	}

	void Transaction::Commit()
	{
		Db.Exec("COMMIT");
		// Set after COMMIT has succeeded; if it throws, Done stays false and the destructor rolls
		// back.
		Done = true;
	}

} // namespace DataServer
