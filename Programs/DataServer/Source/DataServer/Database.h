#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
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
			Statement& Bind(int index, const std::vector<unsigned char>& value) { return BindBlob(index, value); }
			Statement& BindNull(int index);

			// Binds the values to parameters 1, 2, ... in order.
			template <typename... Args>
			Statement& BindAll(const Args&... values)
			{
				int index = 0;
				(Bind(++index, values), ...);
				return *this;
			}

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

		// One statement under the connection's lock with its values bound in order: run, run
		// for the id of the row it inserts, or read each row into a record with read(row).
		template <typename... Args>
		void Run(std::string_view sql, const Args&... values)
		{
			auto lock = Lock();
			Prepare(sql).BindAll(values...).Run();
		}
		template <typename... Args>
		int64_t Insert(std::string_view sql, const Args&... values)
		{
			auto lock = Lock();
			Run(sql, values...);
			return LastInsertId();
		}
		template <typename Read, typename... Args>
		auto Rows(std::string_view sql, Read read, const Args&... values)
		{
			auto lock = Lock();
			Statement st = Prepare(sql);
			st.BindAll(values...);
			std::vector<decltype(read(st))> out;
			while (st.Step())
				out.push_back(read(st));
			return out;
		}
		template <typename Read, typename... Args>
		auto FirstRow(std::string_view sql, Read read, const Args&... values)
		{
			auto lock = Lock();
			Statement st = Prepare(sql);
			st.BindAll(values...);
			std::optional<decltype(read(st))> out;
			if (st.Step())
				out = read(st);
			return out;
		}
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
