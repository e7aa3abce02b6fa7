#include "ServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool FServerProcess::Start(const std::string& Executable, const std::vector<std::string>& Args,
    const std::vector<std::pair<std::string, std::string>>& ExtraEnv, std::string& OutError, int TimeoutMs)
{
	std::vector<std::string> Env;
	for (char** E = environ; E && *E; ++E)
	{
		const std::string Entry = *E;
		bool bReplaced = false;
		for (const auto& [Name, Value] : ExtraEnv)
		{
			bReplaced = bReplaced || Entry.rfind(Name + "=", 0) == 0;
		}
		if (!bReplaced)
		{
			Env.push_back(Entry);
		}
	}
	for (const auto& [Name, Value] : ExtraEnv)
	{
		Env.push_back(Name + "=" + Value);
	}
	// Built before the fork: the child only calls what is safe there.
	std::vector<char*> Argv;
	Argv.push_back(const_cast<char*>(Executable.c_str()));
	for (const std::string& A : Args)
	{
		Argv.push_back(const_cast<char*>(A.c_str()));
	}
	Argv.push_back(nullptr);
	std::vector<char*> Envp;
	for (std::string& E : Env)
	{
		Envp.push_back(E.data());
	}
	Envp.push_back(nullptr);

	int Pipe[2];
	if (pipe2(Pipe, O_CLOEXEC) != 0)
	{
		OutError = std::string("pipe: ") + std::strerror(errno);
		return false;
	}
	const pid_t Parent = getpid();
	const pid_t Child = fork();
	if (Child < 0)
	{
		OutError = std::string("fork: ") + std::strerror(errno);
		close(Pipe[0]);
		close(Pipe[1]);
		return false;
	}
	if (Child == 0)
	{
		// The server goes when the terminal goes, however it ends.
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != Parent)
		{
			_exit(127);
		}
		dup2(Pipe[1], STDOUT_FILENO);
		execve(Argv[0], Argv.data(), Envp.data());
		_exit(127);
	}
	close(Pipe[1]);
	Pid = Child;
	ReadFd = Pipe[0];

	std::string Output;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
	const std::string Marker = "listening on 127.0.0.1:";
	while (Port == 0)
	{
		const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
		pollfd P{ReadFd, POLLIN, 0};
		if (Left <= 0 || poll(&P, 1, static_cast<int>(Left)) <= 0)
		{
			OutError = "no \"listening on\" line in time";
			break;
		}
		char Buffer[512];
		const ssize_t N = read(ReadFd, Buffer, sizeof(Buffer));
		if (N <= 0)
		{
			OutError = "it ended before listening";
			break;
		}
		Output.append(Buffer, static_cast<size_t>(N));
		const size_t At = Output.find(Marker);
		const size_t End = At == std::string::npos ? At : Output.find('\n', At);
		if (End != std::string::npos)
		{
			const std::string Digits = Output.substr(At + Marker.size(), End - At - Marker.size());
			char* Stop = nullptr;
			const long Value = std::strtol(Digits.c_str(), &Stop, 10);
			if (Stop == Digits.c_str() || Value <= 0 || Value > 65535)
			{
				OutError = "unreadable port in its \"listening on\" line";
				break;
			}
			Port = static_cast<int>(Value);
		}
	}
	if (Port == 0)
	{
		Stop();
		return false;
	}
	const int Fd = ReadFd;
	Drain = std::thread(
	    [Fd]
	    {
		    char Buffer[4096];
		    while (read(Fd, Buffer, sizeof(Buffer)) > 0)
		    {
		    }
	    });
	return true;
}

void FServerProcess::RequestStop()
{
	if (Pid > 0 && !bStopRequested)
	{
		kill(Pid, SIGTERM);
		bStopRequested = true;
	}
}

void FServerProcess::Stop()
{
	if (Pid > 0)
	{
		RequestStop();
		int Status = 0;
		bool bGone = false;
		// Looked at often: the terminal's own exit waits on this.
		for (int I = 0; I < 1000 && !bGone; ++I)
		{
			bGone = waitpid(Pid, &Status, WNOHANG) == Pid;
			if (!bGone)
			{
				usleep(5 * 1000);
			}
		}
		if (!bGone)
		{
			kill(Pid, SIGKILL);
			waitpid(Pid, &Status, 0);
		}
		Pid = -1;
		bStopRequested = false;
	}
	// A later Start reads the new server's port instead of keeping this one.
	Port = 0;
	// The child's end is closed now, so the drain sees the end of the output.
	if (Drain.joinable())
	{
		Drain.join();
	}
	if (ReadFd >= 0)
	{
		close(ReadFd);
		ReadFd = -1;
	}
}

std::string FServerProcess::MakePassword()
{
	static const char Alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
	unsigned char Bytes[32];
	size_t Have = 0;
	while (Have < sizeof(Bytes))
	{
		const ssize_t N = getrandom(Bytes + Have, sizeof(Bytes) - Have, 0);
		if (N > 0)
		{
			Have += static_cast<size_t>(N);
		}
	}
	std::string Out;
	for (const unsigned char B : Bytes)
	{
		Out += Alphabet[B % (sizeof(Alphabet) - 1)];
	}
	return Out;
}
