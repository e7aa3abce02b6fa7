#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DataServer/CivilTime.h"
#include "DataServer/Database.h"

namespace DataServer
{

	struct UserRecord
	{
		int64_t Id = 0;
		std::string Name;
		std::string Email;
		std::string Icon;
		std::vector<unsigned char> Salt;
		std::vector<unsigned char> Hash;
		int64_t Iterations = 0;
		// Avatar, AvatarColor, AvatarCamisa, AvatarChaqueta, AvatarPantalon, AvatarGafas,
		// AvatarPelo, AvatarZapato, in this order.
		std::array<int64_t, 8> Avatar{};
		int64_t TrEsp = 0;
		int64_t DefaultConfig = 0;
		int64_t Points = 0;
		int64_t Votes = 0;
		LocalSeconds Created = 0;
		LocalSeconds LastLogin = 0;
	};

	// What a user page counts of a user.
	struct UserCounts
	{
		int64_t Messages = 0;
		int64_t Followers = 0;
		int64_t IgnoredBy = 0;
	};

	// A private message as the user page lists it; Extra is what the list needs besides.
	struct PrivateLine
	{
		int64_t Id = 0;
		int64_t UserId = 0;
		std::string UserName;
		std::string Text;
		LocalSeconds Created = 0;
		int64_t Read = 0;
		std::string Extra;
	};

	struct SessionRecord
	{
		int64_t UserId = 0;
		LocalSeconds Created = 0;
		LocalSeconds LastSeen = 0;
		int64_t UpdateToken = 0;
	};

	struct FavouriteRecord
	{
		std::string Isin;
		std::string Plaza;
	};

	// One user found by the user search.
	struct UserSearchRecord
	{
		int64_t Id = 0;
		std::string Name;
		std::string Icon;
		LocalSeconds LastLogin = 0;
		// The latest activity of any of the user's sessions; 0 without one.
		LocalSeconds LastSeen = 0;
	};

	struct PortfolioRecord
	{
		int64_t Id = 0;
		std::string Name;
	};

	struct PositionRecord
	{
		int64_t Id = 0;
		int64_t PortfolioId = 0;
		std::string Isin;
		std::string Plaza;
		double Shares = 0;
		double Price = 0;
		double Commissions = 0;
		LocalSeconds BoughtAt = 0;
		double Dividends = 0;
		// A sold position is a closed result.
		bool Closed = false;
		double SoldPrice = 0;
		LocalSeconds SoldAt = 0;
	};

	struct AlarmRecord
	{
		int64_t Id = 0;
		std::string Text1; // ISIN, or a user name for user alarms
		std::string Text2; // market code, or a second text
		double Threshold = 0;
		int64_t Kind = 0;
		std::array<int64_t, 3> Flags{};
	};

	struct ConfigRecord
	{
		int64_t Id = 0;
		std::string Name;
	};

	// One saved chart document: a configuration (kind 0) or a shared chart's (kind 1).
	struct ChartConfigRecord
	{
		int64_t Id = 0;
		int64_t UserId = 0;
		std::string Name;
		std::string Xml;
		bool Shared = false;
		int64_t Kind = 0;
	};

	struct ForumMessageRecord
	{
		int64_t Id = 0;
		int64_t UserId = 0;
		std::string UserName;
		std::string UserIcon;
		int64_t UserVotes = 0;
		int64_t UserPoints = 0;
		std::string Isin;
		std::string Plaza;
		std::string Text;
		std::string Image;
		std::string Attachment;
		std::string Percent;
		int64_t AuthorMark = 0;
		LocalSeconds Created = 0;
		bool HasReply = false;
		int64_t ReplyId = 0;
		std::string ReplyText;
		std::string ReplyUser;
		int64_t ReplyCount = 0;
		LocalSeconds ReplyCreated = 0;
		// The message's own rating: votes and the sum of their points.
		int64_t Votes = 0;
		int64_t Points = 0;
	};

	// Which forum messages a list shows, newest first unless told.
	struct ForumQuery
	{
		enum class Show
		{
			All,
			Charts, // a shared chart attached
			Photos, // a photo attached
		};
		Show Attached = Show::All;
		bool AllValues = true; // else only the value Isin, Plaza
		std::string Isin;
		std::string Plaza;
		int64_t Author = 0;     // 0: anybody
		int64_t AnswersTo = 0;  // the answers of that message, oldest first
		int64_t Before = 0;     // ids below it; 0: from the newest
		int64_t SavedBy = 0;    // the user's saved messages, last saved first
		bool RatedBest = false; // rated messages, best average first
		int Limit = 1;
	};

	// A forum message as it is posted.
	struct NewForumMessage
	{
		int64_t UserId = 0;
		std::string Isin;
		std::string Plaza;
		std::string Text;
		std::string Image;
		std::string Attachment;
		std::string Percent;
		int64_t AuthorMark = 0;
		int64_t ReplyTo = 0;
	};

	// A shared chart or a configuration as the chart lists show it.
	struct ChartListRecord
	{
		int64_t Number = 0;
		std::string Isin;
		std::string Plaza;
		int64_t UserId = 0;
		std::string UserName;
		std::string Text;
		LocalSeconds Created = 0;
	};

	// A value's forum as the room list shows it: its messages and the newest one.
	struct ForumRoomRecord
	{
		std::string Isin;
		std::string Plaza;
		int64_t Messages = 0;
		std::string LastText;
		std::string LastUser;
		LocalSeconds LastCreated = 0;
	};

	// One vote of a message, oldest first.
	struct VoteRecord
	{
		int64_t Value = 0;
		int64_t UserId = 0;
		std::string UserName;
		LocalSeconds Created = 0;
	};

	// What a user may do with a message's rating.
	enum class VoteStanding
	{
		May,     // may vote
		Ignored, // the author ignores the user
		Voted,   // already voted this message
		Own,     // the user's own message
		TooMany, // five votes to that author within 24 hours
	};

	struct PrivateMessageRecord
	{
		int64_t Id = 0;
		int64_t FromUser = 0;
		std::string FromName;
		std::string Text;
		LocalSeconds Created = 0;
	};

	// A multi-user room of the room list. Port 0: the server picks a free loopback port at each start.
	// A room that is not open has its port held but takes no connection.
	struct RoomRecord
	{
		int64_t Id = 0;
		std::string Name;
		std::string Host;
		int64_t Port = 0;
		int64_t Users = 0;
		int64_t MaxUsers = 0;
		std::string Isin;
		std::string Plaza;
		bool Open = true;
	};

	// The server's stored state. All statements bind their values.
	class Store
	{
	public:
		explicit Store(Database& db);

		Database& Db() { return DbRef; }

		// Users.
		int64_t CreateUser(const std::string& name, const std::string& email, const std::vector<unsigned char>& salt,
		    const std::vector<unsigned char>& hash, int64_t iterations, LocalSeconds now);
		std::optional<UserRecord> FindUserByName(const std::string& name);
		std::optional<UserRecord> FindUserById(int64_t id);
		void SetLastLogin(int64_t userId, LocalSeconds when);
		void SetAvatar(int64_t userId, const std::array<int64_t, 8>& avatar);
		void SetDefaultConfig(int64_t userId, int64_t configId);
		// Users whose name contains the text (ASCII letters without regard to case), by name, at most limit.
		std::vector<UserSearchRecord> SearchUsers(const std::string& text, int64_t limit);

		// Sessions, keyed by a hash of the key the client holds.
		void CreateSession(const std::vector<unsigned char>& keyHash, int64_t userId, int64_t updateToken, LocalSeconds now);
		std::optional<SessionRecord> FindSession(const std::vector<unsigned char>& keyHash);
		void TouchSession(const std::vector<unsigned char>& keyHash, LocalSeconds now);
		void DeleteSessionsSeenBefore(LocalSeconds when);
		bool HasSessionWithToken(int64_t userId, int64_t updateToken, LocalSeconds seenAfter);

		// Lists loaded at login.
		std::vector<FavouriteRecord> Favourites(int64_t userId);
		void AddFavourite(int64_t userId, const std::string& isin, const std::string& plaza);
		// Removes one of the user's favourites; false (and nothing removed) when the user has no such favourite.
		bool RemoveFavourite(int64_t userId, const std::string& isin, const std::string& plaza);
		std::vector<int64_t> BlockedUsers(int64_t userId);

		// The social side of a user: profile counts, follows, blocks, reports, removal.
		UserCounts CountsOf(int64_t userId);
		// The latest activity of any of the user's sessions; 0 without one.
		LocalSeconds LastSeenOf(int64_t userId);
		void Follow(int64_t userId, int64_t otherId, LocalSeconds now);
		// False when the user did not follow the other.
		bool Unfollow(int64_t userId, int64_t otherId);
		void Block(int64_t userId, int64_t otherId, LocalSeconds now);
		bool Unblock(int64_t userId, int64_t otherId);
		void AddReport(int64_t userId, int64_t messageId, int64_t kind, LocalSeconds now);
		int64_t ReportCount(int64_t messageId);
		// The newest messages between the two, oldest first; what the other sent becomes read.
		std::vector<PrivateLine> Conversation(int64_t userId, int64_t otherId, int64_t limit);
		void MarkConversationRead(int64_t userId, int64_t otherId);
		// The newest message with each partner, newest first: UserId and UserName the partner's,
		// Extra the last author's name, "[" and the partner's avatar path.
		std::vector<PrivateLine> Conversations(int64_t userId, int64_t limit);
		// The users followed or blocked, in the order they were added.
		std::vector<UserSearchRecord> Listed(int64_t userId, bool blocked);
		// Removes the user and, through the schema, everything of theirs, sessions included.
		void DeleteUser(int64_t userId);
		std::vector<PortfolioRecord> Portfolios(int64_t userId);
		int64_t CreatePortfolio(int64_t userId, const std::string& name, LocalSeconds now);
		std::vector<PositionRecord> OpenPositions(int64_t userId) { return Positions(userId, false); }
		std::vector<PositionRecord> ClosedResults(int64_t userId) { return Positions(userId, true); }
		int64_t AddPosition(int64_t userId, const PositionRecord& position);
		// The user's own portfolio, position or result; none for another user's or a missing one.
		bool HasPortfolio(int64_t userId, int64_t portfolioId);
		std::optional<PositionRecord> FindPosition(int64_t userId, int64_t positionId, bool closed);
		// Each changes only the user's own record and answers whether there was one.
		bool RenamePortfolio(int64_t userId, int64_t portfolioId, const std::string& name);
		// With its positions and results.
		bool DeletePortfolio(int64_t userId, int64_t portfolioId);
		bool DeletePosition(int64_t userId, int64_t positionId, bool closed);
		// Writes every field of the record of that id; the closed flag picks the record, never changes.
		bool UpdatePosition(int64_t userId, const PositionRecord& position);
		// Closes part or all of an open position in one step: the sold shares become a closed result,
		// the rest stays open. False, and nothing changed, unless the user holds at least that many.
		bool SellPosition(int64_t userId, int64_t positionId, const PositionRecord& sale);
		std::vector<AlarmRecord> Alarms(int64_t userId);
		int64_t AddAlarm(int64_t userId, const AlarmRecord& alarm, LocalSeconds now);
		// Deletes the user's own alarm; false (and nothing deleted) for another user's or a missing one.
		bool DeleteAlarm(int64_t userId, int64_t alarmId);
		// The user's own alarm of that id; none for another user's.
		std::optional<AlarmRecord> FindAlarm(int64_t userId, int64_t alarmId);
		// Writes the texts, threshold, kind and flags of the user's own alarm of that id; false, and
		// nothing written, for another user's or a missing one.
		bool UpdateAlarm(int64_t userId, const AlarmRecord& alarm);
		std::vector<ConfigRecord> Configurations(int64_t userId);
		int64_t UnreadPrivateMessages(int64_t userId);

		// Messages.
		int64_t ForumMessageCount(const std::string& isin, const std::string& plaza);
		// Every price update asks for it: kept until the next write to the database, so that
		// the updates do not queue on the connection's lock.
		std::optional<ForumMessageRecord> NewestForumMessage();
		int64_t AddForumMessage(
		    int64_t userId, const std::string& isin, const std::string& plaza, const std::string& text, int64_t replyTo, LocalSeconds now);
		int64_t AddForumMessage(const NewForumMessage& m, LocalSeconds now);
		std::vector<ForumMessageRecord> ForumMessages(const ForumQuery& q);
		std::optional<ForumMessageRecord> FindForumMessage(int64_t id);
		// Keeps a message among the user's saved ones; true when it is saved afterwards.
		void SaveForumMessage(int64_t userId, int64_t messageId, LocalSeconds now);
		// False when the user had not saved it.
		bool UnsaveForumMessage(int64_t userId, int64_t messageId);
		void AddVote(int64_t messageId, int64_t userId, int64_t value, LocalSeconds at = 0);
		std::vector<VoteRecord> Votes(int64_t messageId);
		// The standing of userId towards the message of authorId; votes since `since` count for the limit.
		VoteStanding StandingOf(int64_t messageId, int64_t authorId, int64_t userId, LocalSeconds since);
		// Keeps the vote when the standing allows it, and adds it to the author's rating; the standing found.
		VoteStanding Vote(int64_t messageId, int64_t authorId, int64_t userId, int64_t value, LocalSeconds now);
		// The values' forums with messages, the one with the newest message first.
		std::vector<ForumRoomRecord> ForumRooms();
		void SetUserRating(int64_t userId, int64_t votes, int64_t points);
		void SetUserIcon(int64_t userId, const std::string& icon);
		// Charts and configurations: kind 0 a configuration, 1 a shared chart's document.
		int64_t AddChartConfig(
		    int64_t userId, const std::string& name, const std::string& xml, int64_t kind, bool shared, LocalSeconds now);
		// Shared charts posted in the forum, by chart number, newest first; publicOnly leaves out
		// those whose document is not shared.
		std::vector<ChartListRecord> SharedCharts(
		    bool allValues, const std::string& isin, const std::string& plaza, int64_t author, bool publicOnly, int64_t before, int limit);
		// One author's configurations, or every author's with author 0.
		std::vector<ChartListRecord> ConfigList(int64_t author, bool publicOnly, int64_t before, int limit);
		std::optional<ChartConfigRecord> FindChartConfig(int64_t id);
		// The user's own configuration goes, and with it the user's default when it was that one.
		bool DeleteConfiguration(int64_t userId, int64_t id);
		// The user's own forum message that shows that shared chart.
		bool DeleteSharedChartMessage(int64_t userId, int64_t number);
		// Pictures of the web server's folders.
		void PutPicture(const std::string& folder, const std::string& name, const std::string& bytes);
		std::optional<std::string> Picture(const std::string& folder, const std::string& name);
		std::optional<PrivateMessageRecord> NextUnnotifiedPrivateMessage(int64_t userId);
		void MarkPrivateMessageNotified(int64_t messageId);
		int64_t AddPrivateMessage(int64_t fromUser, int64_t toUser, const std::string& text, LocalSeconds now);

		// Rooms, in id order.
		std::vector<RoomRecord> Rooms();
		int64_t AddRoom(const RoomRecord& room);

	private:
		void CreateSchema();
		// Open positions or closed results, in the order they were added.
		std::vector<PositionRecord> Positions(int64_t userId, bool closed);
		static UserRecord ReadUser(const Database::Statement& row);
		std::optional<ForumMessageRecord> ReadNewestForumMessage();

		// The one number a COUNT(*) statement answers.
		template <typename... Args>
		int64_t CountOf(std::string_view sql, const Args&... values)
		{
			return DbRef
			    .FirstRow(
			        sql, [](const Database::Statement& st) { return st.Int(0); }, values...)
			    .value_or(0);
		}

		Database& DbRef;
		std::mutex NewestMutex;
		bool NewestKnown = false;
		uint64_t NewestWrites = 0;
		std::optional<ForumMessageRecord> Newest;
	};

} // namespace DataServer
