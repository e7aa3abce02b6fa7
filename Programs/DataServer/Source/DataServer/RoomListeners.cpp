/*
 * Holds a loopback TCP port for each room and runs one thread that accepts and closes connections
 * to the open ones. Start binds the sockets and records their real ports before launching the
 * thread, and Stop undoes it all. An eventfd shares the poll with the sockets, because the thread
 * otherwise sleeps without a timeout.
 */
#include "DataServer/RoomListeners.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DataServer
{

	RoomListeners::~RoomListeners() { Stop(); }

	bool RoomListeners::Start(const std::vector<RoomRecord>& rooms, std::string& error)
	{
		Stop();
		Stopping = false;
		for (const RoomRecord& room : rooms)
		{
			if (room.Port < 0 || room.Port > 65535)
			{
				error = "room " + std::to_string(room.Id) + " has no valid port";
				Stop();
				return false;
			}
			const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
			if (fd < 0)
			{
				error = std::string("socket: ") + std::strerror(errno);
				Stop();
				return false;
			}
			// Recorded before anything else can fail, so that Stop closes it on each error path.
			Bound.push_back(fd);
			const int yes = 1;
			::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
			sockaddr_in address{};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(static_cast<uint16_t>(room.Port));
			socklen_t length = sizeof(address);
			// Port 0 lets the system choose a free one; getsockname writes the chosen port back
			// into address, from where it reaches Ports.
			if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
			    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
			{
				error = "room " + std::to_string(room.Id) + ": port " + std::to_string(room.Port) + ": " + std::strerror(errno);
				Stop();
				return false;
			}
			if (room.Open)
			{
				if (::listen(fd, 16) != 0)
				{
					error = std::string("listen: ") + std::strerror(errno);
					Stop();
					return false;
				}
				Listening.push_back(fd);
			}
			Ports[room.Id] = ntohs(address.sin_port);
		}
		WakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
		if (WakeFd < 0)
		{
			error = std::string("eventfd: ") + std::strerror(errno);
			Stop();
			return false;
		}
		// Started last, because Run copies WakeFd and Listening once and would not see later
		// additions.
		Worker = std::thread([this] { Run(); });
		return true;
	}

	// The order matters: flag, wake, join, then close. Closing earlier could leave the thread
	// polling descriptors already reused elsewhere. Calling it with nothing started is harmless,
	// which Start and the destructor rely on.
	void RoomListeners::Stop()
	{
		Stopping = true;
		if (WakeFd >= 0)
		{
			const uint64_t one = 1;
			[[maybe_unused]] const ssize_t written = ::write(WakeFd, &one, sizeof(one));
		}
		if (Worker.joinable())
			Worker.join();
		for (const int fd : Bound)
			::close(fd);
		if (WakeFd >= 0)
			::close(WakeFd);
		WakeFd = -1;
		Bound.clear();
		Listening.clear();
		Ports.clear();
	}

	int64_t RoomListeners::PortOf(const RoomRecord& room) const
	{
		const auto found = Ports.find(room.Id);
		return found != Ports.end() ? found->second : room.Port;
	}

	void RoomListeners::Run()
	{
		std::vector<pollfd> fds;
		fds.push_back({WakeFd, POLLIN, 0});
		for (const int fd : Listening)
			fds.push_back({fd, POLLIN, 0});
		while (!Stopping)
		{
			if (::poll(fds.data(), fds.size(), -1) < 0)
			{
				if (errno == EINTR)
					continue;
				return;
			}
			// Slot 0 is WakeFd. It is never read, since Stopping is set before it is written and
			// the loop condition ends the thread.
			for (size_t i = 1; i < fds.size(); ++i)
			{
				if ((fds[i].revents & POLLIN) == 0)
					continue;
				// Empties the queue of waiting connections; the listening socket is non-blocking,
				// so accept4 fails instead of waiting once none is left.
				for (;;)
				{
					const int client = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
					if (client < 0)
						break;
					::close(client);
				}
			}
		}
	}

} // namespace DataServer
