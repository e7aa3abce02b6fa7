#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

// Raw sockets for the tests of the HTTP front: bytes no HTTP client would send.
namespace DataServerTest
{

	using std::chrono::milliseconds;
	using SteadyClock = std::chrono::steady_clock;

	// A socket connected to the server from `from` (any 127.x.y.z address is local), or -1.
	inline int ConnectFrom(const char* from, int port)
	{
		const int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in local{};
		local.sin_family = AF_INET;
		inet_pton(AF_INET, from, &local.sin_addr);
		sockaddr_in addr{};
		addr.sin_family = AF_INET;
		addr.sin_port = htons(static_cast<uint16_t>(port));
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
		    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
		{
			close(fd);
			return -1;
		}
		return fd;
	}

	inline bool Send(int fd, const std::string& bytes)
	{
		return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
	}

	// Everything the server sends until it closes the connection, waiting at most `limit`.
	// `closed` tells whether the close came within it.
	inline std::string ReadUntilClosed(int fd, milliseconds limit, bool& closed)
	{
		std::string got;
		closed = false;
		const auto until = SteadyClock::now() + limit;
		while (SteadyClock::now() < until)
		{
			pollfd p{fd, POLLIN, 0};
			const auto left = std::chrono::duration_cast<milliseconds>(until - SteadyClock::now()).count();
			if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 1))) <= 0)
				continue;
			char buf[4096];
			const ssize_t n = recv(fd, buf, sizeof buf, 0);
			if (n <= 0)
			{
				closed = true;
				break;
			}
			got.append(buf, static_cast<size_t>(n));
		}
		return got;
	}

	// True while the server keeps the connection open and has sent nothing.
	inline bool StillOpen(int fd)
	{
		char c;
		const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK);
		return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
	}

} // namespace DataServerTest
