// The store's social side: profile counts, follows, blocks, reports and the removal of a user.
#include "DataServer/Store.h"

namespace DataServer
{

	// Messages flagged as deleted stay in forum_messages and are left out of the count. IgnoredBy
	// matches blocked_id, so it counts the users who blocked this one, not those this one blocks.
	UserCounts Store::CountsOf(int64_t userId)
	{
		UserCounts c;
		c.Messages = CountOf("SELECT COUNT(*) FROM forum_messages WHERE user_id = ? AND deleted = 0", userId);
		c.Followers = CountOf("SELECT COUNT(*) FROM follows WHERE followed_id = ?", userId);
		c.IgnoredBy = CountOf("SELECT COUNT(*) FROM blocks WHERE blocked_id = ?", userId);
		return c;
	}

	// MAX over no rows is NULL, which COALESCE turns into 0: a user without sessions reads as 0.
	LocalSeconds Store::LastSeenOf(int64_t userId)
	{
		return CountOf("SELECT COALESCE(MAX(last_seen), 0) FROM sessions WHERE user_id = ?", userId);
	}

	void Store::Follow(int64_t userId, int64_t otherId, LocalSeconds now)
	{
		// OR IGNORE skips an insert that would break a uniqueness constraint. A repeated follow
		// then keeps the first row and its created time, which Listed sorts by.
		DbRef.Run("INSERT OR IGNORE INTO follows (follower_id, followed_id, created) VALUES (?, ?, ?)", userId, otherId, now);
	}

	bool Store::Unfollow(int64_t userId, int64_t otherId)
	{
		// Counting before the DELETE is what lets the caller learn whether there was a follow to
		// remove.
		if (CountOf("SELECT COUNT(*) FROM follows WHERE follower_id = ? AND followed_id = ?", userId, otherId) == 0)
			return false;
		DbRef.Run("DELETE FROM follows WHERE follower_id = ? AND followed_id = ?", userId, otherId);
		return true;
	}

	void Store::Block(int64_t userId, int64_t otherId, LocalSeconds now)
	{
		DbRef.Run("INSERT OR IGNORE INTO blocks (blocker_id, blocked_id, created) VALUES (?, ?, ?)", userId, otherId, now);
	}

	bool Store::Unblock(int64_t userId, int64_t otherId)
	{
		// Direction matters: this looks for a block set by userId. One set by otherId against
		// userId is neither counted nor deleted.
		if (CountOf("SELECT COUNT(*) FROM blocks WHERE blocker_id = ? AND blocked_id = ?", userId, otherId) == 0)
			return false;
		DbRef.Run("DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?", userId, otherId);
		return true;
	}

	void Store::AddReport(int64_t userId, int64_t messageId, int64_t kind, LocalSeconds now)
	{
		// There is no OR IGNORE here, and ReportCount counts rows, not distinct reporters.
		DbRef.Run("INSERT INTO reports (reporter_id, message_id, kind, created) VALUES (?, ?, ?, ?)", userId, messageId, kind, now);
	}

	int64_t Store::ReportCount(int64_t messageId) { return CountOf("SELECT COUNT(*) FROM reports WHERE message_id = ?", messageId); }

	// Conversation, Conversations and Listed inner-join users, so rows that still point at a
	// removed id drop out of their results.
	void Store::DeleteUser(int64_t userId) { DbRef.Run("DELETE FROM users WHERE id = ?", userId); }

} // namespace DataServer

namespace DataServer
{

	std::vector<PrivateLine> Store::Conversation(int64_t userId, int64_t otherId, int64_t limit)
	{
		// Descending order with LIMIT picks the newest lines, which the return then reverses to
		// oldest first. With ids 1 to 10 and a limit of 3 the query yields 10, 9, 8 and the caller
		// gets 8, 9, 10. The ids are bound twice, in swapped order, to cover both directions.
		std::vector<PrivateLine> lines = DbRef.Rows(
		    "SELECT p.id, p.from_user, u.name, p.text, p.created, p.read, '' FROM private_messages p JOIN users u ON u.id = p.from_user "
		    "WHERE (p.from_user = ? AND p.to_user = ?) OR (p.from_user = ? AND p.to_user = ?) ORDER BY p.id DESC LIMIT ?",
		    [](const Database::Statement& st) {
			    return PrivateLine{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Int(4), st.Int(5), st.Text(6)};
		    },
		    userId, otherId, otherId, userId, limit);
		return {lines.rbegin(), lines.rend()};
	}

	void Store::MarkConversationRead(int64_t userId, int64_t otherId)
	{
		// Lines sent by userId keep their state, as the partner's reading decides that. Rows
		// already at 2 are not written again.
		DbRef.Run("UPDATE private_messages SET read = 2, notified = 1 WHERE to_user = ? AND from_user = ? AND read <> 2", userId, otherId);
	}

	std::vector<PrivateLine> Store::Conversations(int64_t userId, int64_t limit)
	{
		// The newest message with each partner; the partner's id and name and avatar in the last fields.
		return DbRef.Rows(
		    "SELECT p.id, o.id, o.name, p.text, p.created, p.read, a.name || '[' || o.icon FROM private_messages p "
		    "JOIN users o ON o.id = CASE WHEN p.from_user = ? THEN p.to_user ELSE p.from_user END JOIN users a ON a.id = p.from_user "
		    "WHERE p.id IN (SELECT MAX(id) FROM private_messages WHERE from_user = ? OR to_user = ? "
		    "GROUP BY CASE WHEN from_user = ? THEN to_user ELSE from_user END) ORDER BY p.id DESC LIMIT ?",
		    [](const Database::Statement& st) {
			    return PrivateLine{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Int(4), st.Int(5), st.Text(6)};
		    },
		    userId, userId, userId, userId, limit);
	}

	std::vector<UserSearchRecord> Store::Listed(int64_t userId, bool blocked)
	{
		// Both queries return the same five columns in the same order, so one row reader serves
		// them; change them together. The subquery for last_seen keeps users without sessions,
		// with 0. The id breaks ties between equal created times.
		const std::string sql = blocked
		                            ? "SELECT u.id, u.name, u.icon, u.last_login, COALESCE((SELECT MAX(s.last_seen) FROM sessions s WHERE "
		                              "s.user_id = u.id), 0) FROM blocks b JOIN users u ON u.id = b.blocked_id WHERE b.blocker_id = ? "
		                              "ORDER BY b.created, u.id"
		                            : "SELECT u.id, u.name, u.icon, u.last_login, COALESCE((SELECT MAX(s.last_seen) FROM sessions s WHERE "
		                              "s.user_id = u.id), 0) FROM follows f JOIN users u ON u.id = f.followed_id WHERE f.follower_id = ? "
		                              "ORDER BY f.created, u.id";
		return DbRef.Rows(
		    sql,
		    [](const Database::Statement& st) {
			    return UserSearchRecord{st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Int(4)};
		    },
		    userId);
	}

} // namespace DataServer
