/*
 * Produces repeatable pseudo-random numbers from 64-bit integer arithmetic. Seeds are derived by
 * hashing and splitmix64 steps, which also fill the generator's four state words; the
 * distributions are then built on Next through Uniform. Each draw changes the state, so the order
 * of calls is part of the result.
 */
#include "DataServer/Random.h"

#include <cmath>

namespace DataServer
{
	namespace
	{

		// k must be 1 to 63, since a shift by 64 is undefined.
		uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

	} // namespace

	uint64_t SplitMix64(uint64_t& state)
	{
		uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
		return z ^ (z >> 31);
	}

	uint64_t MixSeed(uint64_t seed, std::string_view text, uint64_t salt)
	{
		uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a over the text
		for (const char c : text)
		{
			h ^= static_cast<unsigned char>(c);
			h *= 0x100000001b3ULL;
		}
		uint64_t state = seed ^ Rotl(h, 17) ^ Rotl(salt * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL, 41);
		SplitMix64(state);
		return SplitMix64(state);
	}

	uint64_t SubSeed(uint64_t seed, uint64_t salt)
	{
		uint64_t state = seed ^ (salt * 0xd1b54a32d192ed03ULL);
		SplitMix64(state);
		return SplitMix64(state);
	}

	Rng::Rng(uint64_t seed)
	{
		uint64_t state = seed;
		for (uint64_t& s : S)
			s = SplitMix64(state);
	}

	uint64_t Rng::Next()
	{
		const uint64_t result = Rotl(S[1] * 5, 7) * 9;
		const uint64_t t = S[1] << 17;
		S[2] ^= S[0];
		S[3] ^= S[1];
		S[1] ^= S[2];
		S[0] ^= S[3];
		S[2] ^= t;
		S[3] = Rotl(S[3], 45);
		return result;
	}

	// Uses the top 53 bits, as many as a double holds. The added half keeps the result above zero,
	// so the logarithms in Normal and Exponential stay finite.
	double Rng::Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) * (1.0 / 9007199254740992.0); }

	uint64_t Rng::Below(uint64_t n) { return n == 0 ? 0 : Next() % n; }

	// The Box-Muller transform makes two values from two uniforms; the second waits in Spare, so
	// every other call draws nothing.
	double Rng::Normal()
	{
		if (HasSpare)
		{
			HasSpare = false;
			return Spare;
		}
		const double u = Uniform();
		const double v = Uniform();
		const double r = std::sqrt(-2.0 * std::log(u));
		const double a = 6.283185307179586 * v;
		Spare = r * std::sin(a);
		HasSpare = true;
		return r * std::cos(a);
	}

	double Rng::Exponential(double rate) { return -std::log(Uniform()) / rate; }

} // namespace DataServer
