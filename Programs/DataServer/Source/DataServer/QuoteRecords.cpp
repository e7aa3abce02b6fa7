/*
 * Turns quotes into the wire records the terminal reads, through chained ReplyWriter calls whose
 * order is the record layout. QuotedValues gathers values while a reply's own records are written,
 * then Write appends their count and a full quote record for each, with the price taken from the
 * market and the message count from the store.
 */
#include "DataServer/QuoteRecords.h"

#include <limits>

#include "DataServer/Store.h"

namespace DataServer
{

	int64_t ClampInt32(int64_t value)
	{
		if (value > std::numeric_limits<int32_t>::max())
			return std::numeric_limits<int32_t>::max();
		if (value < std::numeric_limits<int32_t>::min())
			return std::numeric_limits<int32_t>::min();
		return value;
	}

	// Info is dereferenced unchecked, so the quote must point at its value; that value's Decimals
	// apply to each price.
	void WriteQuoteRecord(ReplyWriter& out, const Quote& q, int64_t forumMessages)
	{
		const ValueInfo& v = *q.Info;
		const int d = v.Decimals;
		out.Text(v.Isin)
		    .Text(v.LongName)
		    .Text(v.Ticker)
		    .Text(v.Plaza)
		    .Text(v.TipoValor)
		    .Decimal(q.Previous, d)
		    .Decimal(q.Last, d)
		    .Decimal(q.High, d)
		    .Decimal(q.Low, d)
		    .Grouped(q.Volume)
		    .Int(q.TradeCount)
		    .Put(FormatYmdHms(q.LastTradeTime))
		    .Decimal(q.Open, d)
		    .Text(v.ShortName)
		    .Int(forumMessages)
		    .Text(v.Currency)
		    .Decimal(q.Asks[0].Price, d)
		    .Grouped(ClampInt32(q.Asks[0].Volume))
		    .Decimal(q.Bids[0].Price, d)
		    .Grouped(ClampInt32(q.Bids[0].Volume));
	}

	void WriteUpdateRecord(ReplyWriter& out, const Quote& q)
	{
		const ValueInfo& v = *q.Info;
		const int d = v.Decimals;
		out.Text(v.Isin)
		    .Text(v.Plaza)
		    .Decimal(q.Last, d)
		    .Grouped(ClampInt32(q.Volume))
		    .Put(FormatDmyHms(q.LastTradeTime))
		    .Decimal(q.High, d)
		    .Decimal(q.Low, d)
		    .Int(ClampInt32(q.TradeCount))
		    .Decimal(q.Asks[0].Price, d)
		    .Grouped(ClampInt32(q.Asks[0].Volume))
		    .Int(q.Asks[0].Orders)
		    .Decimal(q.Bids[0].Price, d)
		    .Grouped(ClampInt32(q.Bids[0].Volume))
		    .Int(q.Bids[0].Orders);
	}

	void QuotedValues::Mention(std::string_view isin, std::string_view plaza)
	{
		// Find's null result is tested before Id is read, and the insert reports whether the Id is
		// new, so a repeated mention leaves the order unchanged.
		if (const ValueInfo* v = Values.Find(isin, plaza); v && Ids.insert(v->Id).second)
			Listed.push_back(v);
	}

	void QuotedValues::Write(ReplyWriter& out, Market& prices, Store& store, LocalSeconds now) const
	{
		// The count must match the records that follow, which holds because unknown values never
		// entered Listed.
		out.Int(static_cast<int64_t>(Listed.size()));
		for (const ValueInfo* v : Listed)
			WriteQuoteRecord(out, prices.QuoteAt(*v, now), store.ForumMessageCount(v->Isin, v->Plaza));
	}

} // namespace DataServer
