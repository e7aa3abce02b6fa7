#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace DataServer
{

	class DatabaseError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};

	// One SQLite connection. Every value reaches SQL through bound parameters; Exec is
	// only for the server's own constant statements (schema, pragmas).
	class Database
	{
	public:
		// ":memory:" opens a private in-memory database.
		explicit Database(const std::string& path);
		~Database();
		Database(const Database&) = delete;
		Database& operator=(const Database&) = delete;

		class Statement
		{
		public:
			Statement(sqlite3* db, std::string_view sql);
			~Statement();
			Statement(const Statement&) = delete;
			Statement& operator=(const Statement&) = delete;

			Statement& Bind(int index, int64_t value);
			Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
			Statement& Bind(int index, double value);
			Statement& Bind(int index, std::string_view value);
			Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
			Statement& BindBlob(int index, const std::vector<unsigned char>& value);
			Statement& BindNull(int index);

			// True while a row is available.
			bool Step();
			// Runs a statement that returns no rows.
			void Run();

			int64_t Int(int column) const;
			double Double(int column) const;
			std::string Text(int column) const;
			std::vector<unsigned char> Blob(int column) const;
			bool IsNull(int column) const;
			int Columns() const;

		private:
			sqlite3* Db;
			sqlite3_stmt* Handle = nullptr;
		};

		Statement Prepare(std::string_view sql) { return Statement(Db, sql); }
		void Exec(const char* constantSql);
		int64_t LastInsertId() const;

		// Rises with every row this connection inserts, updates or deletes (rolled back or
		// not): what was read at one value is still true while it stays.
		uint64_t Writes() const { return WriteCount.load(std::memory_order_acquire); }

		// Serialises use of the connection across the server's threads.
		std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(Mutex); }

		// Every row of every table in a stable order: lets tests prove a request changed nothing.
		std::string Dump();

	private:
		sqlite3* Db = nullptr;
		std::recursive_mutex Mutex;
		std::atomic<uint64_t> WriteCount{0};
	};

	// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed.
	class Transaction
	{
	public:
		explicit Transaction(Database& db);
		~Transaction();
		void Commit();

	private:
		Database& Db;
		std::unique_lock<std::recursive_mutex> Held;
		bool Done = false;
	};

} // namespace DataServer
