#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "DataServer/MarketData.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{

	// The twenty-field quote record that market lists, favourites and most value replies
	// carry.
	void WriteQuoteRecord(ReplyWriter& out, const Quote& quote, int64_t forumMessages);

	// The fourteen-field record of the once-a-second price update.
	void WriteUpdateRecord(ReplyWriter& out, const Quote& quote);

	// Whole numbers the terminal reads into 32 bits are held within that range.
	int64_t ClampInt32(int64_t value);

	class Store;

	// The values whose quotes follow a reply's own records: each once, in order of first mention.
	class QuotedValues
	{
	public:
		explicit QuotedValues(const Universe& values) : Values(values) {}

		// A value the universe does not know is left out.
		void Mention(std::string_view isin, std::string_view plaza);
		// The count, then one quote record per value.
		void Write(ReplyWriter& out, Market& prices, Store& store, LocalSeconds now) const;

	private:
		const Universe& Values;
		std::vector<const ValueInfo*> Listed;
		std::set<int> Ids;
	};

} // namespace DataServer
