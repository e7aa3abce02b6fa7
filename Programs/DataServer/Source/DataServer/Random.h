#pragma once

#include <cstdint>
#include <string_view>

namespace DataServer
{

	// A small generator with a fixed algorithm (xoshiro256**, seeded by splitmix64), so the
	// generated market is the same on every machine and library for the same seed. The
	// standard library's distributions are implementation-defined and are not used.
	class Rng
	{
	public:
		explicit Rng(uint64_t seed);

		uint64_t Next();
		// Uniform in (0, 1).
		double Uniform();
		// Uniform in [lo, hi).
		double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
		// Uniform integer in [0, n).
		uint64_t Below(uint64_t n);
		double Normal();
		double Exponential(double rate);

	private:
		uint64_t S[4];
		bool HasSpare = false;
		double Spare = 0;
	};

	uint64_t SplitMix64(uint64_t& state);
	// Mixes a seed with a text and a number into a new seed.
	uint64_t MixSeed(uint64_t seed, std::string_view text, uint64_t salt = 0);
	// A seed for one use (a day, a second) of a value's seed.
	uint64_t SubSeed(uint64_t seed, uint64_t salt);

} // namespace DataServer
