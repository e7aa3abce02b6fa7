/*
 * Turns command-line arguments into an Options object, or into one error message at the first
 * argument it can't accept. Two tables built inside the parser map flag names to small setters,
 * one for flags that carry a value and one for bare switches, and the setters write straight into
 * the Options under construction. The loop splits an argument into name and value, looks up the
 * setter and runs it; a check across flags follows at the end. The help text is a separate fixed
 * string, so a new flag needs both a table entry and a line there.
 */
#include "DataServer/Options.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		// On failure the integral branch leaves `out` as it was, but the floating one may already
		// have written it: "0.5x" stores 0.5 and then fails on the leftover x.
		template <typename T>
		bool ReadNumber(const std::string& text, T& out)
		{
			if constexpr (std::is_integral_v<T>)
			{
				const std::optional<T> value = ReadInteger<T>(text);
				if (value)
					out = *value;
				return value.has_value();
			}
			else
			{
				const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
				return ec == std::errc() && ptr == text.data() + text.size();
			}
		}

		bool ReadShare(const std::string& text, double& out)
		{
			double v = 0;
			// Read into a local so that a refused text never reaches the target. The range is
			// tested as "not inside" because from_chars accepts "nan", for which v < 0 || v > 1
			// would be false and let it through.
			if (!ReadNumber(text, v) || !(v >= 0 && v <= 1))
				return false;
			out = v;
			return true;
		}

	} // namespace

	std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
	{
		// The setters below hold references into this object, so it has to exist before the tables
		// and outlive their use.
		Options o;
		using Setter = std::function<bool(const std::string&)>;
		auto intFlag = [](int& target, int lo, int hi)
		{
			// The capture refers to the Options field itself, not to the parameter, so the setter
			// stays valid after this lambda returns. Both bounds are inclusive: with 0 and 65535,
			// "65535" is stored and "65536" refused.
			return Setter(
			    [&target, lo, hi](const std::string& v)
			    {
				    int n = 0;
				    if (!ReadNumber(v, n) || n < lo || n > hi)
					    return false;
				    target = n;
				    return true;
			    });
		};
		auto shareFlag = [](double& target) { return Setter([&target](const std::string& v) { return ReadShare(v, target); }); };
		auto textFlag = [](std::string& target)
		{
			return Setter(
			    [&target](const std::string& v)
			    {
				    target = v;
				    return true;
			    });
		};

		// Keys are the flag names without dashes. Some setters store first and check afterwards,
		// which works because a false result discards the whole object.
		const std::map<std::string, Setter> valued{
		    {"port", intFlag(o.Port, 0, 65535)},
		    {"db", textFlag(o.DatabasePath)},
		    {"seed", [&o](const std::string& v) { return ReadNumber(v, o.Seed); }},
		    {"demo-user",
		        [&o](const std::string& v)
		        {
			        o.DemoUser = v;
			        return !v.empty();
		        }},
		    {"demo-password",
		        [&o](const std::string& v)
		        {
			        o.DemoPassword = v;
			        return !v.empty();
		        }},
		    {"now",
		        [&o](const std::string& v)
		        {
			        o.StartTime = ParseDmyHms(v);
			        return o.StartTime.has_value();
		        }},
		    {"kdf-iterations", [&o](const std::string& v)
		        { return ReadNumber(v, o.KdfIterations) && o.KdfIterations >= 1 && o.KdfIterations <= 100000000; }},
		    {"min-version", intFlag(o.MinVersion, 0, 1000000000)},
		    {"latest-version", intFlag(o.LatestVersion, 0, 1000000000)},
		    {"update-url", textFlag(o.UpdateUrl)},
		    {"maker-message", textFlag(o.MakerMessage)},
		    {"maker-message-url", textFlag(o.MakerMessageUrl)},
		    {"session-days", intFlag(o.SessionDays, 1, 3650)},
		    {"threads", intFlag(o.Threads, 1, 512)},
		    {"fault-drop", shareFlag(o.Faults.Drop)},
		    {"fault-500", shareFlag(o.Faults.Error500)},
		    {"fault-truncate", shareFlag(o.Faults.Truncate)},
		    {"fault-garble", shareFlag(o.Faults.Garble)},
		    {"fault-delay", shareFlag(o.Faults.Delay)},
		    {"fault-delay-ms", intFlag(o.Faults.DelayMs, 0, 600000)},
		    {"fault-reorder", shareFlag(o.Faults.Reorder)},
		    {"fault-reorder-ms", intFlag(o.Faults.ReorderMs, 0, 600000)},
		    {"fault-seed", [&o](const std::string& v) { return ReadNumber(v, o.Faults.Seed); }},
		    {"fault-path", textFlag(o.Faults.PathPrefix)},
		};
		const std::map<std::string, std::function<void()>> switches{
		    {"memory", [&o] { o.InMemory = true; }},
		    {"frozen-clock", [&o] { o.FrozenClock = true; }},
		    {"quiet", [&o] { o.LogRequests = false; }},
		    {"no-demo-forum", [&o] { o.DemoForum = false; }},
		    {"help", [&o] { o.Help = true; }},
		};

		for (size_t i = 0; i < args.size(); ++i)
		{
			const std::string& arg = args[i];
			if (arg.rfind("--", 0) != 0)
			{
				error = "unexpected argument '" + arg + "'";
				return std::nullopt;
			}
			std::string name = arg.substr(2);
			std::optional<std::string> value;
			// Only the first '=' splits, so "--db=a=b" gives the name db and the value "a=b".
			// "--db=" gives an empty value rather than none, so the next argument is not consumed.
			// The value is copied before the name is cut.
			if (const size_t eq = name.find('='); eq != std::string::npos)
			{
				value = name.substr(eq + 1);
				name.resize(eq);
			}
			if (const auto s = switches.find(name); s != switches.end())
			{
				// Without this, "--quiet=0" would turn the switch on.
				if (value)
				{
					error = "--" + name + " takes no value";
					return std::nullopt;
				}
				s->second();
				continue;
			}
			const auto v = valued.find(name);
			if (v == valued.end())
			{
				error = "unknown flag --" + name;
				return std::nullopt;
			}
			if (!value)
			{
				if (i + 1 >= args.size())
				{
					error = "--" + name + " needs a value";
					return std::nullopt;
				}
				// Moves the index as well, so the loop doesn't read the value as a flag. The
				// argument is taken as it stands, even if it begins with dashes. A repeated flag
				// runs its setter again, so the last one wins.
				value = args[++i];
			}
			if (!v->second(*value))
			{
				// The refused text is quoted back except for the password, which must not end up
				// in a message.
				error = "bad value for --" + name + ": '" + (name == "demo-password" ? std::string("***") : *value) + "'";
				return std::nullopt;
			}
		}
		// Checked after the loop so that the two flags may come in either order.
		if (o.FrozenClock && !o.StartTime)
		{
			error = "--frozen-clock needs --now";
			return std::nullopt;
		}
		return o;
	}

	// The defaults quoted here are typed by hand and have to be kept equal to the initialisers in
	// Options and FaultOptions.
	std::string UsageText()
	{
		return R"(DataServer: the terminal's local data server (loopback only).

  --port N               port on 127.0.0.1 (default 8421; 0 picks a free one)
  --db PATH              database file, created on first start (default DataServer.db)
  --memory               keep everything in memory (tests)
  --seed N               seed of the generated market (default 1)
  --demo-user NAME       name of the demo account (default demo)
  --demo-password PW     its password on first start (or KALV_DEMO_PASSWORD; else generated and printed once)
  --no-demo-forum        leave the forums empty but for the demo account's welcome
  --now "d/m/yyyy h:m:s" start the market clock at this local time
  --frozen-clock         keep the clock at --now
  --kdf-iterations N     PBKDF2 iterations for new passwords (default 600000)
  --min-version N        clients below this version must update (default 0)
  --latest-version N     clients below this version are offered an update (default 112)
  --update-url URL       address the update notices open
  --maker-message TEXT   message shown to up-to-date clients at the version check
  --maker-message-url U  address that message's button opens
  --session-days N       days an unused session stays valid (default 30)
  --threads N            worker threads (default 32)
  --quiet                no log line per request
  Fault injection (shares are probabilities per request, 0 to 1; all off by default):
  --fault-drop P         close the connection without an answer
  --fault-500 P          answer with status 500
  --fault-truncate P     cut the body short
  --fault-garble P       overwrite bytes of the body
  --fault-delay P        hold the answer for --fault-delay-ms (default 1000)
  --fault-reorder P      hold the answer a random time up to --fault-reorder-ms (default 1000)
  --fault-seed N         seed of the fault choices (default 1)
  --fault-path PREFIX    only faults on paths starting with PREFIX
)";
	}

} // namespace DataServer
