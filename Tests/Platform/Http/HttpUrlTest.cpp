#include "Http/HttpUrl.h"

#include "HttpTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	TEST(HttpUrlTest, ForLogDropsCredentialsQueryFragmentAndLineBreaks)
	{
		struct FCase
		{
			const TCHAR* Url;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {TEXT("https://srv.test/Login?Estado=Entra&Pass=x&Uk=k"), TEXT("https://srv.test/Login")},
		    {TEXT("https://ana:secreta@srv.test:8443/a/b?x=1#f"), TEXT("https://srv.test:8443/a/b")},
		    {TEXT("http://srv.test/a#frag?x=1"), TEXT("http://srv.test/a")},
		    {TEXT("https://srv.test/ruta@rara?k=1"), TEXT("https://srv.test/ruta@rara")},
		    {TEXT("https://ana@srv.test"), TEXT("https://srv.test")},
		    {TEXT("/Login?Pass=x"), TEXT("/Login")},
		    {TEXT("?solo"), TEXT("")},
		    {TEXT("https://srv.test/a\r\nLogHttp: forged"), TEXT("https://srv.test/a??LogHttp: forged")},
		    {TEXT(""), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_TRUE(FHttpUrl::ForLog(Case.Url).Equals(Case.Expected, ESearchCase::CaseSensitive)) << FString(Case.Url).ToUtf8();
		}
	}

	TEST(HttpUrlTest, GetParameterDecodesTheFirstMatch)
	{
		const FString Url = TEXT("https://srv.test/x?a=1&Nombre=J%C3%BAlia&vacio=&solo&a=2#n=9");
		EXPECT_TRUE(FHttpUrl::GetParameter(Url, TEXT("nombre")).Equals(FString(u"J\u00falia")));
		EXPECT_EQ(FHttpUrl::GetParameter(Url, TEXT("a")), TEXT("1"));
		EXPECT_TRUE(FHttpUrl::GetParameter(Url, TEXT("vacio")).IsEmpty());
		EXPECT_TRUE(FHttpUrl::GetParameter(Url, TEXT("solo")).IsEmpty());
		EXPECT_TRUE(FHttpUrl::GetParameter(Url, TEXT("n")).IsEmpty());
		EXPECT_TRUE(FHttpUrl::GetParameter(TEXT("https://srv.test/x"), TEXT("a")).IsEmpty());
	}
}
