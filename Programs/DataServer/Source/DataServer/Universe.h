#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DataServer
{

	enum class ValueKind
	{
		Stock,
		Index,
		Currency,
		Crypto
	};

	// One traded value the server knows. The set is fixed (the same ISINs and names on
	// every start); the seed only changes how prices move.
	struct ValueInfo
	{
		int Id = 0; // numeric value id of replies (a favourite's value id)
		std::string Isin;
		std::string Plaza;
		std::string LongName;
		std::string ShortName;
		std::string Ticker;
		std::string TipoValor; // "101" share, "501" index, "601" currency, "701" crypto-currency
		std::string Currency;
		std::string Sector;
		ValueKind Kind = ValueKind::Stock;
		double BasePrice = 10; // level the daily walk reverts to
		double AnnualVolatility = 0.25;
		double TradesPerSecond = 0.05; // mean rate of the intraday trade process
		double DailyVolume = 1e6;      // mean units traded in a session
		double DividendYield = 0;      // yearly, as a fraction of the price
		int DividendsPerYear = 0;
		int DividendMonth = 0; // month and day of the first ex-date of a year
		int DividendDay = 0;
		int Decimals = 2;
		double Tick = 0.01;
		std::vector<std::string> Lists; // list keys that name it (an index's ISIN, "CRIPTO" ...)
	};

	class Universe
	{
	public:
		Universe();

		const std::vector<ValueInfo>& Values() const { return All; }
		// ISIN and market code compared without regard to case.
		const ValueInfo* Find(std::string_view isin, std::string_view plaza) const;
		const ValueInfo* FindById(int id) const;
		// The decimals of a value's prices; 4 for one it does not know.
		int DecimalsOf(std::string_view isin, std::string_view plaza) const;
		// The values of a list key, in universe order.
		std::vector<const ValueInfo*> List(std::string_view key) const;

	private:
		std::vector<ValueInfo> All;
		std::unordered_map<std::string, size_t> ByKey;
	};

	// The ISIN check digit of the first eleven characters.
	char IsinCheckDigit(std::string_view first11);

} // namespace DataServer
