#pragma once

#include "Http/Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type : int32
	{
		Unknown = 0,
		Ok = 200,
		Created = 201,
		NoContent = 204,
		Moved = 301,
		Redirect = 302,
		BadRequest = 400,
		Denied = 401,
		Forbidden = 403,
		NotFound = 404,
		ServerError = 500,
		ServiceUnavail = 503,
	};
	inline bool IsOk(int32 StatusCode) { return StatusCode >= 200 && StatusCode < 300; }
}

// A reply of the server: any HTTP status. GetURL is the request's URL.
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	// The body read as UTF-8; invalid sequences read as U+FFFD.
	virtual FString GetContentAsString() const = 0;
};
