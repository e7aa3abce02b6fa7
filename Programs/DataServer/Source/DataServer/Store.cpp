/*
 * Keeps the server's lasting state in SQLite: the constructor creates or upgrades the tables, and
 * the methods then run short statements on them. Rows are read by column position, so a SELECT
 * list and the function that reads it must change together. Lookups and changes of an existing
 * portfolio, position or alarm match the user's id as well as the row's, so another user's row
 * counts as not found. Where a check and a write belong together, one database lock or transaction
 * spans both. The newest forum message is cached and stays valid until the database's write count
 * changes.
 */
#include "DataServer/Store.h"

#include <algorithm>

namespace DataServer
{
	namespace
	{

		constexpr int SchemaVersion = 3;

		// Runs at each start and creates only the tables that are absent. A column added here does
		// not reach a table that already exists, so it needs an ALTER step in CreateSchema too.
		// User names are unique without regard to ASCII case: "Ana" and "ANA" cannot both exist.
		// SQLite carries out the ON DELETE clauses only on a connection with foreign keys switched
		// on.
		constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL DEFAULT '',
  icon TEXT NOT NULL DEFAULT '',
  pw_salt BLOB NOT NULL,
  pw_hash BLOB NOT NULL,
  pw_iterations INTEGER NOT NULL,
  avatar INTEGER NOT NULL DEFAULT 0,
  avatar_color INTEGER NOT NULL DEFAULT 0,
  avatar_shirt INTEGER NOT NULL DEFAULT 0,
  avatar_jacket INTEGER NOT NULL DEFAULT 0,
  avatar_trousers INTEGER NOT NULL DEFAULT 0,
  avatar_glasses INTEGER NOT NULL DEFAULT 0,
  avatar_hair INTEGER NOT NULL DEFAULT 0,
  avatar_shoes INTEGER NOT NULL DEFAULT 0,
  tr_esp INTEGER NOT NULL DEFAULT 0,
  default_config INTEGER NOT NULL DEFAULT 0,
  points INTEGER NOT NULL DEFAULT 0,
  votes INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL,
  last_login INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sessions (
  key_hash BLOB PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  update_token INTEGER NOT NULL,
  created INTEGER NOT NULL,
  last_seen INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS favourites (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  isin TEXT NOT NULL,
  plaza TEXT NOT NULL,
  PRIMARY KEY (user_id, isin, plaza)
);
CREATE TABLE IF NOT EXISTS portfolios (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS positions (
  id INTEGER PRIMARY KEY,
  portfolio_id INTEGER NOT NULL REFERENCES portfolios(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  isin TEXT NOT NULL,
  plaza TEXT NOT NULL,
  shares REAL NOT NULL,
  price REAL NOT NULL,
  commissions REAL NOT NULL DEFAULT 0,
  bought_at INTEGER NOT NULL,
  dividends REAL NOT NULL DEFAULT 0,
  closed INTEGER NOT NULL DEFAULT 0,
  sold_price REAL,
  sold_at INTEGER
);
CREATE TABLE IF NOT EXISTS alarms (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  text1 TEXT NOT NULL,
  text2 TEXT NOT NULL,
  threshold REAL NOT NULL,
  kind INTEGER NOT NULL,
  flag1 INTEGER NOT NULL DEFAULT 0,
  flag2 INTEGER NOT NULL DEFAULT 0,
  flag3 INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS chart_configs (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  xml TEXT NOT NULL,
  shared INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL,
  kind INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS chat_rooms (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS forum_messages (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  isin TEXT NOT NULL DEFAULT '',
  plaza TEXT NOT NULL DEFAULT '',
  room_id INTEGER REFERENCES chat_rooms(id) ON DELETE CASCADE,
  text TEXT NOT NULL,
  image TEXT NOT NULL DEFAULT '',
  attachment TEXT NOT NULL DEFAULT '',
  percent TEXT NOT NULL DEFAULT '',
  author_mark INTEGER NOT NULL DEFAULT 0,
  reply_to INTEGER REFERENCES forum_messages(id) ON DELETE SET NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS forum_value ON forum_messages(isin, plaza);
CREATE TABLE IF NOT EXISTS forum_votes (
  message_id INTEGER NOT NULL REFERENCES forum_messages(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  value INTEGER NOT NULL,
  created INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (message_id, user_id)
);
CREATE TABLE IF NOT EXISTS private_messages (
  id INTEGER PRIMARY KEY,
  from_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  to_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  text TEXT NOT NULL,
  created INTEGER NOT NULL,
  read INTEGER NOT NULL DEFAULT 0,
  notified INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS private_to ON private_messages(to_user, read);
CREATE TABLE IF NOT EXISTS saved_messages (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  message_id INTEGER NOT NULL REFERENCES forum_messages(id) ON DELETE CASCADE,
  saved INTEGER NOT NULL,
  PRIMARY KEY (user_id, message_id)
);
CREATE TABLE IF NOT EXISTS pictures (
  folder TEXT NOT NULL,
  name TEXT NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY (folder, name)
);
CREATE TABLE IF NOT EXISTS follows (
  follower_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  followed_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created INTEGER NOT NULL,
  PRIMARY KEY (follower_id, followed_id)
);
CREATE TABLE IF NOT EXISTS blocks (
  blocker_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created INTEGER NOT NULL,
  PRIMARY KEY (blocker_id, blocked_id)
);
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY,
  reporter_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  message_id INTEGER NOT NULL REFERENCES forum_messages(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS game_rooms (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  host TEXT NOT NULL,
  port INTEGER NOT NULL,
  users INTEGER NOT NULL,
  max_users INTEGER NOT NULL,
  isin TEXT NOT NULL,
  plaza TEXT NOT NULL,
  open INTEGER NOT NULL
);
)sql";

		// ReadUser reads these by position, 0 for id to 20 for last_login. A column put in the
		// middle shifts all later ones, so add new ones at the end or renumber the reader.
		constexpr const char* UserColumns =
		    "id, name, email, icon, pw_salt, pw_hash, pw_iterations, avatar, avatar_color, avatar_shirt, avatar_jacket, "
		    "avatar_trousers, avatar_glasses, avatar_hair, avatar_shoes, tr_esp, default_config, points, votes, created, "
		    "last_login";

	} // namespace

	// Only a reference is kept, so the database must outlive the store.
	Store::Store(Database& db) : DbRef(db) { CreateSchema(); }

	void Store::CreateSchema()
	{
		// Held to the end, so the version read below still holds when the upgrade steps act on it.
		auto lock = DbRef.Lock();
		// A new SQLite database reports 0: no upgrade step matches, and Schema alone builds the
		// tables with their current columns.
		int64_t version = 0;
		{
			// The inner block ends this statement's life before the transaction opens.
			auto st = DbRef.Prepare("PRAGMA user_version");
			if (st.Step())
				version = st.Int(0);
		}
		// Tested before anything is written, so a database with a higher version is left as it
		// was.
		if (version > SchemaVersion)
		{
			throw DatabaseError("the database was written by a newer server (schema " + std::to_string(version) + ")");
		}
		// The tables, the upgrade steps and the new version number are committed as one, so the
		// stored number cannot run ahead of the columns.
		Transaction tx(DbRef);
		DbRef.Exec(Schema);
		// Version 1 kept configurations only; shared charts' documents now share the table.
		if (version == 1)
		{
			// SQLite has no "IF NOT EXISTS" for a column, so the version test is what keeps this
			// from running twice. The default gives old rows kind 0, the kind that Configurations
			// lists.
			DbRef.Exec("ALTER TABLE chart_configs ADD COLUMN kind INTEGER NOT NULL DEFAULT 0");
		}
		// Version 3 dates the votes, for the limit of votes to one author a day.
		if (version == 1 || version == 2)
		{
			// The steps add up: version 1 goes through both, version 2 only through this one, and
			// 0 and 3 through neither. Votes cast earlier get the time 0.
			DbRef.Exec("ALTER TABLE forum_votes ADD COLUMN created INTEGER NOT NULL DEFAULT 0");
		}
		DbRef.Exec("PRAGMA user_version = 3");
		tx.Commit();
	}

	// Reads a row selected with UserColumns; both user lookups pass it to FirstRow as their
	// reader.
	UserRecord Store::ReadUser(const Database::Statement& row)
	{
		UserRecord u;
		u.Id = row.Int(0);
		u.Name = row.Text(1);
		u.Email = row.Text(2);
		u.Icon = row.Text(3);
		u.Salt = row.Blob(4);
		u.Hash = row.Blob(5);
		u.Iterations = row.Int(6);
		// The eight avatar columns lie side by side from 7, so i = 7 reads column 14,
		// avatar_shoes, and the next field starts at 15. SetAvatar writes the array in the same
		// order.
		for (int i = 0; i < 8; ++i)
			u.Avatar[static_cast<size_t>(i)] = row.Int(7 + i);
		u.TrEsp = row.Int(15);
		u.DefaultConfig = row.Int(16);
		u.Points = row.Int(17);
		u.Votes = row.Int(18);
		u.Created = row.Int(19);
		u.LastLogin = row.Int(20);
		return u;
	}

	// Takes a finished salt and hash, never the password. Columns not named here start at their
	// defaults, and a name already in use, even in other case, breaks the unique rule and the
	// insert fails.
	int64_t Store::CreateUser(const std::string& name, const std::string& email, const std::vector<unsigned char>& salt,
	    const std::vector<unsigned char>& hash, int64_t iterations, LocalSeconds now)
	{
		return DbRef.Insert("INSERT INTO users (name, email, pw_salt, pw_hash, pw_iterations, created) VALUES (?, ?, ?, ?, ?, ?)", name,
		    email, salt, hash, iterations, now);
	}

	// The column's NOCASE collation makes the comparison ignore ASCII case, so "demo" finds
	// "Demo"; accented letters must match exactly.
	std::optional<UserRecord> Store::FindUserByName(const std::string& name)
	{
		return DbRef.FirstRow(std::string("SELECT ") + UserColumns + " FROM users WHERE name = ?", ReadUser, name);
	}

	std::optional<UserRecord> Store::FindUserById(int64_t id)
	{
		return DbRef.FirstRow(std::string("SELECT ") + UserColumns + " FROM users WHERE id = ?", ReadUser, id);
	}

	void Store::SetLastLogin(int64_t userId, LocalSeconds when) { DbRef.Run("UPDATE users SET last_login = ? WHERE id = ?", when, userId); }

	void Store::SetAvatar(int64_t userId, const std::array<int64_t, 8>& a)
	{
		DbRef.Run("UPDATE users SET avatar = ?, avatar_color = ?, avatar_shirt = ?, avatar_jacket = ?, avatar_trousers = ?, "
		          "avatar_glasses = ?, avatar_hair = ?, avatar_shoes = ? WHERE id = ?",
		    a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], userId);
	}

	// The column has no foreign key, so the id is stored as given; 0 is what a new user starts
	// with.
	void Store::SetDefaultConfig(int64_t userId, int64_t configId)
	{
		DbRef.Run("UPDATE users SET default_config = ? WHERE id = ?", configId, userId);
	}

	// The last field is the latest last_seen among the user's sessions, or 0 when there are none.
	// An empty text matches every name, so the limit alone bounds the result. lower() folds ASCII
	// letters only, and the id settles the order of equal names.
	std::vector<UserSearchRecord> Store::SearchUsers(const std::string& text, int64_t limit)
	{
		// instr, not LIKE: a "%" or "_" the user types is a letter like any other.
		return DbRef.Rows(
		    "SELECT u.id, u.name, u.icon, u.last_login, COALESCE((SELECT MAX(s.last_seen) FROM sessions s WHERE s.user_id = u.id), 0) "
		    "FROM users u WHERE instr(lower(u.name), lower(?)) > 0 ORDER BY u.name COLLATE NOCASE, u.id LIMIT ?",
		    [](const Database::Statement& st) {
			    return UserSearchRecord{st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Int(4)};
		    },
		    text, limit);
	}

	// Only the hash of the session key is stored, so a lookup must hash the key the same way.
	// last_seen starts at the creation time, so a session never touched still ages from there.
	void Store::CreateSession(const std::vector<unsigned char>& keyHash, int64_t userId, int64_t updateToken, LocalSeconds now)
	{
		DbRef.Run("INSERT INTO sessions (key_hash, user_id, update_token, created, last_seen) VALUES (?, ?, ?, ?, ?)", keyHash, userId,
		    updateToken, now, now);
	}

	// The age of the session is not judged here: the caller gets its times and decides. The SELECT
	// puts update_token last, as SessionRecord expects, not in table order.
	std::optional<SessionRecord> Store::FindSession(const std::vector<unsigned char>& keyHash)
	{
		return DbRef.FirstRow(
		    "SELECT user_id, created, last_seen, update_token FROM sessions WHERE key_hash = ?",
		    [](const Database::Statement& st) {
			    return SessionRecord{st.Int(0), st.Int(1), st.Int(2), st.Int(3)};
		    },
		    keyHash);
	}

	// An unknown key updates no row and is not reported.
	void Store::TouchSession(const std::vector<unsigned char>& keyHash, LocalSeconds now)
	{
		DbRef.Run("UPDATE sessions SET last_seen = ? WHERE key_hash = ?", now, keyHash);
	}

	// A session seen exactly at the limit stays, which agrees with the >= in HasSessionWithToken.
	void Store::DeleteSessionsSeenBefore(LocalSeconds when) { DbRef.Run("DELETE FROM sessions WHERE last_seen < ?", when); }

	// Tells whether a user has a recent session with this update token, for a caller that has the
	// token but not the session key. Both must belong to the same session row.
	bool Store::HasSessionWithToken(int64_t userId, int64_t updateToken, LocalSeconds seenAfter)
	{
		return DbRef
		    .FirstRow(
		        "SELECT 1 FROM sessions WHERE user_id = ? AND update_token = ? AND last_seen >= ? LIMIT 1",
		        [](const Database::Statement& st) { return st.Int(0); }, userId, updateToken, seenAfter)
		    .has_value();
	}

	std::vector<FavouriteRecord> Store::Favourites(int64_t userId)
	{
		return DbRef.Rows(
		    "SELECT isin, plaza FROM favourites WHERE user_id = ? ORDER BY position, rowid",
		    [](const Database::Statement& st) {
			    return FavouriteRecord{st.Text(0), st.Text(1)};
		    },
		    userId);
	}

	// A new favourite goes last: the first gets position 1, and after positions 1, 2 and 5 the
	// next gets 6. The primary key makes a repeated value a conflict, which OR IGNORE drops, so it
	// keeps its old place. The user's id is bound twice, once for the row and once for the
	// subquery.
	void Store::AddFavourite(int64_t userId, const std::string& isin, const std::string& plaza)
	{
		DbRef.Run("INSERT OR IGNORE INTO favourites (user_id, position, isin, plaza) "
		          "VALUES (?, (SELECT COALESCE(MAX(position), 0) + 1 FROM favourites WHERE user_id = ?), ?, ?)",
		    userId, userId, isin, plaza);
	}

	bool Store::RemoveFavourite(int64_t userId, const std::string& isin, const std::string& plaza)
	{
		// The lock covers the search and the delete, so the answer is true only for a row that was
		// there when the delete ran.
		auto lock = DbRef.Lock();
		auto found = DbRef.Prepare("SELECT 1 FROM favourites WHERE user_id = ? AND isin = ? AND plaza = ?");
		found.Bind(1, userId).Bind(2, isin).Bind(3, plaza);
		if (!found.Step())
			return false;
		DbRef.Prepare("DELETE FROM favourites WHERE user_id = ? AND isin = ? AND plaza = ?")
		    .Bind(1, userId)
		    .Bind(2, isin)
		    .Bind(3, plaza)
		    .Run();
		return true;
	}

	// One direction only: the users this one has blocked, not those who have blocked this one.
	std::vector<int64_t> Store::BlockedUsers(int64_t userId)
	{
		return DbRef.Rows(
		    "SELECT blocked_id FROM blocks WHERE blocker_id = ? ORDER BY created, blocked_id",
		    [](const Database::Statement& st) { return st.Int(0); }, userId);
	}

	std::vector<PortfolioRecord> Store::Portfolios(int64_t userId)
	{
		return DbRef.Rows(
		    "SELECT id, name FROM portfolios WHERE user_id = ? ORDER BY id",
		    [](const Database::Statement& st) {
			    return PortfolioRecord{st.Int(0), st.Text(1)};
		    },
		    userId);
	}

	int64_t Store::CreatePortfolio(int64_t userId, const std::string& name, LocalSeconds now)
	{
		return DbRef.Insert("INSERT INTO portfolios (user_id, name, created) VALUES (?, ?, ?)", userId, name, now);
	}

	// Open and closed positions share a table and are told apart by the flag. The sale columns are
	// NULL on an open one and are read as 0.
	std::vector<PositionRecord> Store::Positions(int64_t userId, bool closed)
	{
		return DbRef.Rows(
		    "SELECT id, portfolio_id, isin, plaza, shares, price, commissions, bought_at, dividends, closed, "
		    "COALESCE(sold_price, 0), COALESCE(sold_at, 0) FROM positions WHERE user_id = ? AND closed = ? ORDER BY id",
		    [](const Database::Statement& st)
		    {
			    return PositionRecord{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Double(4), st.Double(5), st.Double(6), st.Int(7),
			        st.Double(8), st.Int(9) != 0, st.Double(10), st.Int(11)};
		    },
		    userId, closed ? 1 : 0);
	}

	// Returns the new row's id; p.Id is ignored. The numbered parameters let the closed flag, ?10,
	// be used three times, and a CASE without ELSE yields NULL, so sale data passed with an open
	// position is dropped. The portfolio id is stored as given, and HasPortfolio is the test for
	// whose it is.
	int64_t Store::AddPosition(int64_t userId, const PositionRecord& p)
	{
		return DbRef.Insert("INSERT INTO positions (portfolio_id, user_id, isin, plaza, shares, price, commissions, bought_at, "
		                    "dividends, closed, sold_price, sold_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
		                    "CASE WHEN ?10 THEN ?11 END, CASE WHEN ?10 THEN ?12 END)",
		    p.PortfolioId, userId, p.Isin, p.Plaza, p.Shares, p.Price, p.Commissions, p.BoughtAt, p.Dividends, p.Closed ? 1 : 0,
		    p.SoldPrice, p.SoldAt);
	}

	bool Store::HasPortfolio(int64_t userId, int64_t portfolioId)
	{
		return CountOf("SELECT COUNT(*) FROM portfolios WHERE id = ? AND user_id = ?", portfolioId, userId) > 0;
	}

	// The closed flag is part of the match: asking for an open position with the id of a closed
	// one finds nothing.
	std::optional<PositionRecord> Store::FindPosition(int64_t userId, int64_t positionId, bool closed)
	{
		return DbRef.FirstRow(
		    "SELECT id, portfolio_id, isin, plaza, shares, price, commissions, bought_at, dividends, closed, "
		    "COALESCE(sold_price, 0), COALESCE(sold_at, 0) FROM positions WHERE id = ? AND user_id = ? AND closed = ?",
		    [](const Database::Statement& st)
		    {
			    return PositionRecord{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Double(4), st.Double(5), st.Double(6), st.Int(7),
			        st.Double(8), st.Int(9) != 0, st.Double(10), st.Int(11)};
		    },
		    positionId, userId, closed ? 1 : 0);
	}

	bool Store::RenamePortfolio(int64_t userId, int64_t portfolioId, const std::string& name)
	{
		// Keeps the portfolio from being deleted by another thread between the test and the
		// update.
		auto lock = DbRef.Lock();
		if (!HasPortfolio(userId, portfolioId))
			return false;
		DbRef.Run("UPDATE portfolios SET name = ? WHERE id = ? AND user_id = ?", name, portfolioId, userId);
		return true;
	}

	bool Store::DeletePortfolio(int64_t userId, int64_t portfolioId)
	{
		Transaction t(DbRef);
		// Returning here leaves the transaction uncommitted, with nothing written in it.
		if (!HasPortfolio(userId, portfolioId))
			return false;
		// The positions are deleted first and by name, so the result does not hang on the foreign
		// key's cascade.
		DbRef.Run("DELETE FROM positions WHERE portfolio_id = ? AND user_id = ?", portfolioId, userId);
		DbRef.Run("DELETE FROM portfolios WHERE id = ? AND user_id = ?", portfolioId, userId);
		t.Commit();
		return true;
	}

	bool Store::DeletePosition(int64_t userId, int64_t positionId, bool closed)
	{
		auto lock = DbRef.Lock();
		if (!FindPosition(userId, positionId, closed))
			return false;
		DbRef.Run("DELETE FROM positions WHERE id = ? AND user_id = ? AND closed = ?", positionId, userId, closed ? 1 : 0);
		return true;
	}

	// p.Closed selects the row and cannot alter it: an open position is closed through
	// SellPosition, not here. ISIN and plaza stay as they were, while every other field is
	// overwritten, so the caller must pass a complete record.
	bool Store::UpdatePosition(int64_t userId, const PositionRecord& p)
	{
		auto lock = DbRef.Lock();
		if (!FindPosition(userId, p.Id, p.Closed))
			return false;
		DbRef.Run("UPDATE positions SET portfolio_id = ?1, shares = ?2, price = ?3, commissions = ?4, bought_at = ?5, dividends = ?6, "
		          "sold_price = CASE WHEN ?7 THEN ?8 END, sold_at = CASE WHEN ?7 THEN ?9 END "
		          "WHERE id = ?10 AND user_id = ?11 AND closed = ?7",
		    p.PortfolioId, p.Shares, p.Price, p.Commissions, p.BoughtAt, p.Dividends, p.Closed ? 1 : 0, p.SoldPrice, p.SoldAt, p.Id,
		    userId);
		return true;
	}

	// Splits an open position into a closed one for the shares sold and an open rest. Selling 200
	// of 500 shares with 5 of its 9.95 commissions writes a closed row of 200 with 5 and leaves
	// 300 with 4.95. The rest keeps its id and the closed row gets a new one, even when all shares
	// are sold.
	bool Store::SellPosition(int64_t userId, int64_t positionId, const PositionRecord& sale)
	{
		Transaction t(DbRef);
		std::optional<PositionRecord> open = FindPosition(userId, positionId, false);
		// A sale must be of more than zero shares and at most those held; otherwise nothing is
		// written.
		if (!open || sale.Shares <= 0 || sale.Shares > open->Shares)
			return false;
		// Starting from a copy keeps the value, the buying price and the buying time; only what
		// the sale states is replaced.
		PositionRecord result = *open;
		result.PortfolioId = sale.PortfolioId;
		result.Shares = sale.Shares;
		result.Commissions = sale.Commissions;
		result.Dividends = sale.Dividends;
		result.Closed = true;
		result.SoldPrice = sale.SoldPrice;
		result.SoldAt = sale.SoldAt;
		AddPosition(userId, result);
		// What the result took of the commissions and dividends is not counted again on the rest.
		open->Shares -= sale.Shares;
		// The sale may carry more than the open position held, for example its own commission on
		// top: 19.9 against 9.95 leaves 0, not -9.95.
		open->Commissions = std::max(0.0, open->Commissions - sale.Commissions);
		open->Dividends = std::max(0.0, open->Dividends - sale.Dividends);
		// Selling all the shares leaves exactly zero, and the open row goes instead of staying
		// empty.
		if (open->Shares <= 0)
			DbRef.Run("DELETE FROM positions WHERE id = ? AND user_id = ?", positionId, userId);
		else
			UpdatePosition(userId, *open);
		// The closed row and the reduced rest become visible together, so the shares are never
		// counted twice or lost.
		t.Commit();
		return true;
	}

	std::vector<AlarmRecord> Store::Alarms(int64_t userId)
	{
		return DbRef.Rows(
		    "SELECT id, text1, text2, threshold, kind, flag1, flag2, flag3 FROM alarms WHERE user_id = ? ORDER BY id",
		    [](const Database::Statement& st) {
			    return AlarmRecord{st.Int(0), st.Text(1), st.Text(2), st.Double(3), st.Int(4), {st.Int(5), st.Int(6), st.Int(7)}};
		    },
		    userId);
	}

	// Returns the id the database gives; a.Id is ignored. The three flags go to flag1, flag2 and
	// flag3 in array order, as Alarms reads them.
	int64_t Store::AddAlarm(int64_t userId, const AlarmRecord& a, LocalSeconds now)
	{
		return DbRef.Insert("INSERT INTO alarms (user_id, text1, text2, threshold, kind, flag1, flag2, flag3, created) "
		                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
		    userId, a.Text1, a.Text2, a.Threshold, a.Kind, a.Flags[0], a.Flags[1], a.Flags[2], now);
	}

	bool Store::DeleteAlarm(int64_t userId, int64_t alarmId)
	{
		// One lock for the test and the delete, so two threads removing the same alarm cannot both
		// be told true.
		auto lock = DbRef.Lock();
		auto found = DbRef.Prepare("SELECT 1 FROM alarms WHERE id = ? AND user_id = ?");
		found.Bind(1, alarmId).Bind(2, userId);
		if (!found.Step())
			return false;
		DbRef.Prepare("DELETE FROM alarms WHERE id = ? AND user_id = ?").Bind(1, alarmId).Bind(2, userId).Run();
		return true;
	}

	// The id is the primary key, so there is at most one row; another user's alarm gives nothing.
	std::optional<AlarmRecord> Store::FindAlarm(int64_t userId, int64_t alarmId)
	{
		std::vector<AlarmRecord> found = DbRef.Rows(
		    "SELECT id, text1, text2, threshold, kind, flag1, flag2, flag3 FROM alarms WHERE id = ? AND user_id = ?",
		    [](const Database::Statement& st) {
			    return AlarmRecord{st.Int(0), st.Text(1), st.Text(2), st.Double(3), st.Int(4), {st.Int(5), st.Int(6), st.Int(7)}};
		    },
		    alarmId, userId);
		if (found.empty())
			return std::nullopt;
		return found.front();
	}

	// Replaces every field but the owner and the creation time, so a caller changing one of them
	// should start from the record FindAlarm returns.
	bool Store::UpdateAlarm(int64_t userId, const AlarmRecord& a)
	{
		auto lock = DbRef.Lock();
		auto found = DbRef.Prepare("SELECT 1 FROM alarms WHERE id = ? AND user_id = ?");
		found.Bind(1, a.Id).Bind(2, userId);
		if (!found.Step())
			return false;
		DbRef.Run(
		    "UPDATE alarms SET text1 = ?, text2 = ?, threshold = ?, kind = ?, flag1 = ?, flag2 = ?, flag3 = ? WHERE id = ? AND user_id = ?",
		    a.Text1, a.Text2, a.Threshold, a.Kind, a.Flags[0], a.Flags[1], a.Flags[2], a.Id, userId);
		return true;
	}

	// Charts shared as documents lie in the same table under another kind, and the kind test keeps
	// them out of the list.
	std::vector<ConfigRecord> Store::Configurations(int64_t userId)
	{
		return DbRef.Rows(
		    "SELECT id, name FROM chart_configs WHERE user_id = ? AND kind = 0 ORDER BY id",
		    [](const Database::Statement& st) {
			    return ConfigRecord{st.Int(0), st.Text(1)};
		    },
		    userId);
	}

	int64_t Store::UnreadPrivateMessages(int64_t userId)
	{
		return CountOf("SELECT COUNT(*) FROM private_messages WHERE to_user = ? AND read = 0", userId);
	}

	// Counts the forum of one value, without deleted messages and those written in a chat room.
	// These columns have no NOCASE collation of their own, so the query has to ask for it.
	int64_t Store::ForumMessageCount(const std::string& isin, const std::string& plaza)
	{
		return CountOf("SELECT COUNT(*) FROM forum_messages WHERE isin = ? COLLATE NOCASE AND plaza = ? COLLATE NOCASE "
		               "AND room_id IS NULL AND deleted = 0",
		    isin, plaza);
	}

	// Answers from memory while the database has seen no write since the last read. Any write
	// counts, not only one to the forum, so a stale answer is ruled out at the price of some
	// needless reads.
	std::optional<ForumMessageRecord> Store::NewestForumMessage()
	{
		{
			// This lock ends before the database lock is taken. Below, the order is database
			// first, then cache, and holding them the other way round here could deadlock two
			// threads.
			std::lock_guard<std::mutex> lock(NewestMutex);
			// NewestKnown tells "not read yet" from "read, and there is none", so an empty forum
			// is cached too.
			if (NewestKnown && NewestWrites == DbRef.Writes())
				return Newest;
		}
		auto lock = DbRef.Lock();
		// Taken under the database lock and before the query, so the count belongs to the data
		// read. A count taken later could pass an old message off as current.
		const uint64_t writes = DbRef.Writes();
		std::optional<ForumMessageRecord> newest = ReadNewestForumMessage();
		std::lock_guard<std::mutex> cache(NewestMutex);
		Newest = newest;
		NewestWrites = writes;
		NewestKnown = true;
		return newest;
	}

	// Relies on a default ForumQuery listing the newest message first.
	std::optional<ForumMessageRecord> Store::ReadNewestForumMessage()
	{
		const std::vector<ForumMessageRecord> newest = ForumMessages(ForumQuery{});
		if (newest.empty())
			return std::nullopt;
		return newest.front();
	}

	int64_t Store::AddForumMessage(
	    int64_t userId, const std::string& isin, const std::string& plaza, const std::string& text, int64_t replyTo, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("INSERT INTO forum_messages (user_id, isin, plaza, text, reply_to, created) VALUES (?, ?, ?, ?, ?, ?)");
		st.Bind(1, userId).Bind(2, isin).Bind(3, plaza).Bind(4, text);
		// Zero or less means no reply and is stored as NULL; a 0 would be a reference to a message
		// that does not exist.
		if (replyTo > 0)
		{
			st.Bind(5, replyTo);
		}
		else
		{
			st.BindNull(5);
		}
		st.Bind(6, now).Run();
		// The lock is still held, so no other thread's insert can come between and change the id.
		return DbRef.LastInsertId();
	}

	// Gives the oldest unread message not yet announced. The same one comes back until
	// MarkPrivateMessageNotified is called for it or it is read, so a caller must mark each to
	// move on.
	std::optional<PrivateMessageRecord> Store::NextUnnotifiedPrivateMessage(int64_t userId)
	{
		return DbRef.FirstRow(
		    "SELECT p.id, p.from_user, u.name, p.text, p.created FROM private_messages p JOIN users u ON u.id = p.from_user "
		    "WHERE p.to_user = ? AND p.read = 0 AND p.notified = 0 ORDER BY p.id LIMIT 1",
		    [](const Database::Statement& st) {
			    return PrivateMessageRecord{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Int(4)};
		    },
		    userId);
	}

	// Leaves the read flag alone, so an announced message still counts in UnreadPrivateMessages.
	void Store::MarkPrivateMessageNotified(int64_t messageId)
	{
		DbRef.Run("UPDATE private_messages SET notified = 1 WHERE id = ?", messageId);
	}

	// The column defaults make it unread and unannounced, which is what
	// NextUnnotifiedPrivateMessage looks for.
	int64_t Store::AddPrivateMessage(int64_t fromUser, int64_t toUser, const std::string& text, LocalSeconds now)
	{
		return DbRef.Insert(
		    "INSERT INTO private_messages (from_user, to_user, text, created) VALUES (?, ?, ?, ?)", fromUser, toUser, text, now);
	}

	// An empty result is what makes EnsureDemoRooms add its rooms.
	std::vector<RoomRecord> Store::Rooms()
	{
		return DbRef.Rows("SELECT id, name, host, port, users, max_users, isin, plaza, open FROM game_rooms ORDER BY id",
		    [](const Database::Statement& st) {
			    return RoomRecord{
			        st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Int(4), st.Int(5), st.Text(6), st.Text(7), st.Int(8) != 0};
		    });
	}

	// room.Id is ignored and the new id returned. The port is stored as given, and the demo rooms
	// pass 0 for it.
	int64_t Store::AddRoom(const RoomRecord& room)
	{
		return DbRef.Insert(
		    "INSERT INTO game_rooms (name, host, port, users, max_users, isin, plaza, open) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", room.Name,
		    room.Host, room.Port, room.Users, room.MaxUsers, room.Isin, room.Plaza, room.Open ? 1 : 0);
	}

} // namespace DataServer
