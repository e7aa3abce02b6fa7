#include "HttpTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
	// A throw-away self-signed certificate for 127.0.0.1 only, made for this run.
	class FTestCertificate
	{
	public:
		FTestCertificate()
		{
			char Template[] = "/tmp/kalv-http-tls-XXXXXX";
			if (const char* Made = mkdtemp(Template))
			{
				Dir = Made;
				bValid = Write();
			}
		}
		~FTestCertificate()
		{
			if (!Dir.empty())
			{
				std::error_code Ignored;
				std::filesystem::remove_all(Dir, Ignored);
			}
		}
		FTestCertificate(const FTestCertificate&) = delete;
		FTestCertificate& operator=(const FTestCertificate&) = delete;

		std::string CertPath() const { return Dir + "/cert.pem"; }
		std::string KeyPath() const { return Dir + "/key.pem"; }
		bool IsValid() const { return bValid; }

	private:
		bool Write()
		{
			EVP_PKEY* Key = EVP_EC_gen("P-256");
			X509* Cert = X509_new();
			bool bOk = Key && Cert;
			if (bOk)
			{
				X509_set_version(Cert, 2);
				ASN1_INTEGER_set(X509_get_serialNumber(Cert), 1);
				X509_gmtime_adj(X509_getm_notBefore(Cert), -60);
				X509_gmtime_adj(X509_getm_notAfter(Cert), 3600);
				X509_set_pubkey(Cert, Key);
				X509_NAME* Name = X509_get_subject_name(Cert);
				X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback test"), -1, -1, 0);
				X509_set_issuer_name(Cert, Name);
				X509V3_CTX Ctx;
				X509V3_set_ctx_nodb(&Ctx);
				X509V3_set_ctx(&Ctx, Cert, Cert, nullptr, nullptr, 0);
				const std::pair<int, const char*> Extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
				    {NID_key_usage, "critical,digitalSignature,keyCertSign"}, {NID_subject_key_identifier, "hash"},
				    {NID_authority_key_identifier, "keyid:always"}, {NID_subject_alt_name, "IP:127.0.0.1"}};
				for (const auto& [Nid, Value] : Extensions)
				{
					X509_EXTENSION* Ext = X509V3_EXT_conf_nid(nullptr, &Ctx, Nid, Value);
					bOk = bOk && Ext && X509_add_ext(Cert, Ext, -1) == 1;
					X509_EXTENSION_free(Ext);
				}
				bOk = bOk && X509_sign(Cert, Key, EVP_sha256()) > 0;
			}
			if (bOk)
			{
				FILE* CertFile = std::fopen(CertPath().c_str(), "wb");
				FILE* KeyFile = std::fopen(KeyPath().c_str(), "wb");
				bOk = CertFile && KeyFile && PEM_write_X509(CertFile, Cert) == 1 &&
				      PEM_write_PrivateKey(KeyFile, Key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
				if (CertFile)
				{
					std::fclose(CertFile);
				}
				if (KeyFile)
				{
					std::fclose(KeyFile);
				}
			}
			X509_free(Cert);
			EVP_PKEY_free(Key);
			return bOk;
		}

		std::string Dir;
		bool bValid = false;
	};

	class HttpsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(Certificate.IsValid());
			Server = std::make_unique<FLoopbackServer>(
			    std::make_unique<httplib::SSLServer>(Certificate.CertPath().c_str(), Certificate.KeyPath().c_str()));
			(*Server)->Get("/hello", [](const httplib::Request&, httplib::Response& Res) { Res.set_content("secure", "text/plain"); });
			ASSERT_TRUE((*Server)->is_valid());
			ASSERT_TRUE(Server->Start());
		}
		void TearDown() override
		{
			FHttpModule::Get().Shutdown();
			FHttpModule::Get().SetCaFile(FString());
			Server.reset();
		}

		FTestCertificate Certificate;
		std::unique_ptr<FLoopbackServer> Server;
	};

	TEST_F(HttpsTest, CertificateAndHostNameAreVerified)
	{
		struct FCase
		{
			const char* Name;
			std::string CaFile;
			const char* Host;
			bool bExpectReply;
		};
		const FCase Cases[] = {
		    {"unknown authority", "", "127.0.0.1", false},
		    {"trusted through the CA file", Certificate.CertPath(), "127.0.0.1", true},
		    {"trusted, but the name is not the certificate's", Certificate.CertPath(), "localhost", false},
		    {"CA file that cannot be read", Certificate.CertPath() + ".missing", "127.0.0.1", false},
		    {"CA file that is not PEM", Certificate.KeyPath(), "127.0.0.1", false},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// A fresh start for each: connections made under another CA setting are not reused.
			FHttpModule::Get().Shutdown();
			FHttpModule::Get().SetCaFile(FString(Case.CaFile));
			TArray<FSeenCompletion> Done;
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Server->Url("/hello", "https", Case.Host));
			RecordCompletions(Request, Done);
			ASSERT_TRUE(Request->ProcessRequest());
			ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
			ASSERT_EQ(Done.Num(), 1);
			EXPECT_EQ(Done[0].bConnected, Case.bExpectReply);
			if (Case.bExpectReply)
			{
				EXPECT_EQ(Done[0].Response->GetContentAsString(), TEXT("secure"));
			}
			else
			{
				EXPECT_FALSE(Done[0].Response.IsValid());
				EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
			}
		}
	}

	TEST_F(HttpsTest, UnreadableCaFileIsReported)
	{
		TArray<FString> Lines;
		const int32 Listener = FLogSink::AddListener(
		    [&Lines](const FLogCategory&, ELogVerbosity V, const FString& Line)
		    {
			    if (V == ELogVerbosity::Error)
			    {
				    Lines.Add(Line);
			    }
		    });
		FHttpModule::Get().SetCaFile(TEXT("/nonexistent/ca.pem"));
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server->Url("/hello", "https"));
		RecordCompletions(Request, Done);
		ASSERT_TRUE(Request->ProcessRequest());
		FHttpModule::Get().WaitForAll(WaitLimitSeconds);
		FLogSink::RemoveListener(Listener);
		ASSERT_EQ(Lines.Num(), 1);
		EXPECT_TRUE(Lines[0].Contains(TEXT("/nonexistent/ca.pem")));
	}
}
