/*
 * Wraps OpenSSL for random data, password derivation, hashing and comparison, and turns library
 * failures into exceptions. The random integer and password helpers draw from RandomBytes, so they
 * throw when it does.
 */
#include "DataServer/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace DataServer
{

	Bytes RandomBytes(size_t count)
	{
		Bytes out(count);
		if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
		{
			throw std::runtime_error("the system random generator failed");
		}
		return out;
	}

	int64_t RandomPositiveInt31()
	{
		for (;;)
		{
			const Bytes b = RandomBytes(4);
			// The mask clears the top bit: bytes ff 00 00 01 give 0x7f000001. Zero is drawn again,
			// as the range starts at 1.
			const int64_t v =
			    (static_cast<int64_t>(b[0] & 0x7f) << 24) | (static_cast<int64_t>(b[1]) << 16) | (static_cast<int64_t>(b[2]) << 8) | b[3];
			if (v != 0)
				return v;
		}
	}

	std::string RandomPassword(size_t length)
	{
		// No characters that read alike, nothing that needs escaping in a URL.
		static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
		// Leaves out the terminating zero, giving 55 characters. Since 256 % 55 = 36, bytes from
		// 220 up are rejected; otherwise the first 36 characters would come up 5 times in 256 and
		// the rest 4.
		constexpr size_t n = sizeof alphabet - 1;
		std::string out;
		while (out.size() < length)
		{
			// Rejected bytes leave the text short, so the outer loop draws another batch; surplus
			// bytes are dropped.
			for (const unsigned char c : RandomBytes(length))
			{
				// Rejection keeps every character equally likely.
				if (c < 256 - 256 % n && out.size() < length)
					out += alphabet[c % n];
			}
		}
		return out;
	}

	Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int64_t iterations, size_t length)
	{
		// OpenSSL takes the count as an int, so a larger value must be stopped before the cast.
		if (iterations < 1 || iterations > std::numeric_limits<int>::max())
		{
			throw std::invalid_argument("bad iteration count");
		}
		Bytes out(length);
		if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
		        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length), out.data()) != 1)
		{
			throw std::runtime_error("key derivation failed");
		}
		return out;
	}

	Bytes Sha256(std::string_view data)
	{
		Bytes out(32);
		unsigned int size = 0;
		if (EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) != 1 || size != 32)
		{
			throw std::runtime_error("digest failed");
		}
		return out;
	}

	bool ConstantTimeEquals(const Bytes& a, const Bytes& b)
	{
		// Unequal lengths return at once; for equal lengths the time does not depend on where the
		// contents differ.
		return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
	}

	// Writes two lower-case digits a byte, so 32 bytes give the 64 characters that session keys
	// are checked for.
	std::string ToHex(const Bytes& bytes)
	{
		static const char digits[] = "0123456789abcdef";
		std::string out;
		out.reserve(bytes.size() * 2);
		for (const unsigned char b : bytes)
		{
			out += digits[b >> 4];
			out += digits[b & 15];
		}
		return out;
	}

} // namespace DataServer
