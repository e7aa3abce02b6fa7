#pragma once

#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

// A data server run as a child process: started without a shell, its "listening on 127.0.0.1:PORT"
// line read, stopped (and waited for) when the terminal ends.
class FServerProcess
{
public:
	FServerProcess() = default;
	~FServerProcess() { Stop(); }
	FServerProcess(const FServerProcess&) = delete;
	FServerProcess& operator=(const FServerProcess&) = delete;

	// Extra environment entries are added to (or replace) this process's own.
	bool Start(const std::string& Executable, const std::vector<std::string>& Args,
	    const std::vector<std::pair<std::string, std::string>>& ExtraEnv, std::string& OutError, int TimeoutMs = 60000);
	// Asks the server to end (SIGTERM) without waiting, so it winds down while the terminal does.
	void RequestStop();
	// Asks it to end if not asked yet and waits for it: killed after five seconds.
	void Stop();
	int GetPort() const { return Port; }
	pid_t GetPid() const { return Pid; }

	// A random password of 32 letters and digits.
	static std::string MakePassword();

private:
	pid_t Pid = -1;
	int Port = 0;
	int ReadFd = -1;
	bool bStopRequested = false;
	// Keeps reading the child's output so it never blocks on a full pipe.
	std::thread Drain;
};
