#pragma once

#include <cstdint>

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

} // namespace DataServer
