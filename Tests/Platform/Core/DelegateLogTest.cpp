/*
 * Exercises single and multicast delegates, then log capture with redaction. One counter receives
 * calls through raw and lambda bindings, including a handler that edits the list while it is being
 * broadcast. The logging test collects messages in a local array and checks that sensitive values
 * are gone while harmless fields stay.
 */
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	struct FCounter
	{
		int32 Sum = 0;
		void AddValue(int32 V) { Sum += V; }
	};
}

TEST(Delegates, SingleAndMulticast)
{
	FCounter C;
	TDelegate<void(int32)> D;
	EXPECT_FALSE(D.ExecuteIfBound(1));
	D.BindRaw(&C, &FCounter::AddValue);
	EXPECT_TRUE(D.ExecuteIfBound(2));
	EXPECT_EQ(C.Sum, 2);

	TDelegate<int32(int32, int32)> Add = TDelegate<int32(int32, int32)>::CreateLambda([](int32 A, int32 B) { return A + B; });
	EXPECT_EQ(Add.Execute(2, 3), 5);

	TMulticastDelegate<void(int32)> M;
	FDelegateHandle H1 = M.AddRaw(&C, &FCounter::AddValue);
	FDelegateHandle H2;
	// A handler that removes another binding and adds one: the running broadcast keeps its list.
	H2 = M.AddLambda(
	    [&](int32 V)
	    {
		    M.Remove(H1);
		    M.AddLambda([&C](int32 W) { C.Sum += 100 * W; });
	    });
	// Sum goes from 2 to 3 here, because the lambda added during this call waits. The next
	// broadcast runs it once with 1, adding 100 for 103.
	M.Broadcast(1);
	EXPECT_EQ(C.Sum, 3);
	M.Broadcast(1);
	EXPECT_EQ(C.Sum, 103);
	EXPECT_EQ(M.RemoveAll(&C), 0); // only the raw binding was tied to C, and it is gone
	M.Clear();
	EXPECT_FALSE(M.IsBound());
}

TEST(Logging, CredentialsNeverReachASink)
{
	TArray<FString> Lines;
	const int32 Id = FLogSink::AddListener([&Lines](const FLogCategory&, ELogVerbosity, const FString& Msg) { Lines.Add(Msg); });
	FLogSink::RegisterSecret(TEXT("s3cr3t pw"));
	UE_LOG(LogTemp, Warning, TEXT("GET https://h/Login?Estado=LogUnreal&User=ana&Pass=hunter2&Uk=ABCDEF&ik=7"));
	UE_LOG(LogTemp, Log, TEXT("typed %s twice: %s"), TEXT("s3cr3t pw"), *FGenericPlatformHttp::UrlEncode(TEXT("s3cr3t pw")));
	UE_LOG(LogTemp, VeryVerbose, TEXT("not shown at the default verbosity"));
	// The listener captures Lines by reference, so it must be removed before Lines goes out of
	// scope.
	FLogSink::RemoveListener(Id);
	FLogSink::ForgetSecrets();

	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_FALSE(Lines[0].Contains(TEXT("hunter2")));
	EXPECT_FALSE(Lines[0].Contains(TEXT("ABCDEF")));
	EXPECT_TRUE(Lines[0].Contains(TEXT("User=ana")));
	EXPECT_TRUE(Lines[0].Contains(TEXT("ik=7")));
	EXPECT_FALSE(Lines[1].Contains(TEXT("s3cr3t")));
}
