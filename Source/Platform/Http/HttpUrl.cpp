/*
 * Takes URLs apart as plain text, keeping no state and not checking that they are well formed.
 * ForLog cuts and masks a copy for printing, GetScheme matches the start, and GetParameter walks
 * the query pair by pair. None of them changes its input.
 */
#include "Http/HttpUrl.h"

FString FHttpUrl::ForLog(const FString& Url)
{
	int32 End = Url.Len();
	for (int32 I = 0; I < Url.Len(); ++I)
	{
		if (Url[I] == u'?' || Url[I] == u'#')
		{
			End = I;
			break;
		}
	}
	FString Out = Url.Left(End);

	const int32 SchemeEnd = Out.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd != INDEX_NONE)
	{
		const int32 AuthorityStart = SchemeEnd + 3;
		int32 AuthorityEnd = Out.Len();
		for (int32 I = AuthorityStart; I < Out.Len(); ++I)
		{
			if (Out[I] == u'/')
			{
				AuthorityEnd = I;
				break;
			}
		}
		const FString Authority = Out.Mid(AuthorityStart, AuthorityEnd - AuthorityStart);
		int32 At = INDEX_NONE;
		// The last '@' ends the user info, so a password that itself holds one is removed whole:
		// "u:p@q@host" leaves "host".
		if (Authority.FindLastChar(u'@', At))
		{
			Out = Out.Left(AuthorityStart) + Authority.Mid(At + 1) + Out.Mid(AuthorityEnd);
		}
	}
	// A line break in a URL must not start a forged line of the log.
	for (TCHAR& C : Out.GetStorage())
	{
		if (C < 0x20 || C == 0x7F)
		{
			C = u'?';
		}
	}
	return Out;
}

FString FHttpUrl::GetScheme(const FString& Url)
{
	if (Url.StartsWith(TEXT("https://")))
	{
		return TEXT("https");
	}
	if (Url.StartsWith(TEXT("http://")))
	{
		return TEXT("http");
	}
	return FString();
}

FString FHttpUrl::GetParameter(const FString& Url, const FString& ParameterName)
{
	int32 QueryStart = INDEX_NONE;
	if (!Url.FindChar(u'?', QueryStart) || ParameterName.IsEmpty())
	{
		return FString();
	}
	FString Query = Url.Mid(QueryStart + 1);
	int32 Hash = INDEX_NONE;
	if (Query.FindChar(u'#', Hash))
	{
		Query.LeftInline(Hash);
	}
	TArray<FString> Pairs;
	Query.ParseIntoArray(Pairs, TEXT("&"));
	for (const FString& Pair : Pairs)
	{
		FString Name;
		FString Value;
		// A pair without "=" is a name with an empty value, so for "?a&b=2" the result for a is
		// empty, just as for an absent name.
		if (!Pair.Split(TEXT("="), &Name, &Value))
		{
			Name = Pair;
		}
		if (Name.Equals(ParameterName, ESearchCase::IgnoreCase))
		{
			return FGenericPlatformHttp::UrlDecode(Value);
		}
	}
	return FString();
}
