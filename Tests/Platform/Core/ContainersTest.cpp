/*
 * Exercises the array, map, set, name, shared-pointer and optional types through small sequences
 * of calls. Within each case later checks depend on the contents left by earlier calls, so
 * statements can't be reordered freely. Lookups by string or name ignore case throughout.
 */
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

TEST(TArray, EngineOperations)
{
	TArray<int32> A{5, 3, 5, 1};
	EXPECT_EQ(A.Find(5), 0);
	EXPECT_EQ(A.FindLast(5), 2);
	EXPECT_EQ(A.Find(9), INDEX_NONE);
	EXPECT_EQ(A.Remove(5), 2);
	EXPECT_EQ(A.Num(), 2);
	// Remove left {3, 1}, so 3 is found at index 0 and 7 is appended at index 2.
	EXPECT_EQ(A.AddUnique(3), 0);
	EXPECT_EQ(A.AddUnique(7), 2);
	A.Insert(0, 0);
	A.Sort();
	EXPECT_EQ(A, (TArray<int32>{0, 1, 3, 7}));
	// The arguments are index and count: 1 and 3 go, 0 and 7 stay.
	A.RemoveAt(1, 2);
	EXPECT_EQ(A, (TArray<int32>{0, 7}));
	EXPECT_FALSE(A.IsValidIndex(2));
	EXPECT_EQ(A.Last(), 7);
}

TEST(TArray, BoolElementsAreAddressable)
{
	TArray<bool> Flags{true, false};
	// Binding a bool& needs one real bool per element, which a bit-packed array could not give.
	bool& Second = Flags[1];
	Second = true;
	Flags.Add(false);
	EXPECT_EQ(Flags, (TArray<bool>{true, true, false}));
	EXPECT_EQ(Flags.Find(false), 2);
	for (bool& F : Flags)
	{
		F = !F;
	}
	// The flip produced {false, false, true}.
	EXPECT_EQ(Flags.Remove(false), 2);
	EXPECT_EQ(Flags.Num(), 1);
}

TEST(TMap, IteratesInInsertionOrderAndKeysIgnoreCase)
{
	TMap<FString, int32> M;
	M.Add(TEXT("Zeta"), 1);
	M.Add(TEXT("alpha"), 2);
	M.Add(TEXT("Mid"), 3);
	M.Add(TEXT("ZETA"), 4); // same key: replaces, keeps its place
	TArray<FString> Keys;
	M.GetKeys(Keys);
	ASSERT_EQ(Keys.Num(), 3);
	EXPECT_TRUE(Keys[0].Equals(TEXT("Zeta"), ESearchCase::CaseSensitive));
	EXPECT_EQ(M.FindRef(TEXT("zeta")), 4);
	EXPECT_EQ(M.Remove(TEXT("ALPHA")), 1);
	EXPECT_EQ(M.FindRef(TEXT("mid")), 3);
	EXPECT_EQ(M.Find(TEXT("alpha")), nullptr);
	M.FindOrAdd(TEXT("new")) = 9;
	int32 Sum = 0;
	for (const auto& Pair : M)
	{
		Sum += Pair.Value;
	}
	// ZETA 4 + Mid 3 + new 9; alpha was removed.
	EXPECT_EQ(Sum, 16);
}

TEST(TSet, AddsOnce)
{
	TSet<FName> S;
	EXPECT_TRUE(S.Add(FName(TEXT("Ibex"))));
	EXPECT_FALSE(S.Add(FName(TEXT("IBEX"))));
	EXPECT_TRUE(S.Contains(FName(TEXT("ibex"))));
	EXPECT_EQ(S.Remove(FName(TEXT("ibex"))), 1);
	EXPECT_EQ(S.Num(), 0);
}

TEST(FName, InternedIgnoringCaseKeepingFirstSpelling)
{
	const FName A(TEXT("ButCerrar"));
	const FName B(TEXT("BUTCERRAR"));
	EXPECT_EQ(A, B);
	// A must be built before B, because the first spelling interned is the one kept.
	EXPECT_EQ(B.ToString().ToUtf8(), "ButCerrar");
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_NE(A, FName(TEXT("ButAbrir")));
}

TEST(TSharedPtr, WeakExpires)
{
	TWeakPtr<int32> Weak;
	{
		TSharedPtr<int32> P = MakeShared<int32>(4);
		Weak = P;
		EXPECT_TRUE(Weak.Pin().IsValid());
	}
	EXPECT_FALSE(Weak.Pin().IsValid());
	TOptional<int32> O;
	EXPECT_FALSE(O.IsSet());
	O = 3;
	EXPECT_EQ(O.GetValue(), 3);
	EXPECT_EQ(TOptional<int32>().Get(8), 8);
}
