#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DataServer
{

	using Bytes = std::vector<unsigned char>;

	// Bytes from the operating system's CSPRNG (through OpenSSL); throws when it fails.
	Bytes RandomBytes(size_t count);
	// A CSPRNG integer in [1, 2^31 - 1].
	int64_t RandomPositiveInt31();
	// Printable random text for generated passwords.
	std::string RandomPassword(size_t length);

	Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int64_t iterations, size_t length = 32);
	Bytes Sha256(std::string_view data);
	bool ConstantTimeEquals(const Bytes& a, const Bytes& b);
	std::string ToHex(const Bytes& bytes);

} // namespace DataServer
