#include "DataServer/Store.h"

namespace DataServer
{
	namespace
	{

		constexpr int SchemaVersion = 1;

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
  created INTEGER NOT NULL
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

		constexpr const char* UserColumns =
		    "id, name, email, icon, pw_salt, pw_hash, pw_iterations, avatar, avatar_color, avatar_shirt, avatar_jacket, "
		    "avatar_trousers, avatar_glasses, avatar_hair, avatar_shoes, tr_esp, default_config, points, votes, created, "
		    "last_login";

	} // namespace

	Store::Store(Database& db) : DbRef(db) { CreateSchema(); }

	void Store::CreateSchema()
	{
		auto lock = DbRef.Lock();
		int64_t version = 0;
		{
			auto st = DbRef.Prepare("PRAGMA user_version");
			if (st.Step())
				version = st.Int(0);
		}
		if (version > SchemaVersion)
		{
			throw DatabaseError("the database was written by a newer server (schema " + std::to_string(version) + ")");
		}
		Transaction tx(DbRef);
		DbRef.Exec(Schema);
		DbRef.Exec("PRAGMA user_version = 1");
		tx.Commit();
	}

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

	int64_t Store::CreateUser(const std::string& name, const std::string& email, const std::vector<unsigned char>& salt,
	    const std::vector<unsigned char>& hash, int64_t iterations, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("INSERT INTO users (name, email, pw_salt, pw_hash, pw_iterations, created) VALUES (?, ?, ?, ?, ?, ?)");
		st.Bind(1, name).Bind(2, email).BindBlob(3, salt).BindBlob(4, hash).Bind(5, iterations).Bind(6, now).Run();
		return DbRef.LastInsertId();
	}

	std::optional<UserRecord> Store::FindUserByName(const std::string& name)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare(std::string("SELECT ") + UserColumns + " FROM users WHERE name = ?");
		st.Bind(1, name);
		if (!st.Step())
			return std::nullopt;
		return ReadUser(st);
	}

	std::optional<UserRecord> Store::FindUserById(int64_t id)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare(std::string("SELECT ") + UserColumns + " FROM users WHERE id = ?");
		st.Bind(1, id);
		if (!st.Step())
			return std::nullopt;
		return ReadUser(st);
	}

	void Store::SetLastLogin(int64_t userId, LocalSeconds when)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("UPDATE users SET last_login = ? WHERE id = ?").Bind(1, when).Bind(2, userId).Run();
	}

	void Store::SetAvatar(int64_t userId, const std::array<int64_t, 8>& a)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("UPDATE users SET avatar = ?, avatar_color = ?, avatar_shirt = ?, avatar_jacket = ?, avatar_trousers = ?, "
		                        "avatar_glasses = ?, avatar_hair = ?, avatar_shoes = ? WHERE id = ?");
		for (int i = 0; i < 8; ++i)
			st.Bind(i + 1, a[static_cast<size_t>(i)]);
		st.Bind(9, userId).Run();
	}

	void Store::SetDefaultConfig(int64_t userId, int64_t configId)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("UPDATE users SET default_config = ? WHERE id = ?").Bind(1, configId).Bind(2, userId).Run();
	}

	void Store::CreateSession(const std::vector<unsigned char>& keyHash, int64_t userId, int64_t updateToken, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("INSERT INTO sessions (key_hash, user_id, update_token, created, last_seen) VALUES (?, ?, ?, ?, ?)")
		    .BindBlob(1, keyHash)
		    .Bind(2, userId)
		    .Bind(3, updateToken)
		    .Bind(4, now)
		    .Bind(5, now)
		    .Run();
	}

	std::optional<SessionRecord> Store::FindSession(const std::vector<unsigned char>& keyHash)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT user_id, created, last_seen, update_token FROM sessions WHERE key_hash = ?");
		st.BindBlob(1, keyHash);
		if (!st.Step())
			return std::nullopt;
		return SessionRecord{st.Int(0), st.Int(1), st.Int(2), st.Int(3)};
	}

	void Store::TouchSession(const std::vector<unsigned char>& keyHash, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("UPDATE sessions SET last_seen = ? WHERE key_hash = ?").Bind(1, now).BindBlob(2, keyHash).Run();
	}

	void Store::DeleteSessionsSeenBefore(LocalSeconds when)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("DELETE FROM sessions WHERE last_seen < ?").Bind(1, when).Run();
	}

	bool Store::HasSessionWithToken(int64_t userId, int64_t updateToken, LocalSeconds seenAfter)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT 1 FROM sessions WHERE user_id = ? AND update_token = ? AND last_seen >= ? LIMIT 1");
		st.Bind(1, userId).Bind(2, updateToken).Bind(3, seenAfter);
		return st.Step();
	}

	std::vector<FavouriteRecord> Store::Favourites(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT isin, plaza FROM favourites WHERE user_id = ? ORDER BY position, rowid");
		st.Bind(1, userId);
		std::vector<FavouriteRecord> out;
		while (st.Step())
			out.push_back({st.Text(0), st.Text(1)});
		return out;
	}

	void Store::AddFavourite(int64_t userId, const std::string& isin, const std::string& plaza)
	{
		auto lock = DbRef.Lock();
		DbRef
		    .Prepare("INSERT OR IGNORE INTO favourites (user_id, position, isin, plaza) "
		             "VALUES (?, (SELECT COALESCE(MAX(position), 0) + 1 FROM favourites WHERE user_id = ?), ?, ?)")
		    .Bind(1, userId)
		    .Bind(2, userId)
		    .Bind(3, isin)
		    .Bind(4, plaza)
		    .Run();
	}

	std::vector<int64_t> Store::BlockedUsers(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT blocked_id FROM blocks WHERE blocker_id = ? ORDER BY created, blocked_id");
		st.Bind(1, userId);
		std::vector<int64_t> out;
		while (st.Step())
			out.push_back(st.Int(0));
		return out;
	}

	std::vector<PortfolioRecord> Store::Portfolios(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT id, name FROM portfolios WHERE user_id = ? ORDER BY id");
		st.Bind(1, userId);
		std::vector<PortfolioRecord> out;
		while (st.Step())
			out.push_back({st.Int(0), st.Text(1)});
		return out;
	}

	int64_t Store::CreatePortfolio(int64_t userId, const std::string& name, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("INSERT INTO portfolios (user_id, name, created) VALUES (?, ?, ?)").Bind(1, userId).Bind(2, name).Bind(3, now).Run();
		return DbRef.LastInsertId();
	}

	std::vector<PositionRecord> Store::OpenPositions(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT id, portfolio_id, isin, plaza, shares, price, commissions, bought_at, dividends FROM positions "
		                        "WHERE user_id = ? AND closed = 0 ORDER BY id");
		st.Bind(1, userId);
		std::vector<PositionRecord> out;
		while (st.Step())
		{
			out.push_back(
			    {st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Double(4), st.Double(5), st.Double(6), st.Int(7), st.Double(8)});
		}
		return out;
	}

	int64_t Store::AddPosition(int64_t userId, const PositionRecord& p)
	{
		auto lock = DbRef.Lock();
		DbRef
		    .Prepare("INSERT INTO positions (portfolio_id, user_id, isin, plaza, shares, price, commissions, bought_at, "
		             "dividends) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
		    .Bind(1, p.PortfolioId)
		    .Bind(2, userId)
		    .Bind(3, p.Isin)
		    .Bind(4, p.Plaza)
		    .Bind(5, p.Shares)
		    .Bind(6, p.Price)
		    .Bind(7, p.Commissions)
		    .Bind(8, p.BoughtAt)
		    .Bind(9, p.Dividends)
		    .Run();
		return DbRef.LastInsertId();
	}

	std::vector<AlarmRecord> Store::Alarms(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT id, text1, text2, threshold, kind, flag1, flag2, flag3 FROM alarms WHERE user_id = ? ORDER BY id");
		st.Bind(1, userId);
		std::vector<AlarmRecord> out;
		while (st.Step())
		{
			out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Double(3), st.Int(4), {st.Int(5), st.Int(6), st.Int(7)}});
		}
		return out;
	}

	int64_t Store::AddAlarm(int64_t userId, const AlarmRecord& a, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		DbRef
		    .Prepare("INSERT INTO alarms (user_id, text1, text2, threshold, kind, flag1, flag2, flag3, created) "
		             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
		    .Bind(1, userId)
		    .Bind(2, a.Text1)
		    .Bind(3, a.Text2)
		    .Bind(4, a.Threshold)
		    .Bind(5, a.Kind)
		    .Bind(6, a.Flags[0])
		    .Bind(7, a.Flags[1])
		    .Bind(8, a.Flags[2])
		    .Bind(9, now)
		    .Run();
		return DbRef.LastInsertId();
	}

	std::vector<ConfigRecord> Store::Configurations(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT id, name FROM chart_configs WHERE user_id = ? ORDER BY id");
		st.Bind(1, userId);
		std::vector<ConfigRecord> out;
		while (st.Step())
			out.push_back({st.Int(0), st.Text(1)});
		return out;
	}

	int64_t Store::UnreadPrivateMessages(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT COUNT(*) FROM private_messages WHERE to_user = ? AND read = 0");
		st.Bind(1, userId);
		return st.Step() ? st.Int(0) : 0;
	}

	int64_t Store::ForumMessageCount(const std::string& isin, const std::string& plaza)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT COUNT(*) FROM forum_messages WHERE isin = ? COLLATE NOCASE AND plaza = ? COLLATE NOCASE "
		                        "AND room_id IS NULL AND deleted = 0");
		st.Bind(1, isin).Bind(2, plaza);
		return st.Step() ? st.Int(0) : 0;
	}

	std::optional<ForumMessageRecord> Store::NewestForumMessage()
	{
		{
			std::lock_guard<std::mutex> lock(NewestMutex);
			if (NewestKnown && NewestWrites == DbRef.Writes())
				return Newest;
		}
		auto lock = DbRef.Lock();
		const uint64_t writes = DbRef.Writes();
		std::optional<ForumMessageRecord> newest = ReadNewestForumMessage();
		std::lock_guard<std::mutex> cache(NewestMutex);
		Newest = newest;
		NewestWrites = writes;
		NewestKnown = true;
		return newest;
	}

	std::optional<ForumMessageRecord> Store::ReadNewestForumMessage()
	{
		auto st =
		    DbRef.Prepare("SELECT m.id, m.user_id, u.name, u.icon, u.votes, u.points, m.isin, m.plaza, m.text, m.image, m.attachment, "
		                  "m.percent, m.author_mark, m.created, r.id, r.text, ru.name, r.created, "
		                  "(SELECT COUNT(*) FROM forum_messages c WHERE c.reply_to = r.id AND c.deleted = 0) "
		                  "FROM forum_messages m JOIN users u ON u.id = m.user_id "
		                  "LEFT JOIN forum_messages r ON r.id = m.reply_to LEFT JOIN users ru ON ru.id = r.user_id "
		                  "WHERE m.room_id IS NULL AND m.deleted = 0 ORDER BY m.id DESC LIMIT 1");
		if (!st.Step())
			return std::nullopt;
		ForumMessageRecord m;
		m.Id = st.Int(0);
		m.UserId = st.Int(1);
		m.UserName = st.Text(2);
		m.UserIcon = st.Text(3);
		m.UserVotes = st.Int(4);
		m.UserPoints = st.Int(5);
		m.Isin = st.Text(6);
		m.Plaza = st.Text(7);
		m.Text = st.Text(8);
		m.Image = st.Text(9);
		m.Attachment = st.Text(10);
		m.Percent = st.Text(11);
		m.AuthorMark = st.Int(12);
		m.Created = st.Int(13);
		m.HasReply = !st.IsNull(14);
		if (m.HasReply)
		{
			m.ReplyText = st.Text(15);
			m.ReplyUser = st.Text(16);
			m.ReplyCreated = st.Int(17);
			m.ReplyCount = st.Int(18);
		}
		return m;
	}

	int64_t Store::AddForumMessage(
	    int64_t userId, const std::string& isin, const std::string& plaza, const std::string& text, int64_t replyTo, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("INSERT INTO forum_messages (user_id, isin, plaza, text, reply_to, created) VALUES (?, ?, ?, ?, ?, ?)");
		st.Bind(1, userId).Bind(2, isin).Bind(3, plaza).Bind(4, text);
		if (replyTo > 0)
		{
			st.Bind(5, replyTo);
		}
		else
		{
			st.BindNull(5);
		}
		st.Bind(6, now).Run();
		return DbRef.LastInsertId();
	}

	std::optional<PrivateMessageRecord> Store::NextUnnotifiedPrivateMessage(int64_t userId)
	{
		auto lock = DbRef.Lock();
		auto st =
		    DbRef.Prepare("SELECT p.id, p.from_user, u.name, p.text, p.created FROM private_messages p JOIN users u ON u.id = p.from_user "
		                  "WHERE p.to_user = ? AND p.read = 0 AND p.notified = 0 ORDER BY p.id LIMIT 1");
		st.Bind(1, userId);
		if (!st.Step())
			return std::nullopt;
		return PrivateMessageRecord{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Int(4)};
	}

	void Store::MarkPrivateMessageNotified(int64_t messageId)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("UPDATE private_messages SET notified = 1 WHERE id = ?").Bind(1, messageId).Run();
	}

	int64_t Store::AddPrivateMessage(int64_t fromUser, int64_t toUser, const std::string& text, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("INSERT INTO private_messages (from_user, to_user, text, created) VALUES (?, ?, ?, ?)")
		    .Bind(1, fromUser)
		    .Bind(2, toUser)
		    .Bind(3, text)
		    .Bind(4, now)
		    .Run();
		return DbRef.LastInsertId();
	}

	std::vector<RoomRecord> Store::Rooms()
	{
		auto lock = DbRef.Lock();
		auto st = DbRef.Prepare("SELECT id, name, host, port, users, max_users, isin, plaza, open FROM game_rooms ORDER BY id");
		std::vector<RoomRecord> out;
		while (st.Step())
			out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Int(4), st.Int(5), st.Text(6), st.Text(7), st.Int(8) != 0});
		return out;
	}

	int64_t Store::AddRoom(const RoomRecord& room)
	{
		auto lock = DbRef.Lock();
		DbRef.Prepare("INSERT INTO game_rooms (name, host, port, users, max_users, isin, plaza, open) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
		    .Bind(1, room.Name)
		    .Bind(2, room.Host)
		    .Bind(3, room.Port)
		    .Bind(4, room.Users)
		    .Bind(5, room.MaxUsers)
		    .Bind(6, room.Isin)
		    .Bind(7, room.Plaza)
		    .Bind(8, static_cast<int64_t>(room.Open ? 1 : 0))
		    .Run();
		return DbRef.LastInsertId();
	}

} // namespace DataServer
