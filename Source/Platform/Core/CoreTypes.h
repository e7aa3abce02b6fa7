#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;

// Text is UTF-16 code units on every platform; UTF-8 only at the boundaries.
using TCHAR = char16_t;
using ANSICHAR = char;
using UTF8CHAR = char;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

inline constexpr int32 INDEX_NONE = -1;

enum class ESearchCase : uint8
{
	CaseSensitive,
	IgnoreCase
};
enum class ESearchDir : uint8
{
	FromStart,
	FromEnd
};

// The engine's assertion macros: a failed check is a programming error.
void KalvCheckFailed(const char* Expr, const char* File, int Line);
#define check(expr) ((expr) ? (void)0 : KalvCheckFailed(#expr, __FILE__, __LINE__))
#define checkf(expr, ...) check(expr)
#define ensure(expr) (expr)

#define UNUSED(x) (void)(x)
