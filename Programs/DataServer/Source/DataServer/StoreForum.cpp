// The store's forum: messages and their lists, votes, saved messages, charts and configurations, pictures.
#include "DataServer/Store.h"

namespace DataServer
{
	namespace
	{
		// Builds and runs the statements for forum messages, votes, saved messages, chart
		// documents and pictures. Message lists and single lookups share one column list and one
		// row reader, so a message has the same shape everywhere. Votes live in two places, as
		// rows per message and as running totals on the author's user row, and Vote moves both in
		// one transaction. A shared chart is tied to its message through the attachment, which
		// holds the document's id as digits. Where several statements depend on each other, the
		// database lock is held across all of them.
		constexpr const char* MessageColumns =
		    "SELECT m.id, m.user_id, u.name, u.icon, u.votes, u.points, m.isin, m.plaza, m.text, m.image, m.attachment, m.percent, "
		    "m.author_mark, m.created, r.id, r.text, ru.name, r.created, "
		    "(SELECT COUNT(*) FROM forum_messages c WHERE c.reply_to = r.id AND c.deleted = 0), "
		    "(SELECT COUNT(*) FROM forum_votes v WHERE v.message_id = m.id), "
		    "(SELECT COALESCE(SUM(v.value), 0) FROM forum_votes v WHERE v.message_id = m.id) "
		    "FROM forum_messages m JOIN users u ON u.id = m.user_id "
		    "LEFT JOIN forum_messages r ON r.id = m.reply_to AND r.deleted = 0 LEFT JOIN users ru ON ru.id = r.user_id ";

		// A chart number: the attachment is all digits, and neither "10" (a photo) nor "12" (none).
		constexpr const char* ChartAttachment =
		    " AND m.attachment <> '' AND m.attachment NOT GLOB '*[^0-9]*' AND m.attachment NOT IN ('0', '10', '12')";

		// Reads by position, so the indexes must follow MessageColumns exactly: a column added in
		// the middle shifts every index after it. Position 14 is the first column of the answered
		// message, 18 its answer count, 19 and 20 this message's own votes and points.
		ForumMessageRecord ReadMessage(const Database::Statement& st)
		{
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
			// The join takes an answered message only while it is not deleted. An answer to a
			// deleted message therefore has NULL here and reads like a message that answers
			// nothing.
			m.HasReply = !st.IsNull(14);
			if (m.HasReply)
			{
				m.ReplyId = st.Int(14);
				m.ReplyText = st.Text(15);
				m.ReplyUser = st.Text(16);
				m.ReplyCreated = st.Int(17);
				// Counts the answers to the message being answered, this one among them, not the
				// answers to this message.
				m.ReplyCount = st.Int(18);
			}
			m.Votes = st.Int(19);
			m.Points = st.Int(20);
			return m;
		}
	} // namespace

	// Works in two passes over the same conditions: the first appends SQL with its placeholders,
	// the second binds the values. Both must test the same fields in the same order. With one
	// value, Author 7 and Before 500, the placeholders are isin 1, plaza 2, author 3, before 4 and
	// limit 5.
	std::vector<ForumMessageRecord> Store::ForumMessages(const ForumQuery& q)
	{
		// The statement is made of fixed pieces; every value the request brought is bound.
		std::string sql = MessageColumns;
		// Has to come before WHERE, which makes its placeholder the first one to bind.
		if (q.SavedBy > 0)
			sql += "JOIN saved_messages s ON s.message_id = m.id AND s.user_id = ? ";
		sql += "WHERE m.room_id IS NULL AND m.deleted = 0";
		// NOCASE ignores the case of ASCII letters, so "es01" finds messages stored as "ES01".
		// ForumRooms groups in the same spirit with UPPER.
		if (!q.AllValues)
			sql += " AND m.isin = ? COLLATE NOCASE AND m.plaza = ? COLLATE NOCASE";
		if (q.Author > 0)
			sql += " AND m.user_id = ?";
		if (q.AnswersTo > 0)
			sql += " AND m.reply_to = ?";
		if (q.Before > 0)
			sql += " AND m.id < ?";
		if (q.Attached == ForumQuery::Show::Charts)
			sql += ChartAttachment;
		else if (q.Attached == ForumQuery::Show::Photos)
			sql += " AND m.attachment = '10'";
		// The best-rated order wins over the saved and answer orders, though their filters still
		// apply. Messages without votes drop out. Of two with average 4, one with 10 votes comes
		// before one with 2, and at equal counts the newer one leads.
		if (q.RatedBest)
			sql += " AND EXISTS (SELECT 1 FROM forum_votes v WHERE v.message_id = m.id)"
			       " ORDER BY (SELECT AVG(v.value) FROM forum_votes v WHERE v.message_id = m.id) DESC,"
			       " (SELECT COUNT(*) FROM forum_votes v WHERE v.message_id = m.id) DESC, m.id DESC";
		else if (q.SavedBy > 0)
			sql += " ORDER BY s.saved DESC, m.id DESC";
		else if (q.AnswersTo > 0)
			sql += " ORDER BY m.id ASC";
		else
			sql += " ORDER BY m.id DESC";
		sql += " LIMIT ?";

		// Declared before the statement so that it is released after it: the rows are stepped
		// through and the statement destroyed while the connection is still held.
		auto lock = DbRef.Lock();
		Database::Statement st = DbRef.Prepare(sql);
		int i = 0;
		if (q.SavedBy > 0)
			st.Bind(++i, q.SavedBy);
		if (!q.AllValues)
		{
			st.Bind(++i, std::string_view(q.Isin));
			st.Bind(++i, std::string_view(q.Plaza));
		}
		if (q.Author > 0)
			st.Bind(++i, q.Author);
		if (q.AnswersTo > 0)
			st.Bind(++i, q.AnswersTo);
		if (q.Before > 0)
			st.Bind(++i, q.Before);
		st.Bind(++i, static_cast<int64_t>(q.Limit));
		std::vector<ForumMessageRecord> out;
		while (st.Step())
			out.push_back(ReadMessage(st));
		return out;
	}

	// A deleted message or one that belongs to a room counts as missing, just as in the lists.
	std::optional<ForumMessageRecord> Store::FindForumMessage(int64_t id)
	{
		return DbRef.FirstRow(std::string(MessageColumns) + "WHERE m.id = ? AND m.deleted = 0 AND m.room_id IS NULL", ReadMessage, id);
	}

	// The lock spans the insert and the reading of its id; without it another thread's insert
	// could come between and its id would be returned.
	int64_t Store::AddForumMessage(const NewForumMessage& m, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		auto st =
		    DbRef.Prepare("INSERT INTO forum_messages (user_id, isin, plaza, text, image, attachment, percent, author_mark, reply_to, "
		                  "created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
		st.BindAll(m.UserId, m.Isin, m.Plaza, m.Text, m.Image, m.Attachment, m.Percent, m.AuthorMark);
		// Zero or below means the message answers nothing and is stored as NULL. BindAll has
		// filled placeholders 1 to 8, so this one is set by hand.
		if (m.ReplyTo > 0)
			st.Bind(9, m.ReplyTo);
		else
			st.BindNull(9);
		st.Bind(10, now).Run();
		return DbRef.LastInsertId();
	}

	// Saving a message again is ignored, so the first saving time stands and the message keeps its
	// place in the saved list.
	void Store::SaveForumMessage(int64_t userId, int64_t messageId, LocalSeconds now)
	{
		DbRef.Run("INSERT OR IGNORE INTO saved_messages (user_id, message_id, saved) VALUES (?, ?, ?)", userId, messageId, now);
	}

	bool Store::UnsaveForumMessage(int64_t userId, int64_t messageId)
	{
		// Held from the look-up through the delete, so that the answer matches what was really
		// removed.
		auto lock = DbRef.Lock();
		auto found = DbRef.Prepare("SELECT 1 FROM saved_messages WHERE user_id = ? AND message_id = ?");
		found.BindAll(userId, messageId);
		if (!found.Step())
			return false;
		DbRef.Run("DELETE FROM saved_messages WHERE user_id = ? AND message_id = ?", userId, messageId);
		return true;
	}

	// Writes the vote row alone: it checks no standing and leaves the author's totals as they are.
	// A vote already held under the same key is replaced. With the default time 0 the vote sorts
	// first in Votes and falls outside the 24-hour limit of Vote.
	void Store::AddVote(int64_t messageId, int64_t userId, int64_t value, LocalSeconds at)
	{
		DbRef.Run(
		    "INSERT OR REPLACE INTO forum_votes (message_id, user_id, value, created) VALUES (?, ?, ?, ?)", messageId, userId, value, at);
	}

	std::vector<VoteRecord> Store::Votes(int64_t messageId)
	{
		return DbRef.Rows(
		    "SELECT v.value, v.user_id, u.name, v.created FROM forum_votes v JOIN users u ON u.id = v.user_id "
		    "WHERE v.message_id = ? ORDER BY v.created, v.user_id",
		    [](const Database::Statement& st) {
			    // The values fill the record in the order its fields are declared, so columns and
			    // fields must be reordered together.
			    return VoteRecord{st.Int(0), st.Int(1), st.Text(2), st.Int(3)};
		    },
		    messageId);
	}

	// The first reason found is the answer, so the order matters: a user the author ignores gets
	// Ignored even after voting on this message. The limit counts votes on all messages of that
	// author, deleted ones included, and a vote made exactly at `since` still counts.
	VoteStanding Store::StandingOf(int64_t messageId, int64_t authorId, int64_t userId, LocalSeconds since)
	{
		auto lock = DbRef.Lock();
		if (CountOf("SELECT COUNT(*) FROM blocks WHERE blocker_id = ? AND blocked_id = ?", authorId, userId) > 0)
			return VoteStanding::Ignored;
		if (authorId == userId)
			return VoteStanding::Own;
		if (CountOf("SELECT COUNT(*) FROM forum_votes WHERE message_id = ? AND user_id = ?", messageId, userId) > 0)
			return VoteStanding::Voted;
		const int64_t recent = CountOf("SELECT COUNT(*) FROM forum_votes v JOIN forum_messages m ON m.id = v.message_id "
		                               "WHERE v.user_id = ? AND m.user_id = ? AND v.created >= ?",
		    userId, authorId, since);
		return recent >= 5 ? VoteStanding::TooMany : VoteStanding::May;
	}

	// Check and write share one lock and one transaction, so two simultaneous votes cannot both
	// find the user free to vote. StandingOf takes the lock again inside, which requires a lock
	// the same thread may hold twice. The caller must pass the message's real author, as authorId
	// is not compared with the message.
	VoteStanding Store::Vote(int64_t messageId, int64_t authorId, int64_t userId, int64_t value, LocalSeconds now)
	{
		auto lock = DbRef.Lock();
		Transaction tx(DbRef);
		// With now at 100000 the window opens at 13600. Five votes to the author from then on give
		// TooMany.
		const VoteStanding standing = StandingOf(messageId, authorId, userId, now - 24 * 3600);
		if (standing != VoteStanding::May)
			return standing;
		AddVote(messageId, userId, value, now);
		// Adds to the totals instead of recounting: 10 votes and 42 points become 11 and 47 after
		// a vote of 5.
		DbRef.Run("UPDATE users SET votes = votes + 1, points = points + ? WHERE id = ?", value, authorId);
		tx.Commit();
		return standing;
	}

	// The inner query finds each forum's count and highest message id, and the outer one fetches
	// that message. Spellings that differ only in case form one forum, shown with the spelling of
	// its newest message.
	std::vector<ForumRoomRecord> Store::ForumRooms()
	{
		return DbRef.Rows("SELECT m.isin, m.plaza, c.n, m.text, u.name, m.created FROM "
		                  "(SELECT COUNT(*) AS n, MAX(id) AS last FROM forum_messages WHERE room_id IS NULL AND deleted = 0 "
		                  "GROUP BY UPPER(isin), UPPER(plaza)) c "
		                  "JOIN forum_messages m ON m.id = c.last JOIN users u ON u.id = m.user_id ORDER BY c.last DESC",
		    [](const Database::Statement& st) {
			    return ForumRoomRecord{st.Text(0), st.Text(1), st.Int(2), st.Text(3), st.Text(4), st.Int(5)};
		    });
	}

	// Overwrites the totals that Vote adds to; the vote rows are neither read nor changed.
	void Store::SetUserRating(int64_t userId, int64_t votes, int64_t points)
	{
		DbRef.Run("UPDATE users SET votes = ?, points = ? WHERE id = ?", votes, points, userId);
	}

	void Store::SetUserIcon(int64_t userId, const std::string& icon) { DbRef.Run("UPDATE users SET icon = ? WHERE id = ?", icon, userId); }

	// For kind 1 the returned id is the chart number that SharedCharts looks for in a message's
	// attachment.
	int64_t Store::AddChartConfig(
	    int64_t userId, const std::string& name, const std::string& xml, int64_t kind, bool shared, LocalSeconds now)
	{
		return DbRef.Insert("INSERT INTO chart_configs (user_id, name, xml, shared, created, kind) VALUES (?, ?, ?, ?, ?, ?)", userId, name,
		    xml, shared ? 1 : 0, now, kind);
	}

	// Lists messages, not documents, so a chart posted twice appears twice. The document is joined
	// loosely: a message without one stays in the list, unless publicOnly is set, when its NULL
	// shared flag fails the test.
	std::vector<ChartListRecord> Store::SharedCharts(
	    bool allValues, const std::string& isin, const std::string& plaza, int64_t author, bool publicOnly, int64_t before, int limit)
	{
		std::string sql = "SELECT CAST(m.attachment AS INTEGER) AS n, m.isin, m.plaza, m.user_id, u.name, m.text, m.created "
		                  "FROM forum_messages m JOIN users u ON u.id = m.user_id "
		                  "LEFT JOIN chart_configs c ON c.id = CAST(m.attachment AS INTEGER) AND c.kind = 1 "
		                  "WHERE m.room_id IS NULL AND m.deleted = 0";
		sql += ChartAttachment;
		if (!allValues)
			sql += " AND m.isin = ? COLLATE NOCASE AND m.plaza = ? COLLATE NOCASE";
		if (author > 0)
			sql += " AND m.user_id = ?";
		if (publicOnly)
			sql += " AND c.shared = 1";
		// Pages by chart number, not message id. The cast makes it a numeric comparison; as text,
		// "9" would come after "100".
		if (before > 0)
			sql += " AND CAST(m.attachment AS INTEGER) < ?";
		sql += " ORDER BY n DESC, m.id DESC LIMIT ?";
		auto lock = DbRef.Lock();
		Database::Statement st = DbRef.Prepare(sql);
		int i = 0;
		if (!allValues)
		{
			st.Bind(++i, std::string_view(isin));
			st.Bind(++i, std::string_view(plaza));
		}
		if (author > 0)
			st.Bind(++i, author);
		if (before > 0)
			st.Bind(++i, before);
		st.Bind(++i, static_cast<int64_t>(limit));
		std::vector<ChartListRecord> out;
		while (st.Step())
			out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Text(4), st.Text(5), st.Int(6)});
		return out;
	}

	// Fills the record shared with the chart lists: Number is the configuration's id and Text its
	// name, while Isin and Plaza stay empty.
	std::vector<ChartListRecord> Store::ConfigList(int64_t author, bool publicOnly, int64_t before, int limit)
	{
		std::string sql = "SELECT c.id, c.user_id, u.name, c.name, c.created FROM chart_configs c JOIN users u ON u.id = c.user_id "
		                  "WHERE c.kind = 0";
		if (author > 0)
			sql += " AND c.user_id = ?";
		if (publicOnly)
			sql += " AND c.shared = 1";
		if (before > 0)
			sql += " AND c.id < ?";
		sql += " ORDER BY c.id DESC LIMIT ?";
		auto lock = DbRef.Lock();
		Database::Statement st = DbRef.Prepare(sql);
		int i = 0;
		if (author > 0)
			st.Bind(++i, author);
		if (before > 0)
			st.Bind(++i, before);
		st.Bind(++i, static_cast<int64_t>(limit));
		std::vector<ChartListRecord> out;
		while (st.Step())
		{
			ChartListRecord r;
			r.Number = st.Int(0);
			r.UserId = st.Int(1);
			r.UserName = st.Text(2);
			r.Text = st.Text(3);
			r.Created = st.Int(4);
			out.push_back(std::move(r));
		}
		return out;
	}

	// Finds either kind, whoever owns it and whether shared or not; the record carries owner, flag
	// and kind for the caller to decide on.
	std::optional<ChartConfigRecord> Store::FindChartConfig(int64_t id)
	{
		return DbRef.FirstRow(
		    "SELECT id, user_id, name, xml, shared, kind FROM chart_configs WHERE id = ?",
		    [](const Database::Statement& st) {
			    return ChartConfigRecord{st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Int(4) != 0, st.Int(5)};
		    },
		    id);
	}

	bool Store::DeleteConfiguration(int64_t userId, int64_t id)
	{
		auto lock = DbRef.Lock();
		Transaction tx(DbRef);
		// The kind test keeps a shared chart's document from being removed through this path, even
		// by its owner.
		if (!DbRef.FirstRow(
		        "SELECT 1 FROM chart_configs WHERE id = ? AND user_id = ? AND kind = 0",
		        [](const Database::Statement& st) { return st.Int(0); }, id, userId))
			return false;
		DbRef.Run("DELETE FROM chart_configs WHERE id = ? AND user_id = ? AND kind = 0", id, userId);
		// Resets the default only when it is the deleted configuration. In the same transaction,
		// so the user's default is not left pointing at a missing one.
		DbRef.Run("UPDATE users SET default_config = 0 WHERE id = ? AND default_config = ?", userId, id);
		tx.Commit();
		return true;
	}

	// Marks the message as deleted and keeps its row; the chart document is left alone. If the
	// user posted the same chart in several messages, all of them are marked.
	bool Store::DeleteSharedChartMessage(int64_t userId, int64_t number)
	{
		// The attachment column is compared as text, so chart 42 matches exactly "42".
		const std::string attachment = std::to_string(number);
		const std::string where = "FROM forum_messages WHERE user_id = ? AND deleted = 0 AND room_id IS NULL AND attachment = ?";
		auto lock = DbRef.Lock();
		Transaction tx(DbRef);
		if (!DbRef.FirstRow(
		        "SELECT 1 " + where, [](const Database::Statement& st) { return st.Int(0); }, userId, attachment))
			return false;
		DbRef.Run("UPDATE forum_messages SET deleted = 1 WHERE user_id = ? AND deleted = 0 AND room_id IS NULL AND attachment = ?", userId,
		    attachment);
		tx.Commit();
		return true;
	}

	// A picture of the same folder and name is replaced. The bytes are bound as a blob, not as
	// text, since image data may hold zero bytes.
	void Store::PutPicture(const std::string& folder, const std::string& name, const std::string& bytes)
	{
		DbRef.Run("INSERT OR REPLACE INTO pictures (folder, name, data) VALUES (?, ?, ?)", folder, name,
		    std::vector<unsigned char>(bytes.begin(), bytes.end()));
	}

	std::optional<std::string> Store::Picture(const std::string& folder, const std::string& name)
	{
		return DbRef.FirstRow(
		    "SELECT data FROM pictures WHERE folder = ? AND name = ?",
		    [](const Database::Statement& st)
		    {
			    const std::vector<unsigned char> b = st.Blob(0);
			    return std::string(b.begin(), b.end());
		    },
		    folder, name);
	}

} // namespace DataServer
