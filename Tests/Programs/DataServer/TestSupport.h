#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataServer/Service.h"
#include "DataServer/WireFormat.h"

namespace DataServerTest
{

	using namespace DataServer;

	// Wednesday 16 December 2026, 11:00: Madrid and Frankfurt trade, New York has not opened.
	inline LocalSeconds Wednesday11() { return ToSeconds({2026, 12, 16, 11, 0, 0}); }

	inline Options TestOptions()
	{
		Options o;
		o.InMemory = true;
		o.KdfIterations = 1000; // the production default is slow on purpose; tests need many hashes
		o.DemoPassword = "demo-pass";
		o.LogRequests = false;
		return o;
	}

	inline std::unique_ptr<Service> MakeService(LocalSeconds now = Wednesday11(), Options o = TestOptions())
	{
		return std::make_unique<Service>(std::move(o), Clock::Frozen(now));
	}

	// The fields of a reply as the terminal reads them: each one ended by "[". The text after
	// the last "[" (normally nothing) is returned in `rest`.
	inline std::vector<std::string> Fields(const std::string& body, std::string* rest = nullptr)
	{
		std::vector<std::string> out;
		size_t start = 0;
		for (size_t end; (end = body.find('[', start)) != std::string::npos; start = end + 1)
		{
			out.push_back(body.substr(start, end - start));
		}
		if (rest)
			*rest = body.substr(start);
		return out;
	}

	// Reads fields in order, failing the test when the reply runs out.
	class FieldCursor
	{
	public:
		explicit FieldCursor(const std::string& body) : All(Fields(body, &Rest)) {}
		std::string Next()
		{
			if (Pos >= All.size())
			{
				ADD_FAILURE() << "reply ran out of fields after " << Pos;
				return {};
			}
			return All[Pos++];
		}
		int64_t Int() { return std::stoll(Next()); }
		// The terminal's reading of decimal-comma numbers: drop ".", "," becomes ".".
		double Number()
		{
			std::string t;
			for (const char c : Next())
			{
				if (c == '.')
					continue;
				t += c == ',' ? '.' : c;
			}
			return std::stod(t);
		}
		std::vector<std::string> Take(size_t n)
		{
			std::vector<std::string> out;
			for (size_t i = 0; i < n; ++i)
				out.push_back(Next());
			return out;
		}
		bool AtEnd() const { return Pos == All.size() && Rest.empty(); }
		size_t Remaining() const { return All.size() - Pos; }

	private:
		std::string Rest;
		std::vector<std::string> All;
		size_t Pos = 0;
	};

	// The protocol's refusal: that status, a bare "0" and a reason.
	inline void ExpectRefused(const Reply& r, int status, const std::string& what)
	{
		EXPECT_EQ(r.Status, status) << what;
		EXPECT_EQ(r.Body, "0") << what;
		EXPECT_FALSE(r.Error.empty()) << what;
	}

	// A quote record: twenty fields; checks the ones every reader relies on.
	inline void ExpectQuoteRecord(FieldCursor& c, const Quote& expected)
	{
		const std::vector<std::string> f = c.Take(20);
		ASSERT_EQ(f.size(), 20u);
		EXPECT_EQ(f[0], expected.Info->Isin);
		EXPECT_EQ(f[1], expected.Info->LongName);
		EXPECT_EQ(f[3], expected.Info->Plaza);
		EXPECT_EQ(f[4], expected.Info->TipoValor);
		EXPECT_EQ(f[5], FormatDecimal(expected.Previous, expected.Info->Decimals));
		EXPECT_EQ(f[6], FormatDecimal(expected.Last, expected.Info->Decimals));
		EXPECT_EQ(f[9], FormatGrouped(expected.Volume));
		EXPECT_EQ(f[11], FormatYmdHms(expected.LastTradeTime));
		EXPECT_EQ(f[13], expected.Info->ShortName);
		EXPECT_EQ(f[16], FormatDecimal(expected.Asks[0].Price, expected.Info->Decimals));
		EXPECT_EQ(f[18], FormatDecimal(expected.Bids[0].Price, expected.Info->Decimals));
	}

	inline Request Get(const std::string& target) { return Request::From("GET", target); }
	inline Request Post(const std::string& target, const std::string& body = {}) { return Request::From("POST", target, body); }

} // namespace DataServerTest
