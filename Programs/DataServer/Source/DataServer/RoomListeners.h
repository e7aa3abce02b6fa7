#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DataServer/Store.h"

namespace DataServer
{

	// Loopback sockets for the rooms of the room list, so that joining one is a real connection: an
	// open room listens (each connection is taken and closed at once; the room's game is not played
	// here), a closed one keeps its port bound without listening, so a join is refused.
	class RoomListeners
	{
	public:
		RoomListeners() = default;
		~RoomListeners();
		RoomListeners(const RoomListeners&) = delete;
		RoomListeners& operator=(const RoomListeners&) = delete;

		// Binds every room on 127.0.0.1; false with the reason when a port cannot be had.
		bool Start(const std::vector<RoomRecord>& rooms, std::string& error);
		void Stop();
		// The port the room can be reached on: the one bound at start, else the stored one.
		int64_t PortOf(const RoomRecord& room) const;

	private:
		void Run();

		std::map<int64_t, int> Ports;
		std::vector<int> Listening;
		std::vector<int> Bound;
		int WakeFd = -1;
		std::atomic<bool> Stopping{false};
		std::thread Worker;
	};

} // namespace DataServer
