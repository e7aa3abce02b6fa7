// The local data server: answers the terminal's data and web paths on 127.0.0.1.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "DataServer/HttpServer.h"
#include "DataServer/Service.h"

namespace
{

	DataServer::HttpServer* Running = nullptr;

	// Does nothing while Running is null, which holds until the server is bound and again once
	// Serve has returned.
	void OnSignal(int)
	{
		if (Running)
			Running->RequestStop();
	}

} // namespace

int main(int argc, char** argv)
{
	std::vector<std::string> args(argv + 1, argv + argc);
	std::string error;
	std::optional<DataServer::Options> options = DataServer::ParseOptions(args, error);
	if (!options)
	{
		std::cerr << "DataServer: " << error << "\n\n" << DataServer::UsageText();
		// Exit code 2 means a bad command line; failures to start or run return 1.
		return 2;
	}
	if (options->Help)
	{
		std::cout << DataServer::UsageText();
		return 0;
	}
	if (!options->DemoPassword)
	{
		// The command line wins over the environment, and an empty variable counts as unset.
		if (const char* fromEnv = std::getenv("KALV_DEMO_PASSWORD"); fromEnv && *fromEnv)
			options->DemoPassword = fromEnv;
	}
	// Writing to a connection the client has closed would otherwise end the process by signal; now
	// the write fails with an error instead.
	std::signal(SIGPIPE, SIG_IGN);

	try
	{
		DataServer::Service service(*options);
		if (const auto& generated = service.GeneratedDemoPassword())
		{
			// Shown this once; only its hash is kept.
			std::cout << "demo account '" << options->DemoUser << "' created with password " << *generated << std::endl;
		}
		DataServer::HttpServer server(service);
		const int port = server.Bind(options->Port);
		if (port < 0)
		{
			std::cerr << "DataServer: cannot listen on 127.0.0.1:" << options->Port << std::endl;
			return 1;
		}
		// Needs the port that Bind returned, so binding comes first; the requested port is not
		// used past that point.
		service.SetOwnAddress("http://127.0.0.1:" + std::to_string(port));
		if (std::string roomError; !service.StartRooms(roomError))
		{
			std::cerr << "DataServer: cannot open the rooms' ports: " << roomError << std::endl;
			return 1;
		}
		// Set before the handlers are installed, so a handler finds the server from its first
		// signal.
		Running = &server;
		std::signal(SIGINT, OnSignal);
		std::signal(SIGTERM, OnSignal);
		std::cout << "listening on 127.0.0.1:" << port << std::endl;
		server.Serve();
		// Cleared before the server is destroyed at the end of the block, so a late signal does
		// not reach a dead object.
		Running = nullptr;
	}
	catch (const std::exception& e)
	{
		std::cerr << "DataServer: " << e.what() << std::endl;
		return 1;
	}
	return 0;
}
