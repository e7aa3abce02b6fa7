/*
 * Carries HTTP requests over libcurl's multi interface, with one FTransfer per running request
 * holding its easy handle and buffers. Start configures the handle and adds it to the multi
 * handle. Poll drives the transfers, during which OnBody and OnHeader collect the response, and
 * turns the ended ones into replies. Requests that cannot start wait in Failed, so they come out
 * of Poll as well. Call KalvCurlGlobalInit before making the first transport, and
 * KalvCurlGlobalCleanup after the last one is gone.
 */
#include "Http/Private/CurlTransport.h"

#include "Http/HttpModule.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace
{
	using FHttpHeaderList = TArray<TPair<FString, FString>>;

	// A reply larger than this is a broken or hostile server, not data the terminal reads.
	constexpr SIZE_T MaxResponseBytes = SIZE_T(256) * 1024 * 1024;
	// A CA file larger than this is not a certificate bundle (and libcurl takes at most 8 MiB for both).
	constexpr std::streamoff MaxCaFileBytes = 4 * 1024 * 1024;

	// Opening at the end makes tellg return the size, which is checked before any memory is taken
	// for it. An empty file reads successfully, so callers look at the content themselves.
	bool ReadWholeFile(const std::string& Path, std::string& Out)
	{
		std::ifstream In(Path, std::ios::binary | std::ios::ate);
		if (!In)
		{
			return false;
		}
		const std::streamoff Size = In.tellg();
		if (Size < 0 || Size > MaxCaFileBytes)
		{
			return false;
		}
		Out.resize(static_cast<SIZE_T>(Size));
		In.seekg(0);
		return static_cast<bool>(In.read(Out.data(), Size));
	}

	std::string DefaultCaBundlePath()
	{
#if LIBCURL_VERSION_NUM >= 0x075400
		if (CURL* Probe = curl_easy_init())
		{
			char* Path = nullptr;
			std::string Out;
			// Path points into memory of the probe handle, so it is copied before the cleanup
			// below.
			if (curl_easy_getinfo(Probe, CURLINFO_CAINFO, &Path) == CURLE_OK && Path)
			{
				Out = Path;
			}
			curl_easy_cleanup(Probe);
			if (!Out.empty())
			{
				return Out;
			}
		}
#endif
		return "/etc/ssl/certs/ca-certificates.crt";
	}

	EHttpFailureReason ReasonOf(CURLcode Code)
	{
		switch (Code)
		{
		case CURLE_OPERATION_TIMEDOUT: return EHttpFailureReason::TimedOut;
		case CURLE_COULDNT_RESOLVE_PROXY:
		case CURLE_COULDNT_RESOLVE_HOST:
		case CURLE_COULDNT_CONNECT:
		case CURLE_SSL_CONNECT_ERROR:
		case CURLE_PEER_FAILED_VERIFICATION:
		case CURLE_SSL_CERTPROBLEM:
		case CURLE_SSL_CIPHER:
		case CURLE_SSL_CACERT_BADFILE:
		case CURLE_SEND_ERROR:
		case CURLE_RECV_ERROR:
		case CURLE_GOT_NOTHING:
		case CURLE_PARTIAL_FILE: return EHttpFailureReason::ConnectionError;
		default: return EHttpFailureReason::Other;
		}
	}

	// libcurl keeps plain pointers to this object, its body, its error buffer and its CA bundle,
	// so it must stay at one address while the transfer runs. Members are destroyed after the
	// destructor's body, hence after the easy handle that uses them.
	struct FTransfer
	{
		uint64 Id = 0;
		CURL* Easy = nullptr;
		curl_slist* HeaderList = nullptr;
		std::string Url;
		std::string Verb;
		std::string Body;
		// The CA bundle the transfer was started with; kept while curl may read it.
		std::shared_ptr<const std::string> CaBundle;
		std::string ResponseBody;
		FHttpHeaderList ResponseHeaders;
		bool bTooLarge = false;
		char ErrorBuffer[CURL_ERROR_SIZE] = {};

		~FTransfer()
		{
			if (Easy)
			{
				curl_easy_cleanup(Easy);
			}
			if (HeaderList)
			{
				curl_slist_free_all(HeaderList);
			}
		}
	};
	// Returning a count other than Bytes makes libcurl abort the transfer. The limit is tested
	// before appending, so ResponseBody never grows past MaxResponseBytes.
	size_t OnBody(char* Data, size_t Size, size_t Count, void* User)
	{
		FTransfer& T = *static_cast<FTransfer*>(User);
		const SIZE_T Bytes = Size * Count;
		if (T.ResponseBody.size() + Bytes > MaxResponseBytes)
		{
			T.bTooLarge = true;
			return 0;
		}
		T.ResponseBody.append(Data, Bytes);
		return Bytes;
	}

	// Called once per header line: "Content-Type: text/html" followed by a line break is stored as
	// "Content-Type" and "text/html". Lines without a name before a colon, such as the blank one
	// ending the headers, are skipped but still reported as consumed, since a smaller count would
	// abort the transfer.
	size_t OnHeader(char* Data, size_t Size, size_t Count, void* User)
	{
		FTransfer& T = *static_cast<FTransfer*>(User);
		const SIZE_T Bytes = Size * Count;
		std::string_view Line(Data, Bytes);
		while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
		{
			Line.remove_suffix(1);
		}
		if (Line.rfind("HTTP/", 0) == 0)
		{
			// A new status line: an interim or redirect response's headers are not the reply's.
			T.ResponseHeaders.Empty();
			return Bytes;
		}
		const SIZE_T Colon = Line.find(':');
		if (Colon == std::string_view::npos || Colon == 0)
		{
			return Bytes;
		}
		const FString Name = FString(std::string(Line.substr(0, Colon))).TrimStartAndEnd();
		const FString Value = FString(std::string(Line.substr(Colon + 1))).TrimStartAndEnd();
		T.ResponseHeaders.Add({Name, Value});
		return Bytes;
	}

	class FCurlTransport final : public IHttpTransport
	{
	public:
		FCurlTransport() : Multi(curl_multi_init()) {}
		~FCurlTransport() override
		{
			Shutdown();
			if (Multi)
			{
				curl_multi_cleanup(Multi);
			}
		}

		void Start(const FHttpTransportRequest& Request) override
		{
			auto T = std::make_unique<FTransfer>();
			T->Id = Request.Id;
			T->Url = Request.Url.ToUtf8();
			T->Verb = Request.Verb.ToUtf8();
			T->Body.assign(reinterpret_cast<const char*>(Request.Body.GetData()), static_cast<SIZE_T>(Request.Body.Num()));
			T->CaBundle = CaBundle;
			// Without a multi handle no easy handle is made either, so both failures take the same
			// path below.
			T->Easy = Multi ? curl_easy_init() : nullptr;
			if (!T->Easy)
			{
				Failed.Add(
				    FHttpTransportReply::NoResponse(Request.Id, EHttpFailureReason::Other, TEXT("libcurl could not start a transfer")));
				return;
			}
			if (!Configure(*T, Request) || curl_multi_add_handle(Multi, T->Easy) != CURLM_OK)
			{
				Failed.Add(FHttpTransportReply::NoResponse(
				    Request.Id, EHttpFailureReason::Other, FString(T->ErrorBuffer[0] ? T->ErrorBuffer : "libcurl refused the request")));
				return;
			}
			Transfers.emplace(Request.Id, std::move(T));
		}

		void Cancel(uint64 Id) override
		{
			// The handle leaves the multi handle before the erase frees it, the order libcurl asks
			// for. An id that never started may be in Failed instead, so both places are searched.
			const auto It = Transfers.find(Id);
			if (It != Transfers.end())
			{
				curl_multi_remove_handle(Multi, It->second->Easy);
				Transfers.erase(It);
			}
			Failed.RemoveAll([Id](const FHttpTransportReply& R) { return R.Id == Id; });
		}

		void Poll(TArray<FHttpTransportReply>& OutFinished) override
		{
			for (FHttpTransportReply& R : Failed)
			{
				OutFinished.Add(std::move(R));
			}
			Failed.Empty();
			if (Transfers.empty())
			{
				return;
			}
			int Running = 0;
			curl_multi_perform(Multi, &Running);
			int Left = 0;
			while (CURLMsg* Msg = curl_multi_info_read(Multi, &Left))
			{
				if (Msg->msg != CURLMSG_DONE)
				{
					continue;
				}
				FTransfer* Raw = nullptr;
				curl_easy_getinfo(Msg->easy_handle, CURLINFO_PRIVATE, &Raw);
				// Copied now because Msg is no longer valid after curl_multi_remove_handle.
				const CURLcode Result = Msg->data.result;
				if (!Raw)
				{
					continue;
				}
				const auto It = Transfers.find(Raw->Id);
				if (It == Transfers.end())
				{
					continue;
				}
				// Ownership moves out of the map so that the erase does not free the transfer;
				// MakeReply still needs its handle and buffers. It is freed at the end of this
				// pass.
				std::unique_ptr<FTransfer> T = std::move(It->second);
				Transfers.erase(It);
				curl_multi_remove_handle(Multi, T->Easy);
				OutFinished.Add(MakeReply(*T, Result));
			}
		}

		void Wait(double MaxSeconds) override
		{
			// Cut down to whole milliseconds, with negative values raised to 0: 0.0125 s becomes
			// 12.
			const int TimeoutMs = std::max(0, static_cast<int>(MaxSeconds * 1000.0));
			if (Transfers.empty() || !Multi)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(std::min(TimeoutMs, 1)));
				return;
			}
			curl_multi_poll(Multi, nullptr, 0, TimeoutMs, nullptr);
		}

		void AddWaitHandles(std::vector<pollfd>& Fds, double& MaxSeconds) override
		{
			// A start failure is ready to deliver and no socket will announce it, so the loop must
			// not rest.
			if (!Failed.IsEmpty())
			{
				MaxSeconds = 0.0;
				return;
			}
			if (Transfers.empty() || !Multi)
			{
				return;
			}
			fd_set Read, Write, Error;
			FD_ZERO(&Read);
			FD_ZERO(&Write);
			FD_ZERO(&Error);
			int MaxFd = -1;
			curl_multi_fdset(Multi, &Read, &Write, &Error, &MaxFd);
			// MaxFd stays -1 when libcurl has no socket to offer, and the loop is skipped.
			for (int Fd = 0; Fd <= MaxFd; ++Fd)
			{
				short Events = 0;
				Events |= FD_ISSET(Fd, &Read) ? POLLIN : 0;
				Events |= FD_ISSET(Fd, &Write) ? POLLOUT : 0;
				Events |= FD_ISSET(Fd, &Error) ? POLLPRI : 0;
				if (Events)
				{
					Fds.push_back(pollfd{Fd, Events, 0});
				}
			}
			long TimeoutMs = -1;
			curl_multi_timeout(Multi, &TimeoutMs);
			// -1 means libcurl has no timer set. Otherwise its timer caps the rest: 200 ms lowers
			// a MaxSeconds of 1.0 to 0.2.
			if (TimeoutMs >= 0)
			{
				MaxSeconds = std::min(MaxSeconds, TimeoutMs / 1000.0);
			}
			if (MaxFd < 0)
			{
				// No socket yet (a name being resolved): libcurl asks to be called again soon.
				MaxSeconds = std::min(MaxSeconds, 0.05);
			}
		}

		void SetCaFile(const FString& Path) override
		{
			// Cleared first, so every early return leaves libcurl's default authorities in force.
			// Running transfers hold their own reference to the old bundle; the change applies to
			// requests started later.
			CaBundle.reset();
			if (Path.IsEmpty())
			{
				return;
			}
			std::string Extra;
			if (!ReadWholeFile(Path.ToUtf8(), Extra) || Extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
			{
				UE_LOG(LogHttp, Error, TEXT("CA file \"%s\" cannot be read as PEM certificates; only the system's authorities are trusted"),
				    *Path);
				return;
			}
			// libcurl takes one bundle, so the system's goes first and the extra one after it.
			std::string Bundle;
			// Without the line break, the last line of the system bundle and the first line of the
			// extra file would run together and spoil the PEM markers.
			if (ReadWholeFile(DefaultCaBundlePath(), Bundle) && !Bundle.empty() && Bundle.back() != '\n')
			{
				Bundle += '\n';
			}
			Bundle += Extra;
			CaBundle = std::make_shared<const std::string>(std::move(Bundle));
		}

		void Shutdown() override
		{
			for (auto& [Id, T] : Transfers)
			{
				curl_multi_remove_handle(Multi, T->Easy);
			}
			Transfers.clear();
			Failed.Empty();
		}

	private:
		bool Configure(FTransfer& T, const FHttpTransportRequest& Request)
		{
			CURL* E = T.Easy;
			bool bOk = true;
			// Remembers a failure while the remaining options are still set; a single refused
			// option makes Configure return false.
			auto Set = [&bOk](CURLcode Code) { bOk = bOk && Code == CURLE_OK; };
			Set(curl_easy_setopt(E, CURLOPT_ERRORBUFFER, T.ErrorBuffer));
			// Poll gets the FTransfer back from the easy handle through this pointer.
			Set(curl_easy_setopt(E, CURLOPT_PRIVATE, &T));
			Set(curl_easy_setopt(E, CURLOPT_URL, T.Url.c_str()));
			// Only web addresses, also after a redirect: a URL from outside must not reach files or other protocols.
#if LIBCURL_VERSION_NUM >= 0x075500
			Set(curl_easy_setopt(E, CURLOPT_PROTOCOLS_STR, "http,https"));
			Set(curl_easy_setopt(E, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
			Set(curl_easy_setopt(E, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
			Set(curl_easy_setopt(E, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
			Set(curl_easy_setopt(E, CURLOPT_FOLLOWLOCATION, 1L));
			// An eleventh redirect ends the transfer with an error, which ReasonOf reports as
			// Other.
			Set(curl_easy_setopt(E, CURLOPT_MAXREDIRS, 10L));
			// Keeps libcurl from using signals for its timeouts, as they would affect the whole
			// process.
			Set(curl_easy_setopt(E, CURLOPT_NOSIGNAL, 1L));
			Set(curl_easy_setopt(E, CURLOPT_ACCEPT_ENCODING, ""));
			Set(curl_easy_setopt(E, CURLOPT_WRITEFUNCTION, &OnBody));
			Set(curl_easy_setopt(E, CURLOPT_WRITEDATA, &T));
			Set(curl_easy_setopt(E, CURLOPT_HEADERFUNCTION, &OnHeader));
			Set(curl_easy_setopt(E, CURLOPT_HEADERDATA, &T));
			if (Request.TimeoutSeconds > 0.f)
			{
				// libcurl reads 0 as no limit, so a tiny timeout is raised to 1 ms: 0.0002 s would
				// otherwise be cut from 0.2 to 0.
				Set(curl_easy_setopt(E, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, Request.TimeoutSeconds * 1000.0))));
			}
			// Certificates and host names are checked as libcurl does by default; an extra CA only adds trust.
			if (T.CaBundle)
			{
				// NOCOPY makes libcurl read the bundle in place, which is why the transfer shares
				// ownership of it.
				curl_blob Blob{const_cast<char*>(T.CaBundle->data()), T.CaBundle->size(), CURL_BLOB_NOCOPY};
				Set(curl_easy_setopt(E, CURLOPT_CAINFO_BLOB, &Blob));
			}

			if (T.Verb == "GET")
			{
				Set(curl_easy_setopt(E, CURLOPT_HTTPGET, 1L));
			}
			else if (T.Verb == "HEAD")
			{
				Set(curl_easy_setopt(E, CURLOPT_NOBODY, 1L));
			}
			else
			{
				if (T.Verb == "POST")
				{
					Set(curl_easy_setopt(E, CURLOPT_POST, 1L));
				}
				else
				{
					Set(curl_easy_setopt(E, CURLOPT_CUSTOMREQUEST, T.Verb.c_str()));
				}
				// For a verb such as PUT, the post fields supply the body while
				// CURLOPT_CUSTOMREQUEST replaces the word POST. An empty POST also comes here, to
				// state a length of 0.
				if (!T.Body.empty() || T.Verb == "POST")
				{
					// The explicit size lets the body hold zero bytes. libcurl does not copy
					// CURLOPT_POSTFIELDS, so T.Body must stay unchanged until the transfer ends.
					Set(curl_easy_setopt(E, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(T.Body.size())));
					Set(curl_easy_setopt(E, CURLOPT_POSTFIELDS, T.Body.data()));
				}
			}

			// A name followed by a bare colon would tell libcurl to remove that header, so empty
			// values need a form of their own.
			for (const TPair<FString, FString>& H : Request.Headers)
			{
				// "Name;" is how libcurl sends a header with an empty value.
				const std::string Line = H.Value.IsEmpty() ? H.Key.ToUtf8() + ";" : H.Key.ToUtf8() + ": " + H.Value.ToUtf8();
				AppendHeader(T, Line.c_str());
			}
			// No "Expect: 100-continue" pause before larger bodies.
			AppendHeader(T, "Expect:");
			Set(curl_easy_setopt(E, CURLOPT_HTTPHEADER, T.HeaderList));
			return bOk;
		}

		static void AppendHeader(FTransfer& T, const char* Line)
		{
			// curl_slist_append returns null on failure and leaves the list intact; keeping the
			// old pointer lets the destructor free it.
			if (curl_slist* Next = curl_slist_append(T.HeaderList, Line))
			{
				T.HeaderList = Next;
			}
		}

		static FHttpTransportReply MakeReply(FTransfer& T, CURLcode Result)
		{
			FHttpTransportReply R;
			R.Id = T.Id;
			// Only transfer errors count here. A 404 arrives as CURLE_OK and becomes a connected
			// reply with ResponseCode 404.
			if (Result != CURLE_OK)
			{
				R.FailureReason = ReasonOf(Result);
				R.Error = FString(T.ErrorBuffer[0] ? T.ErrorBuffer : curl_easy_strerror(Result));
				// OnBody stopped this transfer itself, so libcurl's write error is replaced by the
				// real cause.
				if (T.bTooLarge)
				{
					R.FailureReason = EHttpFailureReason::Other;
					R.Error = TEXT("the reply is too large");
				}
				return R;
			}
			long Code = 0;
			curl_easy_getinfo(T.Easy, CURLINFO_RESPONSE_CODE, &Code);
			R.bConnected = true;
			R.ResponseCode = static_cast<int32>(Code);
			R.Headers = std::move(T.ResponseHeaders);
			// The size fits an int32 because OnBody stops at 268,435,456 bytes.
			R.Body = TArray<uint8>(reinterpret_cast<const uint8*>(T.ResponseBody.data()), static_cast<int32>(T.ResponseBody.size()));
			return R;
		}

		CURLM* Multi = nullptr;
		// Keyed by request id. The unique_ptr lets an entry be moved out without changing the
		// address libcurl holds.
		std::map<uint64, std::unique_ptr<FTransfer>> Transfers;
		// Transfers that could not start, reported by the next Poll.
		TArray<FHttpTransportReply> Failed;
		std::shared_ptr<const std::string> CaBundle;
	};
}

void KalvCurlGlobalInit()
{
	// The static runs curl_global_init once; later calls only repeat the error message if it
	// failed.
	static const bool bDone = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
	if (!bDone)
	{
		UE_LOG(LogHttp, Error, TEXT("libcurl could not be initialised; requests will fail"));
	}
}

// libcurl's handles must be released before this, so destroy the transports first.
void KalvCurlGlobalCleanup() { curl_global_cleanup(); }

TSharedPtr<IHttpTransport> KalvMakeCurlTransport() { return TSharedPtr<IHttpTransport>(std::make_shared<FCurlTransport>()); }
