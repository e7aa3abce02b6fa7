// The store's social side: profile counts, follows, blocks, reports and the removal of a user.
#include "DataServer/Store.h"

namespace DataServer
{

	UserCounts Store::CountsOf(int64_t userId)
	{
		UserCounts c;
		c.Messages = CountOf("SELECT COUNT(*) FROM forum_messages WHERE user_id = ? AND deleted = 0", userId);
		c.Followers = CountOf("SELECT COUNT(*) FROM follows WHERE followed_id = ?", userId);
		c.IgnoredBy = CountOf("SELECT COUNT(*) FROM blocks WHERE blocked_id = ?", userId);
		return c;
	}

	LocalSeconds Store::LastSeenOf(int64_t userId)
	{
		return CountOf("SELECT COALESCE(MAX(last_seen), 0) FROM sessions WHERE user_id = ?", userId);
	}

	void Store::Follow(int64_t userId, int64_t otherId, LocalSeconds now)
	{
		DbRef.Run("INSERT OR IGNORE INTO follows (follower_id, followed_id, created) VALUES (?, ?, ?)", userId, otherId, now);
	}

	bool Store::Unfollow(int64_t userId, int64_t otherId)
	{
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
		if (CountOf("SELECT COUNT(*) FROM blocks WHERE blocker_id = ? AND blocked_id = ?", userId, otherId) == 0)
			return false;
		DbRef.Run("DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?", userId, otherId);
		return true;
	}

	void Store::AddReport(int64_t userId, int64_t messageId, int64_t kind, LocalSeconds now)
	{
		DbRef.Run("INSERT INTO reports (reporter_id, message_id, kind, created) VALUES (?, ?, ?, ?)", userId, messageId, kind, now);
	}

	int64_t Store::ReportCount(int64_t messageId) { return CountOf("SELECT COUNT(*) FROM reports WHERE message_id = ?", messageId); }

	void Store::DeleteUser(int64_t userId) { DbRef.Run("DELETE FROM users WHERE id = ?", userId); }

} // namespace DataServer
