/*
 * Builds a fixed set of indices, shares, currencies and crypto-currencies once, in the
 * constructor, and then answers lookups on it. A temporary Builder fills the list: it draws names,
 * ISINs and figures from one generator with a constant seed and gives out ids by position. The
 * order of the calls and of the draws inside them is therefore part of the data: a value added or
 * a draw moved early on changes what follows. Find goes through a key map made at the end,
 * FindById through the position, and List by scanning.
 */
#include "DataServer/Universe.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "DataServer/Random.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		// A name is a stem and an ending joined with nothing between, so endings that need a space
		// carry it themselves. The sector travels with the ending to make it fit the name.
		struct NameParts
		{
			std::vector<std::string> Stems;
			std::vector<std::pair<std::string, std::string>> Endings; // ending, sector
			std::string LegalForm;
		};

		// These tables are filled at run time during static initialisation. A Universe that is
		// itself a static object of another source file could be constructed before them and find
		// them empty.
		const NameParts SpanishNames{{"Iber", "Cantab", "Levan", "Astur", "Galai", "Nava", "Tajo", "Duero", "Ebro", "Mancha", "Sierra",
		                                 "Costa", "Monte", "Valle", "Puerta", "Faro", "Torre", "Alba", "Solar", "Luna", "Marina", "Meseta",
		                                 "Rioja", "Bierzo", "Ribera", "Turia", "Segura", "Jucar", "Navia", "Sil", "Genil", "Tormes"},
		    {{"tel", "Telecomunicaciones"}, {"gas", "Energia"}, {"banca", "Banca"}, {"energia", "Energia"}, {"seguros", "Seguros"},
		        {"obras", "Construccion"}, {"farma", "Farmacia"}, {"net", "Tecnologia"}, {"logis", "Transporte"}, {"metal", "Metales"},
		        {"agro", "Alimentacion"}, {"vial", "Infraestructuras"}, {"hotel", "Turismo"}, {"textil", "Textil"}, {"papel", "Papel"},
		        {"inmo", "Inmobiliaria"}},
		    "S.A."};

		const NameParts GermanNames{{"Rhein", "Elb", "Main", "Spree", "Isar", "Alster", "Weser", "Neckar", "Harz", "Taunus", "Saar", "Ruhr",
		                                "Mosel", "Donau", "Alpen", "Nord", "Hansa", "Eifel"},
		    {{"tech", "Tecnologia"}, {"bank", "Banca"}, {"werk", "Industria"}, {"chem", "Quimica"}, {"energie", "Energia"},
		        {"auto", "Automocion"}, {"versicherung", "Seguros"}, {"bau", "Construccion"}, {"pharma", "Farmacia"}, {"stahl", "Metales"},
		        {"logistik", "Transporte"}, {"software", "Tecnologia"}},
		    "AG"};

		const NameParts UsNames{{"North", "South", "East", "West", "Great", "Blue", "Red", "Silver", "Golden", "Summit", "Pioneer",
		                            "Liberty", "Eagle", "Harbor", "Prairie", "Canyon", "Atlas", "Apex", "Pacific", "Atlantic", "Granite",
		                            "Cedar", "Maple", "Frontier", "Lakeside", "Ridge", "Beacon", "Keystone"},
		    {{" Systems", "Tecnologia"}, {" Bancorp", "Banca"}, {" Energy", "Energia"}, {" Health", "Salud"}, {" Motors", "Automocion"},
		        {" Foods", "Alimentacion"}, {" Networks", "Telecomunicaciones"}, {" Devices", "Tecnologia"}, {" Logistics", "Transporte"},
		        {" Materials", "Materiales"}, {" Software", "Tecnologia"}, {" Retail", "Distribucion"}, {" Media", "Medios"},
		        {" Insurance", "Seguros"}, {" Robotics", "Industria"}, {" Semiconductor", "Tecnologia"}},
		    "Inc."};

		// Brace lists fill the fields by position, so their order must not change. The price, rate
		// and volume bounds go through a logarithm and must be above zero. A YieldHi of 0 means no
		// dividends.
		struct Tier
		{
			double PriceLo, PriceHi;
			double VolLo, VolHi;
			double RateLo, RateHi;
			double VolumeLo, VolumeHi; // daily volume in money units of the price, divided by price below
			double YieldHi;
		};

		// Spreads values evenly by ratio rather than by difference, so low prices are not rare:
		// between 2 and 90 the middle of the range is about 13.4 (the root of 180), not 46.
		double LogUniform(Rng& rng, double lo, double hi) { return std::exp(rng.Uniform(std::log(lo), std::log(hi))); }

		class Builder
		{
		public:
			explicit Builder(std::vector<ValueInfo>& out) : Out(out), Names(0x4b616c76) {}

			ValueInfo& Add(ValueInfo v)
			{
				// Ids start at 1 and equal the position plus one; FindById depends on this.
				v.Id = static_cast<int>(Out.size()) + 1;
				v.Ticker = v.Ticker.empty() ? MakeTicker(v.ShortName) : UniqueTicker(v.Ticker);
				// Recorded before the move empties v, so that NextIsin does not hand out an ISIN
				// already added.
				UsedIsins.insert(v.Isin);
				Out.push_back(std::move(v));
				// The reference holds until the next Add, since push_back may move the vector's
				// contents.
				return Out.back();
			}

			ValueInfo& AddIndex(std::string isin, std::string plaza, std::string name, double level, double volume, std::string currency)
			{
				ValueInfo v;
				v.Isin = std::move(isin);
				v.Plaza = std::move(plaza);
				v.LongName = name;
				v.ShortName = name;
				v.TipoValor = "501";
				v.Kind = ValueKind::Index;
				v.Currency = std::move(currency);
				v.Sector = "Indice";
				v.BasePrice = level;
				v.AnnualVolatility = 0.18;
				v.TradesPerSecond = 1.0;
				v.DailyVolume = volume;
				v.Decimals = 2;
				v.Tick = 0.01;
				return Add(std::move(v));
			}

			// Generated shares of one country, with names drawn from its parts without repeats.
			std::vector<int> AddShares(int count, const NameParts& parts, const std::string& plaza, const std::string& currency,
			    const Tier& tier, std::vector<std::string> lists, const std::string& isinPrefix)
			{
				std::vector<int> ids;
				for (int i = 0; i < count; ++i)
				{
					ValueInfo v;
					const auto [stem, ending] = NextName(parts);
					v.LongName = stem + ending.first + (parts.LegalForm.empty() ? "" : " " + parts.LegalForm);
					// With Ticker left empty, Add derives the ticker from this short name.
					v.ShortName = ToUpperAscii(stem + ending.first);
					v.Sector = ending.second;
					v.Isin = NextIsin(isinPrefix);
					v.Plaza = plaza;
					v.TipoValor = "101";
					v.Kind = ValueKind::Stock;
					v.Currency = currency;
					FillTier(v, tier);
					v.Lists = lists;
					ids.push_back(Add(std::move(v)).Id);
				}
				return ids;
			}

			void FillTier(ValueInfo& v, const Tier& tier)
			{
				// The price has to be drawn first: the daily volume, the decimals and the tick all
				// follow from it.
				v.BasePrice = LogUniform(Names, tier.PriceLo, tier.PriceHi);
				v.AnnualVolatility = Names.Uniform(tier.VolLo, tier.VolHi);
				v.TradesPerSecond = LogUniform(Names, tier.RateLo, tier.RateHi);
				// The tier gives volume as money, and dividing by the price makes it units: 30e6
				// at a price of 15 is 2,000,000.
				v.DailyVolume = std::round(LogUniform(Names, tier.VolumeLo, tier.VolumeHi) / v.BasePrice);
				// The order of the two tests matters: a tier without dividends takes no draw here,
				// so swapping them would shift later values.
				if (tier.YieldHi > 0 && Names.Uniform() < 0.8)
				{
					v.DividendYield = Names.Uniform(0.01, tier.YieldHi);
					v.DividendsPerYear = Names.Uniform() < 0.5 ? 1 : 2;
					// The month falls in 1 to 6 and the day in 3 to 26, a date that exists in any
					// month.
					v.DividendMonth = 1 + static_cast<int>(Names.Below(6));
					v.DividendDay = 3 + static_cast<int>(Names.Below(24));
				}
				// The tick is one unit of the last decimal, so the two must change together.
				v.Decimals = v.BasePrice < 10 ? 3 : 2;
				v.Tick = v.Decimals == 3 ? 0.001 : 0.01;
			}

			std::string NextIsin(const std::string& prefix)
			{
				static const char alphabet[] = "0123456789";
				for (;;)
				{
					std::string isin = prefix;
					// Pads the prefix with digits to eleven characters, then adds the check digit
					// as the twelfth: "DE000" leaves six to draw, "US" nine. A number already
					// taken is drawn again.
					while (isin.size() < 11)
						isin += alphabet[Names.Below(10)];
					isin += IsinCheckDigit(isin);
					if (UsedIsins.insert(isin).second)
						return isin;
				}
			}

		private:
			std::pair<std::string, std::pair<std::string, std::string>> NextName(const NameParts& parts)
			{
				// Redraws until the name is new, so it would not end once the pairs run out. The
				// Spanish parts give 32 * 16 = 512 pairs for 170 shares, the German 216 for 40 and
				// the US ones 448 for 270. Check this before raising a count.
				for (;;)
				{
					const std::string& stem = parts.Stems[Names.Below(parts.Stems.size())];
					const auto& ending = parts.Endings[Names.Below(parts.Endings.size())];
					if (UsedNames.insert(stem + ending.first).second)
						return {stem, ending};
				}
			}

			static std::string ToUpperAscii(std::string text)
			{
				for (char& c : text)
				{
					if (c >= 'a' && c <= 'z')
						c = static_cast<char>(c - 'a' + 'A');
				}
				return text;
			}

			// A ticker given by hand, with a number added when a generated share took it first.
			std::string UniqueTicker(const std::string& wanted)
			{
				if (UsedTickers.insert(wanted).second)
					return wanted;
				for (int n = 2;; ++n)
				{
					const std::string t = wanted + std::to_string(n);
					if (UsedTickers.insert(t).second)
						return t;
				}
			}

			std::string MakeTicker(const std::string& shortName)
			{
				// Tries ever longer beginnings of the name, then numbers: "EBROGAS" gives EBR,
				// EBRO and so on up to EBROGAS, then EBR2, EBR3. Spaces and signs are dropped
				// first. A name with fewer than three usable characters skips straight to the
				// numbers.
				std::string letters;
				for (const char c : shortName)
				{
					if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
					{
						letters += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
					}
				}
				if (letters.empty())
					letters = "VAL";
				for (size_t len = 3; len <= letters.size(); ++len)
				{
					const std::string t = letters.substr(0, len);
					if (UsedTickers.insert(t).second)
						return t;
				}
				for (int n = 2;; ++n)
				{
					const std::string t = letters.substr(0, 3) + std::to_string(n);
					if (UsedTickers.insert(t).second)
						return t;
				}
			}

			// Refers to the caller's vector, which must outlive the Builder.
			std::vector<ValueInfo>& Out;
			Rng Names;
			std::set<std::string> UsedNames;
			std::set<std::string> UsedIsins;
			std::set<std::string> UsedTickers;
		};

	} // namespace

	// For "ES0113900J3" the digits are 14 28 0 1 1 3 9 0 0 19 3 and the sum is 53, so the check
	// digit is 7. Characters other than digits and capitals are skipped, so lower-case letters do
	// not count.
	char IsinCheckDigit(std::string_view first11)
	{
		// Letters become two digits (A = 10 ... Z = 35); then the Luhn sum over the digits.
		std::string digits;
		for (const char c : first11)
		{
			if (c >= '0' && c <= '9')
			{
				digits += c;
			}
			else if (c >= 'A' && c <= 'Z')
			{
				digits += std::to_string(c - 'A' + 10);
			}
		}
		int sum = 0;
		// Doubling starts at the rightmost digit because the check digit will stand to its right,
		// undoubled.
		bool doubleIt = true;
		for (size_t i = digits.size(); i-- > 0;)
		{
			int d = digits[i] - '0';
			if (doubleIt)
			{
				d *= 2;
				// Taking 9 off equals adding the two digits: 16 becomes 7, as 1 + 6.
				if (d > 9)
					d -= 9;
			}
			sum += d;
			doubleIt = !doubleIt;
		}
		// The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
		return static_cast<char>('0' + (10 - sum % 10) % 10);
	}

	Universe::Universe()
	{
		Builder b(All);

		// Madrid: the default index, three more indices of the market, and its shares.
		b.AddIndex("ES0SI0000005", "55", "IBEX 35", 11500, 250e6, "EUR");
		b.AddIndex("ES0SI0000047", "55", "INDICE MEDIANAS", 14500, 40e6, "EUR");
		b.AddIndex("ES0SI0000021", "55", "INDICE PEQUENAS", 8200, 20e6, "EUR");
		b.AddIndex("ES0SI0000013", "55", "INDICE DIVIDENDO", 3100, 90e6, "EUR");

		// In field order: price 2 to 90, volatility 20 to 35 percent, 0.08 to 0.2 trades a second,
		// 20 to 300 million in money a day, yield up to 6 percent.
		const Tier ibex{2, 90, 0.2, 0.35, 0.08, 0.2, 20e6, 300e6, 0.06};
		// The first key is the ISIN of the index, so List finds its shares by it. The index has no
		// list keys and is not in the result.
		const std::vector<std::string> ibexLists{"ES0SI0000005", "ESI500000000"};
		for (const auto& [isin, name, shortName] :
		    {std::tuple<std::string, std::string, std::string>{"ES0113900J37", "Santander", "SANTANDER"},
		        {"ES0113860A34", "Sabadell", "SABADELL"}})
		{
			ValueInfo v;
			v.Isin = isin;
			v.Plaza = "55";
			v.LongName = name;
			v.ShortName = shortName;
			v.Sector = "Banca";
			v.TipoValor = "101";
			v.Currency = "EUR";
			// Names and ISINs are set by hand here, but the figures still come from the shared
			// generator. Kind keeps its default, Stock.
			b.FillTier(v, ibex);
			v.Lists = ibexLists;
			b.Add(std::move(v));
		}
		// With the two above, 35 shares carry the index's key.
		b.AddShares(33, SpanishNames, "55", "EUR", ibex, ibexLists, "ES01");
		b.AddShares(95, SpanishNames, "55", "EUR", {0.5, 40, 0.25, 0.45, 0.01, 0.05, 1e6, 20e6, 0.05}, {"ESI500000000"}, "ES01");
		b.AddShares(30, SpanishNames, "55", "EUR", {0.3, 15, 0.35, 0.6, 0.001, 0.01, 20e3, 1e6, 0}, {"BMEGrowth"}, "ES01");
		b.AddShares(12, SpanishNames, "55", "EUR", {0.3, 8, 0.4, 0.7, 0.001, 0.005, 10e3, 300e3, 0}, {"MAB"}, "ES01");

		// Frankfurt.
		b.AddIndex("DE0008469008", "22", "DAX", 19500, 90e6, "EUR");
		b.AddShares(40, GermanNames, "22", "EUR", {20, 400, 0.2, 0.3, 0.05, 0.15, 50e6, 600e6, 0.04}, {"DE0008469008"}, "DE000");

		// New York: the two indices the terminal names, their shares, and more of the exchange.
		b.AddIndex("US2605661048", "145", "DOW JONES", 42000, 300e6, "USD");
		b.AddShares(30, UsNames, "145", "USD", {50, 500, 0.18, 0.3, 0.1, 0.25, 300e6, 3e9, 0.03}, {"US2605661048"}, "US");
		b.AddIndex("US6311011026", "67", "NASDAQ 100", 20000, 500e6, "USD");
		b.AddShares(100, UsNames, "67", "USD", {10, 700, 0.25, 0.5, 0.05, 0.2, 100e6, 3e9, 0.01}, {"US6311011026"}, "US");
		// No list keys: List never returns these, while Find, FindById and Values do.
		b.AddShares(140, UsNames, "65", "USD", {5, 200, 0.2, 0.4, 0.02, 0.08, 20e6, 500e6, 0.04}, {}, "US");

		// Currencies, quoted all day on weekdays; they have no traded volume.
		const std::pair<const char*, double> pairs[] = {{"EURUSD", 1.09}, {"EURGBP", 0.85}, {"EURJPY", 160}, {"EURCHF", 0.95},
		    {"GBPUSD", 1.27}, {"USDJPY", 148}, {"USDCHF", 0.88}, {"AUDUSD", 0.66}, {"USDCAD", 1.36}, {"EURSEK", 11.4}, {"EURNOK", 11.6},
		    {"NZDUSD", 0.61}};
		for (const auto& [code, level] : pairs)
		{
			ValueInfo v;
			v.Isin = code;
			v.Plaza = "244";
			// The split assumes six-letter codes: "EURUSD" becomes "EUR/USD", priced in "USD".
			v.LongName = std::string(code).substr(0, 3) + "/" + std::string(code).substr(3);
			v.ShortName = v.LongName;
			v.Ticker = code;
			v.TipoValor = "601";
			v.Kind = ValueKind::Currency;
			v.Currency = std::string(code).substr(3);
			v.Sector = "Divisas";
			v.BasePrice = level;
			v.AnnualVolatility = 0.08;
			v.TradesPerSecond = 0.5;
			v.DailyVolume = 0;
			// 1.09 gets four decimals, 160 and 11.4 get two; the tick follows the same limit.
			v.Decimals = level < 10 ? 4 : 2;
			v.Tick = level < 10 ? 0.0001 : 0.01;
			v.Lists = {"Divisas"};
			b.Add(std::move(v));
		}

		// Crypto-currencies trade every day around the clock.
		const std::tuple<const char*, const char*, const char*, double> coins[] = {{"394751213801333", "BITCOIN", "BTC", 65000},
		    {"401495613801333", "ETHEREUM", "ETH", 3200}, {"517302913801333", "LITECOIN", "LTC", 80},
		    {"620418713801333", "RIPPLE", "XRP", 0.6}, {"735190213801333", "CARDANO", "ADA", 0.45},
		    {"846271613801333", "SOLANA", "SOL", 140}, {"952083413801333", "POLKADOT", "DOT", 7},
		    {"163940513801333", "DOGECOIN", "DOGE", 0.15}, {"274851913801333", "STELLAR", "XLM", 0.11},
		    {"385762313801333", "MONERO", "XMR", 150}, {"496673813801333", "CHAINLINK", "LINK", 14},
		    {"507584213801333", "TRON", "TRX", 0.12}};
		for (const auto& [code, name, ticker, level] : coins)
		{
			ValueInfo v;
			v.Isin = code;
			v.Plaza = "3801";
			v.LongName = name;
			v.ShortName = name;
			v.Ticker = ticker;
			v.TipoValor = "701";
			v.Kind = ValueKind::Crypto;
			v.Currency = "USD";
			v.Sector = "Criptomonedas";
			v.BasePrice = level;
			v.AnnualVolatility = 0.65;
			v.TradesPerSecond = level > 1000 ? 0.3 : 0.1;
			// Units worth about 2e9 a day: 30,769 at a level of 65,000. The cap takes hold below a
			// level of 4, where the division would pass 5e8.
			v.DailyVolume = std::round(2e9 / level);
			if (v.DailyVolume > 5e8)
				v.DailyVolume = 5e8;
			v.Decimals = level < 1 ? 4 : 2;
			v.Tick = level < 1 ? 0.0001 : 0.01;
			v.Lists = {"CRIPTO"};
			b.Add(std::move(v));
		}

		// Runs after the last Add. The map holds positions, not pointers, so it stays valid if the
		// Universe is copied. A key looks like "es0si0000005[55"; Find must build it in the same
		// way.
		for (size_t i = 0; i < All.size(); ++i)
			ByKey.emplace(ToLower(All[i].Isin) + "[" + ToLower(All[i].Plaza), i);
	}

	// The buffer is per thread, so concurrent lookups do not disturb one another. The pointer
	// returned leads into All and lasts no longer than the Universe; null means no such pair.
	const ValueInfo* Universe::Find(std::string_view isin, std::string_view plaza) const
	{
		// Looked up for every key of every price update: the key is built in a reused buffer.
		thread_local std::string key;
		key.clear();
		for (const char c : isin)
			key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
		key += '[';
		for (const char c : plaza)
			key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
		const auto it = ByKey.find(key);
		return it == ByKey.end() ? nullptr : &All[it->second];
	}

	const ValueInfo* Universe::FindById(int id) const
	{
		// Tested while still signed, so 0 and negative ids never reach the conversion to size_t.
		if (id < 1 || id > static_cast<int>(All.size()))
			return nullptr;
		return &All[static_cast<size_t>(id - 1)];
	}

	int Universe::DecimalsOf(std::string_view isin, std::string_view plaza) const
	{
		const ValueInfo* v = Find(isin, plaza);
		return v ? v->Decimals : 4;
	}

	std::vector<const ValueInfo*> Universe::List(std::string_view key) const
	{
		std::vector<const ValueInfo*> out;
		// Scans the whole set and compares keys without regard to case; an unknown key gives an
		// empty list.
		for (const ValueInfo& v : All)
		{
			if (std::any_of(v.Lists.begin(), v.Lists.end(), [&](const std::string& l) { return EqualsNoCase(l, key); }))
			{
				out.push_back(&v);
			}
		}
		return out;
	}

} // namespace DataServer
